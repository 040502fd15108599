// The JSON reader under every data file: what it takes must be what a plain reading of the text
// gives, and what it refuses must be refused by a plain reading too, or lie past our number range
// or nesting cap.
#include "fuzz/entries/checks.h"
#include "platform/json.h"
#include "platform/log.h"

namespace fuzz {

Outcome json(std::string_view input) {
    Outcome out;
    eng::log::clearHistory();
    const auto ours = eng::parseJson(input, kSource);
    const eng::Json plain = eng::Json::parse(input, nullptr, false);
    if (ours) {
        out.accepted = true;
        if (plain.is_discarded())
            out.problem = "took a text that is not JSON";
        else if (ours->dump() != plain.dump())
            out.problem = "read the text differently from a plain reading";
        return out;
    }
    if (!reported(kSource))
        out.problem = "refused without a message naming the file";
    else if (!plain.is_discarded() && !eng::log::contains("is out of range") &&
             !eng::log::contains("nested deeper than"))
        out.problem = "refused JSON that is within the limits";
    return out;
}

}  // namespace fuzz
