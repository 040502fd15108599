// Lawn cells: variant planting, planting without a card, whole-column planting, craters, purple
// cards, shovel and glove presses, and the lawn templates' layout for every level.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/level_controller.h"
#include "plants_fixture.h"
#include "platform/physics.h"

namespace {

using plants_testing::BattleFixture;

// Looks at root objects only, so an effect parented to something else is not counted. Destroyed
// objects that are still listed are skipped.
int countNamed(eng::World& w, const std::string& name) {
    int n = 0;
    for (auto& root : w.roots())
        if (root->name() == name && !root->destroyed()) ++n;
    return n;
}

// Gives an empty string for a cell with no plant, so a failed planting shows up as a name mismatch
// and not a null access. A dead plant stays in nowPlant, so use havePlanted to tell whether a cell
// is occupied.
std::string plantName(PlantGrid* grid) {
    auto* p = grid->nowPlant.get();
    return p ? p->gameObject().name() : std::string();
}

class LawnGrid : public BattleFixture {
  protected:
    // The four change effects get numbered names, so a test can tell which slot of 变化特效 was
    // spawned. The planting prefab's object is named PlantingPuff, unlike its path, and that
    // object name is what the tests count.
    void SetUp() override {
        BattleFixture::SetUp();
        gm = makeController();
        for (int i = 0; i < 4; ++i)
            writeAsset("Prefabs/Test/Change" + std::to_string(i),
                       R"({"name": "Change)" + std::to_string(i) + R"("})");
        writeAsset("Prefabs/Test/Planting", R"({"name": "PlantingPuff"})");
        gm->变化特效 = {"Prefabs/Test/Change0", "Prefabs/Test/Change1", "Prefabs/Test/Change2",
                        "Prefabs/Test/Change3"};
        gm->种植特效 = "Prefabs/Test/Planting";
        ghost = makeGhost();
    }
    // Runs one frame after spawning so the cells have started up and taken their environment. A
    // test that must set a cell before that calls spawnLawn directly.
    eng::GameObject* lawnFor(const std::string& suffix) {
        auto* lawn = spawnLawn(suffix);
        frames(1);
        return lawn;
    }
    // Returns -1 when there is no PlantingManagement, so a missing manager cannot pass for
    // "nothing charged".
    int charges() {
        auto* pm = PlantingManagement::instance.get();
        return pm ? pm->plantingsCharged : -1;
    }
    eng::Vec2 at(PlantGrid* grid) { return grid->gameObject().position(); }

