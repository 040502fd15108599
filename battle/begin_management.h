#pragma once
// The level number chosen in the menus, carried into the battle scene.
#include "platform/statics.h"

class BeginManagement {
  public:
    static inline int level = 0;
    static void resetStatics() { level = 0; }
};

LAWN_STATICS(BeginManagement)
