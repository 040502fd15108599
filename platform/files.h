#pragma once
// Files under the per-user data folder ($XDG_DATA_HOME/lawn-defence, else
// ~/.local/share/lawn-defence; --data-dir overrides). Paths are relative to that folder; a path
// that is absolute or climbs out with ".." is refused. Writes are atomic: a temporary file in
// the same folder, flushed, then renamed over the old one.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::files {

void setDataDir(std::filesystem::path dir);
const std::filesystem::path& dataDir();
std::filesystem::path defaultDataDir();

// The absolute path of a relative one inside the data folder; nothing when it would escape.
std::optional<std::filesystem::path> resolve(std::string_view relative);

bool exists(std::string_view relative);
bool isDirectory(std::string_view relative);
std::optional<std::string> readText(std::string_view relative);
bool writeText(std::string_view relative, std::string_view content);  // atomic, makes folders
bool createDirectories(std::string_view relative);
bool removeAll(std::string_view relative);
bool remove(std::string_view relative);
std::vector<std::string> listDirectories(std::string_view relative);  // names, sorted
std::vector<std::string> listFiles(std::string_view relative);        // names, sorted
// Renames a damaged file aside ("name.broken-<n>") so it is never silently overwritten.
std::optional<std::string> keepAside(std::string_view relative);

}  // namespace eng::files
