#pragma once
// The wave flags on the level-progress meter: a flag rises a little once the meter's leading
// edge has passed it, so the player sees which waves are behind them.
#include <vector>

#include "platform/objects.h"

class FlagMarkers : public eng::Component {
  public:
    eng::Ref<eng::GameObject>
        slider;            // the meter's eng::Slider; value 1 at the start, 0 at the end
    float riseHeight = 6;  // canvas units
    float riseSpeed = 24;  // canvas units per second

    // A flag sits at `flagAt` along the bar (0 the left end, 1 the right end); the meter's fill
    // covers everything right of `meterValue`.
    static bool passed(float flagAt, float meterValue) { return meterValue <= flagAt + 1e-4f; }

    void awake() override;
    void update() override;

    template <class B>
    static void describe(B& b) {
        b.field("slider", &FlagMarkers::slider)
            .field("riseHeight", &FlagMarkers::riseHeight)
            .field("riseSpeed", &FlagMarkers::riseSpeed);
    }

  private:
    struct Mark {
        eng::Ref<eng::GameObject> flag;
        float restY = 0;
    };
    std::vector<Mark> marks_;
};
