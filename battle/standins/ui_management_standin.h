#pragma once
// Stand-in for the battle HUD controller until the HUD and the seed bank are built: it counts
// the calls the battle makes and builds nothing. The HUD work replaces this file.
#include "platform/objects.h"

class UIManagement : public eng::Component {
  public:
    void initUI() { ++initCalls; }
    void appear() { ++appearCalls; }
    int initCalls = 0;
    int appearCalls = 0;
};
