#pragma once
// Developer mode: free seed cards without cooldown. Off at launch, switched on by the access
// code or a developer button, and never stored, so it lasts only for this run.
#include "platform/statics.h"

class DeveloperSwitch {
  public:
    static inline bool 开发者模式 = false;
    static void resetStatics() { 开发者模式 = false; }
};

LAWN_STATICS(DeveloperSwitch)
