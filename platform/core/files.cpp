#include "platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/log.h"

namespace fs = std::filesystem;

namespace eng::files {
namespace {
fs::path& dirStore() {
    static fs::path d = defaultDataDir();
    return d;
}
}  // namespace

fs::path defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "lawn-defence";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "lawn-defence";
    return fs::temp_directory_path() / "lawn-defence";
}

void setDataDir(fs::path dir) { dirStore() = fs::absolute(std::move(dir)).lexically_normal(); }
const fs::path& dataDir() { return dirStore(); }

std::optional<fs::path> resolve(std::string_view relative) {
    fs::path rel(relative);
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

std::optional<std::string> readText(std::string_view relative) {
    auto p = resolve(relative);
    if (!p) return std::nullopt;
    std::ifstream in(*p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool writeText(std::string_view relative, std::string_view content) {
    auto p = resolve(relative);
    if (!p) {
        log::error(fmt::format("Refused to write outside the data folder: {0}", relative));
        return false;
    }
    std::error_code ec;
    fs::create_directories(p->parent_path(), ec);
    fs::path tmp = *p;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log::error(fmt::format("Cannot write {0}", p->string()));
        return false;
    }
    const char* data = content.data();
    size_t left = content.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n <= 0) {
            ok = false;
            break;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), p->c_str()) != 0) {
        log::error(fmt::format("Cannot write {0}", p->string()));
        fs::remove(tmp, ec);
        return false;
    }
    // Make the rename itself durable.
    int dfd = ::open(p->parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool createDirectories(std::string_view relative) {
    auto p = resolve(relative);
    if (!p) return false;
    std::error_code ec;
    fs::create_directories(*p, ec);
    return fs::is_directory(*p, ec);
}

bool removeAll(std::string_view relative) {
    auto p = resolve(relative);
    if (!p || *p == dataDir()) return false;
    std::error_code ec;
    fs::remove_all(*p, ec);
    return !ec;
}

bool remove(std::string_view relative) {
    auto p = resolve(relative);
    if (!p) return false;
    std::error_code ec;
    return fs::remove(*p, ec);
}

namespace {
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

std::optional<std::string> keepAside(std::string_view relative) {
    auto p = resolve(relative);
    std::error_code ec;
    if (!p || !fs::exists(*p, ec)) return std::nullopt;
    for (int n = 1; n < 1000; ++n) {
        fs::path aside = *p;
        aside += ".broken-" + std::to_string(n);
        if (fs::exists(aside, ec)) continue;
        fs::rename(*p, aside, ec);
        if (ec) return std::nullopt;
        return aside.string();
    }
    return std::nullopt;
}

}  // namespace eng::files
