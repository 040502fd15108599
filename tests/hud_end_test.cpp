// End of a battle: the walkers' victory on the real clock, the trophy and its card, the mowers
// and the level-complete badge.
#include <gtest/gtest.h>

#include "battle/end_menu.h"
#include "battle/lawn_mower.h"
#include "battle/level_complete_image.h"
#include "battle/trophies_win.h"
#include "battle/zombie_win.h"
#include "hud_fixture.h"
#include "plants/plant_struct.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "zombies/zombie.h"

namespace {

using hud_testing::HudTest;

// Plays battles to a win or a loss and checks the ending object, the requested sounds, the scene
// that follows and the battle clock. The ending is reached through the end menu, and time moves
// only by the fixture's frames() and seconds(). The mower tests put walkers beside a parked mower
// by hand and watch whether it starts, while the badge test needs no battle. Level data is static,
// so a test changes it after startBattle and before the call that ends the battle.
class EndTest : public HudTest {
  protected:
    EndMenu* menu() { return GameManagement::instance->endMenuPanel->getComponent<EndMenu>(); }
};

// With the time scale at 0 the clock's time stands still although frames go on, so movement seen
// here cannot come from battle time.
TEST_F(EndTest, LossFreezesTheBattleWhileTheScreenMoves) {
    GameManagement* gm = startBattle(1);
    ASSERT_NE(gm, nullptr);
    gm->gameOver();
    frames(1);
    EXPECT_DOUBLE_EQ(world->clock().timeScale(), 0);
    EXPECT_TRUE(asked(37));
    eng::GameObject* screen = menu()->shownEnding();
    ASSERT_NE(screen, nullptr);

    const double battleTime = world->clock().time();
    const eng::Vec2 before = screen->position();
    frames(3);
    EXPECT_DOUBLE_EQ(world->clock().time(), battleTime);
    const eng::Vec2 after = screen->position();
    // Both axes are summed, so a shake that happens to run along one of them still counts as
    // movement.
    EXPECT_GT(std::abs(after.x - before.x) + std::abs(after.y - before.y), 1e-3f);
    // A circle of radius shakeAmount about where it was spawned.
    auto* z = screen->getComponent<ZombieWin>();
    // Measured from the fixed start and not from the previous sample, so drift adding up from
    // frame to frame would show.
    EXPECT_NEAR(std::hypot(after.x - z->originalPosition.x, after.y - z->originalPosition.y),
                z->shakeAmount, 1e-4f);

    // A later win is ignored: still the one screen.
    gm->win();
    EXPECT_EQ(menu()->shownEnding(), screen);

    seconds(2);
    EXPECT_TRUE(asked(38));  // the scream, from the animation on the real clock
    seconds(5);
    EXPECT_EQ(world->sceneName(), "Login");
    // The same world clock carries on into the next scene, which would start frozen if the scale
    // stayed at 0.
    EXPECT_DOUBLE_EQ(world->clock().timeScale(), 1);
}

TEST_F(EndTest, FirstClearShowsTheUnlockedPlantThenCollectingLeaves) {
    GameManagement* gm = startBattle(1);
    ASSERT_NE(gm, nullptr);
    gm->win();
    eng::GameObject* trophy = menu()->shownEnding();
    ASSERT_NE(trophy, nullptr);
    EXPECT_EQ(trophy->getComponent<eng::SpriteRenderer>()->sprite, menu()->背景[1]);
    eng::GameObject* card = trophy->findDescendant("Card");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->activeSelf());
    EXPECT_EQ(card->getComponent<eng::SpriteRenderer>()->sprite, "Sprites/Plants/CommonShooter");
    auto* name = card->findDescendant("Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getComponent<eng::TextRenderer>()->text,
              PlantStructManager::GetPlantStructByName("CommonShooter").ChineseName);
    // Two empty strings would pass the comparison above, so the name must also have text.
    EXPECT_FALSE(name->getComponent<eng::TextRenderer>()->text.empty());

    // Waits for the click; the battle clock keeps running.
    seconds(5);
    EXPECT_EQ(world->sceneName(), "GameScene");
    EXPECT_FALSE(asked(36));
    auto* t = trophy->getComponent<TrophiesWin>();
    // The second press comes before any frame has run and must not start the collecting again.
    t->onPointerDown();
    t->onPointerDown();
    EXPECT_TRUE(t->isCollect);
    seconds(1);
    EXPECT_TRUE(asked(36));
    int jingles = 0;
    // asked() only tells whether an effect occurs at all; a doubled jingle shows up only by
    // counting.
    for (int e : AudioManager::requestedEffects) jingles += e == 36;
    EXPECT_EQ(jingles, 1);
    seconds(6);
    EXPECT_EQ(world->sceneName(), "ChooseGame");

    // Winning it again shows the plain trophy.
    gm = startBattle(1);
    gm->win();
    // The first trophy belonged to the earlier battle, so the new one has to be fetched again.
    trophy = menu()->shownEnding();
    EXPECT_EQ(trophy->getComponent<eng::SpriteRenderer>()->sprite, menu()->背景[0]);
    EXPECT_FALSE(trophy->findDescendant("Card")->activeSelf());
}

