#pragma once
// The cherry bomb and the doom-shroom: a fuse animation, then a pooled blast at the plant and
// the plant is gone. The doom-shroom's blast reaches every row and leaves a crater.
#include "environments/effect_pool.h"
#include "plants/plant.h"
#include "platform/objects.h"
#include "presentation/audio_manager.h"

class CherryBomb : public Plant {
  public:
    static constexpr Sfx kSound = Sfx::CherryBomb;

    void start() override;
    // Called by the fuse animation at the moment of detonation.
    void Boom();

    template <class B>
    static void describe(B& b) {
        Plant::describe(b);
        b.op("Boom", &CherryBomb::Boom);
    }
};

class DoomShroom : public Plant {
  public:
    static constexpr Sfx kSound = Sfx::DoomShroom;
    static constexpr eng::Vec2 kBlastOffset{-0.2f, -0.2f};

    void start() override;
    void Boom();

    template <class B>
    static void describe(B& b) {
        Plant::describe(b);
        b.op("Boom", &DoomShroom::Boom);
    }
};

namespace explosives {
// Takes a blast of `type` from the pool, places it unrotated at `at` and aims it at `row`.
eng::GameObject* detonate(eng::World& world, PoolType type, eng::Vec2 at, int32_t row);
}  // namespace explosives
