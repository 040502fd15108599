// The registry of plants on the lawn.
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "plants/plant.h"

namespace {

using battle_testing::BattleTest;

class PlantRegistryTest : public BattleTest {
  protected:
    // A plant component on a bare object, listed by hand so the test does not depend on how a
    // plant registers itself.
    Plant* bare(const char* name) {
        auto* o = world->createObject(name);
        o->setActive(false);
        return o->addComponent<Plant>();
    }
};

TEST_F(PlantRegistryTest, AddLogsRemoveTakesOutAndGonePlantsDoNotCount) {
    auto* a = bare("A");
    auto* b = bare("B");
    eng::log::clearHistory();
    PlantManagement::AddPlant(a);
    EXPECT_TRUE(eng::log::contains("加入植物"));
    PlantManagement::AddPlant(b);
    ASSERT_EQ(PlantManagement::场上植物.size(), 2u);
    EXPECT_EQ(PlantManagement::场上植物[0], a);

    PlantManagement::RemovePlant(a);
    ASSERT_EQ(PlantManagement::场上植物.size(), 1u);
    EXPECT_EQ(PlantManagement::场上植物[0], b);
    PlantManagement::RemovePlant(a);  // not listed: nothing happens
    EXPECT_EQ(PlantManagement::场上植物.size(), 1u);

    world->destroy(&b->gameObject());
    frames(1);
    EXPECT_TRUE(PlantManagement::livePlants().empty());
}

TEST_F(PlantRegistryTest, ABattleSceneStartsWithAnEmptyRegistry) {
    PlantManagement::AddPlant(bare("Left over"));
    ASSERT_NE(startBattle(3), nullptr);
    EXPECT_TRUE(PlantManagement::场上植物.empty());
    EXPECT_NE(PlantManagement::instance, nullptr);
}

}  // namespace
