// Natural sprite sizes from the SVG root element, read the way the rasteriser reads them:
// width/height (with units) first, the viewBox where they are missing or relative.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <unordered_map>

#include "platform/log.h"
#include "platform/render.h"
#include "platform/resources.h"

namespace eng {
namespace {

struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The value of attribute `name` in the tag text, or empty.
std::string attribute(const std::string& tag, const char* name) {
    std::string n = name;
    for (size_t pos = tag.find(n); pos != std::string::npos; pos = tag.find(n, pos + 1)) {
        if (pos > 0 && !std::isspace(static_cast<unsigned char>(tag[pos - 1]))) continue;
        size_t i = pos + n.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        char q = tag[i];
        size_t end = tag.find(q, i + 1);
        if (end == std::string::npos) return {};
        return tag.substr(i + 1, end - i - 1);
    }
    return {};
}

// A length in pixels at 96 dpi; 0 when missing or relative.
float length(const std::string& v) {
    if (v.empty()) return 0;
    char* end = nullptr;
    float x = std::strtof(v.c_str(), &end);
    std::string unit(end);
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.pop_back();
    if (unit.empty() || unit == "px") return x;
    if (unit == "pt") return x * 96.f / 72.f;
    if (unit == "pc") return x * 16.f;
    if (unit == "mm") return x * 96.f / 25.4f;
    if (unit == "cm") return x * 96.f / 2.54f;
    if (unit == "in") return x * 96.f;
    return 0;  // %, em: relative, the viewBox decides
}

Vec2 readSize(std::string_view key) {
    auto path = resources::find(key, ".svg");
    if (!path) return {};
    std::ifstream f(*path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return svgNaturalSize(ss.str(), key);
}

}  // namespace

Vec2 svgNaturalSize(std::string_view svg, std::string_view source) {
    const std::string text(svg);
    size_t start = text.find("<svg");
    while (start != std::string::npos && start + 4 < text.size() &&
           !std::isspace(static_cast<unsigned char>(text[start + 4])) && text[start + 4] != '>')
        start = text.find("<svg", start + 1);
    if (start == std::string::npos) return {};
    size_t end = text.find('>', start);
    // A leading space lets attribute() treat every name as preceded by whitespace.
    std::string tag(1, ' ');
    tag.append(text, start + 4, end == std::string::npos ? end : end - start - 4);
    Vec2 size{length(attribute(tag, "width")), length(attribute(tag, "height"))};
    std::string vb = attribute(tag, "viewBox");
    if (!vb.empty() && (size.x <= 0 || size.y <= 0)) {
        for (auto& c : vb)
            if (c == ',') c = ' ';
        std::istringstream is(vb);
        float x, y, w, h;
        if (is >> x >> y >> w >> h) {
            if (size.x <= 0) size.x = w;
            if (size.y <= 0) size.y = h;
        }
    }
    if (!(size.x > 0) || !(size.y > 0)) {
        log::warn(fmt::format("Sprite {0} has no width, height or viewBox", source));
        return {};
    }
    // Rasterised at its own size for hit tests, so a huge one would ask for gigabytes.
    if (!(size.x <= kMaxSpriteSide) || !(size.y <= kMaxSpriteSide)) {
        log::error(fmt::format("Sprite {0} is {1} x {2}, larger than {3} x {3}; it is not drawn",
                               source, size.x, size.y, kMaxSpriteSide));
        return {};
    }
    return size;
}

int spriteRasterSide(float px, bool exact) {
    // Clamped as a float first: the cast of a value out of int's range is undefined.
    if (!(px >= 1)) px = 1;  // also not a number
    if (px > float(kMaxSpriteSide)) px = float(kMaxSpriteSide);
    if (exact) return static_cast<int>(std::lround(px));
    int n = std::clamp(static_cast<int>(std::ceil(px - 1e-3f)), 1, kMaxSpriteSide);
    // Steps of at most 1/8 of the size: a sprite is never shrunk by more than about 12 %.
    int p2 = 1;
    while (p2 * 2 <= n) p2 *= 2;
    int step = std::max(4, p2 / 8);
    return std::min((n + step - 1) / step * step, kMaxSpriteSide);
}

Vec2 spriteNaturalSize(std::string_view key) {
    static std::mutex mutex;
    static std::unordered_map<std::string, Vec2, Hash, std::equal_to<>> cache;
    std::lock_guard lock(mutex);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    Vec2 s = readSize(key);
    cache.emplace(std::string(key), s);
    return s;
}

}  // namespace eng
