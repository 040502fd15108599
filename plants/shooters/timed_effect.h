#pragma once
// A one-off picture (fume, poison smoke) that removes itself after a while.
#include "platform/objects.h"

class TimedEffect : public eng::Component {
  public:
    float seconds = 0.8f;

    void start() override;

    template <class B>
    static void describe(B& b) {
        b.field("seconds", &TimedEffect::seconds);
    }
};
