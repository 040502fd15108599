// A walker's status effects on the game clock: poison layers and ticks, slow, berserk, charm and
// toughness, how they push each other out, and how they reach the damage model and the head
// count.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/json.h"
#include "zombie_fixture.h"

using zombie_testing::ZombieTest;

TEST_F(ZombieTest, PoisonTicksAndDetonationsHitThroughTheArmour) {
    struct Case {
        const char* kind;
        int layers;
        bool detonate;
        int door, head, body;  // after one tick or one detonation
    };
    const std::vector<Case> cases = {
        {"ZombieNormal", 5, false, 0, 0, 270 - 15},
        {"ScreenDoorZombie", 5, false, 1100 - 15, 0, 270},
        {"ConeZombie", 5, false, 0, 370 - 15, 270},
        {"ZombieNormal", 10, true, 0, 0, 270 - 27},
        {"ScreenDoorZombie", 10, true, 1100 - 27, 0, 270},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.detonate ? " detonated" : " tick"));
        auto* z = walker(c.kind);
        ASSERT_NE(z, nullptr);
        z->附加中毒(c.layers);
        EXPECT_TRUE(z->中毒效果中);
        if (c.detonate)
            z->引爆毒伤(1);
        else
            z->计算毒伤();
        EXPECT_EQ(z->level2ArmorHealth, c.door);
        EXPECT_EQ(z->level1ArmorHealth, c.head);
        EXPECT_EQ(z->血量, c.body);
        EXPECT_EQ(z->debuff.中毒, c.layers);  // detonation keeps the layers
        world->destroy(&z->gameObject());
        frames(1);
    }
}

TEST_F(ZombieTest, DeathEndsPoisonSlowAndBerserk) {
    auto* z = walker("ZombieNormal");
    ASSERT_NE(z, nullptr);
    float rate = z->animationRate();
    z->切换狂暴状态(true);
    z->附加减速();  // slow on top of berserk: 3 x 0.5
    EXPECT_FLOAT_EQ(z->animationRate(), rate * 1.5f);
    z->die();
    EXPECT_FALSE(z->alive);
    EXPECT_FALSE(z->debuff.狂暴);
    EXPECT_FALSE(z->冰冻效果中);
    EXPECT_EQ(z->debuff.中毒, 0);
    EXPECT_FLOAT_EQ(z->animationRate(), rate);
    EXPECT_EQ(z->blendColor(), eng::Color(1, 1, 1, 1));
    EXPECT_EQ(z->level1ArmorHealth, 0);
    EXPECT_EQ(z->血量, 0);
    EXPECT_TRUE(z->armIsDrop);
    EXPECT_TRUE(z->dying);
    // A second death changes nothing.
    AudioManager::requestedEffects.clear();
    z->die();
    EXPECT_TRUE(AudioManager::requestedEffects.empty());
}

namespace {

using Tint = 僵尸材质状态;

eng::Color colourOf(Tint t) {
    switch (t) {
        case Tint::减速:
            return {0, 0.279f, 1, 1};
        case Tint::中毒:
            return {0, 0.647f, 0.165f, 1};
        case Tint::魅惑:
            return {1, 0, 0.787f, 1};
        case Tint::狂暴:
            return {0.729f, 0.053f, 0, 1};
        default:
            return {1, 1, 1, 1};
    }
}

void expectTint(const Zombie* z, Tint t) {
    eng::Color want = colourOf(t), got = z->blendColor();
    EXPECT_FLOAT_EQ(got.r, want.r);
    EXPECT_FLOAT_EQ(got.g, want.g);
    EXPECT_FLOAT_EQ(got.b, want.b);
}

bool labelShowsPoison(const Zombie* z) {
    return z->血量显示 && z->血量显示->text.find("毒素：") != std::string::npos;
}

}  // namespace

TEST_F(ZombieTest, EveryPoisonLayerLastsSixSecondsOnItsOwn) {
    auto* z = walker("ZombieNormal");
    ASSERT_NE(z, nullptr);
    z->附加中毒(3);
    seconds(4);
    z->附加中毒(3);
    EXPECT_EQ(z->debuff.中毒, 6);
    EXPECT_NE(z->血量显示->text.find("毒素：6"), std::string::npos);
    seconds(1.9);  // 5.9 s after the first three
    EXPECT_EQ(z->debuff.中毒, 6);
    seconds(0.2);
    EXPECT_EQ(z->debuff.中毒, 3);
    EXPECT_TRUE(z->中毒效果中);
    expectTint(z, Tint::中毒);
    seconds(3.8);  // 9.9 s
    EXPECT_EQ(z->debuff.中毒, 3);
    seconds(0.2);
    EXPECT_EQ(z->debuff.中毒, 0);
    EXPECT_FALSE(z->中毒效果中);
    expectTint(z, Tint::正常);
    EXPECT_FALSE(labelShowsPoison(z));
}

