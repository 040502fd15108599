// The steel lawn's bombardment from its real templates and effect pool: when it starts, the
// launch interval, each bomb's flight and where it lands, bombs taken away in flight, and the
// warning signs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "environments/effect_pool.h"
#include "environments/steel_manager.h"
#include "environments/steel_signs.h"
#include "plants/explosives/boom.h"
#include "plants_fixture.h"
#include "platform/log.h"

namespace {

// Runs the steel lawn's bombardment on the simulated clock and checks its timing, arcs, landings,
// shadows and warning signs. SetUp prepares the level, the effect pool and the lawn before the
// environment, whose SteelManager the tests then drive either through the game start event or by
// direct calls. Results are read from the active bomb in the world, the hit points of a plant in
// the target cell, the log, and the list of requested sounds, which keeps growing unless a test
// clears it.
class Steel : public plants_testing::BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        level->levelEnviornment = "Steel";
        level->rowCount = level->landRowCount = 5;
        // Row heights climb in steps of 0.925; the off-lawn test depends on the outermost two,
        // -2.1 and 1.6.
        level->zombieInitPosY = {-2.1f, -1.175f, -0.25f, 0.675f, 1.6f};
        world->spawn("Prefabs/Services/EffectPool");
        lawn = spawnLawn("_Steel");
        env = world->spawn("Prefabs/Environments/SteelEnvironment");
        manager = env->find("SteelManager")->getComponent<SteelManager>();
        frames(1);
    }
    // Every bomb from (8, y) to the column of cell 7 in `row`: a flight of 1 s at the defaults.
    void aimAt(int row) {
        eng::Vec2 target = at(7, row);
        // The bomb covers 5 units sideways at a speed of 5, which makes the flight 1 s whatever
        // the row; the launch height only changes the arc.
        env->find("LaunchPoint")->setPosition({target.x + 5, 3.6f});
        manager->endAreaX = target.x;
        // Zero width and equal Y limits shrink the landing area to a single point, so every bomb
        // has the same target.
        manager->endAreaWidth = 0;
        manager->endAreaYMin = manager->endAreaYMax = target.y;
    }
    eng::Vec2 at(int column, int row) { return cell(lawn, column, row)->gameObject().position(); }
    // Counts requests since the list was last cleared, so a test that fires several times must
    // compare running totals.
    static int sounds(Sfx n) {
        const auto& e = AudioManager::requestedEffects;
        return static_cast<int>(std::count(e.begin(), e.end(), static_cast<int>(n)));
    }
    // Returns the first active body whose name starts with "Bomb_", or null when none is in the
    // air. Inactive objects are skipped, so a bomb that has landed or been switched off no longer
    // counts.
    eng::GameObject* flyingBomb() {
        for (auto* b : world->findObjectsOfType<eng::Rigidbody>())
            if (b->gameObject().activeInHierarchy() && b->gameObject().name().starts_with("Bomb_"))
                return &b->gameObject();
        return nullptr;
    }

    eng::GameObject* lawn = nullptr;
    eng::GameObject* env = nullptr;
    SteelManager* manager = nullptr;
};

TEST_F(Steel, BombingStartsFiveSecondsAfterTheStartOnlyOnASteelLawn) {
    struct Case {
        const char* environment;
        bool bombs;
    } cases[] = {{"Steel", true}, {"Day", false}, {"Forest", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment);
        level->levelEnviornment = c.environment;
        // The cases share one manager and one sound list. Without this reset, the sounds and the
        // active flag left by the steel case would fail the "Day" case.
        AudioManager::requestedEffects.clear();
        manager->StopBombing();
        manager->isBombingActive = false;
        EventHandler::CallGameStart();
        // The two waits, 4.9 s and then 0.2 s, straddle the 5 s mark, so a start that is early or
        // late fails.
        seconds(4.9);
        EXPECT_FALSE(manager->isBombingActive);
        seconds(0.2);
        EXPECT_EQ(manager->isBombingActive, c.bombs);
        EXPECT_EQ(sounds(Sfx::BombingStartA), c.bombs ? 1 : 0);
        EXPECT_EQ(sounds(Sfx::BombingStartB), c.bombs ? 1 : 0);
        EXPECT_EQ(env->find("SteelSigns/SmallBombing")->activeSelf(), c.bombs);
        if (c.bombs) {
            EXPECT_FLOAT_EQ(manager->bombSpawnInterval(), 5);
            EXPECT_EQ(manager->maxBombsPerLaunch, 1);
        }
        seconds(3);  // the sign has had its say
    }
}

