// Level dialogue scripts: the reader, with what the runner relies on checked: plant names that
// stay inside the plant templates, lines that fit a bubble, and every complaint naming the file.
#include <cctype>

#include "dialogue/dialog_script.h"
#include "fuzz/entries/checks.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace fuzz {

Outcome dialogue(std::string_view input) {
    Outcome out;
    // Must come before the parse: reported() looks through the whole history and would accept a
    // message from an earlier input.
    eng::log::clearHistory();
    auto json = eng::parseJson(input, kSource);
    if (!json) {
        if (!reported(kSource)) out.problem = "JSON refused without a message naming the file";
        return out;
    }
    std::vector<std::string> problems;
    auto table = DialogScripts::read(*json, kSource, problems);
    // One script that survived is enough, even when others were complained about.
    out.accepted = !table.empty();
    // rfind() from position 0 is a prefix test: each problem must begin with "fuzz-input.json: ".
    for (const auto& p : problems)
        if (p.rfind(std::string(kSource) + ": ", 0) != 0)
            out.problem = "a problem not naming the file";
    using Kind = DialogAction::Kind;
    // Each failed check overwrites out.problem, so the last one found is the one reported.
    for (const auto& [name, script] : table)
        for (const auto& step : script.steps)
            for (const auto& a : step) {
                if (a.kind == Kind::Plant || a.kind == Kind::Replace) {
                    // This limit counts bytes, while the one for spoken lines below counts UTF-8
                    // characters.
                    if (a.text.empty() || a.text.size() > DialogScripts::kMaxPlantName)
                        out.problem = "a plant name of a length no template has";
                    // The bytes are taken as unsigned because std::isalnum() is undefined for
                    // negative values, which a plain char can hold for non-ASCII text.
                    for (unsigned char c : a.text)
                        if (!std::isalnum(c) && c != '_')
                            out.problem = "a plant name with " + std::string(1, c);
                } else if (a.kind == Kind::Show) {
                    if (!a.text.empty()) out.problem = "text on a show step";
                } else if (eng::utf8::length(a.text) > DialogScripts::kMaxLineChars) {
                    // Length is tested before the kind, so an overlong line on an unknown kind is
                    // reported here.
                    out.problem = "a line longer than a bubble takes";
                } else if (a.kind != Kind::Talk && a.kind != Kind::SmallTalk &&
                           a.kind != Kind::Crazy && a.kind != Kind::Pea) {
                    out.problem = "an action of no known kind";
                }
            }
    return out;
}

}  // namespace fuzz
