/*
 * Turns a JSON description of a sound into samples. The FromJson functions fill an Effect with its
 * Layers, and renderEffect hands these to renderLayers, which renders each repeat as a babbling
 * voice or a tone and mixes it in at its start time. The result is then cut to length and
 * levelled. One seed feeds all the randomness here, so the same description gives the same choices
 * on each run. drumLayers builds Layers in code instead of reading them.
 */
#include "tools/synth/effect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace synth {

namespace {

Pitch pitchFromJson(const nlohmann::json& j) {
    Pitch p;
    p.from = j.value("freq", 440.0);
    // Without freq_end the pitch stays at freq; a sweep word other than "lin" counts as
    // exponential.
    p.to = j.value("freq_end", p.from);
    p.time = j.value("sweep_time", 0.0);
    p.linear = j.value("sweep", std::string("exp")) == "lin";
    return p;
}

struct Formants {
    std::array<double, 3> f;
};

// Centre frequencies in Hz of the three resonances that make a vowel recognisable. The letters are
// looked up during rendering, so an unknown one throws there and not while the JSON is read.
Formants vowel(char c) {
    switch (c) {
        case 'a':
            return {{730, 1090, 2440}};
        case 'e':
            return {{530, 1840, 2480}};
        case 'i':
            return {{300, 2250, 3000}};
        case 'o':
            return {{570, 840, 2410}};
        case 'u':
            return {{320, 870, 2240}};
        case 'y':
            return {{660, 1720, 2410}};  // the "a" of "cat"
        default:
            throw std::runtime_error(std::string("unknown vowel '") + c + "'");
    }
}

}  // namespace

Layer layerFromJson(const nlohmann::json& j) {
    // Tone and layer settings sit side by side in one object, so the check gets both lists. A new
    // layer key must be added here as well as read below.
    std::vector<std::string> keys = kToneKeys;
    for (const char* k :
         {"freq", "freq_end", "sweep_time", "sweep", "start", "dur", "repeat", "babble"})
        keys.push_back(k);
    checkKeys(j, keys, "layer");
    Layer l;
    l.tone = toneFromJson(j);
    l.pitch = pitchFromJson(j);
    l.start = j.value("start", 0.0);
    l.hold = j.value("dur", 0.1);
    if (j.contains("repeat")) {
        const auto& r = j["repeat"];
        checkKeys(r, {"count", "every", "steps", "gain_step"}, "repeat");
        // Once repeat is present, count and every are required: at() throws if either is missing.
        l.count = r.at("count").get<int>();
        l.every = r.at("every").get<double>();
        if (r.contains("steps")) l.steps = r["steps"].get<std::vector<double>>();
        l.gainStep = r.value("gain_step", 1.0);
    }
    if (j.contains("babble")) {
        const auto& b = j["babble"];
        checkKeys(b,
                  {"syllables", "syllable", "gap", "f0", "range", "wobble", "vowels", "consonants",
                   "contour", "word", "word_gap", "stress"},
                  "babble");
        l.isBabble = true;
        // The fallback is the value the Babble already holds, so the defaults are kept in the
        // struct alone.
        l.babble.syllables = b.value("syllables", l.babble.syllables);
        l.babble.syllable = b.value("syllable", l.babble.syllable);
        l.babble.gap = b.value("gap", l.babble.gap);
        l.babble.f0 = b.value("f0", l.babble.f0);
        l.babble.range = b.value("range", l.babble.range);
        l.babble.wobble = b.value("wobble", l.babble.wobble);
        l.babble.vowels = b.value("vowels", l.babble.vowels);
        l.babble.consonants = b.value("consonants", l.babble.consonants);
        if (b.contains("contour")) l.babble.contour = b["contour"].get<std::vector<double>>();
        l.babble.word = b.value("word", l.babble.word);
        l.babble.wordGap = b.value("word_gap", l.babble.wordGap);
        l.babble.stress = b.value("stress", l.babble.stress);
        // renderBabble takes the last element of the start list, which must therefore not be
        // empty. A word of 0 means no grouping into words.
        if (l.babble.syllables < 1 || l.babble.word < 0)
            throw std::runtime_error("babble needs a syllable, and words of at least one");
    }
    return l;
}

Effect effectFromJson(const nlohmann::json& j) {
    checkKeys(j, {"type", "rate", "peak_db", "length", "seed", "layers", "about"}, "effect");
    Effect e;
    e.rate = j.value("rate", e.rate);
    e.peakDb = j.value("peak_db", e.peakDb);
    e.length = j.value("length", 0.0);
    e.seed = j.value("seed", 1u);
    for (const auto& l : j.at("layers")) e.layers.push_back(layerFromJson(l));
    return e;
}

