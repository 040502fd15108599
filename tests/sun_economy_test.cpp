// Sun objects, the sky source, the counter and coins, in a small world with a camera, a counter
// and a sun container; the battle scene where the start value depends on the level.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/game_management.h"
#include "battle_fixture.h"
#include "lawn/card.h"
#include "plants/plant_struct.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"
#include "progress/set_achievement.h"
#include "sun/flower_sun.h"
#include "sun/money.h"
#include "sun/sky_sun.h"
#include "sun/sun_management.h"
#include "sun/sun_number.h"
#include "test_support.h"

namespace {

// Runs suns, the sky source, the counter, cards and coins in a bare world, without a battle scene.
// SetUp puts in a camera, which pressAt needs to turn world points into screen points, and a
// counter whose text the tests read back. The level record is shared with GameManagement, so a
// test changes the rules through level, before the source's first frame. A collected sun goes from
// press to pickState, flies for a while and only then changes the counter, so tests wait some
// seconds before reading the total.
class SunTest : public testing_support::WorldTest {
  protected:
    using GameObject = eng::GameObject;

    void SetUp() override {
        WorldTest::SetUp();
        world->createObject("Main Camera")->addComponent<eng::Camera>();
        level = std::make_shared<LevelData>();
        level->isDay = true;
        GameManagement::levelData = level;
        // Automatic collection is off so that a sun stays until a test presses it.
        GameManagement::CollectSun = false;
        auto* text = world->createObject("SunText");
        text->setPosition({-4.705f, 2.601f});
        text->addComponent<eng::TextRenderer>();
        counter = text->addComponent<SunNumber>();
    }
    // The sky source; not started until the first frame, so tests can set the level first.
    SunManagement* makeSource() {
        return world->createObject("SunManagement")->addComponent<SunManagement>();
    }
    // The source object doubles as the parent of the suns, so a test has to call makeSource before
    // it uses this.
    GameObject* container() { return world->find("SunManagement"); }
    SunBase* spawnSun(const char* key, eng::Vec2 at, GameObject* parent = nullptr) {
        auto* obj = world->spawn(key, at, 0, parent);
        return obj ? obj->getComponent<SunBase>() : nullptr;
    }
    // The move comes first so the pointer is already over the target when the button goes down.
    // The frame between down and up lets the world see the press before the release arrives.
    void pressAt(eng::Vec2 worldPoint) {
        eng::InputEvent e;
        e.kind = eng::InputEvent::Kind::PointerMove;
        e.screen = eng::Camera::main()->worldToScreen(worldPoint);
        world->input().feed(e);
        e.kind = eng::InputEvent::Kind::PointerDown;
        world->input().feed(e);
        frames(1);
        e.kind = eng::InputEvent::Kind::PointerUp;
        world->input().feed(e);
    }
    // Looks at direct children only and leaves out those already destroyed.
    int countNamed(GameObject* parent, const std::string& name) {
        int n = 0;
        for (size_t i = 0; i < parent->childCount(); ++i)
            n += parent->child(i)->name() == name && !parent->child(i)->destroyed();
        return n;
    }
    // Counts over the whole list of requested effects, so the result is a running total and not
    // the sounds since the last call.
    int pickUpSounds() {
        int n = 0;
        for (int e : AudioManager::requestedEffects)
            n += e == static_cast<int>(SunBase::kPickUpSound);
        return n;
    }
    std::shared_ptr<LevelData> level;
    SunNumber* counter = nullptr;
};

TEST_F(SunTest, ValuesFollowDifficultyAndKind) {
    struct Case {
        const char* key;
        int sunType;  // -1: the template's own
        float difficulty;
        int expected;
    };
    // Halving drops the fraction: 25 becomes 12 and 15 becomes 7. The sky's Sun is still whole at
    // 2.5 and halved at 3, while FlowerSun and SmallSun are already halved at 2.5. A FlowerSun of
    // sunType 2 is worth 25 at difficulty 3, where the template's own type gives 12.
    const Case cases[] = {
        {"Prefabs/Sun/Sun", -1, 2, 25},          {"Prefabs/Sun/Sun", -1, 2.5f, 25},
        {"Prefabs/Sun/Sun", -1, 3, 12},          {"Prefabs/Sun/FullMoon", -1, 3, 12},
        {"Prefabs/Sun/CrescentMoon", -1, 2, 15}, {"Prefabs/Sun/CrescentMoon", -1, 3, 7},
        {"Prefabs/Sun/FlowerSun", -1, 2, 25},    {"Prefabs/Sun/FlowerSun", -1, 2.5f, 12},
        {"Prefabs/Sun/FlowerSun", -1, 3, 12},    {"Prefabs/Sun/SmallSun", -1, 2.5f, 7},
        {"Prefabs/Sun/SmallSun", -1, 2, 15},     {"Prefabs/Sun/FlowerSun", 2, 3, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " at " + std::to_string(c.difficulty));
        GameManagement::GameDifficult = c.difficulty;
        SunBase* sun = spawnSun(c.key, {0, 0});
        ASSERT_NE(sun, nullptr);
        // Set before the sun's first frame, so the type is in place when the value is worked out.
        // The static cast holds because the one row that sets a type spawns a FlowerSun.
        if (c.sunType >= 0) static_cast<FlowerSun*>(sun)->sunType = c.sunType;
        frames(1);
        EXPECT_EQ(sun->sunNumber, c.expected);
        world->destroy(&sun->gameObject());
        frames(1);
    }
}

TEST_F(SunTest, ClickCollectsOnceAndTheValueArrivesAtTheCounter) {
    makeSource();
    frames(1);
    ASSERT_EQ(counter->GetSunNum(), 150);
    SunBase* sun = spawnSun("Prefabs/Sun/FlowerSun", {0, 0}, container());
    // The sun destroys itself on arrival, so the end of the test asks this reference and no longer
    // uses the raw pointer.
    eng::Ref<SunBase> handle(sun);
    seconds(3.5);  // the hop is over
    ASSERT_FALSE(sun->dropState);
    // Taken once the hop has ended; a position read earlier would be out of date by the time of
    // the press.
    const eng::Vec2 rest = sun->gameObject().position();

    pressAt(rest + eng::Vec2{1.5f, 0});  // beside it: nothing
    EXPECT_FALSE(sun->pickState);
    EXPECT_EQ(pickUpSounds(), 0);

    pressAt(rest);
    EXPECT_TRUE(sun->pickState);
    EXPECT_EQ(pickUpSounds(), 1);
    // A second click on a flying sun only plays the sound again.
    frames(3);
    pressAt(sun->gameObject().position());
    EXPECT_EQ(pickUpSounds(), 2);

    seconds(4);
    EXPECT_FALSE(handle);
    // One value of 25 on top of 150, although the sun was pressed twice.
    EXPECT_EQ(counter->GetSunNum(), 175);
    EXPECT_EQ(world->find("SunText")->getComponent<eng::TextRenderer>()->text, "175");
}

TEST_F(SunTest, AutomaticCollectionTakesEverySunInItsFirstFrame) {
    // Switched on before the suns exist, so their first update already finds it.
    GameManagement::CollectSun = true;
    frames(1);
    SunBase* sky = spawnSun("Prefabs/Sun/Sun", {0, 3.4f});
    SunBase* flower = spawnSun("Prefabs/Sun/FlowerSun", {1, 0});
    frames(2);  // start, then the first update
    EXPECT_TRUE(sky->pickState);
    EXPECT_TRUE(flower->pickState);
    EXPECT_EQ(pickUpSounds(), 2);
    seconds(4);
    EXPECT_EQ(counter->GetSunNum(), 150 + 25 + 25);
}

TEST_F(SunTest, UncollectedSunFadesAwayWithoutValue) {
    frames(1);
    SunBase* sun = spawnSun("Prefabs/Sun/Sun", {0, 3.4f});
    eng::Ref<SunBase> handle(sun);
    frames(1);
    auto* image = sun->mySpriteRenderer.get();
    ASSERT_NE(image, nullptr);
    // The sun is fully opaque at about 14.9 seconds, partly faded at 15.2 and gone at 15.4, so the
    // fade starts near 15 seconds and lasts less than half a second.
    seconds(14.9);
    ASSERT_TRUE(handle);
    EXPECT_FLOAT_EQ(image->color.a, 1);
    seconds(0.3);
    ASSERT_TRUE(handle);
    EXPECT_GT(image->color.a, 0);
    EXPECT_LT(image->color.a, 0.8f);
    seconds(0.2);
    EXPECT_FALSE(handle);
    // A faded sun adds nothing: the counter keeps its starting 150.
    EXPECT_EQ(counter->GetSunNum(), 150);
}

TEST_F(SunTest, DaySkyDropsSunFromTheTopEveryTenToTwentySeconds) {
    auto* source = makeSource();
    frames(1);
    // The source keeps the name of the method it calls for each drop, chosen by day or night.
    EXPECT_EQ(source->createFunc, "createSun");
    seconds(9.9);
    EXPECT_EQ(container()->childCount(), 0u);
    // About 20.1 seconds have now passed, just beyond the longest wait of 20. Two short waits of
    // 10 would also fit, hence at least one sun and not exactly one.
    seconds(10.2);
    ASSERT_GE(container()->childCount(), 1u);
    auto* first = container()->child(0);
    EXPECT_EQ(first->name(), "Sun");
    EXPECT_GE(first->position().x, SunManagement::leftEdge);
    EXPECT_LE(first->position().x, SunManagement::rightEdge);
    EXPECT_LE(first->position().y, 3.4f);
    auto* sky = first->getComponent<SkySun>();
    ASSERT_NE(sky, nullptr);
    EXPECT_GE(sky->finalY, SkySun::lowerEdge);
    EXPECT_LE(sky->finalY, SkySun::upperEdge);
    // It comes to rest at its height.
    seconds(12);
    EXPECT_FALSE(sky->dropState);
    EXPECT_NEAR(first->position().y, sky->finalY, 0.02f);
}

TEST_F(SunTest, NightSkyDropsFullMoonsSevenTimesInTen) {
    // Changed before the source's first frame, when it picks its drop method.
    level->isDay = false;
    auto* source = makeSource();
    frames(1);
    EXPECT_EQ(source->createFunc, "createMoon");
    const int draws = 2000;
    // Calls the draw directly 2000 times instead of waiting for the timer.
    for (int i = 0; i < draws; ++i) source->createMoon();
    // Stops the scheduled drops so the next frame cannot add a moon to the 2000 drawn here.
    source->cancelInvoke();
    frames(1);
    const int full = countNamed(container(), "FullMoon");
    const int crescent = countNamed(container(), "CrescentMoon");
    EXPECT_EQ(full + crescent, draws);
    // With 2000 draws at 0.7 the standard deviation of the share is about 0.01, so the tolerance
    // of 0.03 is roughly three of them.
    EXPECT_NEAR(double(full) / draws, 0.7, 0.03);
}

TEST_F(SunTest, NoSkySunWhenTheLevelForbidsItButPlantSunStillWorks) {
    level->DontFallSun = true;
    auto* source = makeSource();
    // Longer than two of the longest waits of 20 seconds, so a working sky source would have
    // dropped something.
    seconds(45);
    EXPECT_EQ(container()->childCount(), 0u);
    EXPECT_TRUE(source->createFunc.empty());

    SunBase* sun = spawnSun("Prefabs/Sun/FlowerSun", {-1, 0}, container());
    seconds(3.5);
    pressAt(sun->gameObject().position());
    EXPECT_TRUE(sun->pickState);
    seconds(4);
    EXPECT_EQ(counter->GetSunNum(), 175);
}

TEST_F(SunTest, CounterArithmeticRefusalNegativeSunAndTheAchievement) {
    frames(1);
    counter->subSun(151);  // short: nothing changes
    EXPECT_EQ(counter->GetSunNum(), 150);
    // Spending the exact balance is allowed and leaves 0.
    counter->subSun(150);
    EXPECT_EQ(counter->GetSunNum(), 0);

    // A walker's sun can take the counter below zero; planting cannot.
    counter->addSun(-25);
    EXPECT_EQ(counter->GetSunNum(), -25);
    EXPECT_EQ(world->find("SunText")->getComponent<eng::TextRenderer>()->text, "-25");
    // Even a cost of 0 leaves a negative balance as it was.
    counter->subSun(0);
    EXPECT_EQ(counter->GetSunNum(), -25);

    // From -25 this adds 10014 and lands on 9989, one short of the mark. Adding 1 gives 9990 and
    // the first report.
    counter->addSun(9989 + 25);  // exactly 9989: not yet
    EXPECT_TRUE(SetAchievement::reported().empty());
    counter->addSun(1);
    ASSERT_EQ(SetAchievement::reported().size(), 1u);
    EXPECT_EQ(SetAchievement::reported()[0], "9990");
    counter->addSun(5);  // every add above the mark reports again
    EXPECT_EQ(SetAchievement::reported().size(), 2u);
    // The balance drops from 9995 to 9895; spending does not report.
    counter->subSun(100);
    EXPECT_EQ(SetAchievement::reported().size(), 2u);
}

TEST_F(SunTest, CardsFollowTheCounterAcrossNegativeSun) {
    // A card that cools for no time, so only its cost decides.
    auto makeCard = [&](const char* name) {
        auto* card = world->createObject(name)->addComponent<Card>();
        card->PlantStruct = PlantStructManager::GetPlantStructByName(name);
        // Changes this card's own struct before its first frame, so no cooldown can keep
        // clickable() false.
        card->PlantStruct.CD = 0;
        return card;
    };
    Card* cheap = makeCard("SunFlower");
    Card* dear = makeCard("CommonShooter");
    frames(2);
    ASSERT_LT(cheap->sunNeeded, dear->sunNeeded);
    // Both cards are affordable at the starting 150, so the later false values come from the
    // counter's change.
    ASSERT_LE(dear->sunNeeded, 150);
    // This card is destroyed after it joins the group, so every later change of the counter has to
    // cope with a dead entry.
    eng::Ref<Card> gone(makeCard("WallNut"));
    counter->setCardGroup({cheap, dear, gone});
    world->destroy(&gone->gameObject());
    frames(1);

    // 150 - 160 leaves -10.
    counter->addSun(-160);  // a walker's sun
    EXPECT_FALSE(cheap->sunEnough);
    EXPECT_FALSE(dear->sunEnough);
    EXPECT_FALSE(cheap->clickable());
    // Adding 10 brings the balance to 0 and the rest to exactly the cheap card's cost: an exact
    // match is enough.
    counter->addSun(10 + cheap->sunNeeded);
    EXPECT_TRUE(cheap->sunEnough);
    EXPECT_TRUE(cheap->clickable());
    EXPECT_FALSE(dear->sunEnough);
    // The balance is now exactly the dear card's cost, so taking 1 away makes that card too
    // expensive again.
    counter->addSun(dear->sunNeeded - cheap->sunNeeded);
    EXPECT_TRUE(dear->sunEnough);
    counter->subSun(1);
    EXPECT_FALSE(dear->sunEnough);
}

TEST_F(SunTest, CoinsRefuseToGoNegativeAndThePressWatcherSeesCoins) {
    auto* label = world->createObject("MoneyText");
    label->addComponent<eng::TextRenderer>();
    auto* money = world->createObject("Money")->addComponent<MoneyManager>();
    // Amount and label are set before the first frame, which then writes the 30 checked below.
    money->Money = 30;
    money->MoneyText = label;
    world->createObject("Watcher")->addComponent<货币管理器>();
    frames(1);
    EXPECT_EQ(label->getComponent<eng::TextRenderer>()->text, "30");
    // One more than the 30 held: the amount stays and the refusal is logged.
    money->SubMoney(31);
    EXPECT_EQ(money->Money, 30);
    EXPECT_TRUE(eng::log::contains(MoneyManager::kTooPoor));
    money->AddMoney(20);
    // 30 + 20 = 50, all of it spent: reaching 0 is allowed.
    money->SubMoney(50);
    EXPECT_EQ(money->Money, 0);
    EXPECT_EQ(label->getComponent<eng::TextRenderer>()->text, "0");

    world->spawn("Prefabs/Sun/GoldCoin", eng::Vec2{2, -1});
    frames(2);
    // The press on empty ground comes first, since the logged text would stay in the log after a
    // press on the coin.
    pressAt({0, 1.5f});
    EXPECT_FALSE(eng::log::contains("点击"));
    pressAt({2, -1});
    EXPECT_TRUE(eng::log::contains("点击"));
}

class SunInBattle : public battle_testing::BattleTest {};

TEST_F(SunInBattle, CounterStartsFromTheLevelRecord) {
    struct Case {
        int level;
        int sun;
    };
    // Each pass starts another battle, so the counter is looked up anew and no pointer is kept
    // from the pass before.
    for (Case c : {Case{1, 150}, Case{10, 50}, Case{51, 8000}}) {
        SCOPED_TRACE(c.level);
        ASSERT_NE(startBattle(c.level), nullptr);
        auto* counter = SunNumber::current();
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->GetSunNum(), c.sun);
    }
}

}  // namespace

