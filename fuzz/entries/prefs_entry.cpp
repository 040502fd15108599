// Preference files: the reader, and a saved file that must read back as it was written.
#include <cmath>

#include "fuzz/entries/checks.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace fuzz {

Outcome prefs(std::string_view input) {
    Outcome out;
    eng::log::clearHistory();
    auto values = eng::prefs::parse(input, kSource);
    if (!values) {
        if (!reported(kSource)) out.problem = "refused without a message naming the file";
        return out;
    }
    out.accepted = true;
    for (auto& [k, v] : *values)
        if (!std::isfinite(v)) out.problem = "a value that is not a number";
    auto again = eng::prefs::parse(eng::prefs::serialise(*values), kSource);
    if (!again || *again != *values) out.problem = "saved preferences read back differently";
    return out;
}

}  // namespace fuzz