    GameManagement* gm = nullptr;
    ToBePlanted* ghost = nullptr;
};

TEST_F(LawnGrid, CardsTurnIntoTheirEnvironmentVariant) {
    struct Case {
        const char* environment;
        const char* card;
        const char* planted;
        const char* effect;  // change effect expected, or null
    };
    // The effect depends on the cell's environment: Day uses slot 0, Forest 1, SnowIce 2 and
    // Forest_P 3. It is spawned only when the card really changes, so the last two rows, which
    // keep their own names, expect none.
    const Case cases[] = {
        {"Forest", "SunFlower", "ForestSunFlower", "Change1"},
        {"Day", "Wood", "Torchwood", "Change0"},
        {"SnowIce", "CommonShooter", "SnowPea", "Change2"},
        {"Forest_P", "WallNut", "WoodWallNut", "Change3"},
        {"Forest_P", "SunFlower", "ForestSunFlower", "Change3"},
        {"Steel", "WallNut", "SteelWallNut", nullptr},  // no change effect for steel
        {"Forest", "CommonShooter", "CommonShooter", nullptr},
        {"Day", "SunFlower", "SunFlower", nullptr},
    };
    auto* lawn = lawnFor("_Sod5row");
    int column = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.environment) + " " + c.card);
        // Eight cases take columns 0 to 7 of row 2, so each one plants in a fresh cell.
        PlantGrid* grid = cell(lawn, column++, 2);
        grid->EnvironmentString = c.environment;
        // Effects and charges from earlier cases may still be present, so everything is measured
        // before planting and compared as a difference.
        int chargesBefore = charges();
        auto effectsBefore = AudioManager::requestedEffects.size();
        int changes[4];
        for (int i = 0; i < 4; ++i) changes[i] = countNamed(*world, "Change" + std::to_string(i));
        int puffs = countNamed(*world, "PlantingPuff");

        grid->plant(c.card);

        EXPECT_EQ(plantName(grid), c.planted);
        EXPECT_TRUE(grid->havePlanted);
        for (int i = 0; i < 4; ++i) {
            std::string name = "Change" + std::to_string(i);
            // For Forest with SunFlower, Change1 must rise by one while Change0, Change2 and
            // Change3 keep their earlier counts.
            int expected = changes[i] + (c.effect && name == c.effect ? 1 : 0);
            EXPECT_EQ(countNamed(*world, name), expected) << name;
        }
        EXPECT_EQ(countNamed(*world, "PlantingPuff"), puffs + 1);
        EXPECT_EQ(charges(), chargesBefore + 1);
        // This must stop the test on failure, because back() on an empty list is undefined.
        ASSERT_EQ(AudioManager::requestedEffects.size(), effectsBefore + 1);
        EXPECT_EQ(AudioManager::requestedEffects.back(), 32);
    }
    // The planting puff lands at the foot of the cell.
    for (auto& root : world->roots())
        if (root->name() == "PlantingPuff") {
            // Every puff came from row 2, so they share one height and checking the first one
            // found is enough.
            EXPECT_NEAR(root->position().y, at(cell(lawn, 0, 2)).y - 0.374f, 1e-4);
            break;
        }
}

TEST_F(LawnGrid, VariantLookupFallsBackToTheCardsOwnName) {
    EXPECT_EQ(PlantGrid::GetNameFromJson("Forest", "WallNut"), "ForestWallNut");
    EXPECT_EQ(PlantGrid::GetNameFromJson("Forest", "Chomper"), "Chomper");
    EXPECT_EQ(PlantGrid::GetNameFromJson("Moon", "WallNut"), "WallNut");

    // A table of this test's own: the first matching record wins.
    eng::resources::setRoots({extraAssets});
    // The test's folder is now the only asset root, so this table replaces the shipped one. Both
    // records match Day and Chomper, which makes the order of the records decide.
    writeAsset("Json/EnviornmentPlants",
               R"({"items": [{"Name": "A", "Enviornment": "Day", "Raw": "Chomper"},
                             {"Name": "B", "Enviornment": "Day", "Raw": "Chomper"}]})");
    EXPECT_EQ(PlantGrid::GetNameFromJson("Day", "Chomper"), "A");
    // A table without "items" counts as having no records, so the card keeps its name.
    writeAsset("Json/EnviornmentPlants", R"({"rows": []})");
    EXPECT_EQ(PlantGrid::GetNameFromJson("Day", "Chomper"), "Chomper");
    std::filesystem::remove(extraAssets / "Json/EnviornmentPlants.json");
    // Without this the lookup could be answered from the table loaded earlier and not from the
    // missing file. The shipped table turns Wood into Torchwood on a Day cell, so getting "Wood"
    // back shows the fallback.
    eng::resources::clearCache();
    EXPECT_EQ(PlantGrid::GetNameFromJson("Day", "Wood"), "Wood");
}

