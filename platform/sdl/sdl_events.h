#pragma once
// SDL events turned into the game's input events.
#include <SDL.h>

#include <optional>

#include "platform/input.h"

namespace eng::sdl {

Key keyFromScancode(SDL_Scancode s);

// Translates window events; touch drives the left pointer. Coordinates are scaled from window
// points to output pixels so they match what is drawn.
class EventTranslator {
  public:
    // False when the event asks the game to quit.
    bool translate(const SDL_Event& e, Input& input, Vec2 pointsToPixels);

  private:
    std::optional<SDL_FingerID> finger_;
};

}  // namespace eng::sdl
