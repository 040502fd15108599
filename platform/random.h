#pragma once
// One seedable random source per run; the same seed gives the same draws on every machine.
#include <cstdint>

namespace eng {

class Random {
  public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    uint64_t seed() const { return seed_; }
    uint64_t next();
    // Integer draws exclude the upper bound; lo >= hi returns lo.
    int range(int lo, int hi);
    // Real draws include both bounds.
    float range(float lo, float hi);
    float value();  // [0, 1]

  private:
    uint64_t seed_ = 1;
    uint64_t s_[4] = {};
};

// The run's random source (reseeded by --seed and by test fixtures).
Random& rng();

}  // namespace eng
