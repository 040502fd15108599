/*
 * Picks a random resting height, then sinks at constant speed; the base update() calls drop() each
 * frame until it clears dropState.
 */
#include "sun/sky_sun.h"

#include "battle/game_management.h"
#include "platform/random.h"
#include "platform/templates.h"
#include "platform/world.h"

void SkySun::start() {
    commonStart();
    // Integer halving: 25 becomes 12.
    if (GameManagement::GameDifficult >= 3) sunNumber /= 2;
    finalY = eng::rng().range(lowerEdge, upperEdge);
}

void SkySun::drop() {
    eng::Vec2 p = gameObject().position();
    if (p.y > finalY) {
        p.y -= kFallSpeed * static_cast<float>(world().clock().deltaTime());
        gameObject().setPosition(p);
        return;
    }
    dropState = false;
}

LAWN_COMPONENT(SkySun)
