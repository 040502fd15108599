/*
 * Counts and logs each cooldown request without starting a timer.
 */
#include "lawn/standins/glove_cooldown_standin.h"

#include "platform/log.h"
#include "platform/templates.h"

void GloveUI倒计时::启动冷却() {
    ++cooldownsRequested;
    eng::log::debug("glove cooldown requested (no glove yet)");
}

LAWN_COMPONENT(GloveUI倒计时)
