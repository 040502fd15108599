// The forest meters' arithmetic and smooth moves, both leaf waves and their restart, bushes
// that hide walkers and pay suns, and the forest battle that shows it all.
#include <gtest/gtest.h>

#include "battle/static_things.h"
#include "environments/bushes.h"
#include "environments/choose_forest_buff.h"
#include "environments/forest_slider.h"
#include "environments/leaf_waves.h"
#include "plants/plant.h"
#include "plants/projectiles/straight_bullet.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "sun/sun_base.h"
#include "waves_fixture.h"
#include "zombie_fixture.h"
#include "zombies/forest_zombie.h"

namespace {

// Fixture that stands in for a forest battle: a switched-off GameManagement, two active meters and
// two hidden leaf waves. The tests set a meter's value, change it, and then either read target()
// at once or run frames with settle() until the move has ended.
class ForestMeters : public zombie_testing::ZombieTest {
  protected:
    void SetUp() override {
        ZombieTest::SetUp();
        // The fixture and GameManagement::levelData point at the same LevelData, so a test that
        // changes level afterwards changes what the battle code reads too.
        level = std::make_shared<LevelData>();
        level->levelEnviornment = "Forest";
        level->zombieInitPosY = {-2.3f, -1.3f, -0.3f, 0.7f, 1.7f};
        GameManagement::levelData = level;
        auto* gmObj = world->createObject("GameManagement");
        gmObj->setActive(false);  // none of its battle set-up runs
        gm = gmObj->addComponent<GameManagement>();
        GameManagement::instance = eng::Ref<GameManagement>(gm);
        // The waves are made before the meters because each meter is handed a reference to its own
        // wave below, before the first frame runs.
        good = wave<Leafs_Good>("GoodLeafs");
        bad = wave<Leafs_Bad>("BadLeafs");
        forestMeter = meter<ForestSlider>("ForestSlider");
        forestMeter->goodLeafs = eng::Ref<eng::GameObject>(good);
        gm->forestSlider = eng::Ref<eng::GameObject>(&forestMeter->gameObject());
        polluted = meter<ZombieForestSlider>("ZombieForestSlider");
        polluted->badLeafs = eng::Ref<eng::GameObject>(bad);
        gm->zombieForestSlider = eng::Ref<eng::GameObject>(&polluted->gameObject());
        frames(1);
    }
    template <class M>
    M* meter(const char* name) {
        return world->createObject(name)->addComponent<M>();
    }
    // The object is switched off before the component is added, so the wave starts out hidden.
    // Being shown is what makes a wave act, and that has to wait for a meter to empty.
    template <class W>
    eng::GameObject* wave(const char* name) {
        auto* o = world->createObject(name);
        o->setActive(false);
        o->addComponent<W>();
        return o;
    }
    // Runs until the meter's move has ended (at most `limit` seconds).
    void settle(ForestMeter* m, double limit = 20) {
        // Sixty frames make a second, so the default limit of 20 allows 1200 frames. The limit
        // keeps a move that never ends from hanging the test.
        for (int i = 0; i < limit * 60 && m->moving(); ++i) frames(1);
    }
    // A walker on the head count, as the spawner would have it.
    Zombie* counted(const std::string& kind, eng::Vec2 at = {3, 0}) {
        auto* z = walker(kind, at);
        // The leaf waves act on the walkers in this list. The list is static and keeps its entry
        // when the walker's object is destroyed, so tests that go through several rounds must
        // empty it themselves.
        ZombieManagement::场上僵尸.emplace_back(&z->gameObject());
        return z;
    }