namespace {

// Where each syllable starts: evenly, or in words with a pause between them.
std::vector<double> syllableStarts(const Babble& b) {
    // The integer division counts the finished words. With syllable 0.1, gap 0.05, word 2 and
    // wordGap 0.2 the starts are 0, 0.15, 0.5 and 0.65.
    std::vector<double> starts;
    for (int s = 0; s < b.syllables; ++s)
        starts.push_back(s * (b.syllable + b.gap) + (b.word > 0 ? (s / b.word) * b.wordGap : 0));
    return starts;
}

// The phrase's intonation at `p` (0 at its start, 1 at its end), in semitones.
double contourAt(const std::vector<double>& c, double p) {
    if (c.empty()) return 0;
    if (c.size() == 1) return c[0];
    const double x = std::clamp(p, 0.0, 1.0) * (c.size() - 1);
    // The cap at size - 2 keeps i + 1 inside the list: at p = 1 it leaves f = 1, which yields the
    // last point. For {0, 4, 0} at p = 0.25, x is 0.5, e is 0.5 and the result is 2 semitones.
    const size_t i = std::min(static_cast<size_t>(x), c.size() - 2);
    const double f = x - i;
    // Smooth between the points, as a voice glides rather than steps.
    const double e = f * f * (3 - 2 * f);
    return c[i] + (c[i + 1] - c[i]) * e;
}

}  // namespace

// A voice built as source and filter: a saw wave with a little noise runs through three band
// filters tuned to the current vowel, and an envelope shapes each syllable.
std::vector<float> renderBabble(const Babble& b, const Tone& tone, double rate, uint32_t seed) {
    Rng rng(seed);
    const std::vector<double> starts = syllableStarts(b);
    const double phrase = starts.back() + b.syllable;
    // Both branches leave room for the last syllable, its gap and 0.1 s of silence.
    const double total = b.word > 0 ? starts.back() + b.syllable + b.gap + 0.1
                                    : b.syllables * (b.syllable + b.gap) + 0.1;
    std::vector<float> out(static_cast<size_t>(total * rate));
    Oscillator glottis(Wave::Saw, 0.5, 0);
    std::array<Biquad, 3> formant;
    Biquad breath;
    breath.set(Biquad::Kind::High, 2500, 0.7, rate);
    const std::array<double, 3> formantGain = {1.0, 0.55, 0.25};
    // at(0) throws on an empty vowel string, which also protects the modulo by its size further
    // down.
    Formants cur = vowel(b.vowels.at(0)), target = cur;
    double f0 = b.f0, f0Target = b.f0, f0End = b.f0;
    const double sylTotal = b.syllable + b.gap;
    // Starting at -1 makes the very first sample count as a change of syllable, which sets the
    // first targets.
    int syl = -1;
    bool consonant = false;
    bool stressed = false;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = i / rate;
        int s = static_cast<int>(t / sylTotal);
        if (b.word > 0) {
            // With words the starts are uneven, so the index walks forward from the current
            // syllable. Past the last one it becomes b.syllables, which the next test turns away,
            // and the old targets stay.
            s = std::max(syl, 0);
            while (s + 1 < b.syllables && t >= starts[s + 1]) ++s;
            if (t >= starts[s] + sylTotal && s == b.syllables - 1) s = b.syllables;
        }
        if (s != syl && s < b.syllables) {
            syl = s;
            // The draws below share one generator with the noise further down, so adding, dropping
            // or reordering one changes the rest of the babble for a given seed.
            target = vowel(b.vowels[rng.next() % b.vowels.size()]);
            f0Target = b.f0 * semitoneRatio(b.range * rng.bipolar());
            // Phrases fall at the end, like a sentence closing.
            if (s == b.syllables - 1) f0Target *= 0.85;
            // The first syllable of each word is raised by b.stress semitones here and made 1.3
            // times louder below.
            stressed = b.word > 0 && b.stress > 0 && s % b.word == 0;
            if (stressed) f0Target *= semitoneRatio(b.stress);
            f0End = f0Target * semitoneRatio(3 * rng.bipolar());
            consonant = rng.unit() < b.consonants;
        }
        const double sylStart =
            b.word > 0 ? starts[std::clamp(syl, 0, b.syllables - 1)] : std::max(syl, 0) * sylTotal;
        const double u = t - sylStart;  // time within the syllable
        // Progress through the syllable, held at 1 during the gap so that the pitch rests at
        // f0End.
        const double x = std::min(u / b.syllable, 1.0);
        // Glide toward the new vowel quickly, so syllables blend like speech.
        const double k = 1.0 - std::exp(-1.0 / (0.02 * rate));
        for (int f = 0; f < 3; ++f) cur.f[f] += (target.f[f] - cur.f[f]) * k;
        f0 += ((f0Target + (f0End - f0Target) * x) - f0) * k;
        // Retuning needs a sine and a cosine per filter, so it runs every 32 samples. Sample 0 is
        // included, so the filters are tuned before their first use.
        if (i % 32 == 0)
            for (int f = 0; f < 3; ++f)
                formant[f].set(Biquad::Kind::Band, cur.f[f], 6.0 + 2.0 * f, rate);
        double pitch = f0;
        if (!b.contour.empty()) pitch *= semitoneRatio(contourAt(b.contour, t / phrase));
        // The wobble is in hundredths of a semitone, seven swings a second: 50 moves the pitch
        // half a semitone each way.
        if (b.wobble > 0) pitch *= semitoneRatio(b.wobble / 100.0 * std::sin(2 * kPi * 7.0 * t));
        const double src = glottis.next(pitch, rate) + 0.08 * rng.bipolar();
        double v = 0;
        for (int f = 0; f < 3; ++f) v += formantGain[f] * formant[f].process(src);
        double env = 0;
        if (syl < b.syllables && u < b.syllable) {
            // A 20 ms rise times a 30 ms fall; a syllable shorter than 50 ms never reaches full
            // level.
            env = std::min(u / 0.02, 1.0) * std::min((b.syllable - u) / 0.03, 1.0);
        }
        v *= stressed ? env * 1.3 : env;
        // The consonant is a hiss fading out over 35 ms. It is added after the envelope, so it
        // sounds while the voice is still rising.
        if (consonant && u < 0.035 && syl < b.syllables)
            v += 0.5 * breath.process(rng.bipolar()) * (1 - u / 0.035);
        out[i] = static_cast<float>(v * 3.0 * tone.gain);
    }
    return out;
}

