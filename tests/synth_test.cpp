// The sound content the build renders: every effect the game plays exists, nothing clips, music
// loops seamlessly for at least a minute, and rendering is reproducible.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/level_controller.h"
#include "battle/level_data.h"
#include "tools/synth/recipe.h"
#include "tools/synth/wav.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSources = LAWN_SOURCE_ASSETS;
const fs::path kGenerated = LAWN_GENERATED_ASSETS;

fs::path wavFor(const std::string& key) { return kGenerated / (key + ".wav"); }

std::vector<fs::path> generatedUnder(const std::string& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(kGenerated / dir))
        if (e.path().extension() == ".wav") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

double peakDb(const synth::WavData& w) {
    int peak = 0;
    for (int16_t s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return 20 * std::log10(std::max(peak, 1) / 32768.0);
}

TEST(SoundContent, EveryEffectTheGamePlaysHasARenderedClip) {
    std::ifstream in(kSources / "Sounds/effects.json");
    const auto list = nlohmann::json::parse(in);
    // Effect numbers the battle, the menus and the end screens play.
    std::vector<int> played = {0, 1, 2, 3, 4, 5, 6};
    for (int n = 9; n <= 40; ++n) played.push_back(n);
    for (int n = 51; n <= 63; ++n) played.push_back(n);
    for (int n : played) {
        ASSERT_LT(n, static_cast<int>(list.size()));
        ASSERT_TRUE(list[n].is_string()) << "effect " << n;
        const auto w = synth::readWav(wavFor(list[n].get<std::string>()).string());
        EXPECT_GT(w.samples.size(), 0u) << "effect " << n;
    }
    // Effects played by clip name must be in the same list, under that name.
    std::vector<std::string> named = {"StartReady", "StartSet", "StartPlant", "HugeWave",
                                      "FinalWave"};
    for (int g = 1; g <= 6; ++g) named.push_back("groan" + std::to_string(g));
    for (const auto& name : named) {
        const auto it = std::find_if(list.begin(), list.end(), [&](const nlohmann::json& k) {
            return k.is_string() && fs::path(k.get<std::string>()).filename() == name;
        });
        ASSERT_NE(it, list.end()) << name;
        EXPECT_TRUE(fs::exists(wavFor(it->get<std::string>()))) << name;
    }
    std::vector<std::string> voices = {"Neighbour_Crazy", "../Effects/13_bite_a",
                                       "../Effects/16_chickens", "../Effects/groan1",
                                       "../Effects/35_ice_break"};
    for (int v = 1; v <= 3; ++v) {
        voices.push_back("Neighbour_Talk" + std::to_string(v));
        voices.push_back("Neighbour_Short" + std::to_string(v));
    }
    for (const auto& v : voices) EXPECT_TRUE(fs::exists(wavFor("Sounds/Neighbour/" + v))) << v;
}

TEST(SoundContent, EveryClipIsAudibleAndBelowFullScale) {
    const auto files = generatedUnder("Sounds");
    ASSERT_FALSE(files.empty());
    for (const auto& f : files) {
        const auto w = synth::readWav(f.string());
        EXPECT_EQ(w.channels, 1) << f;
        const double db = peakDb(w);
        EXPECT_LT(db, -2.0) << f;   // headroom: nothing reaches the clipping point
        EXPECT_GT(db, -12.0) << f;  // and nothing came out near-silent
    }
}

TEST(SoundContent, EveryPieceOfMusicTheLevelsNameLoopsSeamlesslyForAMinute) {
    std::vector<std::string> names{"ChooseGame",  "Day",          "Night",  "ForestDay",
                                   "ForestNight", "ForestBattle", "Climax", "WWR"};
    // Each level's own theme too: a level naming a missing piece would play no music.
    for (int level : LevelController::levelNumbers()) {
        std::string suffix = LevelController::build(level)->backgroundSuffix;
        ASSERT_TRUE(suffix.starts_with("_")) << level;
        if (std::find(names.begin(), names.end(), suffix.substr(1)) == names.end())
            names.push_back(suffix.substr(1));
    }
    for (const std::string& name : names) {
        const auto w = synth::readWav(wavFor("Sounds/Background/Music_" + name).string());
        ASSERT_GT(w.rate, 0);
        const auto& s = w.samples;
        EXPECT_GE(s.size() / static_cast<double>(w.rate), 60.0) << name;
        // The step from the last sample back to the first must look like any step inside it.
        std::vector<int> steps;
        for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        EXPECT_LE(std::abs(s.back() - s.front()), steps[steps.size() * 99 / 100]) << name;
    }
}

TEST(SoundContent, ANoteHeldOverTheLoopEndRingsOnAtTheStart) {
    // One bar of silence but for a note on its last half beat whose release outlasts the bar.
    const auto r = synth::renderRecipe(nlohmann::json::parse(R"({"type": "music", "tempo": 120,
        "instruments": {"tone": {"wave": "sine", "env": {"a": 0.01, "d": 0.1, "s": 0.8, "r": 0.5}}},
        "sections": {"A": {"bars": 1, "tracks": [{"inst": "tone", "notes": "r:7 A4"}]}},
        "arrangement": ["A"]})"));
    const auto& s = r.samples;
    ASSERT_EQ(s.size(), static_cast<size_t>(2 * r.rate));
    float peak = 0, startPeak = 0, maxStep = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        peak = std::max(peak, std::fabs(s[i]));
        if (i < s.size() / 40) startPeak = std::max(startPeak, std::fabs(s[i]));
        if (i > 0) maxStep = std::max(maxStep, std::fabs(s[i] - s[i - 1]));
    }
    EXPECT_GT(startPeak, 0.25f * peak);                   // the tail came round to the start
    EXPECT_LE(std::fabs(s.front() - s.back()), maxStep);  // and joins the end without a click
}

