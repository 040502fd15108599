#pragma once
// Stand-in for the settings panel until the panel is built: Escape in a battle asks the panel's
// controller to toggle, by operation name, and logs when nothing answers. The settings-panel
// work replaces this file.
#include "platform/objects.h"

class SettingsPanelStandin {
  public:
    // True when a component of `controller` took the toggle.
    static bool ToggleGameSettings(eng::GameObject* controller);
    static inline int unanswered = 0;
    static void resetStatics() { unanswered = 0; }
};
