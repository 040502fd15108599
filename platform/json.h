#pragma once
// JSON reading and writing for plain records whose field names are the keys.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace eng {
using Json = nlohmann::json;

// Parses text; on failure logs "<source>: <what>" and returns nothing.
std::optional<Json> parseJson(std::string_view text, std::string_view source);
// Short description of a JSON value's kind for error messages ("number", "string", ...).
const char* jsonKind(const Json& j);
}  // namespace eng
