#pragma once
// Resolutions and full-screen switching for an SDL window.
#include <SDL.h>

#include <memory>

#include "platform/display.h"

namespace eng::sdl {
std::unique_ptr<Display> createWindowDisplay(SDL_Window* window);
}  // namespace eng::sdl