TEST_F(Steel, OneBombEveryFiveSecondsEachLandingAfterItsFlight) {
    aimAt(2);
    auto* nut = cell(lawn, 7, 2)->plantByGod("WallNut", false);
    ASSERT_NE(nut, nullptr);
    int32_t full = nut->血量;
    EventHandler::CallGameStart();
    seconds(5.1);  // bombing on; the first launch 5 s later
    // Time since the start is now 9.95 s, just short of the launch due at 10 s; the next 0.1 s
    // crosses it.
    seconds(4.85);
    EXPECT_EQ(flyingBomb(), nullptr);
    seconds(0.1);
    auto* bomb = flyingBomb();
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->parent(), &DynamicObjectPoolManager::Instance->gameObject());
    seconds(0.9);  // 1 s of flight is not over yet
    EXPECT_EQ(sounds(Sfx::BombMove), 0);
    EXPECT_EQ(nut->血量, full);
    // This brings the clock to 11.1 s, past the landing at 11 s. BombMove is heard on landing, not
    // at launch, so its count equals the number of bombs that have come down.
    seconds(0.15);
    EXPECT_EQ(sounds(Sfx::BombMove), 1);
    EXPECT_EQ(flyingBomb(), nullptr);
    EXPECT_EQ(nut->血量, full - 200);
    // At 16.1 s the second bomb, launched at 15 s, has landed at 16 s, and each hit has cost the
    // nut 200.
    seconds(5);
    EXPECT_EQ(sounds(Sfx::BombMove), 2);
    EXPECT_EQ(nut->血量, full - 400);
    // A new interval restarts the timer from now.
    manager->setBombSpawnInterval(2);
    seconds(2.95);  // launched at 2 s, landed at 3 s
    EXPECT_EQ(sounds(Sfx::BombMove), 2);
    seconds(0.1);
    EXPECT_EQ(sounds(Sfx::BombMove), 3);
    // The next launch was due 4 s after the interval changed; the count holding for 10 s shows
    // that stopping cancels it.
    manager->StopBombing();
    seconds(10);
    EXPECT_EQ(sounds(Sfx::BombMove), 3);
}

TEST_F(Steel, TheArcReachesItsTargetInDxOverSpeedSeconds) {
    // Flight time is the horizontal distance over 5, and the upward speed is dy / t + 9.81 * t /
    // 2. In the first row dx is 5, so t is 1 and the speed is -3.85 + 4.905 = 1.055. The last row
    // flies left to right, so its horizontal speed is positive.
    struct Case {
        eng::Vec2 from, to;
        float t;
        eng::Vec2 v;
    } cases[] = {
        {{8, 3.6f}, {3, -0.25f}, 1, {-5, -3.85f + 4.905f}},
        {{8, 0}, {-2, 0}, 2, {-5, 9.81f}},
        {{-6, 1}, {-3.5f, 1}, 0.5f, {5, 0.5f * 9.81f * 0.5f}},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(manager->flightTime(c.from, c.to), c.t);
        eng::Vec2 v = manager->launchVelocity(c.from, c.to);
        EXPECT_FLOAT_EQ(v.x, c.v.x);
        EXPECT_NEAR(v.y, c.v.y, 1e-4);
    }
    // A real flight comes down where it was aimed, nose first.
    aimAt(1);
    manager->maxBombsPerLaunch = 1;
    manager->SpawnBombs();
    auto* bomb = flyingBomb();
    ASSERT_NE(bomb, nullptr);
    EXPECT_NEAR(bomb->getComponent<eng::Rigidbody>()->velocity.y, at(7, 1).y - 3.6f + 4.905f, 1e-3);
    seconds(1.05);
    std::vector<eng::GameObject*> blasts;
    // Filters on type and active state, so that only the blast of this landing is counted.
    for (auto* b : world->findObjectsOfType<Boom>())
        if (b->poolType == PoolType::SteelBomb && b->gameObject().activeInHierarchy())
            blasts.push_back(&b->gameObject());
    ASSERT_EQ(blasts.size(), 1u);
    eng::Vec2 landed = blasts[0]->position();
    EXPECT_NEAR(landed.x, at(7, 1).x, 0.15);
    EXPECT_NEAR(landed.y, at(7, 1).y, 0.15);
    // The bomb is read after it has landed, which relies on its object outliving the flight.
    EXPECT_FLOAT_EQ(bomb->rotation(), 270);
}

TEST_F(Steel, ABombsShadowWaitsOnItsTargetRowAndDarkensAsItFalls) {
    aimAt(1);
    manager->maxBombsPerLaunch = 1;
    manager->SpawnBombs();
    auto* bomb = flyingBomb();
    ASSERT_NE(bomb, nullptr);
    auto* shadow = bomb->find("Shadow");
    ASSERT_NE(shadow, nullptr);
    auto* look = shadow->getComponent<eng::SpriteRenderer>();
    const double launched = world->clock().time();
    // Starting below any real alpha or scale lets the first sample pass; after that each one must
    // exceed the last.
    float lastAlpha = -1, lastSize = -1;
    for (double t : {0.2, 0.5, 0.9}) {
        SCOPED_TRACE(t);
        // Waits until t seconds after launch, not for another t seconds: the second pass adds only
        // about 0.3 s. All three samples fall within the 1 s flight.
        seconds(t - (world->clock().time() - launched));
        // The shadow hangs under the bomb object, yet it must follow only the bomb's x, keeping
        // its own height on the target row and staying level while the bomb turns.
        EXPECT_NEAR(shadow->position().y, at(7, 1).y, 1e-4);
        EXPECT_NEAR(shadow->position().x, bomb->position().x, 1e-4);
        EXPECT_NEAR(shadow->rotation(), 0, 1e-3);
        EXPECT_GT(bomb->position().y, shadow->position().y);
        EXPECT_GT(look->color.a, lastAlpha);
        EXPECT_GT(shadow->localScale().x, lastSize);
        lastAlpha = look->color.a;
        lastSize = shadow->localScale().x;
    }
}

