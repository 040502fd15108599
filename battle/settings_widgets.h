#pragma once
// The in-battle speed widget and the difficulty widget.
#include "platform/objects.h"

class GameSpeedManagement : public eng::Component {
  public:
    eng::Ref<eng::GameObject> speedSlider;  // carries a Slider
    eng::Ref<eng::GameObject> Button;       // carries a Button: near-pause and back
    float defaultTimeScale = 1;
    bool IsTimeout = false;

    void start() override;
    void onDestroy() override;
    // The button's action: a near-pause (0.1, so nothing freezes) or back to the slider's speed.
    void toggleTimeout();

    template <class B>
    static void describe(B& b) {
        b.field("speedSlider", &GameSpeedManagement::speedSlider)
            .field("Button", &GameSpeedManagement::Button)
            .field("defaultTimeScale", &GameSpeedManagement::defaultTimeScale)
            .op("toggleTimeout", &GameSpeedManagement::toggleTimeout);
    }

  private:
    float sliderValue() const;
    int sliderListener_ = 0;
    int buttonListener_ = 0;
};

class GameDifficultyManagement : public eng::Component {
  public:
    eng::Ref<eng::GameObject> difficultySlider;  // carries a Slider
    eng::Ref<eng::GameObject> difficultyText;    // not updated

    void start() override;
    void onDestroy() override;

    template <class B>
    static void describe(B& b) {
        b.field("difficultySlider", &GameDifficultyManagement::difficultySlider)
            .field("difficultyText", &GameDifficultyManagement::difficultyText);
    }

  private:
    int sliderListener_ = 0;
};