// With MustLost set, gameOver() puts up the trophy rather than the walkers' screen, and it is
// collected without a press.
TEST_F(EndTest, MustLostCollectsTheTrophyByItself) {
    GameManagement* gm = startBattle(1);
    ASSERT_NE(gm, nullptr);
    GameManagement::levelData->MustLost = true;
    gm->gameOver();
    frames(2);
    auto* t = menu()->shownEnding()->getComponent<TrophiesWin>();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isCollect);
    seconds(8);
    EXPECT_EQ(world->sceneName(), "ChooseGame");
}

// Walkers differ only in row number and charm, never in place, so a mower that stays parked has
// judged those two values and not the distance.
class MowerTest : public HudTest {
  protected:
    // A walker of `row` put right onto the mower of row 2 (level 3 has five rows).
    Zombie* walkerAt(LawnMower* mower, int row, bool charmed) {
        // A little ahead of the mower, clear of the house line.
        const eng::Vec2 at = mower->gameObject().position() + eng::Vec2{0.3f, 0.3f};
        auto* obj = world->spawn("Prefabs/Zombies/ZombieNormal", at);
        auto* z = obj ? obj->getComponent<Zombie>() : nullptr;
        // A failed spawn comes back as null, which the tests catch through the Ref they wrap it
        // in.
        if (!z) return nullptr;
        z->pos_row = row;
        z->debuff.魅惑 = charmed;
        return z;
    }
    LawnMower* mower(int row) {
        return componentOn<LawnMower>(
            ("Background/LawnMowers/LawnMower" + std::to_string(row)).c_str());
    }
};

TEST_F(MowerTest, OnlyAnUncharmedWalkerOfItsRowStartsIt) {
    ASSERT_NE(startBattle(3), nullptr);
    LawnMower* m = mower(2);
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->gameObject().activeInHierarchy());
    const float parkedX = m->gameObject().position().x;

    // A Ref turns false once its object is destroyed, which is how the test tells spared walkers
    // from killed ones.
    eng::Ref<Zombie> charmed(walkerAt(m, 2, true));
    eng::Ref<Zombie> otherRow(walkerAt(m, 1, false));
    ASSERT_TRUE(charmed && otherRow);
    frames(5);
    EXPECT_FALSE(m->canMove);
    EXPECT_FALSE(asked(28));
    EXPECT_TRUE(charmed);
    EXPECT_TRUE(otherRow);
    EXPECT_FLOAT_EQ(m->gameObject().position().x, parkedX);

    // Stands exactly where the two spared walkers were put, so the spot itself is proved to be
    // within reach.
    eng::Ref<Zombie> victim(walkerAt(m, 2, false));
    frames(3);
    EXPECT_TRUE(m->canMove);
    EXPECT_TRUE(asked(28));
    EXPECT_FALSE(victim);
    EXPECT_TRUE(charmed);
    seconds(0.5);
    EXPECT_GT(m->gameObject().position().x, parkedX);

    // It drives on to the far line and leaves; the other mowers stay parked. The walkers it
    // spared would reach the house meanwhile.
    world->destroy(&otherRow->gameObject());
    world->destroy(&charmed->gameObject());
    // Watches for the mower's own removal; m must not be used once this Ref is empty.
    eng::Ref<LawnMower> gone(m);
    seconds(10);
    EXPECT_FALSE(gone);
    ASSERT_NE(mower(1), nullptr);
    EXPECT_FALSE(mower(1)->canMove);
    EXPECT_EQ(GameManagement::instance->outcome(), GameManagement::Outcome::Running);
}

// The mowers of the other rows still exist in the scene, so mower(row) finds them, but they are
// inactive.
TEST_F(MowerTest, RowsTheLevelLacksHaveNoMower) {
    ASSERT_NE(startBattle(1), nullptr);  // one row
    EXPECT_TRUE(mower(0)->gameObject().activeInHierarchy());
    for (int row = 1; row < 5; ++row) EXPECT_FALSE(mower(row)->gameObject().activeInHierarchy());
}

TEST_F(HudTest, LevelCompleteBadge) {
    struct Case {
        bool completed, mustShow, shown;
    };
    for (const Case c :
         {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
        // Clears the completion left by the case before; otherwise level 7 would still count as
        // done in the third case and hide whether mustShow works alone.
        LevelManagerStatic::resetStatics();
        if (c.completed) LevelManagerStatic::SetLevelCompleted(7);
        auto* button = world->createObject("LevelButton");
        auto* image = world->createObject("CompleteImage", button);
        auto* badge = button->addComponent<LevelCompleteImageController>();
        // Both fields are set before the first frame, and the level matches the one completed
        // above.
        badge->levelToCheck = 7;
        badge->mustShow = c.mustShow;
        frames(1);
        EXPECT_EQ(image->activeSelf(), c.shown) << c.completed << c.mustShow;
    }
}

}  // namespace