TEST_F(Steel, ABombTakenAwayInFlightNeverExplodes) {
    aimAt(3);
    auto* nut = cell(lawn, 7, 3)->plantByGod("WallNut", false);
    int32_t full = nut->血量;
    manager->StartBombing();
    // The shorter interval brings the launch to 0.5 s, so at 0.6 s the bomb is 0.1 s into its
    // flight.
    manager->setBombSpawnInterval(0.5f);
    seconds(0.6);
    auto* bomb = flyingBomb();
    ASSERT_NE(bomb, nullptr);
    bomb->setActive(false);
    // Ends further launches, so a hit or landing sound in the next 2 s could only come from the
    // bomb switched off above.
    manager->StopBombing();
    seconds(2);
    EXPECT_EQ(sounds(Sfx::BombMove), 0);
    EXPECT_EQ(nut->血量, full);
}

TEST_F(Steel, ASecondStartChangesNothing) {
    manager->StartBombing();
    seconds(3);
    manager->StartBombing();
    EXPECT_EQ(sounds(Sfx::BombingStartA), 1);
    // That is 5.1 s after the first start; had the second call restarted the timer, no bomb would
    // fly until 8 s.
    seconds(2.1);  // the first launch keeps its time: 5 s after the first start
    EXPECT_NE(flyingBomb(), nullptr);
}

TEST_F(Steel, ATargetOffTheLawnComesDownOnTheNearestRow) {
    manager->endAreaYMin = manager->endAreaYMax = 9;
    // A height of 9 is above the top row at 1.6, so the point is pulled down to within 0.5 above
    // that row; -7 is treated the same way below the bottom row.
    eng::Vec2 p = manager->landingPoint({0, 9});
    EXPECT_LE(p.y, 1.6f + 0.5f);
    EXPECT_GE(p.y, 1.6f);
    // The expected text means "not on the lawn".
    EXPECT_TRUE(eng::log::contains("不在草坪上", eng::LogLevel::Warning));
    eng::Vec2 low = manager->landingPoint({0, -7});
    EXPECT_GE(low.y, -2.1f - 0.5f);
    EXPECT_LE(low.y, -2.1f);
    // 0.3 lies between the rows at -0.25 and 0.675, so it is kept as it is and not snapped to
    // either.
    eng::Vec2 on = manager->landingPoint({1, 0.3f});
    EXPECT_FLOAT_EQ(on.y, 0.3f);
}

TEST_F(Steel, SignsKeepTheFirstObjectOfATypeAndReplayFromTheStart) {
    auto* a = world->createObject("A");
    auto* b = world->createObject("B");
    a->setActive(false);
    auto* holder = world->createObject("Signs");
    // The holder stays inactive until signEntries is filled, so the controller is switched on with
    // its whole list in place.
    holder->setActive(false);
    auto* signs = holder->addComponent<SteelSignController>();
    signs->signEntries = {{SteelSign::SmallBombing, eng::Ref<eng::GameObject>(a)},
                          {SteelSign::SmallBombing, eng::Ref<eng::GameObject>(b)},
                          {SteelSign::LargeBombing, eng::Ref<eng::GameObject>(b)}};
    holder->setActive(true);
    EXPECT_EQ(signs->GetSignObject(SteelSign::SmallBombing), a);
    EXPECT_EQ(signs->GetSignObject(SteelSign::LargeBombing), b);
    // SmallBombing is listed twice: the first object, a, is kept and the repeat is reported by
    // name.
    EXPECT_TRUE(eng::log::contains("SmallBombing", eng::LogLevel::Warning));
    // The scene's own controller came first and stays the one in use.
    EXPECT_NE(SteelSignController::Instance, signs);
    signs->ActivateSteelSign(SteelSign::SmallBombing);
    EXPECT_TRUE(a->activeSelf());
    // KillZombies has no entry, so asking for it must log an error saying no object was found for
    // that type.
    signs->ActivateSteelSign(SteelSign::KillZombies);
    EXPECT_TRUE(eng::log::contains("未找到类型 KillZombies 对应的物体！", eng::LogLevel::Error));
}

}  // namespace
