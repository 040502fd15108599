/*
 * Turns a JSON description of a piece into one loop of samples. musicFromJson parses the text
 * notations into lists of note events, checking names and lengths as it goes, so that renderMusic
 * can look up sections and instruments without further tests. Positions stay in beats until
 * rendering, where swing and tempo turn them into sample offsets. Notes are mixed into a buffer
 * exactly one arrangement long, then the master effects run over it in a fixed order. Index
 * arithmetic in those effects wraps round the buffer, so the loop point stays continuous.
 */
#include "tools/synth/music.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace synth {

namespace {

// Bar lines are dropped only when they stand alone between spaces. In "C5|" the bar stays part of
// the token, and the note parser then rejects it.
std::vector<std::string> tokens(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    std::string t;
    while (in >> t)
        if (t != "|") out.push_back(t);
    return out;
}

// Semitones above C, so A is 9 and B is 11. Only capitals are accepted, which leaves the lowercase
// "b" free to mean a flat.
int pitchClass(char letter) {
    static const int pcs[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (letter < 'A' || letter > 'G') throw std::runtime_error(std::string("bad note ") + letter);
    return pcs[letter - 'A'];
}

// Reads "!" / "?" off the end of a token and returns its velocity.
double takeAccent(std::string& head) {
    double v = 1;
    // Marks are stripped from the end one at a time and multiply: "!!" gives 1.69 and "!?" gives
    // 0.78. The caller's string is shortened, leaving the bare note or index to parse.
    while (!head.empty() && (head.back() == '!' || head.back() == '?')) {
        v *= head.back() == '!' ? 1.3 : 0.6;
        head.pop_back();
    }
    return v;
}

// Empty pieces are kept, so a stray separator as in "C5+" yields an empty note name, which
// midiFromName rejects instead of silently skipping it.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

struct ChordAt {
    double beat;
    int rootMidi;
    std::vector<int> tones;
};

// "0 2 1' * . -": chord-tone indices (' up an octave, , down), * the whole chord.
std::vector<NoteEvent> parsePlay(const std::string& text, double unit,
                                 const std::vector<ChordAt>& chords, double sectionBeats) {
    // Unlike parseNotes, this writes out the repeats itself, because the same index gives
    // different pitches as the chords change beneath the pattern.
    std::vector<NoteEvent> out;
    const auto toks = tokens(text);
    if (toks.empty()) throw std::runtime_error("empty play pattern");
    const double patBeats = toks.size() * unit;
    bool lastWasNote = false;
    size_t lastStart = 0;
    // The last pass may be cut short: a 3-beat pattern in an 8-beat section starts at 0, 3 and 6
    // and loses its final beat. The small tolerance keeps rounding in the sums from adding an
    // extra step at the section's end.
    for (double base = 0; base < sectionBeats - 1e-9; base += patBeats) {
        for (size_t i = 0; i < toks.size(); ++i) {
            const double beat = base + i * unit;
            if (beat >= sectionBeats - 1e-9) break;
            std::string head = toks[i];
            // Lengthens whatever the last sounding token emitted, all notes of a chord included.
            // The flag survives from one pass to the next, so a leading "-" holds the previous
            // pass's last note; after a rest, or at the very start, it does nothing.
            if (head == "-") {
                if (lastWasNote)
                    for (size_t k = lastStart; k < out.size(); ++k) out[k].length += unit;
                continue;
            }
            lastWasNote = false;
            if (head == ".") continue;
            const double vel = takeAccent(head);
            // Chords are in beat order, so the last one starting at or before this beat wins.
            // Beats ahead of the first chord fall back to that first chord.
            const ChordAt* c = &chords.front();
            for (const auto& ch : chords)
                if (ch.beat <= beat + 1e-9) c = &ch;
            lastStart = out.size();
            auto emit = [&](int semis) { out.push_back({beat, unit, double(semis), vel}); };
            if (head == "*") {
                for (int semis : c->tones) emit(c->rootMidi + semis);
            } else {
                for (const auto& part : split(head, '+')) {
                    size_t p = 0;
                    int octave = 0;
                    const int n = std::stoi(part, &p);
                    for (; p < part.size(); ++p) {
                        if (part[p] == '\'')
                            ++octave;
                        else if (part[p] == ',')
                            --octave;
                        else
                            throw std::runtime_error("bad play token \"" + toks[i] + "\"");
                    }
                    const int size = static_cast<int>(c->tones.size());
                    // Indices past the chord's size climb into higher octaves. On a major triad
                    // {0, 4, 7}, index 4 takes tone 4 % 3 = 1, which is 4 semitones, plus 12 * (4
                    // / 3) = 12, so 16 above the root.
                    emit(c->rootMidi + c->tones[n % size] + 12 * (n / size + octave));
                }
            }
            lastWasNote = true;
        }
    }
    return out;
}

// The presence of "drum" decides which set of keys is legal. A drum is expanded into its layers
// here, while a pitched instrument keeps a tone that is rendered afresh for each note.
Instrument instrumentFromJson(const nlohmann::json& j, const std::string& name) {
    Instrument ins;
    if (j.contains("drum")) {
        checkKeys(j, {"drum", "pitch", "decay", "gain"}, "instrument " + name);
        ins.isDrum = true;
        ins.drum =
            drumLayers(j["drum"].get<std::string>(), j.value("pitch", 1.0), j.value("decay", 1.0));
        ins.gain = j.value("gain", 1.0);
        return ins;
    }
    std::vector<std::string> keys = kToneKeys;
    keys.push_back("legato");
    checkKeys(j, keys, "instrument " + name);
    ins.tone = toneFromJson(j);
    ins.legato = j.value("legato", ins.legato);
    return ins;
}

// Stretches the first half of each beat and squeezes the second, leaving whole beats in place.
// With swing 0.33, 0.5 moves to 0.665 and 0.75 to 0.8325, while 1.0 stays put.
double swingBeat(double beat, double swing) {
    if (swing <= 0) return beat;
    const double whole = std::floor(beat), frac = beat - whole;
    const double moved =
        frac < 0.5 ? frac * (1 + swing) : 0.5 * (1 + swing) + (frac - 0.5) * (1 - swing);
    return whole + moved;
}

// One-pole filter run twice around the loop so its state at the start is the state at the end.
void circularOnePole(std::vector<float>& buf, double cutoff, double rate, bool high) {
    const double a = std::exp(-2 * kPi * cutoff / rate);
    double y = 0;
    std::vector<float> out(buf.size());
    // The first pass only settles y; the second overwrites out starting from that state. Both read
    // the untouched buf, which is why the result is swapped in afterwards.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < buf.size(); ++i) {
            y = (1 - a) * buf[i] + a * y;
            out[i] = static_cast<float>(high ? buf[i] - y : y);
        }
    }
    buf.swap(out);
}

}  // namespace

