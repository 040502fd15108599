#pragma once
// A squash that drops onto the dialogue panel as a prop: it starts 4 units above where it is
// placed and falls straight down until its landing animation stops it.
#include "plants/plant.h"

class SquashForDialog : public Plant {
  public:
    static constexpr float kRise = 4;
    static constexpr float kFallSeconds = 0.167f;

    bool drop = true;
    eng::Vec2 velocity{};
    float landingY = 0;  // where it was placed; a long frame never carries it below

    void awake() override;
    // A prop, not a lawn plant: it never joins the plants on the field.
    void start() override {}
    void update() override;
    void playAudio();  // called by the landing animation

    template <class B>
    static void describe(B& b) {
        Plant::describe(b);
        b.op("playAudio", &SquashForDialog::playAudio);
    }
};
