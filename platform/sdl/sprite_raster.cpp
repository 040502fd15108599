/*
 * Turns SVG text into an SDL surface, and separately recolours fully clear pixels that border
 * drawn ones, in place and without giving them any alpha.
 */
#include "platform/sdl/sprite_raster.h"

#include <SDL_image.h>

namespace eng::sdl {

SDL_Surface* rasteriseSvg(const std::string& svg, bool wide, int side) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    if (!rw) return nullptr;
    // SDL_image works out the side given as 0 from the drawing's proportions. It leaves the stream
    // open, so the close below is needed whether or not loading worked.
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, wide ? side : 0, wide ? 0 : side);
    SDL_RWclose(rw);
    return s;
}

void restoreClearEdges(uint32_t* argb, int w, int h, int pitchPx) {
    // The rasteriser's own neighbourhood, quirks included: the first two columns and rows never
    // look left or up.
    auto drawn = [](uint32_t v) { return (v >> 24) != 0; };
    for (int y = 0; y < h; ++y) {
        uint32_t* row = argb + size_t(y) * size_t(pitchPx);
        const uint32_t* up = y >= 2 ? row - pitchPx : nullptr;
        const uint32_t* down = y + 1 < h ? row + pitchPx : nullptr;
        for (int x = 0; x < w; ++x) {
            if (drawn(row[x])) continue;
            uint32_t r = 0, g = 0, b = 0, n = 0;
            auto add = [&](uint32_t v) {
                if (!drawn(v)) return;
                r += v >> 16 & 255;
                g += v >> 8 & 255;
                b += v & 255;
                ++n;
            };
            if (x >= 2) add(row[x - 1]);
            if (x + 1 < w) add(row[x + 1]);
            if (up) add(up[x]);
            if (down) add(down[x]);
            // Alpha stays zero, so a pixel filled here still fails drawn() and never feeds its
            // later neighbours; one pass in place is enough.
            if (n) row[x] = (r / n) << 16 | (g / n) << 8 | (b / n);
        }
    }
}

}  // namespace eng::sdl