// Octave numbers start at C, so C4 is (4 + 1) * 12 = 60 and A4 is 69. Accidentals may be stacked
// and aren't wrapped: Cb4 is 59, just below C4. Anything left after the octave number is an error.
double midiFromName(const std::string& name) {
    if (name.size() < 2) throw std::runtime_error("bad note \"" + name + "\"");
    int pc = pitchClass(name[0]);
    size_t p = 1;
    for (; p < name.size() && (name[p] == '#' || name[p] == 'b'); ++p)
        pc += name[p] == '#' ? 1 : -1;
    size_t used = 0;
    const int octave = std::stoi(name.substr(p), &used);
    if (p + used != name.size()) throw std::runtime_error("bad note \"" + name + "\"");
    return (octave + 1) * 12 + pc;
}

Pattern parseNotes(const std::string& text, double unit) {
    std::vector<NoteEvent> out;
    double beat = 0;
    size_t lastStart = 0;
    bool lastWasNote = false;
    for (const auto& tok : tokens(text)) {
        const auto parts = split(tok, ':');
        if (parts.size() > 2) throw std::runtime_error("bad note token \"" + tok + "\"");
        // The length is split off before accents are read, so an accent goes ahead of the colon,
        // as in "E5!:2". With a unit of 0.5 that note lasts 1 beat.
        const double len = (parts.size() == 2 ? std::stod(parts[1]) : 1.0) * unit;
        std::string head = parts[0];
        if (head == "-") {
            if (!lastWasNote) throw std::runtime_error("tie without a note: \"" + text + "\"");
            // A tie extends all notes of the last chord, from lastStart on. Rests clear
            // lastWasNote, so a tie can't reach back across silence.
            for (size_t k = lastStart; k < out.size(); ++k) out[k].length += len;
        } else if (head == "r" || head == ".") {
            lastWasNote = false;
        } else {
            const double vel = takeAccent(head);
            lastStart = out.size();
            for (const auto& n : split(head, '+')) out.push_back({beat, len, midiFromName(n), vel});
            lastWasNote = true;
        }
        beat += len;
    }
    return {out, beat};
}

