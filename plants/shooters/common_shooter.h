#pragma once
// Pea shooters: the plain, repeater, gatling and snow peas share one behaviour; what differs
// (the pea, shots per attack, rate) comes with each template and its attack animation.
#include <string>

#include "plants/plant.h"
#include "platform/objects.h"

class CommonShooter : public Plant {
  public:
    std::string pea;                              // projectile template key
    eng::Ref<eng::GameObject> createPeaPosition;  // muzzle

    // Called by the attack animation at the frame the pea leaves the muzzle.
    void fireEvent();

    template <class B>
    static void describe(B& b) {
        Plant::describe(b);
        b.field("pea", &CommonShooter::pea)
            .field("createPeaPosition", &CommonShooter::createPeaPosition)
            .op("fireEvent", &CommonShooter::fireEvent);
    }
};

// Fires jalapeno peas; when it dies it leaves a burst of fire along its row.
class JalapenoGatlingPea : public CommonShooter {
  public:
    void AfterDestroy() override;

    template <class B>
    static void describe(B& b) {
        CommonShooter::describe(b);
    }
};

namespace shooters {
// Spawns a straight projectile at the muzzle (or the plant when it has none) flying in `row`.
eng::GameObject* spawnStraight(Plant& plant, const std::string& tmpl, eng::GameObject* muzzle);
}  // namespace shooters
