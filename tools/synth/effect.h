#pragma once
// Sound effects: layers of tones (with repeats for jingles and rattles) and babbling voices.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/synth/tone.h"

namespace synth {

// Gibberish speech: a glottal buzz through moving vowel formants, one syllable after another.
struct Babble {
    int syllables = 6;
    double syllable = 0.12;  // seconds per syllable
    double gap = 0.03;
    double f0 = 130;    // voice pitch in Hz
    double range = 4;   // random pitch spread, semitones
    double wobble = 0;  // extra vibrato in cents (crazy laughing)
    std::string vowels = "aeiou";
    double consonants = 0.6;  // chance of a noisy consonant before a syllable
    // Intonation of the whole phrase: semitones at evenly spaced points from its start to its
    // end, glided between (a statement rises and falls, a question ends high).
    std::vector<double> contour;
    int word = 0;           // syllables per word; 0: one even run of syllables
    double wordGap = 0.07;  // extra pause between words
    double stress = 0;      // semitones up, and louder, on each word's first syllable
};

struct Layer {
    Tone tone;
    Pitch pitch;
    double start = 0;   // seconds
    double hold = 0.1;  // seconds the note is held before its release
    // Repeats: `count` copies `every` seconds apart, transposed by `steps` (cycled) and scaled.
    int count = 1;
    double every = 0;
    std::vector<double> steps;
    double gainStep = 1;
    bool isBabble = false;
    Babble babble;
};

struct Effect {
    double rate = 22050;
    double peakDb = -3;
    double length = 0;  // 0 = until the last layer has faded
    uint32_t seed = 1;
    std::vector<Layer> layers;
};

Layer layerFromJson(const nlohmann::json& j);
Effect effectFromJson(const nlohmann::json& j);
std::vector<float> renderLayers(const std::vector<Layer>& layers, double rate, uint32_t seed);
std::vector<float> renderBabble(const Babble& b, const Tone& tone, double rate, uint32_t seed);
std::vector<float> renderEffect(const Effect& e);

// Built-in drum voices by name ("kick", "snare", "hat", ...); `pitch` and `decay` scale them.
std::vector<Layer> drumLayers(const std::string& name, double pitch, double decay);

}  // namespace synth
