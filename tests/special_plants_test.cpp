// The music box from its real template: it holds the battle music while it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "plants/special/phonograph.h"
#include "plants_fixture.h"
#include "presentation/bg_music_control.h"
#include "progress/set_achievement.h"

namespace {

// Plants things on a five-row night lawn through plantByGod and checks what comes out: the class,
// its record, and the effect on the battle music. SetUp fills in the level settings before
// spawning the lawn, and gives the game management a background object carrying the music
// component. Tests then act through a cell and read the result from gm and music, running a few
// frames first where the effect takes time.
class SpecialPlants : public plants_testing::BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        level->rowCount = 5;
        level->backgroundSuffix = "_Night";
        gm = makeController();
        auto* bgObj = world->createObject("Background");
        music = bgObj->addComponent<BGMusicControl>();
        gm->background = eng::Ref<eng::GameObject>(bgObj);
        lawn = spawnLawn("_Sod5row");
        frames(1);
    }
    GameManagement* gm = nullptr;
    BGMusicControl* music = nullptr;
    eng::GameObject* lawn = nullptr;
};

TEST_F(SpecialPlants, TheMusicBoxLocksItsTuneInUntilItDies) {
    // Set beforehand so that the later check proves planting cleared it, and not that it was false
    // all along.
    music->isClimax = true;
    auto* box = cell(lawn, 2, 2)->plantByGod("Phonograph", false);
    // A null box also gives a null cast, so this one check guards every later use of box.
    ASSERT_NE(dynamic_cast<Phonograph*>(box), nullptr);
    frames(3);
    EXPECT_TRUE(gm->lockMusic);
    EXPECT_EQ(music->musicName, "Music_WWR");
    EXPECT_FALSE(music->isClimax);
    const auto& got = SetAchievement::reported();
    EXPECT_NE(std::find(got.begin(), got.end(), Phonograph::kAchievement), got.end());

    // A hit worth the box's whole remaining health kills it at once; the tune expected afterwards
    // matches the "_Night" suffix from SetUp.
    box->beAttacked(box->血量, std::string("BeHit"), nullptr);
    frames(3);
    EXPECT_FALSE(cell(lawn, 2, 2)->havePlanted);
    EXPECT_FALSE(gm->lockMusic);
    EXPECT_EQ(music->musicName, "Music_Night");
}

}  // namespace

namespace {

// Each catalogue row planted from its template: the behaviour class that serves it, its record
// and its hit points. A row left to the plain base would not do what its almanac text says.
TEST_F(SpecialPlants, EveryCatalogueRowIsServedByItsOwnBehaviour) {
    // Only rows whose class is not named after the plant belong here. SnowPea must report
    // CommonShooter, while a row missing from the map must report its own plantName, so a new row
    // that shares a class needs an entry.
    const std::map<std::string, std::string> shared{{"Repeater", "CommonShooter"},
                                                    {"GatlingPea", "CommonShooter"},
                                                    {"SnowPea", "CommonShooter"},
                                                    {"TallNut", "WallNut"},
                                                    {"ForestSpikeweed", "Spikeweed"},
                                                    {"ForestMelonPult", "MelonPult"},
                                                    {"ForestMelonPult_P", "MelonPult"},
                                                    {"WinterMelonPult", "MelonPult"},
                                                    {"Wood", "Plant"},
                                                    {"Torchwood", "TorchWood"}};
    int column = 0, row = 0;
    for (const auto& record : PlantStructManager::PlantStructDatabase()) {
        SCOPED_TRACE(record.plantName);
        auto it = shared.find(record.plantName);
        const std::string wanted = it == shared.end() ? record.plantName : it->second;
        auto* grid = cell(lawn, column, row);
        Plant* p = grid->plantByGod(record.plantName, false);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->typeName(), wanted);
        EXPECT_EQ(p->ID, record.id);
        EXPECT_EQ(p->血量, record.HP);
        world->destroy(&p->gameObject());
        frames(1);
        // Each record gets a fresh cell: the ninth sits in column 8 of row 0, the tenth in column
        // 0 of row 1. Five rows of nine give room for 45 records.
        if (++column == 9) column = 0, ++row;
    }
}

}  // namespace
