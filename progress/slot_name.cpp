#include "progress/slot_name.h"

#include <climits>

namespace progress {
namespace {
// Decodes one code point at `i`; false on any invalid, overlong or surrogate sequence.
bool nextCodePoint(std::string_view s, size_t& i, char32_t& cp) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    int extra;
    if (c < 0x80) {
        cp = c;
        extra = 0;
    } else if (c >= 0xC2 && c <= 0xDF) {
        cp = c & 0x1F;
        extra = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
        cp = c & 0x0F;
        extra = 2;
    } else if (c >= 0xF0 && c <= 0xF4) {
        cp = c & 0x07;
        extra = 3;
    } else {
        return false;
    }
    if (i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = b(i + k);
        if ((cc & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
    return true;
}

bool isWhite(char32_t cp) { return cp == ' ' || (cp >= 0x09 && cp <= 0x0D) || cp == 0x3000; }
}  // namespace

std::string trimName(std::string_view s) {
    // Work on code points so a multi-byte space is trimmed whole; invalid bytes stop the trim
    // (they make the name unsafe anyway).
    size_t start = 0;
    while (start < s.size()) {
        size_t i = start;
        char32_t cp;
        if (!nextCodePoint(s, i, cp) || !isWhite(cp)) break;
        start = i;
    }
    size_t end = start;
    for (size_t i = start; i < s.size();) {
        char32_t cp;
        if (!nextCodePoint(s, i, cp)) {
            end = s.size();
            break;
        }
        if (!isWhite(cp)) end = i;
    }
    return std::string(s.substr(start, end - start));
}

bool isSafeSlotName(std::string_view name) {
    if (name.empty() || name.size() > NAME_MAX) return false;
    if (name == "." || name == "..") return false;
    if (name.front() == '.' || name.back() == '.' || name.back() == ' ') return false;
    // A drive prefix ("C:") would root the path on some systems.
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        return false;
    for (size_t i = 0; i < name.size();) {
        char32_t cp;
        if (!nextCodePoint(name, i, cp)) return false;
        if (cp == '/' || cp == '\\') return false;
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return false;  // NUL and other controls
    }
    return true;
}

}  // namespace progress
