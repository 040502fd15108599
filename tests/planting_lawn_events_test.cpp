// The planting manager's lookups and lawn events: polluted cells and their damage, forest
// bushes, and the world buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "lawn/collider2d_button.h"
#include "plants_fixture.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "zombies/zombie_management.h"

namespace {

using plants_testing::BattleFixture;

// Checks the planting manager against a bare test world: cell lookups, pollution, bush draws and
// clickable world buttons. The level record is shared state that the lawn reads as it starts, so a
// test sets its environment fields first, then calls lawnFor, then inspects the cells, the log
// history or the plant registry. Random placement is tested by sweeping fixed seeds, which keeps
// each run repeatable.
class PlantingLawn : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        makeController();
        level->rowCount = 5;
        level->landRowCount = 5;
    }
    // Runs one frame after spawning so that the lawn's start-up work, including its bush draws, is
    // done before the caller looks. An earlier lawn is not destroyed here; loops that respawn do
    // that themselves.
    PlantingManagement* lawnFor(const std::string& suffix) {
        lawn = spawnLawn(suffix);
        frames(1);
        return lawn ? lawn->getComponent<PlantingManagement>() : nullptr;
    }
    // Matches whole lines, not substrings, over the entire history, so a per-lawn count needs the
    // history cleared first.
    int logged(const std::string& text) const {
        return static_cast<int>(
            std::count_if(eng::log::history().begin(), eng::log::history().end(),
                          [&](const eng::LogLine& l) { return l.text == text; }));
    }
    eng::GameObject* lawn = nullptr;
};

TEST_F(PlantingLawn, LookupsByRowAndColumn) {
    PlantingManagement* pm = lawnFor("_Sod5row");
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ(PlantingManagement::instance.get(), pm);
    ASSERT_EQ(pm->plantgrids.size(), 45u);

    // The 45 cells are five rows of nine columns, both counted from 0.
    auto row = pm->GetRowGrids(3);
    ASSERT_EQ(row.size(), 9u);
    for (auto* c : row) EXPECT_EQ(c->row, 3);
    auto col = pm->GetColGrids(7);
    ASSERT_EQ(col.size(), 5u);
    // Cell names put the column before the row, while GetTheGrid takes the row first:
    // GetTheGrid(2, 6) is "Plant-6-2".
    for (auto* c : col) EXPECT_EQ(c->gameObject().name().rfind("Plant-7-", 0), 0u);
    ASSERT_NE(pm->GetTheGrid(2, 6), nullptr);
    EXPECT_EQ(pm->GetTheGrid(2, 6)->gameObject().name(), "Plant-6-2");
    EXPECT_EQ(pm->GetTheGrid(2, 9), nullptr);

    // The nearest rows outside 0 to 4, one on each side. A bad row is logged as well as yielding
    // nothing.
    for (int bad : {-1, 5}) {
        eng::log::clearHistory();
        EXPECT_TRUE(pm->GetRowGrids(bad).empty());
        EXPECT_EQ(pm->GetTheGrid(bad, 0), nullptr);
        EXPECT_TRUE(eng::log::contains("数组越界：" + std::to_string(bad)));
    }
}

TEST_F(PlantingLawn, PollutedCellsStayOutOfTheLastColumnAndOffMissingRows) {
    level->levelEnviornment = "Forest";
    level->mapSuffix = "_Forest_P";
    level->EnablesForestBushGeneration = false;
    std::set<int> columns;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        // Must come before the spawn, because the polluted cells are drawn while the lawn starts.
        eng::rng().reseed(seed);
        PlantingManagement* pm = lawnFor("_Forest");
        ASSERT_NE(pm, nullptr);
        int polluted = 0;
        for (auto& ref : pm->plantgrids)
            if (ref->EnvironmentString == "Forest_P") {
                ++polluted;
                // "Plant-" fills indices 0 to 5, so index 6 is the column digit: "Plant-7-2" gives
                // 7. This holds only while columns have a single digit.
                int column = ref->gameObject().name()[6] - '0';
                columns.insert(column);
            }
        EXPECT_GE(polluted, 1);
        EXPECT_LE(polluted, PlantingManagement::kPollutedCells);
        world->destroyImmediate(lawn);
    }
    EXPECT_EQ(columns.count(8), 0u);
    // With column 8 ruled out above, eight distinct values must be 0 to 7.
    EXPECT_EQ(columns.size(), 8u);  // every other column gets its turn

    // A one-row lawn under a five-row record: draws on missing rows are lost, not fatal.
    PlantingManagement* strip = lawnFor("_Sod1row");
    ASSERT_NE(strip, nullptr);
    int polluted = 0;
    for (auto& ref : strip->plantgrids) polluted += ref->EnvironmentString == "Forest_P";
    EXPECT_LT(polluted, PlantingManagement::kPollutedCells);
}

