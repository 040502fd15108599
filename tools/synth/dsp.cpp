/*
 * Produces and shapes raw samples, one call per sample. An Oscillator advances a phase counted in
 * cycles, a Biquad turns a cutoff into the coefficients that process() applies, and Pluck
 * circulates a noise burst in its own buffer. These three carry state between calls, so each voice
 * needs its own object and its samples must be drawn in order. Adsr::level depends on nothing but
 * its arguments and settings.
 */
#include "tools/synth/dsp.h"

#include <algorithm>

namespace synth {

namespace {
// Rounds off a jump at phase 0, within one sample (dt) on either side; elsewhere it is zero. For
// the saw at p = 0 this gives -1 - (-1) = 0, the middle of the jump.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
double wrap01(double p) { return p - std::floor(p); }
}  // namespace

double Oscillator::next(double freq, double rate, double phaseMod) {
    const double dt = std::min(freq / rate, 0.5);
    const double p = wrap01(phase_ + phaseMod);
    double v = 0;
    switch (wave_) {
        case Wave::Sine:
            v = std::sin(2 * kPi * p);
            break;
        case Wave::Saw:
            v = 2 * p - 1 - polyBlep(p, dt);
            break;
        case Wave::Square:
            // Shifting the phase by duty_ puts the falling edge at zero, so the same correction
            // serves it with the opposite sign.
            v = (p < duty_ ? 1.0 : -1.0) + polyBlep(p, dt) - polyBlep(wrap01(p - duty_ + 1), dt);
            break;
        case Wave::Triangle:
            v = p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
            break;
        case Wave::Noise:
            // freq <= 0 means white; otherwise a new random value per cycle (grainy, pitched).
            if (freq <= 0 || phase_ + dt >= 1.0) held_ = rng_.bipolar();
            v = held_;
            break;
        case Wave::Pluck:
            v = 0;
            break;
    }
    phase_ = wrap01(phase_ + dt);
    return v;
}

void Biquad::set(Kind k, double cutoff, double q, double rate) {
    // Stays below half the rate, where the formulas stop working: at 22050 Hz the ceiling is
    // 9922.5 Hz.
    cutoff = std::clamp(cutoff, 10.0, rate * 0.45);
    const double w = 2 * kPi * cutoff / rate;
    const double c = std::cos(w), alpha = std::sin(w) / (2 * std::max(q, 0.1));
    const double a0 = 1 + alpha;
    switch (k) {
        case Kind::Low:
            b0 = (1 - c) / 2;
            b1 = 1 - c;
            b2 = (1 - c) / 2;
            break;
        case Kind::High:
            b0 = (1 + c) / 2;
            b1 = -(1 + c);
            b2 = (1 + c) / 2;
            break;
        case Kind::Band:  // constant 0 dB peak
            b0 = alpha;
            b1 = 0;
            b2 = -alpha;
            break;
    }
    b0 /= a0;
    b1 /= a0;
    b2 /= a0;
    a1 = -2 * c / a0;
    a2 = (1 - alpha) / a0;
}

double Adsr::level(double t, double hold) const {
    auto held = [&](double u) {
        if (u < 0) return 0.0;
        if (u < a) return u / a;
        const double x = d > 0 ? (u - a) / d : 1e9;
        // exp(-4.6) is about 0.01, so after d seconds the level is within 1% of the way to s.
        return s + (1 - s) * std::exp(-4.6 * x);
    };
    if (t < hold) return held(t);
    if (r <= 0) return 0.0;
    const double x = (t - hold) / r;
    if (x >= 1) return 0.0;
    // Release starts from the level reached at hold, even in mid-attack, and the (1 - x) factor
    // brings it to exactly zero.
    return held(hold) * std::exp(-3.0 * x) * (1 - x);
}

Pluck::Pluck(double freq, double rate, double damping, uint32_t seed) : damping_(damping) {
    // The line holds one period: 441 Hz at 22050 gives 50 samples.
    const size_t n = std::max<size_t>(2, static_cast<size_t>(rate / std::max(freq, 20.0)));
    line_.resize(n);
    Rng rng(seed);
    double prev = 0;
    for (auto& v : line_) {
        // A softened burst gives a rounder, woodier attack.
        prev = 0.5 * prev + 0.5 * rng.bipolar();
        v = prev;
    }
}

double Pluck::next() {
    const size_t nextPos = (pos_ + 1) % line_.size();
    const double out = line_[pos_];
    line_[pos_] = damping_ * 0.5 * (line_[pos_] + line_[nextPos]);
    pos_ = nextPos;
    return out;
}

double semitoneRatio(double semitones) { return std::pow(2.0, semitones / 12.0); }
double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

}  // namespace synth
