#pragma once
// The chomper: its region asks for a bite, the bite animation swallows the walker (or misses
// one that is already gone or dying), and it chews for 42 s before it can bite again.
#include "plants/plant.h"
#include "platform/objects.h"

class ChomperDetectZombieRegion;

class Chomper : public Plant {
  public:
    eng::Ref<eng::GameObject> chomperDetectZombieRegion;

    // Called by the bite animation at the moment the jaws close.
    void biteZombie();
    void 重新计算攻击碰撞箱() override;
    ChomperDetectZombieRegion* region() const;

    template <class B>
    static void describe(B& b) {
        Plant::describe(b);
        b.field("chomperDetectZombieRegion", &Chomper::chomperDetectZombieRegion)
            .op("biteZombie", &Chomper::biteZombie);
    }
};
