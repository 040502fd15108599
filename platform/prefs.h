#pragma once
// The key-value preference store of floats, a small JSON file ("prefs.json") in the data folder.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace eng::prefs {

using Values = std::map<std::string, float, std::less<>>;
// The values in a preference file's text (other kinds of value are skipped); nothing, logged as
// "<source>: <json path>: <what>", when it is not a JSON object.
std::optional<Values> parse(std::string_view text, std::string_view source);
std::string serialise(const Values& values);

float getFloat(std::string_view key, float fallback);
bool hasKey(std::string_view key);
void setFloat(std::string_view key, float value);  // written through at once
void deleteKey(std::string_view key);
// Forgets what was read, so the next access reads the file again (data folder changes, tests).
void reload();

}  // namespace eng::prefs