namespace {
// Gives the end-of-battle test its own suite name on the plain battle fixture.
class SunAfterTheBattle : public battle_testing::BattleTest {};

TEST_F(SunAfterTheBattle, NoSkySunFallsOnceTheBattleIsWonOrLost) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        auto* gm = startBattle(2);
        ASSERT_NE(gm, nullptr);
        // Held as a reference because the scene, and the counter with it, may go away after a
        // defeat.
        eng::Ref<SunNumber> counter(SunNumber::current());
        ASSERT_TRUE(counter);
        const int atStart = counter->GetSunNum();
        seconds(45);  // sky sun every 10 to 20 s, collected at once by default
        const int atEnd = counter->GetSunNum();
        // Shows that suns were coming in during the battle; without it, an unchanged total
        // afterwards would prove nothing.
        ASSERT_GT(atEnd, atStart);
        won ? gm->win() : gm->gameOver();
        // Six of the longest waits of 20 seconds, so a source still running would drop several
        // suns.
        seconds(120);
        // A lost battle may leave the scene; the counter of a won one stays on the trophy screen.
        if (won) {
            ASSERT_TRUE(counter);
        }
        if (counter) {
            EXPECT_EQ(counter->GetSunNum(), atEnd);
        }
        EXPECT_TRUE(world->findObjectsOfType<SkySun>().empty());
    }
}
}  // namespace