TEST_F(LawnGrid, PlantingByGodSkipsVariantsEffectsAndCharge) {
    auto* lawn = lawnFor("_Forest");
    PlantGrid* grid = cell(lawn, 1, 1);
    ASSERT_EQ(grid->EnvironmentString, "Day");  // the level record here is a day lawn
    // With this environment a card would become ForestSunFlower, so the unchanged name below shows
    // that plantByGod does no variant lookup by default.
    grid->EnvironmentString = "Forest";
    Plant* p = grid->plantByGod("SunFlower");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->gameObject().name(), "SunFlower");
    EXPECT_EQ(charges(), 0);
    EXPECT_TRUE(AudioManager::requestedEffects.empty());
    EXPECT_EQ(countNamed(*world, "PlantingPuff"), 0);
    EXPECT_EQ(countNamed(*world, "Change1"), 0);

    // The mutating form follows the level's environment, not the cell's.
    level->levelEnviornment = "Steel";
    // The level's environment changed after these cells had started up as Day, so SteelWallNut can
    // only come from the level's current value.
    EXPECT_EQ(cell(lawn, 2, 1)->plantByGod("WallNut", true)->gameObject().name(), "SteelWallNut");
    EXPECT_EQ(cell(lawn, 3, 1)->plantByGod("WallNut", false)->gameObject().name(), "WallNut");
}

TEST_F(LawnGrid, CellTakesTheLevelsEnvironmentUnlessSet) {
    level->levelEnviornment = "Forest";
    // spawnLawn is used without the frame that lawnFor adds, because the cell's own environment
    // has to be in place before start-up would fill it from the level.
    auto* lawn = spawnLawn("_Forest");
    cell(lawn, 0, 0)->EnvironmentString = "Forest_P";
    frames(1);
    EXPECT_EQ(cell(lawn, 0, 0)->EnvironmentString, "Forest_P");
    EXPECT_EQ(cell(lawn, 5, 3)->EnvironmentString, "Forest");
    EXPECT_EQ(cell(lawn, 5, 3)->toBePlanted.get(), &ghost->gameObject());
    EXPECT_EQ(cell(lawn, 5, 3)->selectedGlove.get(), glove);
    EXPECT_FALSE(ghost->gameObject().activeSelf());  // nothing in hand at the start
}

TEST_F(LawnGrid, UnknownPlantLeavesTheCellFree) {
    auto* lawn = lawnFor("_Sod5row");
    PlantGrid* grid = cell(lawn, 0, 0);
    grid->plant("NoSuchPlant");
    // A name with no plant behind it must not mark the cell as taken or charge for it, whether it
    // comes from a card or from plantByGod.
    EXPECT_FALSE(grid->havePlanted);
    EXPECT_EQ(charges(), 0);
    EXPECT_EQ(grid->plantByGod("NoSuchPlant"), nullptr);
    EXPECT_FALSE(grid->havePlanted);
}

TEST_F(LawnGrid, PressPlantsTheCardInHand) {
    auto* lawn = lawnFor("_Sod5row");
    PlantGrid* grid = cell(lawn, 4, 2);
    ghost->showPlantPreview("Repeater");
    moveTo(at(grid));
    EXPECT_EQ(grid->spriteRenderer->sprite, "Sprites/Plants/Repeater");  // preview on hover
    pressAt(at(grid));
    EXPECT_EQ(plantName(grid), "Repeater");
    EXPECT_EQ(charges(), 1);
    EXPECT_TRUE(grid->spriteRenderer->sprite.empty());
    // Only that cell.
    int planted = 0;
    // Adds up havePlanted over every cell in the world, so a press that leaked into a neighbour
    // would raise the sum above 1.
    for (auto* obj : world->findAllWithTag("PlantGrid"))
        planted += obj->getComponent<PlantGrid>()->havePlanted;
    EXPECT_EQ(planted, 1);
}

