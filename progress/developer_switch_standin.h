#pragma once
// Stand-in for the developer switch until redemption codes are built: the flag alone, never
// stored. The redemption-code work replaces this file.
#include "platform/statics.h"

class DeveloperSwitch {
  public:
    static inline bool 开发者模式 = false;
    static void resetStatics() { 开发者模式 = false; }
};

LAWN_STATICS(DeveloperSwitch)
