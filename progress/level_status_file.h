#pragma once
// The slot's progress file: {"levels": [{"levelNumber": n, "isCompleted": b}, ...]}.
// Parsing is strict about what the game itself writes (types, the "levels" array) and lenient
// about the rest: unknown members are ignored, duplicate numbers keep the first, and missing
// numbers of the default range are appended as not completed.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace progress {

struct LevelInfo {
    int levelNumber = 0;
    bool isCompleted = false;
    bool operator==(const LevelInfo&) const = default;
};

inline constexpr int kDefaultLevelCount = 550;
// A real file is about 30 kB; anything far larger is not ours.
inline constexpr size_t kMaxFileBytes = 1 << 20;

// Numbers 1 to kDefaultLevelCount, none completed.
std::vector<LevelInfo> defaultLevels();

// Nothing when the text is not a progress file; `why` then says what was wrong.
std::optional<std::vector<LevelInfo>> parseLevelStatus(std::string_view text, std::string* why);

// The file's text, indented, members in the order levelNumber, isCompleted.
std::string writeLevelStatus(const std::vector<LevelInfo>& levels);

}  // namespace progress