std::vector<float> renderLayers(const std::vector<Layer>& layers, double rate, uint32_t seed) {
    std::vector<std::pair<long, std::vector<float>>> parts;
    size_t end = 0;
    uint32_t s = seed;
    for (const Layer& l : layers) {
        for (int c = 0; c < l.count; ++c) {
            // Steps the seed once per repeat, so repeats differ in their noise. Inserting a layer
            // or raising a count therefore changes the seeds of all that follow.
            s = s * 1664525u + 1013904223u;
            std::vector<float> v;
            if (l.isBabble) {
                v = renderBabble(l.babble, l.tone, rate, s);
            } else {
                Pitch p = l.pitch;
                if (!l.steps.empty()) {
                    // The steps are reused in turn: {0, 7} with three repeats plays 0, 7, 0.
                    // Scaling both ends keeps the interval of the sweep.
                    const double r = semitoneRatio(l.steps[c % l.steps.size()]);
                    p.from *= r;
                    p.to *= r;
                }
                v = renderTone(l.tone, p, l.hold, rate, s);
            }
            // The gain compounds: a gainStep of 0.5 gives 1, 0.5, 0.25.
            const double g = std::pow(l.gainStep, c);
            for (float& x : v) x = static_cast<float>(x * g);
            const long at = std::lround((l.start + c * l.every) * rate);
            // Repeats may overlap or end out of order, so the parts wait until the furthest end is
            // known and the buffer can be sized.
            end = std::max(end, static_cast<size_t>(at) + v.size());
            parts.emplace_back(at, std::move(v));
        }
    }
    std::vector<float> out(end);
    for (const auto& [at, v] : parts) mixInto(out, v, at, 1.0, false);
    return out;
}

std::vector<float> renderEffect(const Effect& e) {
    std::vector<float> out = renderLayers(e.layers, e.rate, e.seed);
    if (e.length > 0) {
        // Cuts a longer sound and pads a shorter one with silence; a length of 0 keeps what the
        // layers produced.
        out.resize(static_cast<size_t>(e.length * e.rate));
        // A short fade so a cut-off tail never ends in a click.
        const size_t fade = std::min<size_t>(out.size(), static_cast<size_t>(0.01 * e.rate));
        // Runs backwards from the last sample, which is multiplied by 0.
        for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / fade;
    }
    // Comes after the cut, so that a loud part that was removed does not count towards the peak.
    normalise(out, e.peakDb);
    return out;
}

