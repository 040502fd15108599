// The status state a walker carries into its damage model: poison ticks and detonation go
// through the armour like other hits, and death ends every state.
#include <gtest/gtest.h>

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