Pattern parseHits(const std::string& text, double unit) {
    std::vector<NoteEvent> out;
    double beat = 0;
    for (char c : text) {
        if (c == ' ' || c == '|') continue;
        double vel = 0;
        switch (c) {
            case 'x':
                vel = 1.0;
                break;
            case 'X':
                vel = 1.35;
                break;
            case 'o':
                vel = 0.5;
                break;
            case '.':
                break;
            default:
                throw std::runtime_error(std::string("bad drum hit '") + c + "'");
        }
        if (vel > 0) out.push_back({beat, unit, 0, vel});
        beat += unit;
    }
    return {out, beat};
}

std::vector<int> parseChord(const std::string& symbol, int& root) {
    if (symbol.empty()) throw std::runtime_error("empty chord");
    root = pitchClass(symbol[0]);
    size_t p = 1;
    if (p < symbol.size() && (symbol[p] == '#' || symbol[p] == 'b'))
        root += symbol[p++] == '#' ? 1 : -1;
    // Wraps the root back into 0 to 11, since Cb arrives as -1 and must become 11. The octave is
    // chosen later, per track.
    root = (root + 12) % 12;
    const std::string q = symbol.substr(p);
    static const std::map<std::string, std::vector<int>> kinds = {
        {"", {0, 4, 7}},         {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},
        {"m7", {0, 3, 7, 10}},   {"maj7", {0, 4, 7, 11}}, {"dim", {0, 3, 6}},
        {"dim7", {0, 3, 6, 9}},  {"aug", {0, 4, 8}},      {"sus4", {0, 5, 7}},
        {"sus2", {0, 2, 7}},     {"6", {0, 4, 7, 9}},     {"m6", {0, 3, 7, 9}},
        {"m7b5", {0, 3, 6, 10}}, {"add9", {0, 4, 7, 14}}, {"5", {0, 7}}};
    const auto it = kinds.find(q);
    if (it == kinds.end()) throw std::runtime_error("unknown chord \"" + symbol + "\"");
    return it->second;
}

// A section counts once for each time it is arranged, so this is the length of the played loop,
// not of the written sections.
double Music::beats() const {
    double b = 0;
    for (const auto& e : arrangement) b += sections.at(e.section).bars * beatsPerBar;
    return b;
}

