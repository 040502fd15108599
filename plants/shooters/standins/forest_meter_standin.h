#pragma once
// Stand-in for the forest meter until it exists: records what the shooters asked of it.
#include <cstdint>
#include <vector>

#include "platform/objects.h"

struct ShooterForestMeterStandin {
    static inline std::vector<int32_t> requests;  // amounts passed, in order

    static void DecreaseSliderValueSmooth(eng::GameObject* slider, int32_t amount);
    static void resetStatics() { requests.clear(); }
};