    std::shared_ptr<LevelData> level;
    GameManagement* gm = nullptr;
    ForestSlider* forestMeter = nullptr;
    ZombieForestSlider* polluted = nullptr;
    // These are the waves' objects, not their components, so a test can ask activeSelf() whether a
    // wave is showing.
    eng::GameObject* good = nullptr;
    eng::GameObject* bad = nullptr;
};

TEST_F(ForestMeters, DecreasesTruncateByDifficultyOnEachMeter) {
    struct Case {
        bool forestSide;
        float difficulty;
        int decrement, from, target;
    };
    // The forest meter loses 2 x decrement / difficulty, truncated at the end. The polluted one
    // halves the decrement as an integer first, then multiplies by difficulty and truncates again.
    // So a higher difficulty weakens changes to the first meter and strengthens changes to the
    // second.
    const Case cases[] = {
        {true, 2, 1, 50, 49},      // a poisonous pea at difficulty 2
        {true, 1, 1, 50, 48},      // twice as much at difficulty 1
        {true, 3, 1, 50, 50},      // 2 / 3 truncates to 0
        {true, 2.5f, 2, 50, 49},   // 4 / 2.5 = 1.6 -> 1
        {true, 2, -3, 50, 53},     // a negative decrement raises it
        {false, 2, 2, 20, 18},     // a forest walker starting
        {false, 2, 1, 20, 20},     // 1 / 2 is 0: no change
        {false, 3, 3, 20, 17},     // 3 / 2 is 1, times 3
        {false, 2.5f, 7, 50, 43},  // 7 / 2 = 3, 2.5 x 3 = 7.5 -> 7
        {false, 2, -20, 20, 40},   // a destroyed bush: 10 x difficulty
        {false, 2, -3, 20, 22},    // -3 / 2 is -1 toward zero
        {false, 5, 200, 20, 0},    // clamped at 0
        {true, 1, -200, 50, 100},  // clamped at the top
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.forestSide) + " d" + std::to_string(c.difficulty) + " " +
                     std::to_string(c.decrement));
        GameManagement::GameDifficult = c.difficulty;
        // The two arms have different pointer types and neither converts to the other, so one is
        // cast to the shared base and the other follows it.
        ForestMeter* m = c.forestSide ? static_cast<ForestMeter*>(forestMeter) : polluted;
        // Setting the value outright gives each case its own starting point, whatever the case
        // before it left behind.
        m->setValueNow(static_cast<float>(c.from));
        m->DecreaseSliderValueSmooth(c.decrement);
        // The target is fixed as soon as the change is asked for, before any frame runs. The value
        // gets there later, which is why it is checked after settle().
        EXPECT_EQ(m->target(), c.target);
        if (c.target == 0) continue;  // the wave restart is its own test
        settle(m);
        EXPECT_FLOAT_EQ(m->value(), static_cast<float>(c.target));
        EXPECT_FALSE(m->moving());
    }
}

TEST_F(ForestMeters, MoveGlidesAndASecondChangeStartsFromTheTruncatedValue) {
    polluted->setValueNow(20);
    // At difficulty 2 this takes off 2 / 2 x 2 = 2, so the meter heads for 18.
    polluted->DecreaseSliderValueSmooth(2);
    frames(1);
    EXPECT_GT(polluted->value(), 19.9f);  // a glide, not a jump
    EXPECT_LT(polluted->value(), 20.f);
    // Part of the first change is lost: 19.x truncates to 19, so the next target is 17.
    polluted->DecreaseSliderValueSmooth(2);
    // Two full changes would have ended at 16. The second one counts from 19, the truncated value
    // on display, and not from the earlier target of 18.
    EXPECT_EQ(polluted->target(), 17);
    settle(polluted);
    EXPECT_FLOAT_EQ(polluted->value(), 17);
}

TEST_F(ForestMeters, OperationsDoNothingWhileTheMeterIsHidden) {
    // setValueNow moves the target along with the value, so 40 is the target that both calls below
    // must leave alone.
    forestMeter->setValueNow(40);
    forestMeter->gameObject().setActive(false);
    forestMeter->DecreaseSliderValueSmooth(5);
    forestMeter->IncreaseSliderValueSmooth(5);
    EXPECT_EQ(forestMeter->target(), 40);
}

TEST_F(ForestMeters, ForestValueAtZeroPoisonsEveryWalkerAndRestartsAt30) {
    // One forest walker and one plain one, to show that the poison does not depend on the walker's
    // kind.
    auto* a = counted("ForestZombie", {3, 0});
    auto* b = counted("ZombieNormal", {4, 1});
    forestMeter->setValueNow(1);
    forestMeter->DecreaseSliderValueSmooth(2);  // 1 - 2 clamps to 0
    // By the time settle() returns, the meter has reached 0, shown its wave and been put back at
    // 30, so reading 30 here proves the restart as well as the emptying.
    settle(forestMeter);
    EXPECT_FLOAT_EQ(forestMeter->value(), 30);
    EXPECT_TRUE(good->activeSelf());
    EXPECT_EQ(a->debuff.中毒, Leafs_Good::kLayers);
    EXPECT_EQ(b->debuff.中毒, Leafs_Good::kLayers);
    EXPECT_TRUE(eng::log::contains("启用"));
    // Shown again while still shown: no second dose. Hidden and shown: it acts again.
    forestMeter->setValueNow(1);
    forestMeter->DecreaseSliderValueSmooth(2);
    settle(forestMeter);
    EXPECT_EQ(a->debuff.中毒, Leafs_Good::kLayers);
    // A wave that is still showing ignores a request to show it, so it has to be hidden before
    // plantBuff() can bring a second dose. The new layers then add to the old ones.
    good->getComponent<Leafs_Good>()->hideWave();
    forestMeter->plantBuff();
    EXPECT_EQ(a->debuff.中毒, 2 * Leafs_Good::kLayers);
}

