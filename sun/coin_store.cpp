/*
 * Loads and saves the coin count, with parse and write as the text format and CoinStore as the
 * file handling. Load also decides through protectFile_ whether later calls of Save may write at
 * all, so it should run before them.
 */
#include "sun/coin_store.h"

#include <limits>

#include "platform/files.h"
#include "platform/json.h"
#include "platform/log.h"

namespace coins {
namespace {
constexpr size_t kMaxFileBytes = 4096;  // a real file is a dozen bytes

std::string shown(const char* relative) {
    auto p = eng::files::resolve(relative);
    return p ? p->string() : relative;
}
}  // namespace

std::optional<int> parse(std::string_view text, std::string* why) {
    auto fail = [&](const char* reason) -> std::optional<int> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (text.size() > kMaxFileBytes) return fail("too large");
    // With exceptions turned off, bad input comes back as a discarded value.
    eng::Json j = eng::Json::parse(text, nullptr, false);
    if (j.is_discarded()) return fail("not JSON");
    if (!j.is_object() || !j.contains("coins")) return fail("no \"coins\" member");
    const eng::Json& c = j["coins"];
    // A number written as 5.0 is a float to the parser and is refused.
    if (!c.is_number_integer()) return fail("\"coins\" is not a whole number");
    // Unsigned values are compared as unsigned, because one above the int64_t range would change
    // its value when read as signed.
    if (c.is_number_unsigned()
            ? c.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())
            : (c.get<int64_t>() < 0 || c.get<int64_t>() > std::numeric_limits<int>::max()))
        return fail("\"coins\" is out of range");
    return static_cast<int>(c.get<int64_t>());
}

std::string write(int coins) { return eng::Json{{"coins", coins}}.dump(1) + "\n"; }

}  // namespace coins

int CoinStore::Load(int grant) {
    using namespace coins;
    // Cleared so that a failure in an earlier Load does not block this one's saves.
    protectFile_ = false;
    if (!eng::files::exists(kFile)) {
        Save(grant);
        return grant;
    }
    std::string why = "cannot be read";
    auto text = eng::files::readText(kFile, &why);
    auto value = text ? parse(*text, &why) : std::nullopt;
    if (value) return *value;
    if (auto aside = eng::files::keepAside(kFile)) {
        eng::log::warn(
            fmt::format("Coin file {0} is damaged ({1}); kept as {2}", shown(kFile), why, *aside));
        // The damaged file has been moved aside by now, so this does not overwrite it.
        Save(grant);
        return grant;
    }
    eng::log::error(
        fmt::format("Coin file {0} is damaged ({1}) and cannot be moved aside; it is left as it is",
                    shown(kFile), why));
    // From here Save returns without writing, and the grant lasts only for this run.
    protectFile_ = true;
    return grant;
}

void CoinStore::Save(int count) {
    using namespace coins;
    if (protectFile_ || eng::files::dataDir().empty()) return;
    if (!eng::files::writeText(kFile, write(count)))
        eng::log::error(
            fmt::format("Could not save {0}; coins are kept for this run only", shown(kFile)));
}
