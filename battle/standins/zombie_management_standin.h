#pragma once
// Stand-in for the wave spawner until wave spawning is built: it records that the battle
// activated it and spawns nothing. The wave work replaces this file.
#include "platform/objects.h"

class ZombieManagement : public eng::Component {
  public:
    void activate() { activated = true; }
    bool activated = false;
};