TEST_F(ForestMeters, WoodDreamLeavesPoisonLessButDetonate) {
    level->LevelType = levelType::TheDreamOfWood;
    auto* z = counted("ZombieNormal");
    const int before = z->血量;
    forestMeter->woodDreamBuff();
    EXPECT_EQ(z->debuff.中毒, Leafs_Good::kDreamLayers);
    // Detonating costs one percent of maximum health per layer, in integer arithmetic: with a
    // maximum of 270, ten layers would take 27. The check above shows that the layers stay on the
    // walker afterwards.
    EXPECT_EQ(before - z->血量, Leafs_Good::kDreamLayers * z->最大血量 / 100);
}

TEST_F(ForestMeters, TenForestWalkersEmptyThePollutedMeterIntoBadLeaves) {
    struct Case {
        float difficulty;
        bool doubled;
    };
    for (const Case c : {Case{2, false}, Case{3, true}}) {
        SCOPED_TRACE(c.difficulty);
        GameManagement::GameDifficult = c.difficulty;
        // The loop below stops when the wave is seen active, and the wave acts on being shown, so
        // one left over from the round before would spoil both.
        bad->setActive(false);
        polluted->setValueNow(20);
        auto* plain = counted("ZombieNormal", {2, 40.f * c.difficulty});
        std::vector<Zombie*> forestKinds;
        // The cap of 20 walkers ends the loop even if the meter never empties, and the count below
        // then fails.
        while (!bad->activeSelf() && forestKinds.size() < 20) {
            forestKinds.push_back(counted("ForestZombie", {3.f, 40.f * c.difficulty}));
            // Each move must finish before the next walker starts. A change made in mid-glide
            // counts from a truncated value, which would alter the number of walkers needed.
            settle(polluted);
        }
        // 2 each at difficulty 2, 3 each at 3.
        EXPECT_EQ(forestKinds.size(), c.difficulty == 2 ? 10u : 7u);
        // Once emptied, this meter restarts at the top, unlike the forest meter, which restarts at
        // 30.
        EXPECT_FLOAT_EQ(polluted->value(), 100);
        for (auto* z : forestKinds) {
            EXPECT_TRUE(z->debuff.狂暴);
            // Going berserk happens at both difficulties, but the doubling of a forest walker's
            // maximum health from 300 to 600 shows at 3 and not at 2.
            EXPECT_EQ(z->最大血量, c.doubled ? 600 : 300);
        }
        EXPECT_TRUE(plain->debuff.狂暴);
        EXPECT_EQ(plain->最大血量, 270);  // only forest kinds grow
        for (auto* z : forestKinds) world->destroy(&z->gameObject());
        world->destroy(&plain->gameObject());
        frames(1);
        // The list is static and would carry this round's dead entries into the next one.
        ZombieManagement::场上僵尸.clear();
    }
}

TEST_F(ForestMeters, BadLeavesSkipAndDropWalkersThatAreGone) {
    auto* z = counted("ZombieNormal");
    auto* gone = counted("ZombieNormal", {4, 1});
    world->destroy(&gone->gameObject());
    // The frame lets the destruction take effect, so the list now holds one live walker and one
    // empty reference.
    frames(1);
    polluted->zombieBuff();
    EXPECT_TRUE(z->debuff.狂暴);
    // The wave removes the empty entry as it goes through the list, taking it from two entries to
    // one.
    EXPECT_EQ(ZombieManagement::场上僵尸.size(), 1u);
}

// ---------------------------------------------------------------- forest walkers

