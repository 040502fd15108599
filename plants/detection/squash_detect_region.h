#pragma once
// The squash's region: locks on to the first walker of its row while the idle box is on, and
// crushes what enters while the attack box is on.
#include <cstdint>

#include "platform/animation.h"
#include "platform/objects.h"
#include "platform/physics.h"

// What the squash offers its region; the squash kind implements it.
class SquashRegionOwner {
  public:
    virtual ~SquashRegionOwner() = default;
    virtual int32_t squashRow() const = 0;
    virtual eng::Collider* idleCollider() const = 0;    // collider_Idle
    virtual eng::Collider* attackCollider() const = 0;  // collider_attack
    virtual eng::Animator* squashAnimator() const = 0;
    virtual void setLockedZombie(eng::GameObject* walker) = 0;
    virtual void setIdle(bool idle) = 0;  // false: takes no more damage
};

class SquashDetectRegion : public eng::Component {
  public:
    eng::Ref<eng::GameObject> squash;  // else the nearest object above with a squash on it

    void onTriggerEnter(eng::Collider& other) override;
    SquashRegionOwner* owner() const;

    template <class B>
    static void describe(B& b) {
        b.field("squash", &SquashDetectRegion::squash);
    }
};
