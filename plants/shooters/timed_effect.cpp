/*
 * Schedules its own object's destruction at start, so no per-frame countdown is needed.
 */
#include "plants/shooters/timed_effect.h"

#include "platform/templates.h"
#include "platform/world.h"

void TimedEffect::start() { world().destroy(&gameObject(), seconds); }

LAWN_COMPONENT(TimedEffect)
