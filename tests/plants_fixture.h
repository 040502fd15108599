#pragma once
// A battle-like world for plant and lawn tests: real templates and lawn, a controller object
// that holds the tools but runs no set-up, and a ghost for the plant in hand.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "battle/begin_management.h"
#include "battle/event_handler.h"
#include "battle/game_management.h"
#include "battle/plant_management.h"
#include "battle/static_things.h"
#include "environments/forest_slider.h"
#include "lawn/cursor_management.h"
#include "lawn/glove_ui_countdown.h"
#include "lawn/plant_grid.h"
#include "lawn/planting_management.h"
#include "lawn/to_be_planted.h"
#include "plants/plant.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "presentation/audio_manager.h"
#include "progress/level_manager_static.h"
#include "test_support.h"

namespace plants_testing {

class BattleFixture : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        savedRoots = eng::resources::roots();
        extraAssets = dataDir / "assets";
        std::filesystem::create_directories(extraAssets);
        eng::resources::setRoots({LAWN_SOURCE_ASSETS, extraAssets});
        cameraObj = world->createObject("Main Camera");
        cameraObj->addComponent<eng::Camera>();
        level = std::make_shared<LevelData>();
        level->levelEnviornment = "Day";
        GameManagement::levelData = level;
    }
    void TearDown() override {
        WorldTest::TearDown();
        eng::resources::setRoots(savedRoots);
    }

    // The controller's object stays inactive so none of its battle set-up runs; cells read the
    // tools and effect keys from it as they would in the battle scene.
    GameManagement* makeController() {
        auto* obj = world->createObject("GameManagement");
        obj->setActive(false);
        auto* gm = obj->addComponent<GameManagement>();
        shovel = world->createObject("Shovel");
        shovel->setActive(false);
        glove = world->createObject("Glove");
        glove->setActive(false);
        auto* cooldownObj = world->createObject("GloveCooldown");
        gloveCooldown = cooldownObj->addComponent<GloveUI倒计时>();
        gm->Shovel = eng::Ref<eng::GameObject>(shovel);
        gm->Glove = eng::Ref<eng::GameObject>(glove);
        gm->GloveUI倒计时 = eng::Ref<eng::GameObject>(cooldownObj);
        GameManagement::instance = eng::Ref<GameManagement>(gm);
        return gm;
    }

    // A real forest meter of kind M wired into the controller, showing `startValue`, on a
    // forest level (the meters switch themselves off elsewhere).
    template <class M>
    M* forestMeter(float startValue) {
        level->levelEnviornment = "Forest";
        auto* gm = GameManagement::instance ? GameManagement::instance.get() : makeController();
        auto* obj = world->createObject(std::is_same_v<M, ForestSlider> ? "ForestSlider"
                                                                        : "ZombieForestSlider");
        auto* m = obj->template addComponent<M>();
        if constexpr (std::is_same_v<M, ForestSlider>)
            gm->forestSlider = eng::Ref<eng::GameObject>(obj);
        else
            gm->zombieForestSlider = eng::Ref<eng::GameObject>(obj);
        frames(1);
        m->setValueNow(startValue);
        return m;
    }

    // A template written into the test's own asset folder.
    void writeAsset(const std::string& key, const std::string& json) {
        auto path = extraAssets / (key + ".json");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << json;
        eng::resources::clearCache();
    }

    eng::GameObject* spawnLawn(const std::string& suffix) {
        return world->spawn("Prefabs/PlantingManagement/PlantingManagement" + suffix);
    }
    PlantGrid* cell(eng::GameObject* lawn, int column, int row) {
        auto* obj = lawn->find("Plant-" + std::to_string(column) + "-" + std::to_string(row));
        return obj ? obj->getComponent<PlantGrid>() : nullptr;
    }
    ToBePlanted* makeGhost() {
        auto* obj = world->createObject("ToBePlanted");
        obj->addComponent<eng::SpriteRenderer>();
        return obj->addComponent<ToBePlanted>();
    }

    // A press through the real pointer routing at a world point.
    void pressAt(eng::Vec2 worldPoint) {
        auto* cam = eng::Camera::main();
        eng::Vec2 screen = cam->worldToScreen(worldPoint);
        eng::InputEvent move;
        move.kind = eng::InputEvent::Kind::PointerMove;
        move.screen = screen;
        world->input().feed(move);
        eng::InputEvent down = move;
        down.kind = eng::InputEvent::Kind::PointerDown;
        world->input().feed(down);
        frames(1);
        eng::InputEvent up = move;
        up.kind = eng::InputEvent::Kind::PointerUp;
        world->input().feed(up);
        frames(1);
    }
    void moveTo(eng::Vec2 worldPoint) {
        eng::InputEvent move;
        move.kind = eng::InputEvent::Kind::PointerMove;
        move.screen = eng::Camera::main()->worldToScreen(worldPoint);
        world->input().feed(move);
        frames(1);
    }

    std::vector<std::filesystem::path> savedRoots;
    std::filesystem::path extraAssets;
    eng::GameObject* cameraObj = nullptr;
    eng::GameObject* shovel = nullptr;
    eng::GameObject* glove = nullptr;
    GloveUI倒计时* gloveCooldown = nullptr;
    std::shared_ptr<LevelData> level;
};

// The same, for tests that load the real battle scene instead.
class SceneBattleFixture : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        world->destroyImmediate(cameraObj);  // the scene brings its own camera
        GameManagement::levelData.reset();
    }
};

}  // namespace plants_testing