TEST_F(LawnGrid, FaithHillFillsTheFreeCellsOfTheColumn) {
    level->LevelType = levelType::FaithHill;
    auto* lawn = lawnFor("_Steel");
    // Column 3 now has a plant in row 2 and a crater in row 4. That leaves rows 0, 1 and 3 free,
    // which gives the three charges expected below.
    cell(lawn, 3, 2)->plantByGod("WallNut");
    cell(lawn, 3, 4)->SpawnCrater();
    ghost->showPlantPreview("MelonPult");
    moveTo(at(cell(lawn, 3, 1)));
    EXPECT_FALSE(cell(lawn, 3, 0)->spriteRenderer->sprite.empty());  // column preview
    EXPECT_TRUE(cell(lawn, 4, 0)->spriteRenderer->sprite.empty());
    pressAt(at(cell(lawn, 3, 1)));

    EXPECT_EQ(plantName(cell(lawn, 3, 0)), "MelonPult");
    EXPECT_EQ(plantName(cell(lawn, 3, 1)), "MelonPult");
    EXPECT_EQ(plantName(cell(lawn, 3, 2)), "WallNut");
    EXPECT_EQ(plantName(cell(lawn, 3, 3)), "MelonPult");
    EXPECT_FALSE(cell(lawn, 3, 4)->havePlanted);
    EXPECT_FALSE(cell(lawn, 2, 1)->havePlanted);
    EXPECT_EQ(charges(), 3);  // one charge per planted cell
    // The logged text says "not a phonograph", the condition under which a card fills the whole
    // column.
    EXPECT_TRUE(eng::log::contains("不是留声机"));

    // The list leaves out the asking cell, so a column of five gives 4. From row 0 of column 3 it
    // gives rows 1, 2 and 3, since row 4 is cratered; cells that already hold a plant are still
    // listed.
    auto matches = cell(lawn, 5, 0)->FindMatchingPlants();
    EXPECT_EQ(matches.size(), 4u);
    EXPECT_EQ(cell(lawn, 3, 0)->FindMatchingPlants().size(), 3u);  // the cratered cell is left out
}

TEST_F(LawnGrid, FaithHillPlantsAPhonographOnlyWhereItIsPut) {
    level->LevelType = levelType::FaithHill;
    auto* lawn = lawnFor("_Sod5row");
    ghost->showPlantPreview("Phonograph");
    // The same press with another card would fill the column. The phonograph is the exception, so
    // only row 2 is planted and one charge is made.
    pressAt(at(cell(lawn, 6, 2)));
    EXPECT_EQ(plantName(cell(lawn, 6, 2)), "Phonograph");
    for (int r : {0, 1, 3, 4}) EXPECT_FALSE(cell(lawn, 6, r)->havePlanted) << r;
    EXPECT_EQ(charges(), 1);
}

TEST_F(LawnGrid, OddlyNamedCellsHaveNoColumn) {
    auto* lawn = lawnFor("_Sod1row");
    // A cell's column is taken from its object name. This name has too few parts and the later one
    // too many, and both must give an empty list, not a wrong column.
    auto* odd = world->createObject("Plant-3", lawn);
    odd->setTag("PlantGrid");
    auto* grid = odd->addComponent<PlantGrid>();
    EXPECT_TRUE(grid->FindMatchingPlants().empty());
    odd->setName("Plant-3-0-x");
    EXPECT_TRUE(grid->FindMatchingPlants().empty());
}