TEST(SoundContent, RenderingIsReproducible) {
    // Noise-heavy effect and a piece of music: same recipe, same bytes, in this process and
    // in the build's own run of the generator.
    for (const std::string key : {"Sounds/Effects/13_bite_a", "Sounds/Background/Music_Night"}) {
        const auto recipe =
            synth::loadRecipe((kSources / "Sounds/recipes" / (key.substr(7) + ".json")).string());
        const auto a = synth::renderRecipe(recipe);
        const auto b = synth::renderRecipe(recipe);
        const auto bytes = synth::encodeWav(a.samples, a.rate);
        EXPECT_EQ(bytes, synth::encodeWav(b.samples, b.rate)) << key;
        std::ifstream in(wavFor(key), std::ios::binary);
        const std::vector<uint8_t> onDisk((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(bytes, onDisk) << key;
    }
}

// What a voice analysis sees in 23 ms of a clip: its loudness, how periodic it is (1 for a
// steady tone, low for noise) and the pitch of that period.
struct Frame {
    double rms = 0, periodicity = 0, pitchHz = 0;
};

std::vector<Frame> analyse(const synth::WavData& w) {
    const int size = 512, hop = 128;
    const int minLag = w.rate / 600, maxLag = w.rate / 70;
    std::vector<Frame> frames;
    for (size_t at = 0; at + size + maxLag < w.samples.size(); at += hop) {
        auto x = [&](size_t i) { return w.samples[at + i] / 32768.0; };
        Frame f;
        double r0 = 0;
        for (int i = 0; i < size; ++i) r0 += x(i) * x(i);
        f.rms = std::sqrt(r0 / size);
        for (int lag = minLag; lag <= maxLag && r0 > 0; ++lag) {
            double r = 0, e = 0;
            for (int i = 0; i < size; ++i) {
                r += x(i) * x(i + lag);
                e += x(i + lag) * x(i + lag);
            }
            const double c = r / std::sqrt(r0 * e + 1e-12);
            if (c > f.periodicity) {
                f.periodicity = c;
                f.pitchHz = static_cast<double>(w.rate) / lag;
            }
        }
        frames.push_back(f);
    }
    return frames;
}

// The neighbour's voices are babble: voiced like speech (periodic, where noise is not), at a
// voice's pitch, broken into syllables, and with a pitch that moves through the phrase.
TEST(SoundContent, TheNeighboursVoicesAreSpokenSyllablesWithAMovingPitch) {
    std::vector<std::string> voices = {"Neighbour_Crazy"};
    for (int v = 1; v <= 3; ++v) {
        voices.push_back("Neighbour_Talk" + std::to_string(v));
        voices.push_back("Neighbour_Short" + std::to_string(v));
    }
    for (const auto& v : voices) {
        const auto frames = analyse(synth::readWav(wavFor("Sounds/Neighbour/" + v).string()));
        ASSERT_FALSE(frames.empty()) << v;
        double loudest = 0;
        for (const auto& f : frames) loudest = std::max(loudest, f.rms);
        std::vector<double> periodicity, pitches;
        int syllables = 0;
        bool inSyllable = false;
        for (const auto& f : frames) {
            if (f.rms < 0.1 * loudest) inSyllable = false;
            if (f.rms < 0.3 * loudest) continue;
            if (!inSyllable) ++syllables;
            inSyllable = true;
            periodicity.push_back(f.periodicity);
            if (f.periodicity > 0.6) pitches.push_back(f.pitchHz);
        }
        std::sort(periodicity.begin(), periodicity.end());
        ASSERT_FALSE(periodicity.empty()) << v;
        // Noise scores about 0.6 here, a bite 0.61 and the chickens' clucks 0.66.
        EXPECT_GT(periodicity[periodicity.size() / 2], 0.85) << v << ": voiced, not noise";
        EXPECT_GE(syllables, v.find("Short") != std::string::npos ? 2 : 5) << v;
        ASSERT_GT(pitches.size(), 4u) << v;
        std::sort(pitches.begin(), pitches.end());
        const double low = pitches[pitches.size() / 10], high = pitches[pitches.size() * 9 / 10];
        EXPECT_GT(low, 80) << v;
        EXPECT_LT(high, 520) << v;
        EXPECT_GT(12 * std::log2(high / low), 3.0) << v << ": the pitch moves through the phrase";
    }
}

// A phrase follows its intonation contour, and words put pauses between their syllables.
TEST(SoundContent, BabbleFollowsItsContourAndPausesBetweenWords) {
    auto render = [](const std::string& extra) {
        const auto r = synth::renderRecipe(nlohmann::json::parse(
            R"({"type": "effect", "layers": [{"wave": "saw", "babble": {"syllables": 6,
                "syllable": 0.15, "gap": 0.03, "f0": 150, "range": 0, "consonants": 0,
                "vowels": "a")" +
            extra + "}}]}"));
        synth::WavData w;
        w.rate = r.rate;
        w.channels = 1;
        for (float x : r.samples) w.samples.push_back(static_cast<int16_t>(x * 32767));
        return w;
    };
    // Pitch of the loud, periodic frames in the first and the last fifth of the clip.
    auto ends = [](const synth::WavData& w) {
        const auto frames = analyse(w);
        double loudest = 0;
        for (const auto& f : frames) loudest = std::max(loudest, f.rms);
        std::vector<double> first, last;
        for (size_t i = 0; i < frames.size(); ++i) {
            if (frames[i].rms < 0.3 * loudest || frames[i].periodicity < 0.8) continue;
            if (i < frames.size() / 5) first.push_back(frames[i].pitchHz);
            if (i > frames.size() * 4 / 5) last.push_back(frames[i].pitchHz);
        }
        auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v.empty() ? 0.0 : v[v.size() / 2];
        };
        return std::pair{median(first), median(last)};
    };
    const auto [flatStart, flatEnd] = ends(render(""));
    const auto [risingStart, risingEnd] = ends(render(R"(, "contour": [0, 12])"));
    ASSERT_GT(flatStart, 0);
    ASSERT_GT(risingStart, 0);
    EXPECT_LT(flatEnd / flatStart, 1.1);      // only the closing fall
    EXPECT_GT(risingEnd / risingStart, 1.5);  // an octave up, less that fall
    const auto plain = render("");
    const auto words = render(R"(, "word": 3, "word_gap": 0.1)");
    EXPECT_NEAR((words.samples.size() - plain.samples.size()) / double(plain.rate), 0.1, 0.01);
}

