#pragma once
// Stand-in for the forest meter until it exists: records what projectiles asked of it.
#include <cstdint>
#include <vector>

struct ProjectileForestMeterStandin {
    static inline std::vector<int32_t> requests;  // amounts passed, in order

    // The forest meter's DecreaseSliderValueSmooth(n) on GameManagement's forestSlider.
    static void DecreaseSliderValueSmooth(int32_t amount);
    static void resetStatics() { requests.clear(); }
};
