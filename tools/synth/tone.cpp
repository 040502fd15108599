/*
 * Turns JSON tone settings into samples and offers the buffer steps that follow. toneFromJson lays
 * a recipe object over a base Tone, and renderTone runs one voice sample by sample: pitch,
 * vibrato, modulation, oscillators, drive, filters, envelope. mixInto adds such a voice to another
 * buffer, and normalise scales a finished mix, so it belongs after the last mixInto. The random
 * parts of a voice are seeded from one argument.
 */
#include "tools/synth/tone.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace synth {

namespace {

// Moves by equal ratios in equal times: 200 to 800 over 1 s gives 400 at 0.5 s. A ratio needs two
// positive ends, so with a zero or negative one the value stays at from and jumps to the target
// when time is up. A time of 0 gives the target at once.
double glide(double from, double to, double t, double time) {
    if (time <= 0 || t >= time || from <= 0 || to <= 0) return t >= time ? to : from;
    return from * std::pow(to / from, t / time);
}

FilterSweep filterFromJson(const nlohmann::json& j) {
    FilterSweep f;
    f.on = true;
    if (j.is_number()) {
        f.from = f.to = j.get<double>();
        return f;
    }
    // In the object form, "to" without "time" applies from the first sample, since glide treats a
    // time of 0 as finished.
    checkKeys(j, {"from", "to", "time", "q"}, "filter");
    f.from = j.at("from").get<double>();
    f.to = j.value("to", f.from);
    f.time = j.value("time", 0.0);
    f.q = j.value("q", 0.707);
    return f;
}

}  // namespace

// Must list each key that toneFromJson reads, or a caller checking against it rejects a valid
// recipe.
const std::vector<std::string> kToneKeys = {"wave", "duty",    "detune",        "sub", "noise",
                                            "fm",   "vibrato", "pluck_damping", "env", "lp",
                                            "hp",   "bp",      "drive",         "gain"};

void checkKeys(const nlohmann::json& j, const std::vector<std::string>& allowed,
               const std::string& where) {
    if (!j.is_object()) throw std::runtime_error(where + ": expected an object");
    for (const auto& [k, v] : j.items()) {
        if (std::find(allowed.begin(), allowed.end(), k) == allowed.end())
            throw std::runtime_error(where + ": unknown key \"" + k + "\"");
    }
}

Wave waveFromName(const std::string& n) {
    if (n == "sine") return Wave::Sine;
    if (n == "square") return Wave::Square;
    if (n == "saw") return Wave::Saw;
    if (n == "triangle") return Wave::Triangle;
    if (n == "noise") return Wave::Noise;
    if (n == "pluck") return Wave::Pluck;
    throw std::runtime_error("unknown wave \"" + n + "\"");
}

// Absent keys keep the base value, and env merges field by field. An fm, vibrato or filter block
// replaces the base's block whole: fm without index gets 1.0, not the base's index.
Tone toneFromJson(const nlohmann::json& j, const Tone& base) {
    Tone t = base;
    if (j.contains("wave")) t.wave = waveFromName(j["wave"].get<std::string>());
    t.duty = j.value("duty", t.duty);
    t.detune = j.value("detune", t.detune);
    t.sub = j.value("sub", t.sub);
    t.noise = j.value("noise", t.noise);
    t.pluckDamping = j.value("pluck_damping", t.pluckDamping);
    t.drive = j.value("drive", t.drive);
    t.gain = j.value("gain", t.gain);
    if (j.contains("fm")) {
        const auto& f = j["fm"];
        checkKeys(f, {"ratio", "index", "index_end", "time"}, "fm");
        t.fmRatio = f.at("ratio").get<double>();
        t.fmIndex = f.value("index", 1.0);
        t.fmIndexEnd = f.value("index_end", t.fmIndex);
        t.fmTime = f.value("time", 0.2);
    }
    if (j.contains("vibrato")) {
        const auto& v = j["vibrato"];
        checkKeys(v, {"rate", "cents", "delay"}, "vibrato");
        t.vibRate = v.at("rate").get<double>();
        t.vibCents = v.at("cents").get<double>();
        t.vibDelay = v.value("delay", 0.0);
    }
    if (j.contains("env")) {
        const auto& e = j["env"];
        checkKeys(e, {"a", "d", "s", "r"}, "env");
        t.env.a = e.value("a", t.env.a);
        t.env.d = e.value("d", t.env.d);
        t.env.s = e.value("s", t.env.s);
        t.env.r = e.value("r", t.env.r);
    }
    if (j.contains("lp")) t.lp = filterFromJson(j["lp"]);
    if (j.contains("hp")) t.hp = filterFromJson(j["hp"]);
    if (j.contains("bp")) t.bp = filterFromJson(j["bp"]);
    return t;
}

