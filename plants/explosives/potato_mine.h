#pragma once
// The potato mine: buried for 13 to 16 s, then risen; the first walker of its row to touch it
// sets it off, hurting every walker of that row close by, and the mine is gone half a second
// later.
#include <string>

#include "plants/plant.h"
#include "platform/objects.h"
#include "platform/physics.h"
#include "presentation/audio_manager.h"

class PotatoMine : public Plant {
  public:
    static constexpr Sfx kSound = Sfx::PotatoMine;
    static constexpr float kBlastRadius = 0.8f;
    static constexpr float kSinks = 0.2f;

    int32_t Attack = 1800;
    bool rise = false;
    bool explode = false;
    int32_t TimetoRise = 15;
    std::string PotatoExplosion;

    void start() override;
    void initialize(PlantGrid* grid, const std::string& sortingLayer, int sortingOrder) override;
    void onTriggerStay(eng::Collider& other) override;

    virtual void Rise();
    virtual void Explode();
    virtual void DelayDie();

    template <class B>
    static void describe(B& b) {
        Plant::describe(b);
        b.field("Attack", &PotatoMine::Attack)
            .field("PotatoExplosion", &PotatoMine::PotatoExplosion)
            .op("Rise", &PotatoMine::Rise)
            .op("DelayDie", &PotatoMine::DelayDie);
    }

  protected:
    // Sound, shake, the hit on every walker of its row close by, and the explosion effect.
    void blast();
};