TEST_F(ForestMeters, ForestWalkerFeedsThePollutedMeterAndTurnsIntoATuftFromDifficulty4) {
    struct Case {
        float difficulty;
        int afterStart, afterLater;
        bool tuft;
    };
    // Starting costs the meter the difficulty itself: 50 - 4 = 46 and 50 - 5 = 45. Turning into a
    // tuft then costs three times the difficulty: 46 - 12 = 34 and 45 - 15 = 30. At difficulty 2
    // the later step changes nothing.
    for (const Case c : {Case{2, 48, 48, false}, Case{4, 46, 34, true}, Case{5, 45, 30, true}}) {
        SCOPED_TRACE(c.difficulty);
        GameManagement::GameDifficult = c.difficulty;
        polluted->setValueNow(50);
        auto* z = walker("ForestZombie", {3, 10 * c.difficulty});
        EXPECT_EQ(polluted->target(), c.afterStart);
        // Letting the first move end makes the later change count from a whole number; in
        // mid-glide the truncation would shift the expected targets.
        settle(polluted);
        // Read after settling, because the walker may have moved during those frames and the tuft
        // must appear where it stands now.
        const float x = z->gameObject().position().x;
        // The delayed step is called directly, so the test does not depend on how long a walker
        // waits before taking it.
        z->doAfterStartSomeTimes();
        EXPECT_EQ(polluted->target(), c.afterLater);
        EXPECT_EQ(z->alive, !c.tuft);
        frames(1);
        const auto tufts = world->findObjectsOfType<ZombieLeaf>();
        EXPECT_EQ(tufts.size(), c.tuft ? 1u : 0u);
        for (auto* t : tufts) {
            EXPECT_NEAR(t->gameObject().position().x, x, 0.01f);  // where the walker stood
            // Tufts are counted across the whole world, so this one must be gone before the next
            // round.
            world->destroy(&t->gameObject());
        }
        world->destroy(&z->gameObject());
        frames(1);
    }
}

TEST_F(ForestMeters, TuftStandsStillShedsLeavesAndWithers) {
    auto* t = static_cast<ZombieLeaf*>(walker("LeafZombie", {2, 0}));
    ASSERT_NE(t, nullptr);
    polluted->setValueNow(50);
    const eng::Vec2 at = t->gameObject().position();
    seconds(2);
    EXPECT_EQ(t->gameObject().position().x, at.x);
    t->beAttacked(40, 1, -1);
    // The tuft starts with 500 health, so a hit of 40 leaves 460.
    EXPECT_EQ(t->血量, 460);
    EXPECT_EQ(polluted->target(), 50);                             // 1 / 2 is 0
    EXPECT_NE(world->findIncludingInactive("LeafDrop"), nullptr);  // leaves fall where it was hit
    // The reference turns empty when the object is destroyed, which lets the last check ask about
    // the tuft without touching the raw pointer t.
    eng::Ref<eng::GameObject> obj(&t->gameObject());
    t->doAfterStartSomeTimes();
    EXPECT_EQ(polluted->target(), 30);  // withers: 20 at difficulty 2
    frames(1);
    EXPECT_FALSE(obj);
}

TEST_F(ForestMeters, ForestWalkerBitesTwiceAsHardWhileBerserkAndSparesCharmedWalkers) {
    auto* z = walker("ForestZombie", {3, 0});
    auto* plantObj = world->spawn("Prefabs/Plants/WallNut", eng::Vec2{2.7f, 0});
    auto* p = plantObj->getComponent<Plant>();
    frames(1);
    const int full = p->血量;
    // The target is set by hand, so attack() can be tried without waiting for the walker to reach
    // the plant.
    z->attackPlant = eng::Ref<Plant>(p);
    z->attack();
    EXPECT_EQ(full - p->血量, z->攻击力);
    z->切换狂暴状态(true);
    z->attack();
    // Health is still counted from full: one normal bite plus one berserk bite of double strength
    // makes three times the attack value.
    EXPECT_EQ(full - p->血量, 3 * z->攻击力);
    auto* charmed = walker("ZombieNormal", {2.8f, 0});
    charmed->切换魅惑状态();
    // With the plant target cleared, the charmed walker is the one target left, so the bite below
    // cannot land on the plant instead.
    z->attackPlant.reset();
    z->attackZombie = eng::Ref<Zombie>(charmed);
    const int before = charmed->血量;
    z->attack();
    EXPECT_EQ(charmed->血量, before);
}

// ---------------------------------------------------------------- bushes

class ForestBushes : public ForestMeters {
  protected:
    Bushes* bush(eng::Vec2 at, int row) {
        auto* o = world->spawn("Prefabs/Zombies/Bushes", at);
        auto* b = o->getComponent<Bushes>();
        // The row is set before the first frame, because the bush hides walkers and takes hits
        // according to its row.
        b->pos_row = row;
        frames(1);
        return b;
    }
};

