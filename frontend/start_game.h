#pragma once
// The title screen: a double click or tap starts a fade to black and the main menu loads; the
// fade then lifts over the menu.
#include "platform/objects.h"
#include "platform/time.h"

class StartGame : public eng::Component {
  public:
    eng::Ref<eng::GameObject> fadeImage;  // carries a full-screen black Image
    float fadeDuration = 1;
    float doubleTapTime = 0.3f;
    float lastTapTime = -1000;
    bool isTransitioning = false;
    std::string nextScene = "Login";

    void update() override;
    eng::Routine Transition();

    template <class B>
    static void describe(B& b) {
        b.field("fadeImage", &StartGame::fadeImage)
            .field("fadeDuration", &StartGame::fadeDuration)
            .field("doubleTapTime", &StartGame::doubleTapTime)
            .field("nextScene", &StartGame::nextScene);
    }

  private:
    eng::Routine Fade(float target);
    void setAlpha(float a);
    float alpha() const;
};
