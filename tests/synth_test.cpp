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
    std::vector<std::string> voices = {"Neighbour_Crazy"};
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
