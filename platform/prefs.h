#pragma once
// The key-value preference store of floats, a small JSON file ("prefs.json") in the data folder.
#include <string_view>

namespace eng::prefs {

float getFloat(std::string_view key, float fallback);
bool hasKey(std::string_view key);
void setFloat(std::string_view key, float value);  // written through at once
void deleteKey(std::string_view key);
// Forgets what was read, so the next access reads the file again (data folder changes, tests).
void reload();

}  // namespace eng::prefs