TEST_F(LawnGrid, CraterBlocksPlantingFor180SecondsAndSparesThePlant) {
    auto* lawn = lawnFor("_Sod5row");
    PlantGrid* occupied = cell(lawn, 2, 2);
    PlantGrid* empty = cell(lawn, 3, 2);
    // The reference turns false once the plant is destroyed, so it can be checked long after the
    // crater appears.
    eng::Ref<Plant> survivor(occupied->plantByGod("WallNut"));
    occupied->SpawnCrater();
    empty->SpawnCrater();
    auto firstCrater = empty->craterInstance;
    empty->SpawnCrater();  // a second crater changes nothing
    EXPECT_EQ(empty->craterInstance, firstCrater);
    // Gives the world a frame in which a removal would take effect, so the survivor check means
    // something.
    frames(1);
    ASSERT_TRUE(survivor);
    EXPECT_TRUE(occupied->havePlanted);
    ASSERT_TRUE(empty->craterInstance);
    EXPECT_EQ(empty->craterInstance->getComponent<eng::SpriteRenderer>()->sprite,
              "Sprites/Items/crater/crater_Normal_1");
    EXPECT_NEAR(empty->craterInstance->position().y, at(empty).y - 0.35f, 1e-4);

    // The card, plantByGod and a press are separate ways to plant, and the crater has to refuse
    // all three.
    empty->plant("SunFlower");
    EXPECT_EQ(empty->plantByGod("SunFlower"), nullptr);
    ghost->showPlantPreview("SunFlower");
    moveTo(at(empty));
    EXPECT_TRUE(empty->spriteRenderer->sprite.empty());
    pressAt(at(empty));
    EXPECT_FALSE(empty->havePlanted);
    ghost->hide();

    // 900 steps of 0.1 s bring the crater to half of its 180 s life, where it switches to its
    // second sprite.
    frames(900, 0.1);  // 90 s
    ASSERT_TRUE(empty->hasCrater);
    EXPECT_EQ(empty->craterInstance->getComponent<eng::SpriteRenderer>()->sprite,
              "Sprites/Items/crater/crater_Normal_2");
    // Another 905 steps make 180.5 s in total, a margin that keeps rounding of the 0.1 s steps
    // from deciding the result.
    frames(905, 0.1);  // past 180 s
    EXPECT_FALSE(empty->hasCrater);
    EXPECT_FALSE(empty->craterInstance);
    EXPECT_NE(empty->plantByGod("SunFlower"), nullptr);
    EXPECT_TRUE(survivor);
}

TEST_F(LawnGrid, PurpleCardsGoOnlyOnTheirBasePlant) {
    auto* lawn = lawnFor("_Sod5row");
    PlantGrid* repeater = cell(lawn, 1, 0);
    PlantGrid* shooter = cell(lawn, 2, 0);
    PlantGrid* empty = cell(lawn, 3, 0);
    repeater->plantByGod("Repeater");
    shooter->plantByGod("CommonShooter");
    frames(1);
    ghost->showPlantPreview("GatlingPea");

    moveTo(at(empty));
    EXPECT_TRUE(empty->spriteRenderer->sprite.empty());  // no preview either
    pressAt(at(empty));
    EXPECT_FALSE(empty->havePlanted);

    // The card is put in hand again before each press, so every cell is tried with it whatever the
    // previous press did to the ghost.
    ghost->showPlantPreview("GatlingPea");
    pressAt(at(shooter));
    EXPECT_EQ(plantName(shooter), "CommonShooter");

    ghost->showPlantPreview("GatlingPea");
    pressAt(at(repeater));
    EXPECT_EQ(plantName(repeater), "GatlingPea");
    // The two refused presses cost nothing; only the upgrade is charged.
    EXPECT_EQ(charges(), 1);
    // The replaced repeater may stay attached until the frame ends, so its children are counted
    // after one has run. The two plants left are the CommonShooter and the GatlingPea.
    frames(1);
    EXPECT_EQ(repeater->gameObject().childCount(), 1u);  // the repeater is gone
    ASSERT_EQ(PlantManagement::场上植物.size(), 2u);
}

TEST_F(LawnGrid, ShovelDigsUpThePlant) {
    auto* lawn = lawnFor("_Sod5row");
    PlantGrid* grid = cell(lawn, 5, 3);
    eng::Ref<Plant> p(grid->plantByGod("SunFlower"));
    frames(1);
    // An active shovel object is what makes a press dig instead of plant.
    shovel->setActive(true);
    pressAt(at(grid));
    EXPECT_FALSE(grid->havePlanted);
    EXPECT_FALSE(p);
    // plantByGod plays no sound, so the whole list holds just the digging effect.
    EXPECT_EQ(AudioManager::requestedEffects, std::vector<int>{33});
    EXPECT_TRUE(PlantManagement::场上植物.empty());
}