TEST_F(PlantingLawn, PollutionHurtsEveryPlantAtOnceAndEveryFiveSeconds) {
    PlantingManagement* pm = lawnFor("_Sod5row");
    ASSERT_NE(pm, nullptr);
    // Planted first so that it heads the registry; its death later removes an entry ahead of the
    // other two.
    Plant* frail = cell(lawn, 0, 0)->plantByGod("SunFlower");
    Plant* a = cell(lawn, 1, 0)->plantByGod("WallNut");
    Plant* b = cell(lawn, 2, 3)->plantByGod("SunFlower");
    frames(1);
    ASSERT_EQ(PlantManagement::livePlants().size(), 3u);
    const int aFull = a->最大血量, bFull = b->最大血量;

    level->mapSuffix = "_Forest_P";
    // No frame passes between this call and the health checks, so the first hurt has to land
    // inside the call itself.
    pm->CreateSomethingByLevel();
    EXPECT_TRUE(eng::log::contains("确定了污染环境"));
    // Integer division: a maximum of 310 would lose 15 per hurt, not 15.5. Later checks multiply
    // the rounded loss, not the total.
    EXPECT_EQ(a->血量, aFull - aFull / 20);
    EXPECT_EQ(b->血量, bFull - bFull / 20);

    // The first plant of the registry dies of the next hurt and leaves the registry; the
    // plants after it must still be hurt exactly once.
    frail->血量 = 1;
    eng::Ref<Plant> frailRef(frail);
    // Slightly over five seconds, to be past the second hurt whatever the frame rounding. The next
    // five-second wait then ends just after ten, which admits the third hurt but not a fourth.
    seconds(5.05);
    frames(1);
    // Passes either when the reference has gone empty or when the plant still exists with its
    // death already handled.
    EXPECT_FALSE(frailRef && !frailRef->deathHandled());
    EXPECT_EQ(a->血量, aFull - 2 * (aFull / 20));
    EXPECT_EQ(b->血量, bFull - 2 * (bFull / 20));
    seconds(5);
    EXPECT_EQ(a->血量, aFull - 3 * (aFull / 20));
}

TEST_F(PlantingLawn, BushCountsFollowTheDifficulty) {
    struct Case {
        float difficulty;
        int least, most;
    };
    // The largest count is the difficulty plus two, and the smallest stays at one.
    for (Case c : {Case{2, 1, 4}, Case{1, 1, 3}, Case{3, 1, 5}}) {
        SCOPED_TRACE(c.difficulty);
        auto r = PlantingManagement::bushRangeFor(c.difficulty);
        EXPECT_EQ(r.minLo, 1);
        EXPECT_EQ(r.maxHi, c.most);
        GameManagement::GameDifficult = c.difficulty;
        level->levelEnviornment = "Forest";
        std::set<int> counts;
        for (unsigned seed = 1; seed <= 40; ++seed) {
            eng::rng().reseed(seed);
            eng::log::clearHistory();
            lawnFor("_Forest");
            // Counts logged draws rather than bush objects, so no bush template is needed here.
            counts.insert(logged("生成灌木丛"));
            world->destroyImmediate(lawn);
        }
        // The set is ordered, so its ends are the smallest and largest counts seen; the 40 seeds
        // must reach both limits exactly.
        EXPECT_EQ(*counts.begin(), c.least);
        EXPECT_EQ(*counts.rbegin(), c.most);
    }
}

TEST_F(PlantingLawn, NoBushesWhereTheLevelForbidsThem) {
    level->levelEnviornment = "Forest";
    level->EnablesForestBushGeneration = false;
    PlantingManagement* pm = lawnFor("_Forest");
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ(logged("生成灌木丛"), 0);
    seconds(61);  // the next round is scheduled all the same, and draws nothing either
    EXPECT_EQ(logged("生成灌木丛"), 0);
}

