#pragma once
// Shared by the entry points: the entries themselves and what they check.
#include <string_view>

#include "fuzz/entries.h"

namespace fuzz {

// The file name every entry reads its input as, so that messages can be checked to name it.
inline constexpr std::string_view kSource = "fuzz-input.json";

// True when a warning or error written since the log was last cleared names `source`.
bool reported(std::string_view source);

Outcome templates(std::string_view input);
Outcome animation(std::string_view input);
Outcome schedule(std::string_view input);
Outcome inputScript(std::string_view input);
Outcome prefs(std::string_view input);
Outcome svgSize(std::string_view input);
Outcome levelStatus(std::string_view input);
Outcome updatePage(std::string_view input);
Outcome achievements(std::string_view input);
Outcome coinFile(std::string_view input);
Outcome dialogue(std::string_view input);
Outcome json(std::string_view input);

}  // namespace fuzz
