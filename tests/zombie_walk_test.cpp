// Walkers on the lawn: the entry line, walking pace, eating a plant and walking on when it is
// gone, the house line and the far-right line, and the head count.
#include <gtest/gtest.h>

#include "plants/plant.h"
#include "platform/physics.h"
#include "zombie_fixture.h"

using zombie_testing::ZombieTest;

namespace {

Plant* plantAt(eng::World& w, eng::Vec2 at, int row) {
    auto* o = w.createObject("TestPlant");
    o->setTag("Plant");
    o->setPosition(at);
    o->addComponent<eng::BoxCollider>()->size = {0.6f, 0.8f};
    auto* p = o->addComponent<Plant>();
    p->row = row;
    return p;
}

}  // namespace

TEST_F(ZombieTest, ColliderComesOnAtTheEntryLineAndTheWalkerMovesAtItsRate) {
    auto* z = walker("ZombieNormal", {6, 0});
    ASSERT_NE(z, nullptr);
    auto* c = z->gameObject().getComponent<eng::Collider>();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->enabled());
    EXPECT_FALSE(z->isEntrance);
    float x0 = z->gameObject().position().x;
    seconds(2.0);
    float pace = (x0 - z->gameObject().position().x) / 2.0f;
    EXPECT_NEAR(pace, Zombie::kWalkSpeed * z->animationRate(), 0.02f);
    // Until it has walked past x = 5.3 it cannot be touched.
    while (z->gameObject().position().x > Zombie::kEntryX + 0.01f) {
        EXPECT_FALSE(c->enabled());
        frames(10);
    }
    frames(1);
    EXPECT_TRUE(c->enabled());
    EXPECT_TRUE(z->isEntrance);
}

TEST_F(ZombieTest, EatsAPlantInItsRowAndWalksOnWhenItIsGone) {
    auto* z = walker("ZombieNormal", {1, 0});
    ASSERT_NE(z, nullptr);
    z->setPosRow(0);
    auto* other = plantAt(*world, {0.2f, 0}, 1);  // another row: walked past
    auto* p = plantAt(*world, {-0.3f, 0}, 0);
    frames(1);
    p->血量 = 120;
    p->最大血量 = 120;
    other->血量 = other->最大血量 = 1000;
    eng::Ref<eng::GameObject> plantObj(&p->gameObject());
    for (int i = 0; i < 60 * 10 && !z->isEating; ++i) frames(1);
    ASSERT_TRUE(z->isEating);
    EXPECT_EQ(z->正在啃咬目标.get(), &p->gameObject());
    EXPECT_TRUE(z->myAnimator->getBool("Attack"));
    EXPECT_EQ(other->血量, 1000);
    float x = z->gameObject().position().x;
    for (int i = 0; i < 60 * 10 && plantObj; ++i) frames(1);
    EXPECT_FALSE(plantObj);                               // 120 points: three bites of 50
    EXPECT_NEAR(z->gameObject().position().x, x, 0.01f);  // stood still while eating
    EXPECT_GE(soundCount(13) + soundCount(14), 2);        // the last bite ends the meal
    frames(2);
    EXPECT_FALSE(z->isEating);
    EXPECT_FALSE(z->myAnimator->getBool("Attack"));
    seconds(1.0);
    EXPECT_LT(z->gameObject().position().x, x - 0.1f);
}

TEST_F(ZombieTest, DyingWalkerDoesNotBite) {
    auto* z = walker("ZombieNormal", {1, 0});
    ASSERT_NE(z, nullptr);
    auto* p = plantAt(*world, {0.5f, 0}, 0);
    frames(2);
    p->血量 = p->最大血量 = 300;
    ASSERT_TRUE(z->isEating);
    int before = p->血量;
    z->hideHead();
    z->attackPlant = eng::Ref<Plant>(p);
    z->attack();
    EXPECT_EQ(p->血量, before);
    seconds(1.5);  // the eating clip keeps calling attack
    EXPECT_EQ(p->血量, before);
}

