#pragma once
// Files under the per-user data folder ($XDG_DATA_HOME/lawn-defence, else
// ~/.local/share/lawn-defence; --data-dir overrides). Paths are relative to that folder; a path
// that is absolute or climbs out with ".." is refused. Writes are atomic: a temporary file in
// the same folder, flushed, then renamed over the old one.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::files {

// Files read from the data folder (and scripts) are refused past this size.
inline constexpr size_t kMaxReadBytes = 4u << 20;

void setDataDir(std::filesystem::path dir);
// Called after every change this module makes in the data folder (a write, a removal, a file
// set aside), once it is complete: the browser copies the folder to lasting storage then.
void setChangeHook(std::function<void()> hook);
// Empty when no safe folder was found: nothing is read or saved then.
const std::filesystem::path& dataDir();
// XDG or HOME; without them a per-user folder under the temporary folder, made 0700 and used
// only when it is a real folder of ours; else empty, with a warning.
std::filesystem::path defaultDataDir();

// The absolute path of a relative one inside the data folder; nothing when it would escape.
std::optional<std::filesystem::path> resolve(std::string_view relative);

bool exists(std::string_view relative);
bool isDirectory(std::string_view relative);
// Reads a regular file of at most kMaxReadBytes. Nothing when it is missing; when it exists but
// cannot be used (a folder, a pipe, too large, unreadable) also nothing, with the reason in `why`.
std::optional<std::string> readText(std::string_view relative, std::string* why = nullptr);
// The same for any path (scripts given on the command line), with its own size cap.
std::optional<std::string> readRegularFile(const std::filesystem::path& path, size_t limit,
                                           std::string* why);
bool writeText(std::string_view relative, std::string_view content);  // atomic, makes folders
bool createDirectories(std::string_view relative);
bool removeAll(std::string_view relative);
bool remove(std::string_view relative);
std::vector<std::string> listDirectories(std::string_view relative);  // names, sorted
std::vector<std::string> listFiles(std::string_view relative);        // names, sorted
// Renames a damaged file aside ("name.broken-<n>") so it is never silently overwritten.
std::optional<std::string> keepAside(std::string_view relative);

}  // namespace eng::files
