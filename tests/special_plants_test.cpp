// The music box from its real template: it holds the battle music while it stands.
#include <gtest/gtest.h>

#include <algorithm>

#include "plants/special/phonograph.h"
#include "plants_fixture.h"
#include "presentation/bg_music_control.h"
#include "progress/set_achievement.h"

namespace {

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
    music->isClimax = true;
    auto* box = cell(lawn, 2, 2)->plantByGod("Phonograph", false);
    ASSERT_NE(dynamic_cast<Phonograph*>(box), nullptr);
    frames(3);
    EXPECT_TRUE(gm->lockMusic);
    EXPECT_EQ(music->musicName, "Music_WWR");
    EXPECT_FALSE(music->isClimax);
    const auto& got = SetAchievement::reported();
    EXPECT_NE(std::find(got.begin(), got.end(), Phonograph::kAchievement), got.end());

    box->beAttacked(box->血量, std::string("BeHit"), nullptr);
    frames(3);
    EXPECT_FALSE(cell(lawn, 2, 2)->havePlanted);
    EXPECT_FALSE(gm->lockMusic);
    EXPECT_EQ(music->musicName, "Music_Night");
}

}  // namespace
