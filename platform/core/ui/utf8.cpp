// UTF-8 walking for text fields: whole characters only, UTF-16 counts for limits.
#include <cstdint>

#include "platform/core/ui/utf8.h"

namespace eng::utf8 {
namespace {

// Decodes one character at `i`; returns its byte length (1 for an invalid byte) and sets cp
// (U+FFFD when invalid).
size_t decode(std::string_view s, size_t i, char32_t& cp) {
    // Bytes are read as unsigned, since a plain char may be negative and would break the
    // comparisons below.
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    cp = 0xFFFD;
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    // The lead byte gives the length: 0xC3 means 2, 0xE4 means 3. Zero marks 0x80 to 0xBF, which
    // can only continue a character.
    size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    if (n == 0 || c > 0xF4 || i + n > s.size()) return 1;
    // Keeps the lead byte's payload bits: the mask is 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    char32_t v = c & (0x3F >> (n - 1));
    for (size_t k = 1; k < n; ++k) {
        // cp is still U+FFFD here, and the caller moves on by one byte, so a good character after
        // a broken one is not swallowed.
        if ((b(i + k) & 0xC0) != 0x80) return 1;
        v = (v << 6) | (b(i + k) & 0x3F);
    }
    // The smallest value each length may carry, indexed by n. The bytes C0 80 yield 0, below 0x80,
    // and are refused as overlong.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (v < kMin[n] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 1;
    cp = v;
    return n;
}

void encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

size_t length(std::string_view s) {
    size_t n = 0;
    char32_t cp;
    for (size_t i = 0; i < s.size(); i += decode(s, i, cp)) ++n;
    return n;
}

size_t utf16Length(std::string_view s) {
    size_t n = 0;
    char32_t cp;
    for (size_t i = 0; i < s.size();) {
        i += decode(s, i, cp);
        n += cp > 0xFFFF ? 2 : 1;
    }
    return n;
}

size_t offsetOf(std::string_view s, size_t index) {
    size_t i = 0;
    char32_t cp;
    for (size_t k = 0; k < index && i < s.size(); ++k) i += decode(s, i, cp);
    return i;
}

std::string truncateUtf16(std::string_view s, size_t maxUnits) {
    size_t units = 0, i = 0;
    char32_t cp;
    while (i < s.size()) {
        size_t len = decode(s, i, cp);
        size_t u = cp > 0xFFFF ? 2 : 1;
        // With four units used and a limit of five, a character of two units stops the cut here
        // rather than being split.
        if (units + u > maxUnits) break;
        units += u;
        i += len;
    }
    return std::string(s.substr(0, i));
}

std::string sanitize(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    char32_t cp;
    for (size_t i = 0; i < s.size();) {
        size_t len = decode(s, i, cp);
        // The length settles it: a real U+FFFD in the text is three bytes long and is copied as it
        // stands.
        if (cp == 0xFFFD && len == 1)
            encode(cp, out);
        else
            out.append(s.substr(i, len));
        i += len;
    }
    return out;
}

}  // namespace eng::utf8
