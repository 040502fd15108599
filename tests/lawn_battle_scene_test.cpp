// The lawn inside the real battle scene: the level's template arrives with the start-up
// sequence, its cells take the level's environment, and a card in hand plants its variant.
#include <gtest/gtest.h>

#include "battle/begin_management.h"
#include "battle/event_handler.h"
#include "battle_fixture.h"
#include "environments/winter.h"
#include "plants_fixture.h"
#include "progress/level_manager_static.h"

namespace {

using plants_testing::SceneBattleFixture;

// Planting here runs through the objects GameScene itself loads, not ones the test assembles. Each
// test calls startBattle first, because the ToBePlanted instance and the cells it presses come
// from that load, then puts a card in hand, presses a cell and reads the plant and effects that
// result.
class LawnInBattle : public SceneBattleFixture {
  protected:
    // The level number is static and has to be set before the load, so the scene starts up with
    // it. Returns null when the scene fails to load or holds no "Planting Management", which is
    // why callers assert the result before using it.
    eng::GameObject* startBattle(int number) {
        BeginManagement::level = number;
        if (!world->loadSceneNow("GameScene")) return nullptr;
        battle_testing::runPreBattle(*world);
        frames(1);
        return world->find("Planting Management");
    }
};

TEST_F(LawnInBattle, ForestCardsBecomeForestPlants) {
    auto* lawn = startBattle(51);
    ASSERT_NE(lawn, nullptr);
    PlantGrid* grid = cell(lawn, 2, 3);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->EnvironmentString, "Forest");
    EXPECT_EQ(grid->selectedShovel.get(), world->findIncludingInactive("Shovel"));

    auto* ghost = ToBePlanted::instance.get();
    ASSERT_NE(ghost, nullptr);
    ghost->showPlantPreview("SunFlower");
    pressAt(grid->gameObject().position());
    ASSERT_TRUE(grid->nowPlant);
    EXPECT_EQ(grid->nowPlant->gameObject().name(), "ForestSunFlower");
    EXPECT_EQ(PlantManagement::场上植物.size(), 1u);
    ASSERT_TRUE(PlantingManagement::instance);
    EXPECT_EQ(PlantingManagement::instance->plantingsCharged, 1);
    // The soil is thrown up where it went in, and the forest's leaves show the change.
    EXPECT_NE(world->find("PlantingDust"), nullptr);
    EXPECT_NE(world->find("ChangeForest"), nullptr);
    seconds(1);
    EXPECT_EQ(world->find("PlantingDust"), nullptr);
}

TEST_F(LawnInBattle, TheSnowLevelGrowsWinterVariantsAndChillsItsPlants) {
    auto* lawn = startBattle(71);
    ASSERT_NE(lawn, nullptr);
    auto* winter = lawn->getComponent<Winter>();
    ASSERT_NE(winter, nullptr);
    // Each card gets its own column, so no press lands on a cell that an earlier case has filled.
    struct Case {
        const char* card;
        const char* grows;
        int column;
    } cases[] = {{"CommonShooter", "SnowPea", 1},
                 {"MelonPult", "WinterMelonPult", 2},
                 {"SunFlower", "WinterSunFlower", 3}};
    for (const auto& c : cases) {
        PlantGrid* grid = cell(lawn, c.column, 2);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->EnvironmentString, "SnowIce");
        ToBePlanted::instance->showPlantPreview(c.card);
        pressAt(grid->gameObject().position());
        ASSERT_TRUE(grid->nowPlant) << c.card;
        EXPECT_EQ(grid->nowPlant->gameObject().name(), c.grows);
    }
    EXPECT_NE(world->find("ChangeSnowIce"), nullptr);
    // No chill may come in the first 39 seconds. The loop then steps single frames, at most 180,
    // and stops at the first chill, so Frost is looked for right after it appears.
    seconds(39);
    EXPECT_EQ(winter->times, 0);
    for (int i = 0; i < 180 && winter->times == 0; ++i) frames(1);
    EXPECT_EQ(winter->times, 1);
    EXPECT_NE(world->find("Frost"), nullptr);  // on the plant it picked
}

TEST_F(LawnInBattle, APlantThatStaysItselfShowsOnlyThePlantingDust) {
    auto* lawn = startBattle(3);
    ASSERT_NE(lawn, nullptr);
    PlantGrid* grid = cell(lawn, 2, 3);
    ToBePlanted::instance->showPlantPreview("SunFlower");
    pressAt(grid->gameObject().position());
    ASSERT_TRUE(grid->nowPlant);
    EXPECT_NE(world->find("PlantingDust"), nullptr);
    EXPECT_EQ(world->find("ChangeDay"), nullptr);
}

TEST_F(LawnInBattle, AnyCellTakesAPlantByGod) {
    auto* lawn = startBattle(3);
    ASSERT_NE(lawn, nullptr);
    // Five rows of nine cells make the 45 plants counted below. A cell that refuses its plant
    // fails here, before the total is read.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 9; ++c) ASSERT_NE(cell(lawn, c, r)->plantByGod("SunFlower"), nullptr);
    frames(1);
    EXPECT_EQ(PlantManagement::场上植物.size(), 45u);
}

}  // namespace
