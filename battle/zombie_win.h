#pragma once
// The walkers' victory screen: freezes the battle and shakes on the real clock while its
// animation screams and finally returns to the main menu.
#include "platform/math.h"
#include "platform/objects.h"

class ZombieWin : public eng::Component {
  public:
    static constexpr const char* kExitScene = "Login";

    float shakeAmount = 0.1f;
    float shakeSpeed = 35;
    eng::Vec2 originalPosition{};
    float shakeTime = 0;
    eng::Ref<eng::GameObject> backgroundAudio;

    void start() override;
    void update() override;
    void Scream();
    void exitGame();

    template <class B>
    static void describe(B& b) {
        b.field("shakeAmount", &ZombieWin::shakeAmount)
            .field("shakeSpeed", &ZombieWin::shakeSpeed)
            .op("Scream", &ZombieWin::Scream)
            .op("exitGame", &ZombieWin::exitGame);
    }
};
