#pragma once
// Resources by key. A key is a path under assets/ without its extension
// ("Prefabs/Plants/Peashooter", "Json/ZombieData/Level1", "Sprites/UI/Button"). Missing resources
// are reported to the caller (null / nothing), which logs and falls back as its own rules say.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"

namespace eng {

class Template;

namespace resources {
// Folders searched in order. By default: those in $LAWN_ASSETS (colon-separated), then an
// installed game's own assets, else the build tree's source and generated assets.
void setRoots(std::vector<std::filesystem::path> roots);
const std::vector<std::filesystem::path>& roots();
// Keys with "..", a leading "/" or a backslash are refused.
bool validKey(std::string_view key);
std::optional<std::filesystem::path> find(std::string_view key, std::string_view extension);
bool exists(std::string_view key, std::string_view extension = ".json");
std::optional<std::string> loadText(std::string_view key, std::string_view extension = ".json");
// Missing: nothing, silently. Malformed: logged with the file, then nothing.
std::optional<Json> loadJson(std::string_view key);
// The same document, parsed once per file (read again when the file changes) and shared.
std::shared_ptr<const Json> loadSharedJson(std::string_view key);
// Lets go of the shared document, once what was built from it is kept elsewhere.
void forgetJson(std::string_view key);
// Parsed and checked once, then cached. Null when missing or unusable (logged).
std::shared_ptr<const Template> loadTemplate(std::string_view key);
void clearCache();
}  // namespace resources

}  // namespace eng
