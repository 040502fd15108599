/*
 * Turns a slot's progress text into level entries and back, without touching the disk itself. The
 * parser gives up on the first malformed entry, so a caller gets a complete list or nothing, and
 * it then fills the gaps in the default range. The writer lays the entries out in the order it is
 * given.
 */
#include "progress/level_status_file.h"

#include <limits>
#include <unordered_set>

#include "platform/json.h"
#include "progress/json_file.h"

namespace progress {
std::vector<LevelInfo> defaultLevels() {
    std::vector<LevelInfo> out;
    out.reserve(kDefaultLevelCount);
    for (int n = 1; n <= kDefaultLevelCount; ++n) out.push_back({n, false});
    return out;
}

std::optional<std::vector<LevelInfo>> parseLevelStatus(std::string_view text, std::string* why) {
    auto it = rootArray(text, kMaxFileBytes, "levels", why);
    if (!it) return std::nullopt;
    std::vector<LevelInfo> out;
    std::unordered_set<int> seen;
    size_t index = 0;
    for (const auto& e : *it) {
        const std::string at = "levels[" + std::to_string(index++) + "]";
        if (!e.is_object()) {
            say(why, at + " is not an object");
            return std::nullopt;
        }
        auto num = e.find("levelNumber");
        auto done = e.find("isCompleted");
        if (num == e.end() || !num->is_number_integer()) {
            say(why, at + ".levelNumber is not an integer");
            return std::nullopt;
        }
        if (done == e.end() || !done->is_boolean()) {
            say(why, at + ".isCompleted is not true or false");
            return std::nullopt;
        }
        // Tested by stored kind before the cast, which could otherwise wrap a large number into
        // range: 3000000000 is held as unsigned and exceeds 2147483647, so it is refused, while -1
        // passes.
        const bool fits = num->is_number_unsigned()
                              ? num->get<unsigned long long>() <=
                                    static_cast<unsigned long long>(std::numeric_limits<int>::max())
                              : num->get<long long>() >= std::numeric_limits<int>::min() &&
                                    num->get<long long>() <= std::numeric_limits<int>::max();
        if (!fits) {
            say(why, at + ".levelNumber is out of range");
            return std::nullopt;
        }
        const int n = static_cast<int>(num->get<long long>());
        if (!seen.insert(n).second) continue;  // the first entry of a number is the one read
        out.push_back({n, done->get<bool>()});
    }
    // Gaps go at the end, not in numeric order: a file with level 3 alone gives 3, 1, 2, 4 and so
    // on to 550. Position therefore need not match the level number.
    for (int n = 1; n <= kDefaultLevelCount; ++n)
        if (!seen.count(n)) out.push_back({n, false});
    return out;
}

std::string writeLevelStatus(const std::vector<LevelInfo>& levels) {
    // Written by hand so the members keep their order.
    std::string s = "{\n  \"levels\": [";
    for (size_t i = 0; i < levels.size(); ++i) {
        s += i ? ",\n" : "\n";
        s += "    {\n      \"levelNumber\": " + std::to_string(levels[i].levelNumber) +
             ",\n      \"isCompleted\": " + (levels[i].isCompleted ? "true" : "false") + "\n    }";
    }
    // An empty list closes its bracket on the same line, as no entry has started a new one.
    s += levels.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return s;
}

}  // namespace progress