TEST_F(PlantingLawn, BushesGrowOnlyInTheRightFiveColumnsOneToACell) {
    // The tag is what the cell scan below uses to tell a bush from a cell's other children.
    writeAsset("Prefabs/Test/Bush", R"({"name": "Bush", "tag": "Tombstone"})");
    auto* spawnerObj = world->createObject("ZombieManagement");
    auto* spawner = spawnerObj->addComponent<ZombieManagement>();
    spawner->Bushes = {"Prefabs/Test/Bush"};
    // Set before the lawn is spawned, since a forest lawn already draws bushes as it starts.
    ZombieManagement::instance = eng::Ref<ZombieManagement>(spawner);
    level->levelEnviornment = "Forest";
    PlantingManagement* pm = lawnFor("_Forest");
    ASSERT_NE(pm, nullptr);
    for (int round = 0; round < 30; ++round) pm->GenerateBushes(3, 3);

    std::set<int> columns;
    int bushes = 0;
    for (auto& ref : pm->plantgrids) {
        auto& cellObj = ref->gameObject();
        int here = 0;
        for (size_t i = 0; i < cellObj.childCount(); ++i) {
            auto* child = cellObj.child(i);
            if (!child->compareTag("Tombstone")) continue;
            ++here;
            EXPECT_EQ(child->localPosition(), (eng::Vec2{0, 0}));
        }
        EXPECT_LE(here, 1) << cellObj.name();
        if (here) columns.insert(cellObj.name()[6] - '0');
        bushes += here;
    }
    // Far fewer than the 90 draws: occupied cells are skipped, not drawn again.
    EXPECT_GT(bushes, 10);
    // Five columns by five rows give 25 cells, the ceiling when each holds at most one bush.
    EXPECT_LE(bushes, 25);
    EXPECT_EQ(columns, (std::set<int>{4, 5, 6, 7, 8}));
}

TEST_F(PlantingLawn, MissingBushTemplatesAreLoggedAndSkipped) {
    auto* spawner = world->createObject("ZombieManagement")->addComponent<ZombieManagement>();
    spawner->Bushes = {"Prefabs/Test/NoSuchBush"};
    ZombieManagement::instance = eng::Ref<ZombieManagement>(spawner);
    level->levelEnviornment = "Forest";
    PlantingManagement* pm = lawnFor("_Forest");
    ASSERT_NE(pm, nullptr);
    pm->GenerateBushes(2, 2);
    EXPECT_TRUE(eng::log::contains("Prefabs/Test/NoSuchBush", eng::LogLevel::Warning));
    EXPECT_TRUE(world->findAllWithTag("Tombstone").empty());
}

TEST_F(PlantingLawn, WorldButtonLightsUpAndClicksUnlessAPanelIsOpen) {
    auto* obj = world->createObject("WorldButton");
    obj->setPosition({1, 1});
    auto* sr = obj->addComponent<eng::SpriteRenderer>();
    sr->sprite = "Sprites/Tools/ToolSlot";
    obj->addComponent<eng::BoxCollider>()->size = {1, 1};
    auto* button = obj->addComponent<Collider2DButton>();
    button->highlightedSprite = "Sprites/Tools/Glove";
    int clicks = 0;
    button->onClick.add([&] { ++clicks; });
    // The button takes its normal sprite from the renderer during this frame, so the renderer's
    // sprite must be set beforehand.
    frames(1);
    EXPECT_EQ(button->normalSprite, "Sprites/Tools/ToolSlot");

    StaticThingsManagement::打开二级界面 = true;
    pressAt({1, 1});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(sr->sprite, "Sprites/Tools/ToolSlot");
    // Leaves the button while the panel is still open, so that the next move onto it counts as a
    // fresh entry.
    moveTo({-3, -2});

    StaticThingsManagement::打开二级界面 = false;
    // Emptied so that the exact comparison below sees only the effect requested by this hover.
    AudioManager::requestedEffects.clear();
    moveTo({1, 1});
    EXPECT_EQ(sr->sprite, "Sprites/Tools/Glove");
    EXPECT_EQ(AudioManager::requestedEffects, std::vector<int>{5});
    pressAt({1, 1});
    EXPECT_EQ(clicks, 1);
    moveTo({-3, -2});
    EXPECT_EQ(sr->sprite, "Sprites/Tools/ToolSlot");
}

}  // namespace
