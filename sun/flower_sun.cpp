/*
 * Moves a plant's sun towards a point above its start and then one below, both shifted sideways by
 * the same random offset, until it rests.
 */
#include "sun/flower_sun.h"

#include "battle/game_management.h"
#include "platform/random.h"
#include "platform/templates.h"
#include "platform/world.h"

void FlowerSun::start() {
    if (halvedAt(sunType, GameManagement::GameDifficult)) sunNumber /= 2;
    commonStart();
    const float offset = eng::rng().range(-kSideways, kSideways);
    const eng::Vec2 here = gameObject().position();
    highestPoint = here + eng::Vec2{offset, kHop};
    lowestPoint = here + eng::Vec2{offset, -kHop};
    moveState = 0;
}

void FlowerSun::drop() {
    if (moveState >= 2) {
        dropState = false;
        return;
    }
    const eng::Vec2 target = moveState == 0 ? highestPoint : lowestPoint;
    const eng::Vec2 pos = gameObject().position();
    const float dt = static_cast<float>(world().clock().deltaTime());
    // Covers a share of the remaining distance, 4% at dt = 0.02, so it slows down near the target;
    // kNear ends the step.
    gameObject().setPosition(pos + (target - pos) * (2 * dt));
    if ((target - gameObject().position()).length() < kNear) ++moveState;
}

LAWN_COMPONENT(FlowerSun)
