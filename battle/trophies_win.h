#pragma once
// The trophy of a won battle: a click collects it, its animation plays the win jingle and
// returns to level select.
#include "platform/objects.h"

class TrophiesWin : public eng::Component {
  public:
    static constexpr const char* kExitScene = "ChooseGame";

    eng::Ref<eng::GameObject> backgroundAudio;
    eng::Ref<eng::GameObject> animator;  // the object carrying the trophy's Animator
    bool isCollect = false;

    void start() override;
    void onPointerDown() override;
    void collect();
    void Idle为真();
    void win_real();
    void exitGame();

    template <class B>
    static void describe(B& b) {
        b.field("animator", &TrophiesWin::animator)
            .op("collect", &TrophiesWin::collect)
            .op("Idle为真", &TrophiesWin::Idle为真)
            .op("win_real", &TrophiesWin::win_real)
            .op("exitGame", &TrophiesWin::exitGame);
    }

  private:
    void setFlag(const char* name);
};
