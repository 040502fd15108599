// Input scripts (--input): the reader, with what the frame loop relies on when it feeds them.
#include <cmath>

#include "app/input_script.h"
#include "fuzz/entries/checks.h"

namespace fuzz {

Outcome inputScript(std::string_view input) {
    Outcome out;
    std::string error;
    auto script = app::InputScript::parse(std::string(input), error);
    if (!script) {
        if (error.rfind("line ", 0) != 0) out.problem = "refused without naming the line";
        return out;
    }
    out.accepted = true;
    double last = 0;
    for (auto& e : script->events) {
        if (!(e.time >= last) || !std::isfinite(e.time)) out.problem = "events out of time order";
        if (!std::isfinite(e.event.screen.x) || !std::isfinite(e.event.screen.y))
            out.problem = "a point that is not a number";
        last = e.time;
    }
    return out;
}

}  // namespace fuzz