class ZombieBattleTest : public ZombieTest {
  protected:
    // The battle of level 1 with its spawner armed (arming empties the head count), well before
    // the first node spawns anything.
    GameManagement* armedBattle() {
        auto* gm = startBattle(1);
        if (gm) seconds(5.5);
        return gm;
    }
    // A walker in row 0 of a running battle, its collider `dx` to the right of the house line.
    Zombie* walkerAtHouse(float dx) {
        auto* line = world->find("GameOverLine");
        if (!line || !GameManagement::levelData) return nullptr;
        float y = GameManagement::levelData->zombieInitPosY.at(0);
        auto* z = walker("ZombieNormal", {line->position().x + dx, y});
        if (z) z->setPosRow(0);
        return z;
    }
};

TEST_F(ZombieBattleTest, HouseLineEndsTheBattleOnlyForALiveEnemy) {
    struct Case {
        const char* what;
        void (*prepare)(Zombie*);
        bool lost;
    };
    const std::vector<Case> cases = {
        {"walker", [](Zombie*) {}, true},
        {"charmed", [](Zombie* z) { z->切换魅惑状态(); }, false},
        {"dying", [](Zombie* z) { z->dying = true; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* gm = armedBattle();
        ASSERT_NE(gm, nullptr);
        ASSERT_TRUE(gm->游戏进行);
        // The mowers park just right of the line; this is about the line alone.
        if (auto* mowers = world->find("Background/LawnMowers")) world->destroy(mowers);
        auto* z = walkerAtHouse(2.0f);
        ASSERT_NE(z, nullptr);
        EXPECT_EQ(ZombieManagement::场上僵尸.size(), 1u);
        c.prepare(z);
        z->gameObject().setPosition(z->gameObject().position() - eng::Vec2{1.8f, 0});
        eng::Ref<eng::GameObject> obj(&z->gameObject());
        frames(3);
        EXPECT_EQ(gm->outcome() == GameManagement::Outcome::Lost, c.lost);
        EXPECT_EQ(!obj, !c.lost);
        // Out of the count (an empty field may already have called the next node in).
        if (!c.lost) {
            for (const auto& w : ZombieManagement::场上僵尸) EXPECT_NE(w.get(), obj.get());
        }
        world->loadSceneNow("Title");
        frames(1);
        eng::statics::resetAll();
    }
}

TEST_F(ZombieBattleTest, EveryEndLeavesTheHeadCountOnce) {
    struct Case {
        const char* what;
        void (*end)(Zombie*);
    };
    const std::vector<Case> cases = {
        {"death then bleed", [](Zombie* z) { z->beAttacked(180, 1, -1); }},
        {"squash", [](Zombie* z) { z->beSquashed(); }},
        {"ash", [](Zombie* z) { z->beAshAttacked(); }},
        {"chomper", [](Zombie* z) { z->beChompered(); }},
        {"mower", [](Zombie* z) { z->LawnMowerDie(); }},
        {"charm then house line",
         [](Zombie* z) {
             z->切换魅惑状态();
             auto* line = z->world().find("GameOverLine");
             z->gameObject().setPosition({line->position().x + 0.2f, z->gameObject().position().y});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(armedBattle(), nullptr);
        // Mid-lawn, away from the mowers.
        auto* a = walkerAtHouse(5.5f);
        auto* b = walkerAtHouse(6.0f);
        ASSERT_TRUE(a && b);
        eng::Ref<eng::GameObject> bObj(&b->gameObject());
        ASSERT_EQ(ZombieManagement::场上僵尸.size(), 2u);
        c.end(a);
        seconds(6.0);
        // The other walker is still counted: removing `a` twice would have taken it too.
        ASSERT_EQ(ZombieManagement::场上僵尸.size(), 1u);
        EXPECT_TRUE(bObj);
        EXPECT_EQ(ZombieManagement::场上僵尸.front().get(), bObj.get());
        world->loadSceneNow("Title");
        frames(1);
        eng::statics::resetAll();
    }
}