TEST(SoundContent, MistakesInARecipeAreErrorsNotSilence) {
    const auto music = [](const std::string& trackJson) {
        return nlohmann::json::parse(R"({"type": "music", "tempo": 120,
            "instruments": {"lead": {"wave": "sine"}},
            "sections": {"A": {"bars": 1, "chords": "C", "tracks": [)" +
                                     trackJson + R"(]}}, "arrangement": ["A"]})");
    };
    const std::vector<std::pair<std::string, nlohmann::json>> cases = {
        {"unknown note name", music(R"({"inst": "lead", "notes": "H4:8"})")},
        {"pattern not dividing the bar", music(R"({"inst": "lead", "notes": "C4:3"})")},
        {"tie with nothing to extend", music(R"({"inst": "lead", "notes": "- C4:7"})")},
        {"unknown instrument", music(R"({"inst": "piano", "notes": "C4:8"})")},
        {"misspelt key", music(R"({"inst": "lead", "note": "C4:8"})")},
        {"bad drum character", music(R"({"inst": "lead", "hits": "x..y"})")},
        {"unknown chord", nlohmann::json::parse(R"({"type": "music", "tempo": 120,
            "instruments": {"lead": {"wave": "sine"}},
            "sections": {"A": {"bars": 1, "chords": "Cmaj13",
            "tracks": [{"inst": "lead", "play": "0"}]}}, "arrangement": ["A"]})")},
        {"unknown wave",
         nlohmann::json::parse(R"({"type": "effect", "layers": [{"wave": "sawtooth"}]})")},
    };
    for (const auto& [what, recipe] : cases)
        EXPECT_THROW(synth::renderRecipe(recipe), std::exception) << what;
    // The same frame with a correct track renders a full bar.
    const auto ok = synth::renderRecipe(music(R"({"inst": "lead", "notes": "C4:4 E4:2 G4:2"})"));
    EXPECT_EQ(ok.samples.size(), static_cast<size_t>(2 * ok.rate));
}

}  // namespace
