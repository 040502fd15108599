#pragma once
// The cold of a snowy lawn: on the object that holds the lawn's plants, it chills one of them
// now and then, more often as the battle goes on.
#include <cstdint>
#include <string>

#include "platform/objects.h"

class Winter : public eng::Component {
  public:
    static constexpr double kFirstChill = 40;
    static constexpr double kEarlyGap = 30;
    static constexpr double kLateGap = 15;
    static constexpr int32_t kEarlyChills = 3;

    int32_t times = 0;
    std::string frostEffect;  // shown on the plant a chill picks

    void start() override;
    // Makes one active plant below this object cold, chosen at random; then books the next.
    void chill();

    template <class B>
    static void describe(B& b) {
        b.field("times", &Winter::times)
            .field("frostEffect", &Winter::frostEffect)
            .op("chill", &Winter::chill);
    }
};