std::vector<float> renderTone(const Tone& tone, const Pitch& pitch, double hold, double rate,
                              uint32_t seed) {
    // The release comes on top of the hold: 1 s held with r 0.5 at 22050 Hz makes 33075 samples.
    const double total = hold + std::max(tone.env.r, 0.0);
    const size_t n = static_cast<size_t>(std::ceil(total * rate));
    std::vector<float> out(n);
    Oscillator osc(tone.wave, tone.duty, seed);
    // The derived seed differs from the first oscillator's, so the two do not start from the same
    // random state.
    Oscillator osc2(tone.wave, tone.duty, seed * 7919u + 1);
    Oscillator subOsc(Wave::Sine, 0.5, 0);
    Oscillator mod(Wave::Sine, 0.5, 0);
    Rng noise(seed * 104729u + 17);
    Pluck pluck(pitch.from, rate, tone.pluckDamping, seed);
    Biquad lp, hp, bp;
    const double detuneRatio = semitoneRatio(tone.detune / 100.0);
    const double sweepTime = pitch.time > 0 ? pitch.time : hold;
    constexpr size_t kBlock = 32;  // filter coefficients follow their sweeps per block

    for (size_t i = 0; i < n; ++i) {
        const double t = i / rate;
        if (i % kBlock == 0) {
            if (tone.lp.on)
                lp.set(Biquad::Kind::Low, glide(tone.lp.from, tone.lp.to, t, tone.lp.time),
                       tone.lp.q, rate);
            if (tone.hp.on)
                hp.set(Biquad::Kind::High, glide(tone.hp.from, tone.hp.to, t, tone.hp.time),
                       tone.hp.q, rate);
            if (tone.bp.on)
                bp.set(Biquad::Kind::Band, glide(tone.bp.from, tone.bp.to, t, tone.bp.time),
                       tone.bp.q, rate);
        }
        double f = pitch.linear
                       ? pitch.from + (pitch.to - pitch.from) * std::min(t / sweepTime, 1.0)
                       : glide(pitch.from, pitch.to, t, sweepTime);
        if (tone.vibCents != 0 && t > tone.vibDelay) {
            // The depth grows over 0.15 s and the sine starts at zero after the delay, so the
            // pitch does not jump.
            const double ramp = std::min((t - tone.vibDelay) / 0.15, 1.0);
            f *= semitoneRatio(ramp * tone.vibCents / 100.0 *
                               std::sin(2 * kPi * tone.vibRate * (t - tone.vibDelay)));
        }
        double pm = 0;
        if (tone.fmRatio > 0) {
            // exp(-4.6) is about 0.01, so at fmTime the index has covered 99% of its way: going
            // from 4 to 1 it stands near 1.03.
            const double idx = tone.fmIndexEnd +
                               (tone.fmIndex - tone.fmIndexEnd) * std::exp(-4.6 * t / tone.fmTime);
            pm = idx * mod.next(f * tone.fmRatio, rate) / (2 * kPi);
        }
        double v;
        if (tone.wave == Wave::Pluck) {
            // The pluck is tuned once from pitch.from, so sweeps and vibrato do not reach it; the
            // sub oscillator still follows f.
            v = pluck.next();
        } else {
            v = osc.next(tone.wave == Wave::Noise && pitch.from <= 0 ? 0 : f, rate, pm);
            if (tone.detune != 0) v = 0.5 * (v + osc2.next(f * detuneRatio, rate, pm));
        }
        if (tone.sub > 0) v += tone.sub * subOsc.next(f * 0.5, rate);
        if (tone.noise > 0) v += tone.noise * noise.bipolar();
        // Dividing by tanh(1 + drive) keeps an input of 1 at 1; with drive 1, 0.5 becomes about
        // 0.79. The envelope comes later, so a fading note keeps its saturation.
        if (tone.drive > 0) v = std::tanh(v * (1 + tone.drive)) / std::tanh(1 + tone.drive);
        if (tone.hp.on) v = hp.process(v);
        if (tone.lp.on) v = lp.process(v);
        if (tone.bp.on) v = bp.process(v);
        out[i] = static_cast<float>(v * tone.env.level(t, hold) * tone.gain);
    }
    return out;
}

void mixInto(std::vector<float>& dst, const std::vector<float>& src, long offset, double gain,
             bool wrap) {
    const long len = static_cast<long>(dst.size());
    if (len == 0) return;
    for (size_t i = 0; i < src.size(); ++i) {
        long p = offset + static_cast<long>(i);
        if (wrap) {
            // The remainder keeps the sign of p, so negatives need a shift: with len 100, 105
            // becomes 5 and -10 becomes 90.
            p %= len;
            if (p < 0) p += len;
        } else if (p < 0 || p >= len) {
            continue;
        }
        dst[static_cast<size_t>(p)] += static_cast<float>(src[i] * gain);
    }
}

void normalise(std::vector<float>& buf, double peakDb) {
    float peak = 0;
    for (float v : buf) peak = std::max(peak, std::fabs(v));
    // Silence has no peak to scale from and would divide by zero. Quiet buffers are raised too: a
    // peak of 0.5 with peakDb 0 gives k = 2.
    if (peak <= 0) return;
    const float k = static_cast<float>(dbToGain(peakDb) / peak);
    for (float& v : buf) v *= k;
}

}  // namespace synth
