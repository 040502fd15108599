#pragma once
// Battles for the wave tests.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "platform/resources.h"
#include "presentation/audio_manager.h"
#include "presentation/bg_music_control.h"
#include "zombies/zombie_management.h"

namespace waves_testing {

// A battle on the game's own resource roots (whatever an earlier test left behind).
class WavesBattleTest : public battle_testing::BattleTest {
  protected:
    void SetUp() override {
        BattleTest::SetUp();
        savedRoots = eng::resources::roots();
        useRoots({});
    }
    void TearDown() override {
        eng::resources::setRoots(savedRoots);
        eng::resources::clearCache();
        BattleTest::TearDown();
    }
    // The game's roots, after `first` when given.
    void useRoots(const std::filesystem::path& first) {
        std::vector<std::filesystem::path> roots{LAWN_SOURCE_ASSETS, LAWN_GENERATED_ASSETS};
        if (!first.empty()) roots.insert(roots.begin(), first);
        eng::resources::setRoots(roots);
        eng::resources::clearCache();
    }

    std::vector<std::filesystem::path> savedRoots;
};

// Walkers are stand-in objects here: a private root, searched first, holds bare walker
// templates that join the head count the way walkers do, and the schedules a test writes.
class WavesTest : public WavesBattleTest {
  protected:
    static constexpr int kTestLevel = 900;  // schedules written by the tests

    void SetUp() override {
        WavesBattleTest::SetUp();
        root = dataDir / "res";
        for (const char* name :
             {"ZombieNormal", "ConeZombie", "BucketZombie", "ForestZombie", "SteelZombie"})
            write("Prefabs/Zombies/" + std::string(name) + ".json",
                  std::string(R"({"name": ")") + name +
                      R"(", "tag": "Zombie", "components": [{"type": "WavesTestWalker"}]})");
        useRoots(root);
    }

    void write(const std::string& key, const std::string& text) {
        auto p = root / key;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }

    // Starts `level`, then swaps in `schedule` (JSON text) before the spawner is armed.
    ZombieManagement* battleWith(int level, const std::string& schedule) {
        if (!startBattle(level)) return nullptr;
        auto* zm = ZombieManagement::instance.get();
        if (!zm) return nullptr;
        GameManagement::levelData->level = kTestLevel;
        write("Json/ZombieData/Level" + std::to_string(kTestLevel) + ".json", schedule);
        zm->loadSchedule();
        return zm;
    }

    // Walkers the spawner has made so far, in order.
    std::vector<eng::GameObject*> walkers() const {
        std::vector<eng::GameObject*> out;
        auto* zm = ZombieManagement::instance.get();
        if (!zm) return out;
        for (size_t i = 0; i < zm->gameObject().childCount(); ++i)
            if (zm->gameObject().child(i)->tag() == "Zombie")
                out.push_back(zm->gameObject().child(i));
        return out;
    }

    // The way a walker leaves: out of the head count, then gone.
    void kill(eng::GameObject* z) {
        ZombieManagement::instance->minusZombieNumAll(z);
        world->destroy(z);
    }
    void killAll() {
        for (auto* z : walkers()) kill(z);
        frames(1);
    }

    std::string music() const {
        auto* bg = world->find("Background");
        auto* player = bg ? bg->getComponent<BGMusicControl>() : nullptr;
        return player ? player->currentMusic() : "";
    }

    std::filesystem::path root;
};

// Schedule text from nodes given as {isWave, deltaTime} and weights as {name, weight}.
struct Node {
    bool wave;
    double delta;
};
inline std::string schedule(int total, const std::vector<Node>& nodes,
                            const std::vector<std::pair<std::string, double>>& weights) {
    eng::Json j;
    j["totalZombies"] = total;
    j["info"] = eng::Json::array();
    for (const auto& n : nodes) j["info"].push_back({{"isWave", n.wave}, {"deltaTime", n.delta}});
    j["zombieWeights"] = eng::Json::array();
    for (const auto& [name, w] : weights)
        j["zombieWeights"].push_back({{"name", name}, {"weight", w}});
    return j.dump();
}

}  // namespace waves_testing
