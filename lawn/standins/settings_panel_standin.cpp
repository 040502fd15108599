/*
 * Forwards the toggle to the first component offering that operation and returns its result; a
 * null controller or no taker raises the counter and gives false.
 */
#include "lawn/standins/settings_panel_standin.h"

#include "platform/log.h"
#include "platform/statics.h"

bool SettingsPanelStandin::ToggleGameSettings(eng::GameObject* controller) {
    if (controller)
        for (const auto& c : controller->components())
            if (c->hasOperation("ToggleGameSettings")) return c->call("ToggleGameSettings");
    ++unanswered;
    eng::log::debug("settings panel not built yet");
    return false;
}

LAWN_STATICS(SettingsPanelStandin)