std::vector<Layer> drumLayers(const std::string& name, double pitch, double decay) {
    auto layer = [&](Wave w, double f, double fEnd, double sweep, double d, double gain) {
        Layer l;
        l.tone.wave = w;
        // With no sustain the hit dies away by itself. The hold of 1.5 decays lets it fall to
        // roughly a thousandth before release begins.
        l.tone.env = Adsr{0.001, d * decay, 0.0, 0.02};
        l.tone.gain = gain;
        l.pitch = Pitch{f * pitch, fEnd * pitch, sweep, false};
        l.hold = d * decay * 1.5;
        return l;
    };
    std::vector<Layer> ls;
    if (name == "kick") {
        ls.push_back(layer(Wave::Sine, 170, 48, 0.07, 0.35, 1.0));
        Layer click = layer(Wave::Noise, 0, 0, 0, 0.006, 0.35);
        click.tone.lp = FilterSweep{true, 3000, 3000, 0, 0.7};
        ls.push_back(click);
    } else if (name == "snare") {
        ls.push_back(layer(Wave::Triangle, 200, 160, 0.05, 0.09, 0.6));
        Layer n = layer(Wave::Noise, 0, 0, 0, 0.16, 0.7);
        n.tone.hp = FilterSweep{true, 1200, 1200, 0, 0.7};
        n.tone.lp = FilterSweep{true, 7000, 7000, 0, 0.7};
        ls.push_back(n);
    } else if (name == "hat" || name == "openhat") {
        Layer n = layer(Wave::Noise, 0, 0, 0, name == "hat" ? 0.035 : 0.25, 0.45);
        // The noise layers have frequency 0, which the oscillator takes as white noise and which
        // pitch cannot scale, so here pitch moves the filter cutoff instead.
        n.tone.hp = FilterSweep{true, 6500 * pitch, 6500 * pitch, 0, 0.9};
        ls.push_back(n);
    } else if (name == "crash") {
        Layer n = layer(Wave::Noise, 0, 0, 0, 0.9, 0.5);
        n.tone.hp = FilterSweep{true, 4000 * pitch, 4000 * pitch, 0, 0.7};
        ls.push_back(n);
        Layer m = layer(Wave::Square, 540, 540, 0, 0.5, 0.06);
        m.tone.fmRatio = 1.48;
        m.tone.fmIndex = m.tone.fmIndexEnd = 4;
        m.tone.hp = FilterSweep{true, 3000, 3000, 0, 0.7};
        ls.push_back(m);
    } else if (name == "clap") {
        // Three bursts at 0, 11 and 22 ms, like hands not quite together; the last is ten times
        // longer and forms the tail. The spacing ignores decay.
        for (int k = 0; k < 3; ++k) {
            Layer n = layer(Wave::Noise, 0, 0, 0, k < 2 ? 0.012 : 0.12, 0.6);
            n.tone.bp = FilterSweep{true, 1300 * pitch, 1300 * pitch, 0, 1.2};
            n.start = k * 0.011;
            ls.push_back(n);
        }
    } else if (name == "tom") {
        ls.push_back(layer(Wave::Sine, 200, 110, 0.12, 0.3, 0.9));
    } else if (name == "woodblock") {
        ls.push_back(layer(Wave::Sine, 820, 780, 0.02, 0.05, 0.8));
        ls.push_back(layer(Wave::Sine, 2100, 2000, 0.02, 0.02, 0.3));
    } else if (name == "shaker") {
        Layer n = layer(Wave::Noise, 0, 0, 0, 0.06, 0.35);
        // A 15 ms attack in place of the usual 1 ms makes the noise swell rather than click.
        n.tone.env.a = 0.015;
        n.tone.bp = FilterSweep{true, 5500 * pitch, 5500 * pitch, 0, 1.0};
        ls.push_back(n);
    } else if (name == "rim") {
        ls.push_back(layer(Wave::Triangle, 1700, 1600, 0.01, 0.018, 0.6));
    } else if (name == "brush") {
        Layer n = layer(Wave::Noise, 0, 0, 0, 0.12, 0.4);
        n.tone.env.a = 0.02;
        n.tone.bp = FilterSweep{true, 3500 * pitch, 2500 * pitch, 0.1, 0.8};
        ls.push_back(n);
    } else {
        throw std::runtime_error("unknown drum \"" + name + "\"");
    }
    return ls;
}

}  // namespace synth
