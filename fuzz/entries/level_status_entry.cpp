// Save-slot progress files: the reader, with what the store relies on checked, and a written file
// that must read back as it was.
#include <set>
#include <string>

#include "fuzz/entries/checks.h"
#include "progress/level_status_file.h"

namespace fuzz {

Outcome levelStatus(std::string_view input) {
    Outcome out;
    std::string why;
    auto levels = progress::parseLevelStatus(input, &why);
    if (!levels) {
        if (why.empty()) out.problem = "refused without saying why";
        return out;
    }
    out.accepted = true;
    std::set<int> numbers;
    for (auto& l : *levels)
        if (!numbers.insert(l.levelNumber).second) out.problem = "a level number kept twice";
    for (int n = 1; n <= progress::kDefaultLevelCount; ++n)
        if (!numbers.count(n)) out.problem = "level " + std::to_string(n) + " missing";
    auto again = progress::parseLevelStatus(progress::writeLevelStatus(*levels), nullptr);
    if (!again || *again != *levels) out.problem = "saved progress read back differently";
    return out;
}

}  // namespace fuzz