// The layers' own timers still fire after another state wiped the layers.
TEST_F(ZombieTest, LayerTimersAfterTheLayersWereClearedChangeNothing) {
    struct Case {
        const char* what;
        void (*clear)(Zombie*);
        Tint tint;
        bool slowed, berserk;
    };
    const std::vector<Case> cases = {
        {"slow", [](Zombie* z) { z->附加减速(); }, Tint::减速, true, false},
        {"berserk", [](Zombie* z) { z->切换狂暴状态(true); }, Tint::狂暴, false, true},
        {"charm", [](Zombie* z) { z->切换魅惑状态(); }, Tint::魅惑, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* z = walker("ZombieNormal");
        ASSERT_NE(z, nullptr);
        z->附加中毒(5);
        seconds(2);
        c.clear(z);
        EXPECT_EQ(z->debuff.中毒, 0);
        seconds(4.5);  // the five timers fired at 6 s; a slow from 2 s runs until 7 s
        EXPECT_EQ(z->debuff.中毒, 0);
        EXPECT_FALSE(z->中毒效果中);
        EXPECT_EQ(z->冰冻效果中, c.slowed);
        EXPECT_EQ(z->debuff.狂暴, c.berserk);
        expectTint(z, c.tint);
        world->destroy(&z->gameObject());
        frames(1);
    }
}

// The tick runs on the walker's own 2-second timer from its start and deals the layers it finds
// at that moment, as a straight hit: a screen door takes it before the body.
TEST_F(ZombieTest, PoisonTickEveryTwoSecondsDealsThreePerLayerAsAStraightHit) {
    struct Case {
        const char* kind;
        int32_t Zombie::*pool;
        int32_t full;
    };
    const std::vector<Case> cases = {
        {"ZombieNormal", &Zombie::血量, 270},
        {"ScreenDoorZombie", &Zombie::level2ArmorHealth, 1100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto* z = walker(c.kind);
        ASSERT_NE(z, nullptr);
        z->附加中毒(5);
        seconds(1.9);
        EXPECT_EQ(z->*c.pool, c.full);
        seconds(0.2);
        EXPECT_EQ(z->*c.pool, c.full - 15);
        z->附加中毒(2);
        seconds(1.8);  // 3.9 s
        EXPECT_EQ(z->*c.pool, c.full - 15);
        seconds(0.2);
        EXPECT_EQ(z->*c.pool, c.full - 15 - 21);
        if (c.pool != &Zombie::血量) {
            EXPECT_EQ(z->血量, 270);
        }
        world->destroy(&z->gameObject());
        frames(1);
    }
}

TEST_F(ZombieTest, MoreThanSixtyLayersEarnTheAchievement) {
    struct Case {
        std::vector<int> doses;
        bool earned;
    };
    const std::vector<Case> cases = {
        {{60}, false},
        {{61}, true},
        {{30, 30}, false},
        {{30, 31}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.doses));
        SetAchievement::resetStatics();
        auto* z = walker("ZombieNormal");
        ASSERT_NE(z, nullptr);
        for (int n : c.doses) z->附加中毒(n);
        const auto& got = SetAchievement::reported();
        EXPECT_EQ(std::count(got.begin(), got.end(), "我不是毒神") > 0, c.earned);
        world->destroy(&z->gameObject());
        frames(1);
    }
}

// Slow, poison and berserk push each other out; whatever ends wipes the poison layers. The
// timers of the state that was pushed out must not repaint the walker later.
TEST_F(ZombieTest, SlowPoisonAndBerserkEndEachOther) {
    struct Case {
        const char* what;
        void (*first)(Zombie*);
        void (*second)(Zombie*);
        bool slowed, poisoned, berserk;
        int layers;
        float rate;
        Tint tint, tintLater;  // at once, and 5.5 s later
    };
    const std::vector<Case> cases = {
        {"slow on 20 layers", [](Zombie* z) { z->附加中毒(20); }, [](Zombie* z) { z->附加减速(); },
         true, false, false, 0, 0.5f, Tint::减速, Tint::正常},
        {"poison on a slowed walker", [](Zombie* z) { z->附加减速(); },
         [](Zombie* z) { z->附加中毒(3); }, false, true, false, 3, 1, Tint::中毒, Tint::中毒},
        {"poison on a berserk walker", [](Zombie* z) { z->切换狂暴状态(true); },
         [](Zombie* z) { z->附加中毒(3); }, false, true, false, 3, 1, Tint::中毒, Tint::中毒},
        {"berserk on a slowed walker", [](Zombie* z) { z->附加减速(); },
         [](Zombie* z) { z->切换狂暴状态(true); }, false, false, true, 0, 3, Tint::狂暴,
         Tint::狂暴},
        {"berserk on a poisoned walker", [](Zombie* z) { z->附加中毒(4); },
         [](Zombie* z) { z->切换狂暴状态(true); }, false, false, true, 0, 3, Tint::狂暴,
         Tint::狂暴},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* z = walker("ZombieNormal");
        ASSERT_NE(z, nullptr);
        const float base = z->myAnimator->speed;
        c.first(z);
        c.second(z);
        EXPECT_EQ(z->冰冻效果中, c.slowed);
        EXPECT_EQ(z->中毒效果中, c.poisoned);
        EXPECT_EQ(z->debuff.狂暴, c.berserk);
        EXPECT_EQ(z->debuff.中毒, c.layers);
        EXPECT_EQ(labelShowsPoison(z), c.layers > 0);
        EXPECT_FLOAT_EQ(z->myAnimator->speed, base * c.rate);
        expectTint(z, c.tint);
        seconds(5.5);
        expectTint(z, c.tintLater);
        world->destroy(&z->gameObject());
        frames(1);
    }
}

TEST_F(ZombieTest, SlowLastsFiveSecondsFromItsLastApplication) {
    auto* z = walker("ZombieNormal");
    ASSERT_NE(z, nullptr);
    const float base = z->myAnimator->speed;
    z->附加减速();
    EXPECT_TRUE(z->冰冻效果中);
    expectTint(z, Tint::减速);
    seconds(3);
    z->附加减速();
    seconds(4.9);  // the first slow would have ended 2.9 s ago
    EXPECT_TRUE(z->冰冻效果中);
    EXPECT_FLOAT_EQ(z->myAnimator->speed, base * 0.5f);
    seconds(0.2);
    EXPECT_FALSE(z->冰冻效果中);
    EXPECT_FLOAT_EQ(z->myAnimator->speed, base);
    expectTint(z, Tint::正常);
    EXPECT_FLOAT_EQ(z->debuff.减速, 5);  // the last slow's length stays on record
}

// Fire ends the slow at once; the slow's timer runs on and its end must leave a later state be.
TEST_F(ZombieTest, FireEndsTheSlowAtOnceAndTheTimerEndsQuietly) {
    struct Case {
        const char* what;
        void (*fire)(Zombie*);
        int body;
    };
    const std::vector<Case> cases = {
        {"burned", [](Zombie* z) { z->beBurned(20); }, 250},
        {"slow ended", [](Zombie* z) { z->解除减速状态(); }, 270},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* z = walker("ZombieNormal");
        ASSERT_NE(z, nullptr);
        const float base = z->myAnimator->speed;
        z->附加减速();
        seconds(1);
        c.fire(z);
        EXPECT_FALSE(z->冰冻效果中);
        EXPECT_FLOAT_EQ(z->myAnimator->speed, base);
        expectTint(z, Tint::正常);
        EXPECT_EQ(z->血量, c.body);
        z->附加中毒(2);
        seconds(4.5);  // past the slow timer's end at 5 s
        EXPECT_TRUE(z->中毒效果中);
        EXPECT_EQ(z->debuff.中毒, 2);
        expectTint(z, Tint::中毒);
        world->destroy(&z->gameObject());
        frames(1);
    }
}

// Berserk triples the walk; a slow on top halves that and shows its own tint; when the slow
// ends the walker is berserk with no tint at all.
TEST_F(ZombieTest, BerserkWalksThreeTimesAsFastAndHalfThatWhenSlowed) {
    auto* z = walker("ZombieNormal");
    ASSERT_NE(z, nullptr);
    auto walked = [&] {
        float x = z->gameObject().position().x;
        seconds(1);
        return x - z->gameObject().position().x;
    };
    const float plain = walked();
    ASSERT_GT(plain, 0);
    z->切换狂暴状态(true);
    expectTint(z, Tint::狂暴);
    EXPECT_NEAR(walked(), plain * 3, plain * 0.01f);
    z->附加减速();
    expectTint(z, Tint::减速);
    EXPECT_NEAR(walked(), plain * 1.5f, plain * 0.01f);
    seconds(4.5);  // the slow ends 5 s after it began
    EXPECT_FALSE(z->冰冻效果中);
    EXPECT_TRUE(z->debuff.狂暴);
    expectTint(z, Tint::正常);
    EXPECT_NEAR(walked(), plain * 3, plain * 0.01f);
}

TEST_F(ZombieTest, CharmEndsEveryStateAndTurnsTheWalkerForGood) {
    struct Case {
        const char* what;
        void (*before)(Zombie*);
    };
    const std::vector<Case> cases = {
        {"poisoned", [](Zombie* z) { z->附加中毒(4); }},
        {"slowed", [](Zombie* z) { z->附加减速(); }},
        {"berserk and slowed",
         [](Zombie* z) {
             z->切换狂暴状态(true);
             z->附加减速();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* z = walker("ZombieNormal");
        ASSERT_NE(z, nullptr);
        ASSERT_TRUE(z->血量显示);
        const float base = z->myAnimator->speed;
        c.before(z);
        z->切换魅惑状态();
        z->切换魅惑状态();  // a second charm must not turn it back
        EXPECT_TRUE(z->debuff.魅惑);
        EXPECT_EQ(z->debuff.中毒, 0);
        EXPECT_FALSE(z->中毒效果中);
        EXPECT_FALSE(z->冰冻效果中);
        EXPECT_FALSE(z->debuff.狂暴);
        EXPECT_FLOAT_EQ(z->myAnimator->speed, base);
        expectTint(z, Tint::魅惑);
        EXPECT_EQ(z->gameObject().tag(), "Plant");
        EXPECT_LT(z->gameObject().lossyScale().x, 0);
        EXPECT_GT(z->血量显示->gameObject().lossyScale().x, 0);  // the label still reads

        // It walks towards the lawn's far end, and the old states' timers do not come back.
        float x = z->gameObject().position().x;
        seconds(6.5);
        EXPECT_GT(z->gameObject().position().x, x);
        expectTint(z, Tint::魅惑);
        EXPECT_FALSE(z->冰冻效果中);
        EXPECT_EQ(z->debuff.中毒, 0);
        world->destroy(&z->gameObject());
        frames(1);
    }
}

// The head count decides victory: charmed walkers no longer hold it up.
TEST_F(ZombieTest, CharmingTheLastWalkerWinsTheBattle) {
    auto* gm = startBattle(1);
    ASSERT_NE(gm, nullptr);
    auto* zm = ZombieManagement::instance.get();
    ASSERT_NE(zm, nullptr);
    // One final wave, so that every node has been started once it spawns.
    zm->useSchedule(eng::Json::parse(R"({"totalZombies": 1,
        "info": [{"isWave": true, "deltaTime": 1}],
        "zombieWeights": [{"name": "ZombieNormal", "weight": 1}]})"),
                    "one wave");
    seconds(7.5);  // armed after 5 s, the wave after one more
    ASSERT_TRUE(zm->isOver);
    std::vector<Zombie*> walkers;
    for (const auto& ref : ZombieManagement::allZombies)
        if (ref) walkers.push_back(ref.get());
    ASSERT_GE(walkers.size(), 2u);
    ASSERT_EQ(ZombieManagement::场上僵尸.size(), walkers.size());

    for (size_t i = 0; i + 1 < walkers.size(); ++i) walkers[i]->切换魅惑状态();
    frames(1);
    EXPECT_EQ(ZombieManagement::场上僵尸.size(), 1u);
    EXPECT_EQ(gm->outcome(), GameManagement::Outcome::Running);
    walkers.back()->切换魅惑状态();
    frames(1);
    EXPECT_TRUE(ZombieManagement::场上僵尸.empty());
    EXPECT_EQ(gm->outcome(), GameManagement::Outcome::Won);
}

TEST_F(ZombieTest, ToughnessAddsFiftyHeadArmourPerLayer) {
    struct Case {
        const char* kind;
        int layers;
        int head;
    };
    const std::vector<Case> cases = {
        {"ZombieNormal", 4, 200},
        {"ConeZombie", 2, 370 + 100},
        {"ConeZombie", 0, 370},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.layers));
        auto* z = walker(c.kind);
        ASSERT_NE(z, nullptr);
        z->buff.坚韧 = c.layers;
        z->计算坚韧();
        EXPECT_EQ(z->level1ArmorHealth, c.head);
        // A straight hit now spends the grown armour before the body.
        z->beAttacked(c.head + 10, 1, -1);
        EXPECT_EQ(z->level1ArmorHealth, 0);
        EXPECT_EQ(z->血量, 260);
        world->destroy(&z->gameObject());
        frames(1);
    }
}
