#pragma once
// Stand-in for the effect pool until pooled effects are built: it makes a fresh object for each
// request and destroys it when returned, so nothing is reused. The effect-pool work replaces
// this file.
#include "platform/objects.h"

enum class PoolType { NormalCrater };

class DynamicObjectPoolManager {
  public:
    static eng::GameObject* GetObject(eng::World& world, PoolType type);
    static void ReturnObject(eng::World& world, PoolType type, eng::GameObject* obj);
};