// The reading order matters: tracks are checked against the instruments already loaded, and
// arrangement entries against the sections. Errors name the section or instrument so a recipe can
// be corrected.
Music musicFromJson(const nlohmann::json& j) {
    checkKeys(j,
              {"type", "about", "rate", "peak_db", "tempo", "beats_per_bar", "swing", "seed",
               "instruments", "sections", "arrangement", "master"},
              "music");
    Music m;
    m.rate = j.value("rate", m.rate);
    m.peakDb = j.value("peak_db", m.peakDb);
    m.tempo = j.at("tempo").get<double>();
    m.beatsPerBar = j.value("beats_per_bar", m.beatsPerBar);
    m.swing = j.value("swing", 0.0);
    m.seed = j.value("seed", 1u);
    for (const auto& [name, ins] : j.at("instruments").items())
        m.instruments[name] = instrumentFromJson(ins, name);
    for (const auto& [name, sj] : j.at("sections").items()) {
        checkKeys(sj, {"bars", "chords", "chord_unit", "tracks"}, "section " + name);
        Section s;
        s.bars = sj.at("bars").get<double>();
        const double sectionBeats = s.bars * m.beatsPerBar;
        std::vector<ChordAt> chords;
        if (sj.contains("chords")) {
            const double cu = sj.value("chord_unit", m.beatsPerBar);
            double beat = 0;
            for (const auto& sym : tokens(sj["chords"].get<std::string>())) {
                // A "-" or "." adds no chord but still advances the beat, so the previous chord
                // goes on sounding. "Am - F G" with a unit of 4 holds Am for 8 beats.
                if (sym != "-" && sym != ".") {
                    ChordAt c;
                    c.beat = beat;
                    int root = 0;
                    c.tones = parseChord(sym, root);
                    c.rootMidi = root;
                    chords.push_back(c);
                }
                beat += cu;
            }
            if (std::fabs(beat - sectionBeats) > 1e-6)
                throw std::runtime_error("section " + name + ": chords do not fill the bars");
        }
        for (const auto& tj : sj.at("tracks")) {
            checkKeys(tj, {"inst", "notes", "hits", "play", "unit", "octave"},
                      "section " + name + " track");
            Track t;
            t.instrument = tj.at("inst").get<std::string>();
            if (!m.instruments.count(t.instrument))
                throw std::runtime_error("section " + name + ": no instrument " + t.instrument);
            const double unit = tj.value("unit", 0.5);
            if (tj.contains("notes") || tj.contains("hits")) {
                const Pattern p = tj.contains("notes")
                                      ? parseNotes(tj["notes"].get<std::string>(), unit)
                                      : parseHits(tj["hits"].get<std::string>(), unit);
                t.events = p.events;
                t.patternBeats = p.beats;
                // The pattern must fit a whole number of times: 8 beats accept a pattern of 2 or 4
                // but not 3. A length of zero is refused too, because renderMusic steps by
                // patternBeats and would never reach the section's end.
                const double reps = sectionBeats / t.patternBeats;
                if (t.patternBeats <= 0 || std::fabs(reps - std::round(reps)) > 1e-6)
                    throw std::runtime_error("section " + name + ", " + t.instrument +
                                             ": pattern of " + std::to_string(t.patternBeats) +
                                             " beats does not divide the section");
            } else if (tj.contains("play")) {
                if (chords.empty())
                    throw std::runtime_error("section " + name + ": play without chords");
                const int octave = tj.value("octave", 3);
                // Works on a copy, so tracks sharing the chords can each sit in their own octave.
                // The default of 3 puts a C root at 48.
                std::vector<ChordAt> placed = chords;
                for (auto& c : placed) c.rootMidi += (octave + 1) * 12;
                t.events = parsePlay(tj["play"].get<std::string>(), unit, placed, sectionBeats);
                // parsePlay has already filled the section, so the renderer must play these events
                // just once.
                t.patternBeats = sectionBeats;
            } else {
                throw std::runtime_error("section " + name + ": track without notes");
            }
            s.tracks.push_back(std::move(t));
        }
        m.sections[name] = std::move(s);
    }
    for (const auto& e : j.at("arrangement")) {
        ArrangementEntry a;
        if (e.is_string()) {
            a.section = e.get<std::string>();
        } else {
            checkKeys(e, {"section", "transpose", "mute"}, "arrangement");
            a.section = e.at("section").get<std::string>();
            a.transpose = e.value("transpose", 0);
            if (e.contains("mute")) a.mute = e["mute"].get<std::vector<std::string>>();
        }
        if (!m.sections.count(a.section))
            throw std::runtime_error("arrangement: no section " + a.section);
        m.arrangement.push_back(a);
    }
    if (j.contains("master")) {
        const auto& mj = j["master"];
        checkKeys(mj, {"echo", "lp", "hp", "crackle", "wow"}, "master");
        if (mj.contains("echo")) {
            const auto& ej = mj["echo"];
            checkKeys(ej, {"beats", "feedback", "mix"}, "echo");
            m.master.echoBeats = ej.at("beats").get<double>();
            m.master.echoFeedback = ej.value("feedback", 0.3);
            m.master.echoMix = ej.value("mix", 0.25);
        }
        m.master.lp = mj.value("lp", 0.0);
        m.master.hp = mj.value("hp", 0.0);
        m.master.crackle = mj.value("crackle", 0.0);
        m.master.wowCents = mj.value("wow", 0.0);
    }
    return m;
}

