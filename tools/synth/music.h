#pragma once
// Looping music: sections of tracks written in a compact text notation, an arrangement of
// sections, and a master bus. The loop is rendered circularly, so the end joins the start.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/synth/effect.h"

namespace synth {

struct NoteEvent {
    double beat = 0;    // start, in beats from the section start
    double length = 1;  // beats
    double midi = 60;
    double velocity = 1;
};

struct Pattern {
    std::vector<NoteEvent> events;
    double beats = 0;  // written length, rests included
};

// "C5 E5:2 G4+C5 r - | ..." in units of `unit` beats; "-" ties, "r" or "." rests, ":n" lengths,
// "!" accents, "?" softens. Throws on anything it does not understand.
Pattern parseNotes(const std::string& text, double unit);
// Drum grid, one character per unit: x hit, X accent, o ghost, . rest.
Pattern parseHits(const std::string& text, double unit);
// Semitones above the root for a chord symbol such as "Am7" (root pitch class in `root`).
std::vector<int> parseChord(const std::string& symbol, int& root);
double midiFromName(const std::string& name);

struct Instrument {
    Tone tone;
    bool isDrum = false;
    std::vector<Layer> drum;
    double legato = 0.92;  // fraction of the written length a note is held
    double gain = 1;
};

struct Track {
    std::string instrument;
    std::vector<NoteEvent> events;  // one pattern; repeated to fill the section
    double patternBeats = 0;
};

struct Section {
    double bars = 8;
    std::vector<Track> tracks;
};

struct ArrangementEntry {
    std::string section;
    int transpose = 0;
    std::vector<std::string> mute;
};

struct Master {
    double echoBeats = 0, echoFeedback = 0, echoMix = 0;
    double lp = 0, hp = 0;
    double crackle = 0;
    double wowCents = 0;
};

struct Music {
    double rate = 22050;
    double peakDb = -6;
    double tempo = 120;
    double beatsPerBar = 4;
    double swing = 0;  // 0 straight, 0.33 triplet swing of the eighths
    uint32_t seed = 1;
    std::map<std::string, Instrument> instruments;
    std::map<std::string, Section> sections;
    std::vector<ArrangementEntry> arrangement;
    Master master;

    double beats() const;
    double seconds() const { return beats() * 60.0 / tempo; }
};

Music musicFromJson(const nlohmann::json& j);
std::vector<float> renderMusic(const Music& m);

}  // namespace synth
