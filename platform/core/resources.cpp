/*
 * Turns slash-separated keys into files under an ordered list of root directories, and loads text,
 * JSON and templates from them. Disk access by key goes through find, where the first root holding
 * the file wins. loadTemplate builds on loadSharedJson, which builds on find. The root list and
 * both caches are function-local statics shared by these functions, and replacing the roots
 * empties the caches, since their entries came from the old ones.
 */
#include "platform/resources.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "platform/animation.h"
#include "platform/log.h"
#include "platform/templates.h"

namespace eng::resources {
namespace {
// An installed game keeps its assets at a fixed place relative to its binary (bin/ and
// share/lawn-defence/assets under one prefix), so a moved prefix still works. Nothing when the
// binary runs from a build tree.
std::optional<std::filesystem::path> installedAssets() {
#ifdef LAWN_INSTALLED_ASSETS
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    // The ".." parts are folded as text, without asking the file system: /opt/g/bin joined with
    // ../share/x gives /opt/g/share/x.
    auto dir = (exe.parent_path() / LAWN_INSTALLED_ASSETS).lexically_normal();
    if (std::filesystem::is_directory(dir, ec)) return dir;
#endif
    return std::nullopt;
}

std::vector<std::filesystem::path> defaultRoots() {
    std::vector<std::filesystem::path> r;
    // These roots go in first, so they shadow the installed or build assets but do not replace
    // them: a key they lack is still found further down.
    if (const char* env = std::getenv("LAWN_ASSETS")) {
        std::stringstream ss(env);
        std::string part;
        // An empty part, as in "a::b", is skipped; as a root it would mean the working directory.
        while (std::getline(ss, part, ':'))
            if (!part.empty()) r.emplace_back(part);
    }
    // The installed copy holds the source and the generated assets; the build tree's are not
    // mixed in, so a stale or removed checkout cannot shadow what was installed.
    if (auto installed = installedAssets()) {
        r.push_back(*installed);
        return r;
    }
#ifdef LAWN_SOURCE_ASSETS
    r.emplace_back(LAWN_SOURCE_ASSETS);
#endif
#ifdef LAWN_GENERATED_ASSETS
    r.emplace_back(LAWN_GENERATED_ASSETS);
#endif
    return r;
}

std::vector<std::filesystem::path>& rootList() {
    static std::vector<std::filesystem::path> r = defaultRoots();
    return r;
}

// Parsed documents by file, with the size and time they were read at.
struct CachedJson {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written{};
    std::shared_ptr<const Json> json;
};
// Keyed by the path of the file found, not by the resource key, so a key that starts resolving to
// another root does not get the old root's document.
std::map<std::string, CachedJson, std::less<>>& jsonCache() {
    static std::map<std::string, CachedJson, std::less<>> c;
    return c;
}

// Keyed by resource key. A null value is a remembered failure, not a missing entry.
std::map<std::string, std::shared_ptr<const Template>, std::less<>>& templateCache() {
    static std::map<std::string, std::shared_ptr<const Template>, std::less<>> c;
    return c;
}
}  // namespace

void setRoots(std::vector<std::filesystem::path> roots) {
    rootList() = std::move(roots);
    clearCache();
}

const std::vector<std::filesystem::path>& roots() { return rootList(); }

// Keys must be relative: joining a root with an absolute path would discard the root. In "a/../b"
// the second part is "..", so the key is refused, while an empty part as in "a//b" passes.
bool validKey(std::string_view key) {
    if (key.empty() || key.front() == '/' || key.find('\\') != std::string_view::npos) return false;
    if (key.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // The bound includes key.size() because a key ending in '/' leaves start there; the last part
    // is then empty and the loop breaks.
    while (start <= key.size()) {
        size_t slash = key.find('/', start);
        std::string_view part =
            key.substr(start, slash == std::string_view::npos ? key.npos : slash - start);
        if (part == ".." || part == ".") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::optional<std::filesystem::path> find(std::string_view key, std::string_view extension) {
    if (!validKey(key)) return std::nullopt;
    std::string rel = std::string(key) + std::string(extension);
    std::error_code ec;
    for (auto& root : rootList()) {
        auto p = root / rel;
        // With the error code, a root that cannot be read counts as not having the file, and the
        // search goes on.
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

bool exists(std::string_view key, std::string_view extension) {
    return find(key, extension).has_value();
}

std::optional<std::string> loadText(std::string_view key, std::string_view extension) {
    auto p = find(key, extension);
    if (!p) return std::nullopt;
    std::ifstream in(*p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Size and time are checked at every call, so an edited file is parsed again without clearing
// anything. Holders of the old pointer keep the old document alive.
std::shared_ptr<const Json> loadSharedJson(std::string_view key) {
    auto p = find(key, ".json");
    if (!p) return nullptr;
    std::error_code ec;
    // Size and time are taken before reading. If the file changes in between, the entry carries
    // the old stamp and the next load reads it again.
    const auto size = std::filesystem::file_size(*p, ec);
    if (ec) return nullptr;
    const auto written = std::filesystem::last_write_time(*p, ec);
    if (ec) return nullptr;
    auto& cache = jsonCache();
    if (auto it = cache.find(p->native());
        it != cache.end() && it->second.size == size && it->second.written == written)
        return it->second.json;
    std::ifstream in(*p, std::ios::binary);
    if (!in) return nullptr;
    std::ostringstream ss;
    ss << in.rdbuf();
    auto json = parseJson(ss.str(), p->string());
    if (!json) return nullptr;  // malformed: logged at every load, as before
    auto shared = std::make_shared<const Json>(std::move(*json));
    cache[p->native()] = {size, written, shared};
    return shared;
}

void forgetJson(std::string_view key) {
    if (auto p = find(key, ".json")) jsonCache().erase(p->native());
}

std::optional<Json> loadJson(std::string_view key) {
    auto json = loadSharedJson(key);
    if (!json) return std::nullopt;
    return *json;
}

// Unlike the JSON cache, a hit here does not look at the file, so a template stays as first parsed
// until clearCache.
std::shared_ptr<const Template> loadTemplate(std::string_view key) {
    auto& cache = templateCache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto json = loadSharedJson(key);
    if (!json) {
        if (exists(key)) cache[std::string(key)] = nullptr;  // malformed: logged once
        return nullptr;
    }
    const bool scene = key.substr(0, 7) == "Scenes/";
    auto path = find(key, ".json");
    std::shared_ptr<const Template> t =
        Template::parse(*json, path ? path->string() : std::string(key), scene, std::string(key));
    // A scene may have no roots, but any other template without them counts as a failure, and the
    // null is cached on the next line.
    if (!scene && t->roots.empty()) t = nullptr;
    cache[std::string(key)] = t;
    if (path) jsonCache().erase(path->native());  // the template is kept; its includes stay
    return t;
}

void clearCache() {
    jsonCache().clear();
    templateCache().clear();
    anim::clearCache();  // controllers and clips are resources too
}

}  // namespace eng::resources
