// The coin file: the reader, and a written count that must read back as it was.
#include <string>

#include "fuzz/entries/checks.h"
#include "sun/coin_store.h"

namespace fuzz {

Outcome coinFile(std::string_view input) {
    Outcome out;
    std::string why;
    auto count = coins::parse(input, &why);
    if (!count) {
        if (why.empty()) out.problem = "refused without saying why";
        return out;
    }
    out.accepted = true;
    if (*count < 0) out.problem = "a negative purse";
    if (coins::parse(coins::write(*count), nullptr) != count)
        out.problem = "a saved count read back differently";
    return out;
}

}  // namespace fuzz
