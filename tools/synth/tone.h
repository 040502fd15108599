#pragma once
// One sounding voice: oscillators, pitch sweep, envelope, filters and drive. Used for effect
// layers and for every note of a music track.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/synth/dsp.h"

namespace synth {

struct FilterSweep {
    bool on = false;
    double from = 0, to = 0;  // Hz; `to` reached after `time` seconds (exponential glide)
    double time = 0;
    double q = 0.707;
};

struct Tone {
    Wave wave = Wave::Sine;
    double duty = 0.5;
    double detune = 0;      // cents of a second, equally loud oscillator (chorus)
    double sub = 0;         // level of a sine one octave below
    double noise = 0;       // level of white noise mixed in (breath, scrape)
    double fmRatio = 0;     // sine modulator at freq * ratio
    double fmIndex = 0;     // modulation depth at the attack ...
    double fmIndexEnd = 0;  // ... gliding to this
    double fmTime = 0.2;
    double vibRate = 0, vibCents = 0, vibDelay = 0;
    double pluckDamping = 0.996;
    Adsr env;
    FilterSweep lp, hp, bp;
    double drive = 0;  // tanh saturation amount; 0 = clean
    double gain = 1;
};

struct Pitch {
    double from = 440, to = 440;  // Hz
    double time = 0;              // sweep time; 0 = the whole note
    bool linear = false;
};

// Renders a note held for `hold` seconds plus the release; returns hold + r worth of samples.
std::vector<float> renderTone(const Tone& tone, const Pitch& pitch, double hold, double rate,
                              uint32_t seed);

// Reads the tone fields of a recipe object; unknown keys are reported by the caller's check.
Tone toneFromJson(const nlohmann::json& j, const Tone& base = Tone{});
Wave waveFromName(const std::string& name);

// Fails on any key of `j` not in `allowed`, so a typo in a recipe is an error, not silence.
void checkKeys(const nlohmann::json& j, const std::vector<std::string>& allowed,
               const std::string& where);
extern const std::vector<std::string> kToneKeys;

// Mixes `src` into `dst` at `offset`, wrapping around the end when `wrap` is set (loops).
void mixInto(std::vector<float>& dst, const std::vector<float>& src, long offset, double gain,
             bool wrap);

// Scales so the highest absolute sample sits at `peakDb` dBFS.
void normalise(std::vector<float>& buf, double peakDb);

}  // namespace synth
