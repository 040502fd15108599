#pragma once
// Stand-in for the glove's cooldown display until the glove is built: it counts the cooldowns
// the lawn cells start and shows nothing. The planting-tools work replaces this file.
#include "platform/objects.h"

class GloveUI倒计时 : public eng::Component {
  public:
    int cooldownsRequested = 0;
    void 启动冷却();
};
