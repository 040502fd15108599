/*
 * Appends each requested amount to a static list and logs it; a null slider changes only the log
 * text.
 */
#include "plants/shooters/standins/forest_meter_standin.h"

#include "platform/log.h"
#include "platform/statics.h"

void ShooterForestMeterStandin::DecreaseSliderValueSmooth(eng::GameObject* slider, int32_t amount) {
    requests.push_back(amount);
    eng::log::info(
        eng::format("forest meter (stand-in{0}): -{1}", slider ? "" : ", no meter", amount));
}

LAWN_STATICS(ShooterForestMeterStandin)
