/*
 * Takes the downloaded page apart and words the outcome for the player. evaluateVersionPage sorts
 * out the failures first, then lets parseVersionPage extract the version and CompareVersions rank
 * it against ours. A malformed number travels as a VersionError from readPart up to
 * evaluateVersionPage, which turns it into text.
 */
#include "progress/update_page.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <vector>

#include "platform/log.h"
#include "platform/ui.h"

namespace progress {
namespace {
constexpr std::string_view kPi = "\xCF\x80";  // U+03C0 in UTF-8

// Gives one piece more than there are separators, empty ones included: "1..2" cut at "." yields
// "1", "" and "2". The pieces are views into text, which must outlive them, and `at` must not be
// empty or the loop would never advance.
std::vector<std::string_view> cut(std::string_view text, std::string_view at) {
    std::vector<std::string_view> pieces;
    size_t from = 0;
    while (true) {
        const size_t hit = text.find(at, from);
        if (hit == std::string_view::npos) break;
        pieces.push_back(text.substr(from, hit - from));
        from = hit + at.size();
    }
    pieces.push_back(text.substr(from));
    return pieces;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A decimal 32-bit integer with an optional sign and surrounding blanks.
int32_t readPart(std::string_view part) {
    std::string_view s = part;
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    // std::from_chars accepts a minus sign but no plus.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    // Sanitized after the cut, because 40 bytes may end inside a multi-byte character.
    const std::string shown = eng::utf8::sanitize(part.substr(0, 40));
    // Read as 64 bits so that 2147483648 is reported as too large instead of overflowing.
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    const bool digits = !s.empty() && (std::isdigit(static_cast<unsigned char>(s.back())) != 0);
    if (ec == std::errc::result_out_of_range || (ec == std::errc() && end == s.data() + s.size() &&
                                                 (value > INT32_MAX || value < INT32_MIN)))
        throw VersionError(fmt::format("版本号中的“{0}”超出了 32 位整数的范围", shown));
    if (ec != std::errc() || end != s.data() + s.size() || !digits)
        throw VersionError(fmt::format("版本号中的“{0}”不是整数", shown));
    return static_cast<int32_t>(value);
}
}  // namespace

std::optional<VersionPage> parseVersionPage(std::string_view text) {
    const auto pieces = cut(text, kPi);
    if (pieces.size() < 2) return std::nullopt;
    // For "xπa$1.4$Hi" pieces[1] is "a$1.4$Hi", which splits into "a", "1.4" and "Hi"; the text
    // before the first "$" is ignored.
    const auto parts = cut(pieces[1], "$");
    if (parts.size() < 3) return std::nullopt;
    return VersionPage{std::string(parts[1]), std::string(parts[2])};
}

int CompareVersions(std::string_view a, std::string_view b) {
    // Every part is read before any is compared: a bad part is a bad version even when an
    // earlier part already decides.
    auto read = [](std::string_view v) {
        std::vector<int32_t> parts;
        for (auto p : cut(v, ".")) parts.push_back(readPart(p));
        return parts;
    };
    const auto pa = read(a), pb = read(b);
    const size_t n = std::max(pa.size(), pb.size());
    for (size_t i = 0; i < n; ++i) {
        // Parts compare as numbers, so "1.10" is newer than "1.2".
        const int32_t x = i < pa.size() ? pa[i] : 0;
        const int32_t y = i < pb.size() ? pb[i] : 0;
        if (x > y) return 1;
        if (x < y) return -1;
    }
    return 0;
}

std::string evaluateVersionPage(std::string_view content, std::string_view ourVersion,
                                bool networkReachable) {
    using namespace update_text;
    // Tested before the content, since an offline request also ends with an empty page.
    if (!networkReachable) return kNoNetwork;
    if (content.empty()) return kTimedOut;
    const std::string text = eng::utf8::sanitize(content);
    auto page = parseVersionPage(text);
    if (!page) return kBadFormat;
    try {
        // The page's version goes first, so a positive result means the server has the newer one.
        // An unreadable version of ours throws as well.
        const int c = CompareVersions(page->version, ourVersion);
        if (c > 0) return kNewer + page->version;
        if (c == 0) return kLatest + page->version + kAnnouncement + page->announcement;
        return kOurNewer;
    } catch (const VersionError& e) {
        return std::string(kParseFailed) + e.what();
    }
}

}  // namespace progress
