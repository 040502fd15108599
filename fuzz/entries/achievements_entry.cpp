// The device's achievements file: the reader and the top-up of missing entries, with what the
// manager relies on checked, and a written file that must read back as it was.
#include <string>

#include "fuzz/entries/checks.h"
#include "progress/achievement_file.h"

namespace fuzz {

Outcome achievements(std::string_view input) {
    Outcome out;
    std::string why;
    auto list = progress::parseAchievements(input, &why);
    if (!list) {
        if (why.empty()) out.problem = "refused without saying why";
        return out;
    }
    out.accepted = true;
    const auto stored = *list;
    progress::addMissingAchievements(*list);
    if (list->size() < stored.size()) out.problem = "stored entries lost";
    for (size_t i = 0; i < stored.size() && i < list->size(); ++i)
        if (!((*list)[i] == stored[i])) out.problem = "a stored entry moved or changed";
    for (const auto& d : progress::defaultAchievements()) {
        bool present = false;
        for (const auto& a : *list) present = present || a.name == d.name;
        if (!present) out.problem = "achievement " + d.name + " missing";
    }
    auto again = progress::parseAchievements(progress::writeAchievements(*list), nullptr);
    if (!again || *again != *list) out.problem = "saved achievements read back differently";
    return out;
}

}  // namespace fuzz
