/*
 * Fires one arrow through the shared straight-shot spawner, then lowers the forest meter if there
 * is one.
 */
#include "plants/shooters/oak_archer.h"

#include "environments/forest_slider.h"
#include "plants/shooters/common_shooter.h"
#include "platform/templates.h"

void OakArcher::FireEvent() {
    shooters::spawnStraight(*this, Arrow, ShootPoint.get());
    if (auto* meter = ForestSlider::of(forestSlider.get()))
        meter->DecreaseSliderValueSmooth(kForestCostPerArrow);
}

LAWN_COMPONENT(OakArcher)