TEST_F(LawnGrid, DeathEmptiesTheCellButRemembersThePlant) {
    auto* lawn = lawnFor("_Sod5row");
    PlantGrid* grid = cell(lawn, 5, 3);
    Plant* p = grid->plantByGod("SunFlower");
    frames(1);
    auto* obj = &p->gameObject();
    p->beAttacked(1000, std::string("BeHit"), nullptr);
    EXPECT_FALSE(grid->havePlanted);
    // Death clears havePlanted but leaves nowPlant set, unlike a glove move, which clears both on
    // the cell left behind. No frame runs after the attack, so the plant's object can still be
    // read here.
    EXPECT_EQ(grid->nowPlant.get(), p);
    EXPECT_TRUE(AudioManager::requestedEffects.empty());  // no sound for a projectile
    EXPECT_TRUE(obj->destroyed());
}

TEST_F(LawnGrid, GloveCarriesAPlantToAnEmptyCell) {
    auto* lawn = lawnFor("_Sod5row");
    PlantGrid* from = cell(lawn, 1, 1);
    PlantGrid* to = cell(lawn, 6, 3);
    Plant* p = from->plantByGod("Chomper");
    frames(1);
    glove->setActive(true);
    // Moving takes two presses with the glove active: the first puts the plant in glovePlant, the
    // second drops it on the pressed cell.
    pressAt(at(from));
    ASSERT_EQ(StaticThingsManagement::glovePlant.get(), p);

    pressAt(at(to));
    EXPECT_FALSE(StaticThingsManagement::glovePlant);
    EXPECT_FALSE(from->havePlanted);
    EXPECT_FALSE(from->nowPlant);
    EXPECT_TRUE(to->havePlanted);
    EXPECT_EQ(to->nowPlant.get(), p);
    EXPECT_EQ(p->gameObject().parent(), &to->gameObject());
    EXPECT_EQ(p->gameObject().position(), at(to));
    // The plant came from row 1, so its own row has to be updated along with its parent and
    // position.
    EXPECT_EQ(p->row, 3);
    // The cooldown starts when the plant has really moved; a drop on an occupied cell does not
    // start it.
    EXPECT_TRUE(gloveCooldown->冷却中);
    EXPECT_EQ(AudioManager::requestedEffects, std::vector<int>{32});
}

TEST_F(LawnGrid, GloveDropOnAnOccupiedCellLetsGoWithoutMoving) {
    auto* lawn = lawnFor("_Sod5row");
    PlantGrid* from = cell(lawn, 1, 1);
    PlantGrid* other = cell(lawn, 2, 1);
    Plant* held = from->plantByGod("WallNut");
    Plant* sitting = other->plantByGod("SunFlower");
    frames(1);
    glove->setActive(true);
    pressAt(at(from));
    ASSERT_EQ(StaticThingsManagement::glovePlant.get(), held);
    pressAt(at(other));
    // A refused drop still empties the glove, so the next press does not carry on with the old
    // plant. Both plants stay where they were.
    EXPECT_FALSE(StaticThingsManagement::glovePlant);
    EXPECT_EQ(held->gameObject().parent(), &from->gameObject());
    EXPECT_EQ(from->nowPlant.get(), held);
    EXPECT_EQ(other->nowPlant.get(), sitting);
    EXPECT_FALSE(gloveCooldown->冷却中);
}

TEST_F(LawnGrid, RightPressClearsEveryPreview) {
    level->LevelType = levelType::FaithHill;
    auto* lawn = lawnFor("_Sod5row");
    ghost->showPlantPreview("SunFlower");
    moveTo(at(cell(lawn, 2, 2)));
    // On a FaithHill level, hovering over row 2 previews the whole column, so row 4 shows a sprite
    // too and there is more than one preview to clear.
    ASSERT_FALSE(cell(lawn, 2, 4)->spriteRenderer->sprite.empty());
    eng::InputEvent right;
    right.kind = eng::InputEvent::Kind::PointerDown;
    right.button = eng::PointerButton::Right;
    // Input events carry screen positions, so the cell's world position goes through the main
    // camera first.
    right.screen = eng::Camera::main()->worldToScreen(at(cell(lawn, 2, 2)));
    world->input().feed(right);
    frames(1);
    for (int r = 0; r < 5; ++r) EXPECT_TRUE(cell(lawn, 2, r)->spriteRenderer->sprite.empty()) << r;
}