TEST_F(ForestBushes, AWalkerInItsRowHidesInsideAndShowsAgainAfter) {
    auto* b = bush({1, 0}, 0);
    auto* inRow = walker("ZombieNormal", {2.2f, 0});
    inRow->pos_row = 0;
    auto* otherRow = walker("ZombieNormal", {2.2f, 0.1f});
    otherRow->pos_row = 1;
    bool hid = false, shook = false;
    // Both flags gather over the whole walk, since hiding and shaking last for just part of it.
    // The loop ends near the bush's middle or after 12 seconds, and the walker in the other row is
    // checked on each frame.
    for (int i = 0; i < 60 * 12 && inRow->gameObject().position().x > 0.2f; ++i) {
        frames(1);
        hid |= inRow->buff.隐匿;
        shook |= b->myAnimator->getBool("Shake");
        EXPECT_FALSE(otherRow->buff.隐匿);
    }
    EXPECT_TRUE(hid);
    EXPECT_TRUE(shook);
    seconds(3);  // walked out of the bush
    EXPECT_FALSE(inRow->buff.隐匿);
    EXPECT_FALSE(b->myAnimator->getBool("Shake"));
}

TEST_F(ForestBushes, HiddenWalkerIsPassedByPeasUntilItLeaves) {
    bush({1, 0}, 0);
    auto* z = walker("ZombieNormal", {1, 0});
    z->pos_row = 0;
    // The walker is placed right on the bush, and a few frames let the bush notice it.
    frames(3);
    // If the walker were not hidden, the pea test below would say nothing about hiding, so the
    // test stops here.
    ASSERT_TRUE(z->buff.隐匿);
    auto* pea = world->spawn("Prefabs/Bullets/Pea", eng::Vec2{-1, 0});
    pea->getComponent<StraightBullet>()->row = 0;
    seconds(1.5);
    EXPECT_EQ(z->血量, z->最大血量);
}

TEST_F(ForestBushes, OnlyForestPeasOfItsRowHurtItByContact) {
    auto* b = bush({1, 0}, 0);
    const int full = b->血量;
    for (const char* pea : {"Pea", "DiamonPea"}) {
        auto* o = world->spawn(std::string("Prefabs/Bullets/") + pea, eng::Vec2{0, 0});
        ASSERT_NE(o, nullptr) << pea;
        o->getComponent<StraightBullet>()->row = 0;
        seconds(1);
    }
    // This is the same kind of pea that hurt the bush above, with just the row changed, so the row
    // alone must keep it from counting.
    auto* wrongRow = world->spawn("Prefabs/Bullets/DiamonPea", eng::Vec2{0, 0});
    wrongRow->getComponent<StraightBullet>()->row = 1;
    seconds(1);
    // The total covers all three shots: 0 for the plain pea, 20 for the forest pea in the right
    // row and 0 for the one in the wrong row.
    EXPECT_EQ(full - b->血量, 20);  // one forest pea's hurt
    EXPECT_TRUE(eng::log::contains("被打"));
}

TEST_F(ForestBushes, StartingBushLeavesTheCountAndDestroyedBushPaysFourSunsAndRaisesPollution) {
    // Emptied first, so that finding the list empty after the bush has started shows that the bush
    // is not on the head count.
    ZombieManagement::场上僵尸.clear();
    auto* b = bush({1, 0}, 0);
    EXPECT_TRUE(ZombieManagement::场上僵尸.empty());
    polluted->setValueNow(20);
    b->beAttacked(10000, 1, -1);
    frames(1);
    EXPECT_FALSE(b->alive);
    // -20 / 2 x 2 is -20, and taking off a negative amount raises the meter from 20 to 40.
    EXPECT_EQ(polluted->target(), 40);  // -20 at difficulty 2
    EXPECT_EQ(static_cast<int>(world->findObjectsOfType<SunBase>().size()), Bushes::kSuns);
    // Calling die() on a bush that is already dead must not pay the suns a second time.
    b->die();  // once only
    EXPECT_EQ(static_cast<int>(world->findObjectsOfType<SunBase>().size()), Bushes::kSuns);
}

// ---------------------------------------------------------------- the forest battle

class ForestBattle : public waves_testing::WavesBattleTest {};

