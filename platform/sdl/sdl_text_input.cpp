// Text and input-method events for the focused UI field, and where the candidate window goes.
#include <SDL.h>

#include <cmath>

#include "platform/input.h"

namespace eng::sdl {
namespace {

bool videoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

void start() {
    if (videoUp()) SDL_StartTextInput();
}

void stop() {
    if (videoUp()) SDL_StopTextInput();
}

void setCaretRect(Rect px) {
    if (!videoUp()) return;
    // SDL wants window points; the UI gives output pixels, which match on most displays.
    SDL_Rect r{int(std::lround(px.x)), int(std::lround(px.y)), std::max(1, int(px.w)),
               std::max(1, int(px.h))};
    SDL_SetTextInputRect(&r);
}

[[maybe_unused]] const bool installed = [] {
    textinput::install({start, stop, setCaretRect});
    return true;
}();

}  // namespace
}  // namespace eng::sdl
