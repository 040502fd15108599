#pragma once
// The squash: its region locks on to a walker of its row, then the jump animation calls the
// steps below: it rises over where the walker stood, drops, crushes what is under it and goes.
// Once locked on it takes no more damage.
#include "plants/detection/squash_detect_region.h"
#include "plants/plant.h"
#include "platform/objects.h"
#include "platform/physics.h"
#include "presentation/audio_manager.h"

class Squash : public Plant, public SquashRegionOwner {
  public:
    static constexpr float kPeakHeight = 1.3f;
    static constexpr float kRiseSeconds = 0.133f;
    static constexpr float kFallSeconds = 0.13f;
    static constexpr Sfx kNoticeSound = Sfx::SquashNotice;
    static constexpr Sfx kColdSound = Sfx::PlantFrozen;
    static constexpr Sfx kLandSound = Sfx::SquashLand;

    // The objects carrying the lock-on box and the crush box.
    eng::Ref<eng::GameObject> collider_Idle;
    eng::Ref<eng::GameObject> collider_attack;
    eng::Ref<eng::GameObject> lockedZombie;
    bool jumpingUp = false;
    bool jumpingDown = false;
    bool idle = true;
    eng::Vec2 speed_jumpUp{};
    eng::Vec2 speed_jumpDown{};

    void update() override;
    int32_t beAttacked(int32_t hurt, PlantReason form, eng::GameObject* zombieObject) override;
    void cold() override;
    void intensify_specific() override;
    void cancelIntensify_specific() override;

    // Key frames of the jump.
    void hmm();
    void jumpUp();
    void reachPeak();
    void jumpDown();
    void squashZombie();
    void reachDest();
    void disappear();

    // What the region asks of its squash.
    int32_t squashRow() const override { return row; }
    eng::Collider* idleCollider() const override { return idleBox(); }
    eng::Collider* attackCollider() const override { return attackBox(); }
    eng::BoxCollider* idleBox() const;
    eng::BoxCollider* attackBox() const;
    eng::Animator* squashAnimator() const override { return animator.get(); }
    void setLockedZombie(eng::GameObject* walker) override;
    void setIdle(bool value) override { idle = value; }

    // Whether the walker it locked on to was still there when it jumped.
    bool aimed() const { return aimed_; }

    template <class B>
    static void describe(B& b) {
        Plant::describe(b);
        b.field("collider_Idle", &Squash::collider_Idle)
            .field("collider_attack", &Squash::collider_attack)
            .op("hmm", &Squash::hmm)
            .op("jumpUp", &Squash::jumpUp)
            .op("reachPeak", &Squash::reachPeak)
            .op("jumpDown", &Squash::jumpDown)
            .op("squashZombie", &Squash::squashZombie)
            .op("reachDest", &Squash::reachDest)
            .op("disappear", &Squash::disappear);
    }

  private:
    bool aimed_ = false;
    eng::Vec2 peak_{}, landing_{};  // where each half of the jump ends
};
