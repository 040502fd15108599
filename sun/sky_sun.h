#pragma once
// Sun falling from the sky (day sun and both moons): drops to a random resting height.
#include "sun/sun_base.h"

class SkySun : public SunBase {
  public:
    static constexpr float upperEdge = 2.0f;
    static constexpr float lowerEdge = -2.7f;
    static constexpr float kFallSpeed = 0.6f;

    float finalY = 0;

    void start() override;

    template <class B>
    static void describe(B& b) {
        SunBase::describe(b);
    }

  protected:
    void drop() override;
};