// Each level's lawn template has its rows at the level's row heights, nine columns, and a
// press at a cell's centre lands on that cell alone.
TEST_F(LawnGrid, EveryLevelsLawnMatchesItsRows) {
    for (int number : LevelController::levelNumbers()) {
        auto data = LevelController::build(number);
        ASSERT_TRUE(data);
        SCOPED_TRACE(number);
        auto* lawn = spawnLawn(data->plantingManagementSuffix);
        ASSERT_NE(lawn, nullptr);
        // The loops below index zombieInitPosY by row, so a short list has to stop the test here.
        ASSERT_EQ(static_cast<int>(data->zombieInitPosY.size()), data->rowCount);
        size_t cells = 0;
        for (size_t i = 0; i < lawn->childCount(); ++i)
            cells += lawn->child(i)->compareTag("PlantGrid");
        // Counting the lawn's direct children catches surplus cells, which the lookups by column
        // and row below would never visit. Five rows give 45.
        EXPECT_EQ(cells, static_cast<size_t>(9 * data->rowCount));
        for (int r = 0; r < data->rowCount; ++r)
            for (int c = 0; c < 9; ++c) {
                PlantGrid* grid = cell(lawn, c, r);
                ASSERT_NE(grid, nullptr) << c << "-" << r;
                EXPECT_EQ(grid->row, r);
                // Columns are 0.9 apart starting at -3.6, so column 4 sits at 0 and column 8 at
                // 3.6.
                eng::Vec2 expected{-3.6f + 0.9f * c, data->zombieInitPosY[r]};
                EXPECT_NEAR(at(grid).x, expected.x, 1e-4);
                EXPECT_NEAR(at(grid).y, expected.y, 1e-4);
                // The outer probes lie 0.4 to either side, just inside the 0.45 that is half the
                // column spacing. Each must hit exactly one collider on any layer, so cells may
                // neither overlap there nor leave a gap.
                for (eng::Vec2 probe : {expected, expected + eng::Vec2{0.4f, 0.3f},
                                        expected + eng::Vec2{-0.4f, -0.3f}}) {
                    auto hits = world->physics().overlapPointAll(probe, eng::kAllLayers);
                    ASSERT_EQ(hits.size(), 1u) << c << "-" << r;
                    EXPECT_EQ(&hits[0]->gameObject(), &grid->gameObject());
                }
                EXPECT_NE(grid->plantByGod("WallNut"), nullptr);
            }
        // The lawn has to be gone before the next level's is spawned in the same place, or the
        // probes would hit cells of both.
        world->destroyImmediate(lawn);
    }
}

TEST_F(LawnGrid, LevelTwoStripCoversItsThreeRows) {
    auto* strip = world->spawn("Prefabs/Map/OneRowMap", eng::Vec2{0.85f, -0.1036548f});
    ASSERT_NE(strip, nullptr);
    auto data = LevelController::build(2);
    ASSERT_TRUE(data);
    std::vector<eng::RectRenderer*> tiles;
    strip->getComponentsInChildren(tiles);
    // The strip has 30 rectangles, of which the loops below check the 27 named by column and row.
    ASSERT_EQ(tiles.size(), 30u);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 9; ++c) {
            auto* tile = strip->find("Sod-" + std::to_string(c) + "-" + std::to_string(r));
            ASSERT_NE(tile, nullptr);
            EXPECT_NEAR(tile->position().x, -3.6f + 0.9f * c, 1e-3);
            auto* rect = tile->getComponent<eng::RectRenderer>();
            // A tile need not be centred on its row. The row's height only has to fall within half
            // the tile's height of its centre, so the strip still covers the row.
            EXPECT_LE(std::abs(tile->position().y - data->zombieInitPosY[r]), rect->size.y / 2);
            EXPECT_EQ(rect->sortingLayer, "Background");
        }
}

}  // namespace
