#pragma once
// Building blocks shared by effects and music: noise, oscillators, filters, envelopes.
#include <cmath>
#include <cstdint>
#include <vector>

namespace synth {

constexpr double kPi = 3.14159265358979323846;

// Integer-only generator so a seed gives the same noise on every machine.
class Rng {
  public:
    explicit Rng(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in [-1, 1].
    double bipolar() { return (next() >> 8) * (2.0 / 16777215.0) - 1.0; }
    // Uniform in [0, 1].
    double unit() { return (next() >> 8) * (1.0 / 16777215.0); }

  private:
    uint32_t state_;
};

enum class Wave { Sine, Square, Saw, Triangle, Noise, Pluck };

// Band-limited enough for 22 kHz output: PolyBLEP edges on saw and square.
class Oscillator {
  public:
    Oscillator(Wave w, double duty, uint32_t seed) : wave_(w), duty_(duty), rng_(seed) {}
    // One sample at `freq` Hz; `phaseMod` is an FM offset in cycles.
    double next(double freq, double rate, double phaseMod = 0);

  private:
    Wave wave_;
    double duty_;
    double phase_ = 0;
    Rng rng_;
    double held_ = 0;  // sample-and-hold noise for pitched noise
};

struct Biquad {
    enum class Kind { Low, High, Band };
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    void set(Kind k, double cutoff, double q, double rate);
    double process(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

struct Adsr {
    double a = 0.005, d = 0.1, s = 1.0, r = 0.05;
    // Level at time t for a note held `hold` seconds; reaches 0 at hold + r.
    double level(double t, double hold) const;
};

// Karplus-Strong string: a seeded noise burst through a damped delay line.
class Pluck {
  public:
    Pluck(double freq, double rate, double damping, uint32_t seed);
    double next();

  private:
    std::vector<double> line_;
    size_t pos_ = 0;
    double damping_;
};

double semitoneRatio(double semitones);
double dbToGain(double db);

}  // namespace synth
