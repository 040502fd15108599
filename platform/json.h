#pragma once
// JSON reading and writing for plain records whose field names are the keys.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace eng {
using Json = nlohmann::json;

// Deepest nesting of arrays and objects accepted, so that recursive walks of loaded data stay
// well inside the stack.
inline constexpr size_t kMaxJsonDepth = 256;

// Parses text; on failure logs "<source>: <json path>: <what>" and returns nothing. Numbers
// beyond the float range are errors, so every number read fits a float field.
std::optional<Json> parseJson(std::string_view text, std::string_view source);
// Short description of a JSON value's kind for error messages ("number", "string", ...).
const char* jsonKind(const Json& j);
}  // namespace eng
