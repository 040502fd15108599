#pragma once
// What the steerable units of the mini-games share: picking the cell a press points at, the
// glide onto it, and reading the move keys.
#include <optional>

#include "platform/input.h"
#include "platform/math.h"
#include "platform/objects.h"

class PlantGrid;

namespace steering {
constexpr eng::Vec2 kUp{0, 1}, kDown{0, -1}, kLeft{-1, 0}, kRight{1, 0};
// Closer than this to the target counts as arrived.
constexpr float kArrived = 0.01f;

// The cell nearest to `from` + `direction` among every "PlantGrid" object except `except`; the
// first one found wins a tie. Null when there is none.
PlantGrid* cellToward(eng::World& world, eng::Vec2 from, eng::Vec2 direction,
                      const eng::GameObject* except);
// The cell nearest to `at`, or null.
PlantGrid* nearestCell(eng::World& world, eng::Vec2 at);
// Moves `unit` straight towards `target` by `speed` x `dt`, never past it; once within
// kArrived it is put on the target and the glide is over (true).
bool glide(eng::GameObject& unit, eng::Vec2 target, float speed, double dt);
// This frame's move key, W/S/A/D or the arrows in that order of precedence.
std::optional<eng::Vec2> pressedDirection(const eng::Input& input);
}  // namespace steering
