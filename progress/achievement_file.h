#pragma once
// The device's achievements file: {"achievements": [{"name", "description", "isCompleted"}, ...]}.
// Entries the game does not know and the stored order are kept as they are.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace progress {

struct Achievement {
    std::string name;  // the identifier and the shown title
    std::string description;
    bool isCompleted = false;
    bool operator==(const Achievement&) const = default;
};

// A real file is well under 2 kB; anything far larger is not ours.
inline constexpr size_t kMaxAchievementFileBytes = 1 << 20;

// The game's eight achievements in their order, none completed.
const std::vector<Achievement>& defaultAchievements();

// Appends, not completed, each default achievement whose name the list lacks; what is there
// keeps its place, description and flag.
void addMissingAchievements(std::vector<Achievement>& list);

// Nothing when the text is not an achievements file; `why` then says what was wrong.
std::optional<std::vector<Achievement>> parseAchievements(std::string_view text, std::string* why);

// The file's text, indented, members in the order name, description, isCompleted.
std::string writeAchievements(const std::vector<Achievement>& list);

}  // namespace progress
