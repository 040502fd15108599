/*
 * Keeps the game's files below one data folder: relative names go through resolve(), which refuses
 * those that would climb out of it, and only readRegularFile() takes a full path. An empty data
 * folder means playing without storage, so lookups find nothing and writes report failure. Calls
 * that change something on disk end in changed(), which runs the one installed hook. The folder
 * and the hook are static values replaced without a lock, so set them before other threads come
 * here.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/log.h"

namespace fs = std::filesystem;

namespace eng::files {
namespace {
// The default is worked out on first use, since finding it may create a folder and log a warning.
fs::path& dirStore() {
    static fs::path d = defaultDataDir();
    return d;
}

// Call this straight after the failing call, before another one can overwrite errno.
std::string reason() { return std::strerror(errno); }

// A folder in a place others can write to is ours only if it is a real folder (not a link),
// owned by us and closed to everyone else; it is made so when missing.
bool privateFolder(const fs::path& dir, std::string& why) {
    // A folder that already exists is no failure here, but it has proved nothing yet: the checks
    // below decide whether it is accepted.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        why = "cannot be made: " + reason();
        return false;
    }
    struct stat st;
    // lstat looks at the name itself; stat would follow a link and report on its target instead.
    if (::lstat(dir.c_str(), &st) != 0) {
        why = "cannot be checked: " + reason();
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        why = S_ISLNK(st.st_mode) ? "is a symbolic link" : "is not a folder";
        return false;
    }
    if (st.st_uid != ::getuid()) {
        why = "belongs to another user";
        return false;
    }
    // 077 covers the group and other bits: mode 0755 leaves 055 and is refused, while 0700 leaves
    // 0.
    if ((st.st_mode & 077) != 0) {
        why = "is open to other users";
        return false;
    }
    return true;
}
}  // namespace

// Tries XDG_DATA_HOME, then HOME, then a folder for this user in the temporary directory. A
// relative XDG_DATA_HOME is passed over, as it would depend on the working directory. An empty
// result means that no usable place was found.
fs::path defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "lawn-defence";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "lawn-defence";
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    fs::path dir = tmp / ("lawn-defence-" + std::to_string(::getuid()));
    std::string why;
    if (privateFolder(dir, why)) return dir;
    log::warn(
        fmt::format("No HOME and the folder {0} {1}: playing without saving", dir.string(), why));
    return {};
}

// The path is made absolute, so a later change of working directory does not move the data. An
// empty path stays empty and turns storage off.
void setDataDir(fs::path dir) {
    dirStore() = dir.empty() ? fs::path() : fs::absolute(std::move(dir)).lexically_normal();
}
const fs::path& dataDir() { return dirStore(); }

// Works on the text of the name alone, without touching the disk, so a result does not mean the
// file exists. Any ".." part is refused, even in "a/../b", which would stay inside. A NUL is
// refused because the C calls would end the path there.
std::optional<fs::path> resolve(std::string_view relative) {
    fs::path rel(relative);
    if (dataDir().empty()) return std::nullopt;
    if (rel.is_absolute() || relative.find('\0') != std::string_view::npos) return std::nullopt;
    for (auto& part : rel)
        if (part == "..") return std::nullopt;
    return (dataDir() / rel).lexically_normal();
}

bool exists(std::string_view relative) {
    auto p = resolve(relative);
    std::error_code ec;
    return p && fs::exists(*p, ec);
}

bool isDirectory(std::string_view relative) {
    auto p = resolve(relative);
    std::error_code ec;
    return p && fs::is_directory(*p, ec);
}

// Returns the whole content or nothing, never a part. `why` is emptied first and stays empty when
// the file is simply missing, so callers can tell absence from a real failure.
std::optional<std::string> readRegularFile(const fs::path& path, size_t limit, std::string* why) {
    std::string ignored;
    std::string& w = why ? *why : ignored;
    w.clear();
    // Non-blocking, so that opening a pipe returns at once; it is then refused as not a file.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) w = "cannot be read: " + reason();
        return std::nullopt;
    }
    struct stat st;
    std::optional<std::string> text;
    // The checks use the open descriptor, so they describe the very file that is read, even if the
    // name is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        w = "cannot be read: " + reason();
    } else if (!S_ISREG(st.st_mode)) {
        w = "is not a regular file";
    } else if (static_cast<unsigned long long>(st.st_size) > limit) {
        w = fmt::format("is larger than {0} bytes", limit);
    } else {
        std::string data(static_cast<size_t>(st.st_size), '\0');
        size_t got = 0;
        // One byte past the size, to notice a file that grows while it is read.
        data.resize(data.size() + 1);
        // A 10-byte file gets an 11-byte buffer: the first read usually gives 10, the next gives 0
        // and ends the loop. If the file has grown and fills all 11, the buffer doubles, up to one
        // byte past the limit, which is enough to notice an oversized file.
        while (got < data.size()) {
            ssize_t n = ::read(fd, data.data() + got, data.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                w = "cannot be read: " + reason();
                break;
            }
            if (n == 0) break;
            got += static_cast<size_t>(n);
            if (got > limit) {
                w = fmt::format("is larger than {0} bytes", limit);
                break;
            }
            if (got == data.size()) data.resize(std::min(data.size() * 2, limit + 1));
        }
        data.resize(got);
        if (w.empty()) text = std::move(data);
    }
    ::close(fd);
    return text;
}

// A refused name gives nothing with an empty reason, just like a missing file.
std::optional<std::string> readText(std::string_view relative, std::string* why) {
    if (why) why->clear();
    auto p = resolve(relative);
    if (!p) return std::nullopt;
    return readRegularFile(*p, kMaxReadBytes, why);
}

namespace {
std::function<void()>& changeHook() {
    static std::function<void()> hook;
    return hook;
}
// The hook runs inside the call that made the change, so a hook that itself saves would be entered
// again.
void changed() {
    if (changeHook()) changeHook()();
}
}  // namespace

void setChangeHook(std::function<void()> hook) { changeHook() = std::move(hook); }

// Writes a temporary file beside the target and renames it over the target only once the content
// is flushed. Until the rename, a failure leaves the previous file as it was.
bool writeText(std::string_view relative, std::string_view content) {
    if (dataDir().empty()) {
        log::warn(fmt::format("Not saved (no data folder): {0}", relative));
        return false;
    }
    auto p = resolve(relative);
    if (!p) {
        log::error(fmt::format("Refused to write outside the data folder: {0}", relative));
        return false;
    }
    std::error_code ec;
    // The error is not looked at here: if the folder is still missing, the open below fails and is
    // reported.
    fs::create_directories(p->parent_path(), ec);
    fs::path tmp = *p;
    // The same folder means the same file system, which rename needs to swap the file in one step.
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log::error(fmt::format("Cannot write {0}: {1}", p->string(), reason()));
        return false;
    }
    const char* data = content.data();
    size_t left = content.size();
    std::string why;
    while (left > 0 && why.empty()) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = n < 0 ? reason() : "nothing was written";
            break;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    // The flush comes before the rename, or a power cut could leave the new name on incomplete
    // content. From here on the first failure is kept, and the descriptor is closed in either
    // case.
    if (why.empty() && ::fsync(fd) != 0) why = reason();
    if (::close(fd) != 0 && why.empty()) why = reason();
    if (why.empty() && std::rename(tmp.c_str(), p->c_str()) != 0) why = reason();
    if (!why.empty()) {
        log::error(fmt::format("Cannot write {0}: {1}", p->string(), why));
        fs::remove(tmp, ec);
        return false;
    }
    // Make the rename itself durable.
    int dfd = ::open(p->parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    changed();
    return true;
}

bool createDirectories(std::string_view relative) {
    auto p = resolve(relative);
    if (!p) return false;
    std::error_code ec;
    // This is false when the folder was already there, so the hook stays quiet; success is judged
    // by whether the folder exists at the end.
    bool made = fs::create_directories(*p, ec);
    if (made) changed();
    return fs::is_directory(*p, ec);
}

bool removeAll(std::string_view relative) {
    auto p = resolve(relative);
    if (!p || *p == dataDir()) return false;
    std::error_code ec;
    auto removed = fs::remove_all(*p, ec);
    // remove_all reports failure as -1 turned unsigned, which would otherwise pass for a huge
    // count. Zero means there was nothing to remove, which still counts as success.
    if (removed > 0 && removed != static_cast<std::uintmax_t>(-1)) changed();
    return !ec;
}

// False covers a refused name, a missing file and a failed removal alike.
bool remove(std::string_view relative) {
    auto p = resolve(relative);
    if (!p) return false;
    std::error_code ec;
    bool removed = fs::remove(*p, ec);
    if (removed) changed();
    return removed;
}

namespace {
// A missing folder or a refused name gives an empty list. Names come without their folder, and are
// sorted because the file system returns them in no fixed order.
std::vector<std::string> list(std::string_view relative, bool dirs) {
    std::vector<std::string> out;
    auto p = resolve(relative);
    std::error_code ec;
    if (!p || !fs::is_directory(*p, ec)) return out;
    for (auto& e : fs::directory_iterator(*p, ec))
        if (e.is_directory(ec) == dirs) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

std::vector<std::string> listDirectories(std::string_view relative) { return list(relative, true); }
std::vector<std::string> listFiles(std::string_view relative) { return list(relative, false); }

// Renames a file out of the way under the first free number: with save.json.broken-1 present,
// save.json becomes save.json.broken-2. Returns the full new path, not a relative name, or nothing
// if the file is missing, the rename fails or all 999 numbers are taken.
std::optional<std::string> keepAside(std::string_view relative) {
    auto p = resolve(relative);
    std::error_code ec;
    if (!p || !fs::exists(*p, ec)) return std::nullopt;
    for (int n = 1; n < 1000; ++n) {
        fs::path aside = *p;
        aside += ".broken-" + std::to_string(n);
        // A taken number is skipped because a rename would replace the earlier copy.
        if (fs::exists(aside, ec)) continue;
        fs::rename(*p, aside, ec);
        if (ec) return std::nullopt;
        changed();
        return aside.string();
    }
    return std::nullopt;
}

}  // namespace eng::files
