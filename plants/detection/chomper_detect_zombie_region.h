#pragma once
// The chomper's bite range: asks for a bite when a walker of its row comes in, and keeps the
// chewing bookkeeping.
#include "platform/objects.h"
#include "platform/physics.h"

class Plant;

class ChomperDetectZombieRegion : public eng::Component {
  public:
    static constexpr float kChewSeconds = 42;

    bool isChewing = false;
    eng::Ref<eng::GameObject> myPlant;  // the chomper; else the plant above this region
    eng::Ref<eng::GameObject> zombie;   // the walker about to be bitten

    void onTriggerEnter(eng::Collider& other) override;

    // The bite at the chomper's key frame (its biteZombie forwards here): true on a hit.
    bool biteZombie();
    void afterBiteZombie(bool haveZombie);
    void returnToIdle();
    Plant* plant() const;

    template <class B>
    static void describe(B& b) {
        b.field("myPlant", &ChomperDetectZombieRegion::myPlant)
            .op("returnToIdle", &ChomperDetectZombieRegion::returnToIdle);
    }

  private:
    void restartBox();
};
