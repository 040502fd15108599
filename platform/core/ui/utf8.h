#pragma once
// UTF-8 helpers: text fields count and cut whole characters.
#include <string>
#include <string_view>

namespace eng {

namespace utf8 {
// Code points; an invalid byte counts as one (it is shown as U+FFFD).
size_t length(std::string_view s);
// UTF-16 code units: 2 for characters beyond U+FFFF, 1 otherwise.
size_t utf16Length(std::string_view s);
// Byte offset of code point `index` (clamped to the end).
size_t offsetOf(std::string_view s, size_t index);
// The longest prefix that is at most `maxUnits` UTF-16 units, never cutting a character.
std::string truncateUtf16(std::string_view s, size_t maxUnits);
// Valid UTF-8: invalid or overlong sequences and surrogates become U+FFFD.
std::string sanitize(std::string_view s);
}  // namespace utf8
using utf8::utf16Length;

}  // namespace eng
