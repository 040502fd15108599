#pragma once
// SVG sprites rasterised for the painter, and the rasteriser's pixels rebuilt from the runs the
// software canvas keeps instead of them.
#include <SDL.h>

#include <cstdint>
#include <string>

namespace eng::sdl {

// The SVG text rasterised `side` pixels along its width (wide) or its height; null on failure.
SDL_Surface* rasteriseSvg(const std::string& svg, bool wide, int side);

// The rasteriser gives each clear pixel beside a drawn one the mean colour of those neighbours,
// so that smooth sampling across an outline does not pull in black. This gives it back to
// straight-alpha ARGB pixels whose clear pixels are all zero.
void restoreClearEdges(uint32_t* argb, int w, int h, int pitchPx);

}  // namespace eng::sdl
