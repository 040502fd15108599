#pragma once
// The hypno-shroom: the first walker to bite it turns to fight for the player, and the shroom
// is gone. CharmPaper is the swirl shown on the charmed walker; its animation ends it.
#include "plants/plant.h"
#include "platform/objects.h"
#include "presentation/audio_manager.h"

class HypnoShroom : public Plant {
  public:
    static constexpr const char* kCharmEffect = "Prefabs/Effects/MindControl/MindControl";
    static constexpr Sfx kBittenSound = Sfx::HypnoBitten;

    void beAttackedMoment(int32_t hurt, const PlantReason& form,
                          eng::GameObject* zombieObject) override;

    template <class B>
    static void describe(B& b) {
        Plant::describe(b);
    }
};

class CharmPaper : public eng::Component {
  public:
    void Over();

    template <class B>
    static void describe(B& b) {
        b.op("Over", &CharmPaper::Over);
    }
};