std::vector<float> renderMusic(const Music& m) {
    const double spb = 60.0 / m.tempo;
    const size_t len = static_cast<size_t>(std::llround(m.seconds() * m.rate));
    std::vector<float> out(len);
    // Drum hits repeat identically: render each drum once.
    std::map<std::string, std::vector<float>> drumCache;
    double sectionStart = 0;
    uint32_t noteSeed = m.seed;
    for (const auto& entry : m.arrangement) {
        const Section& s = m.sections.at(entry.section);
        const double sectionBeats = s.bars * m.beatsPerBar;
        for (const Track& t : s.tracks) {
            if (std::find(entry.mute.begin(), entry.mute.end(), t.instrument) != entry.mute.end())
                continue;
            const Instrument& ins = m.instruments.at(t.instrument);
            for (double base = 0; base < sectionBeats - 1e-9; base += t.patternBeats) {
                for (const NoteEvent& n : t.events) {
                    // Steps once per event, drum hits included, so repeated notes differ in seed
                    // while the whole render stays repeatable. Muted tracks are skipped before
                    // this, so muting one changes the seeds of the notes after it.
                    noteSeed = noteSeed * 1664525u + 1013904223u;
                    const double beat = sectionStart + base + n.beat;
                    // Swing applies to the position within the whole piece, and only to the start,
                    // not to the length. At tempo 120 and rate 22050, beat 1 lands on sample
                    // 11025.
                    const long at = std::lround(swingBeat(beat, m.swing) * spb * m.rate);
                    if (ins.isDrum) {
                        auto it = drumCache.find(t.instrument);
                        // Rendered with the piece's seed rather than noteSeed, so the cached sound
                        // doesn't depend on which hit comes first. Velocity and gain are applied
                        // at mixing, and transposition leaves drums alone.
                        if (it == drumCache.end())
                            it = drumCache
                                     .emplace(t.instrument, renderLayers(ins.drum, m.rate, m.seed))
                                     .first;
                        mixInto(out, it->second, at, ins.gain * n.velocity, true);
                        continue;
                    }
                    const double f = 440.0 * semitoneRatio(n.midi + entry.transpose - 69);
                    // The note is let go a little before its written end: one beat at tempo 120
                    // with legato 0.92 is held for 0.46 seconds.
                    const double hold = n.length * spb * ins.legato;
                    auto v = renderTone(ins.tone, Pitch{f, f, 0, false}, hold, m.rate, noteSeed);
                    mixInto(out, v, at, n.velocity, true);
                }
            }
        }
        // Advanced only after all tracks are mixed, so the tracks of one entry start together.
        sectionStart += sectionBeats;
    }

    const Master& ms = m.master;
    if (ms.echoBeats > 0 && ms.echoMix > 0) {
        // Reduced to less than one loop. An empty buffer or a delay of exactly whole loops gives
        // 0, and the loop below then adds no repeats.
        const size_t d =
            static_cast<size_t>(ms.echoBeats * spb * m.rate) % std::max<size_t>(len, 1);
        std::vector<float> wet(len);
        double g = 1;
        // The first repeat is at full level and each later one is scaled by the feedback. At 0.3
        // the levels run 1, 0.3, 0.09 and so on, stopping after six. Repeats past the end wrap to
        // the start.
        for (int k = 1; g > 0.002 && d > 0; ++k, g *= ms.echoFeedback) {
            const size_t shift = (d * k) % len;
            for (size_t i = 0; i < len; ++i)
                wet[(i + shift) % len] += static_cast<float>(g * out[i]);
        }
        circularOnePole(wet, 2500, m.rate, false);  // darker repeats sit behind the dry sound
        for (size_t i = 0; i < len; ++i) out[i] += static_cast<float>(ms.echoMix * wet[i]);
    }
    if (ms.wowCents > 0 && len > 0) {
        // Record-player wobble: a slowly varying delay, a whole number of cycles per loop.
        const double loopSec = len / m.rate;
        // Rounding to whole cycles, at least one, makes the wobble meet itself at the loop point.
        // A 16-second loop gets 9 cycles, or 0.5625 Hz.
        const double freq = std::max(1.0, std::round(loopSec * 0.55)) / loopSec;
        // Pitch shift follows the rate at which the delay changes, whose peak is depth * 2 * pi *
        // freq / rate. Solving that for the wanted ratio gives the depth in samples.
        const double depth = (std::pow(2.0, ms.wowCents / 1200.0) - 1) / (2 * kPi * freq) * m.rate;
        std::vector<float> wob(len);
        for (size_t i = 0; i < len; ++i) {
            const double pos = i - depth * (1 + std::sin(2 * kPi * freq * i / m.rate));
            const double fl = std::floor(pos);
            const double fr = pos - fl;
            const long a = static_cast<long>(fl);
            // The delay reaches back before sample 0 near the start. Since % keeps the sign in
            // C++, len is added and the remainder taken again to land at the loop's end.
            auto at = [&](long k) {
                return out[static_cast<size_t>(((k % long(len)) + long(len)) % long(len))];
            };
            wob[i] = static_cast<float>(at(a) * (1 - fr) + at(a + 1) * fr);
        }
        out.swap(wob);
    }
    if (ms.crackle > 0) {
        Rng rng(m.seed ^ 0x5eedu);
        double pop = 0;
        for (size_t i = 0; i < len; ++i) {
            if (rng.unit() < 8.0 / m.rate) pop = rng.bipolar();  // about eight pops a second
            out[i] += static_cast<float>(ms.crackle * (pop + 0.04 * rng.bipolar()));
            // Each pop fades within a few samples, below 1% of its height after ten, so it is
            // heard as a click.
            pop *= 0.6;
        }
    }
    // The filters come after the crackle so that they shape it too, and the level is set last
    // because the steps above all change the peak.
    if (ms.hp > 0) circularOnePole(out, ms.hp, m.rate, true);
    if (ms.lp > 0) circularOnePole(out, ms.lp, m.rate, false);
    normalise(out, m.peakDb);
    return out;
}

}  // namespace synth
