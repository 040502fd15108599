/*
 * Counts and logs each charge request, leaving cards and sun untouched.
 */
#include "lawn/standins/planting_management_standin.h"

#include "platform/log.h"
#include "platform/templates.h"

void PlantingManagement::plant() {
    ++chargesRequested;
    eng::log::debug("card charge requested (no seed bank yet)");
}

LAWN_COMPONENT(PlantingManagement)
