/*
 * Turns a move key into a direction, a direction into a lawn cell, and a cell's position into
 * motion. No state is kept between calls, so the caller stores the target and calls glide() each
 * frame until it returns true.
 */
#include "plants/controlled/cell_steering.h"

#include <limits>

#include "lawn/plant_grid.h"
#include "platform/world.h"

namespace steering {
PlantGrid* cellToward(eng::World& world, eng::Vec2 from, eng::Vec2 direction,
                      const eng::GameObject* except) {
    // The aim is one unit ahead: from (2, 1) with kRight it is (3, 1).
    const eng::Vec2 aim{from.x + direction.x, from.y + direction.y};
    PlantGrid* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (eng::GameObject* obj : world.findAllWithTag("PlantGrid")) {
        // A unit standing on its own cell would otherwise pick it again whenever the next cell is
        // more than two units away.
        if (obj == except) continue;
        auto* cell = obj->getComponent<PlantGrid>();
        if (!cell) continue;
        const float d = eng::distance(obj->position(), aim);
        if (d < bestDistance) {
            bestDistance = d;
            best = cell;
        }
    }
    return best;
}

PlantGrid* nearestCell(eng::World& world, eng::Vec2 at) {
    return cellToward(world, at, {0, 0}, nullptr);
}

bool glide(eng::GameObject& unit, eng::Vec2 target, float speed, double dt) {
    const eng::Vec2 at = unit.position();
    const float left = eng::distance(at, target);
    const float step = speed * static_cast<float>(dt);
    if (left <= step || left == 0) {
        unit.setPosition(target);
    } else {
        // With 2 units left and a step of 0.5, k is 0.25, a quarter of the remaining way.
        const float k = step / left;
        unit.setPosition({at.x + (target.x - at.x) * k, at.y + (target.y - at.y) * k});
    }
    if (eng::distance(unit.position(), target) >= kArrived) return false;
    unit.setPosition(target);  // sit exactly on the cell, not a hair short of it
    return true;
}

std::optional<eng::Vec2> pressedDirection(const eng::Input& in) {
    using K = eng::Key;
    if (in.keyDown(K::W) || in.keyDown(K::Up)) return kUp;
    if (in.keyDown(K::S) || in.keyDown(K::Down)) return kDown;
    if (in.keyDown(K::A) || in.keyDown(K::Left)) return kLeft;
    if (in.keyDown(K::D) || in.keyDown(K::Right)) return kRight;
    return std::nullopt;
}
}  // namespace steering