TEST_F(ForestBattle, ForestLevelsShowBothMetersAndOtherLevelsNone) {
    struct Case {
        int level;
        bool forest, bushes;
    };
    // Levels 51, 55 and 60 are forest levels, the latter two with bushes already standing. Level 1
    // is the contrast, with neither meters nor bushes.
    for (const Case c : {Case{51, true, false}, Case{55, true, true}, Case{60, true, true},
                         Case{1, false, false}}) {
        SCOPED_TRACE(c.level);
        ASSERT_NE(startBattle(c.level), nullptr);
        frames(2);
        auto* f = ForestSlider::current();
        auto* p = ZombieForestSlider::current();
        // Both meters exist in all four levels and are merely inactive outside the forest, so
        // current() must find them even in level 1.
        ASSERT_NE(f, nullptr);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(f->gameObject().activeInHierarchy(), c.forest);
        EXPECT_EQ(p->gameObject().activeInHierarchy(), c.forest);
        // The visible bar is reached through the meter's slider member, so it is checked apart
        // from the meter's own object.
        EXPECT_EQ(f->slider->activeInHierarchy(), c.forest);
        EXPECT_EQ(p->slider->activeInHierarchy(), c.forest);
        if (c.forest) {
            EXPECT_FLOAT_EQ(f->slider->getComponent<eng::Slider>()->value(), 20);
            EXPECT_FLOAT_EQ(p->slider->getComponent<eng::Slider>()->maxValue(), 100);
        }
        EXPECT_EQ(!world->findObjectsOfType<Bushes>().empty(), c.bushes);
    }
}

}  // namespace

namespace {

class ForestOptions : public testing_support::WorldTest {};

TEST_F(ForestOptions, DialogStoresTheChosenOptionAndNothingWithoutOne) {
    struct Case {
        int pick;  // 0 none, 1 or 2
        int stored;
        const char* log;
    };
    for (const Case c : {Case{1, 0, "选择1"}, Case{2, 1, "选择2"}, Case{0, 7, nullptr}}) {
        SCOPED_TRACE(c.pick);
        // 7 is neither of the values the dialog stores, which are 0 for the first option and 1 for
        // the second. If it is still there at the end, nothing was written.
        StaticThingsManagement::forestBuff = 7;
        // Without this, a line logged in an earlier round could satisfy the log check of a later
        // one.
        eng::log::clearHistory();
        auto* host = world->createObject("ChooseForestBuff");
        auto* dialog = host->addComponent<ChooseForestBuff>();
        auto widget = [&](const char* name) { return world->createObject(name); };
        auto* box = widget("Box");
        auto* t1 = widget("T1")->addComponent<eng::Toggle>();
        auto* t2 = widget("T2")->addComponent<eng::Toggle>();
        auto* open = widget("Open")->addComponent<eng::Button>();
        auto* ok = widget("Ok")->addComponent<eng::Button>();
        dialog->dialogBox = eng::Ref<eng::GameObject>(box);
        dialog->toggleOption1 = eng::Ref<eng::GameObject>(&t1->gameObject());
        dialog->toggleOption2 = eng::Ref<eng::GameObject>(&t2->gameObject());
        dialog->triggerButton = eng::Ref<eng::GameObject>(&open->gameObject());
        dialog->confirmButton = eng::Ref<eng::GameObject>(&ok->gameObject());
        // The references above must be in place before this frame, in which the dialog starts and
        // hides its box.
        frames(1);
        EXPECT_FALSE(box->activeSelf());
        // Switched on while the dialog is closed, to prove that opening clears an old choice.
        t1->setIsOn(true);
        open->press();  // opening clears both
        EXPECT_TRUE(box->activeSelf());
        EXPECT_FALSE(t1->isOn());
        if (c.pick == 2) t1->setIsOn(true);  // switched on, then off by the other
        if (c.pick == 1) t1->setIsOn(true);
        if (c.pick == 2) t2->setIsOn(true);
        EXPECT_FALSE(t1->isOn() && t2->isOn());
        ok->press();
        EXPECT_EQ(StaticThingsManagement::forestBuff, c.stored);
        // Confirming closes the box even when no option was picked.
        EXPECT_FALSE(box->activeSelf());
        if (c.log) {
            EXPECT_TRUE(eng::log::contains(c.log));
        }
        // Removed at once, so the old dialog is gone before the next round builds its own.
        world->destroyImmediate(host);
    }
}

}  // namespace
