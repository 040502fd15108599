#include "plants/shooters/oak_archer.h"

#include "plants/shooters/common_shooter.h"
#include "plants/shooters/standins/forest_meter_standin.h"
#include "platform/templates.h"

void OakArcher::FireEvent() {
    shooters::spawnStraight(*this, Arrow, ShootPoint.get());
    ShooterForestMeterStandin::DecreaseSliderValueSmooth(forestSlider.get(), kForestCostPerArrow);
}

LAWN_COMPONENT(OakArcher)
