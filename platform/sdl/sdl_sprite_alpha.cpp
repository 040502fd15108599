// Sprite alpha for UI hit tests: the SVG rasterised once at its natural size and kept.
#include <SDL.h>
#include <SDL_image.h>

#include <map>
#include <memory>
#include <string>

#include "platform/render.h"
#include "platform/resources.h"
#include "platform/ui.h"

namespace eng::sdl {
namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

SDL_Surface* surfaceFor(std::string_view key) {
    static std::map<std::string, Surface, std::less<>> cache;
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();
    Surface s;
    // A sprite refused for its size is not rasterised here either.
    const Vec2 natural = spriteNaturalSize(key);
    auto path = natural.x > 0 ? resources::find(key, ".svg") : std::nullopt;
    if (path) {
        if (SDL_Surface* raw = IMG_Load(path->string().c_str())) {
            s.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0));
            SDL_FreeSurface(raw);
        }
    }
    return cache.emplace(std::string(key), std::move(s)).first->second.get();
}

float alphaAt(std::string_view key, Vec2 frac) {
    SDL_Surface* s = surfaceFor(key);
    if (!s) return 1;  // unknown sprites count as solid
    int x = int(frac.x * float(s->w)), y = int(frac.y * float(s->h));
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    Uint32 v = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
    return a / 255.f;
}

[[maybe_unused]] const bool installed = [] {
    setSpriteAlphaSampler(alphaAt);
    return true;
}();

}  // namespace
}  // namespace eng::sdl
