#pragma once
// Sun made by a plant: a short hop up and down beside the plant, then it rests.
#include "sun/sun_base.h"

class FlowerSun : public SunBase {
  public:
    static constexpr float kHop = 0.5f;
    static constexpr float kSideways = 0.4f;
    static constexpr float kNear = 0.05f;

    eng::Vec2 highestPoint{};
    eng::Vec2 lowestPoint{};
    int moveState = 0;  // 0 rising, 1 falling, 2 resting
    int sunType = 0;    // 0 and 1 are worth half on hard difficulties; others keep their value

    void start() override;

    // Whether a sun of this type is halved at this difficulty.
    static bool halvedAt(int sunType, float difficulty) {
        return (sunType == 0 || sunType == 1) && difficulty > 2;
    }

    template <class B>
    static void describe(B& b) {
        SunBase::describe(b);
        b.field("sunType", &FlowerSun::sunType);
    }

  protected:
    void drop() override;
};
