/*
 * Appends each requested amount to the shared requests list and logs it, without changing a meter
 * value.
 */
#include "plants/projectiles/standins/forest_meter_standin.h"

#include "platform/log.h"
#include "platform/statics.h"

void ProjectileForestMeterStandin::DecreaseSliderValueSmooth(int32_t amount) {
    requests.push_back(amount);
    eng::log::info(eng::format("Forest meter stand-in: decrease by {0}", amount));
}

LAWN_STATICS(ProjectileForestMeterStandin)
