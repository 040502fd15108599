// What each walker kind does beyond walking and eating: vaults, rage, lives, shots, releases,
// the sniper's aim, the flame's reach, ice and the steel walker's rate.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/plant_management.h"
#include "plants/plant.h"
#include "plants/projectiles/straight_bullet.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "sun/sun_number.h"
#include "zombie_fixture.h"
#include "zombies/armoured_zombies.h"
#include "zombies/forest_zombie.h"
#include "zombies/shooting_zombies.h"
#include "zombies/special_zombies.h"
#include "zombies/summoning_zombies.h"
#include "zombies/vaulting_zombie.h"
#include "zombies/walker_parts.h"

namespace {

class WalkerBehaviour : public zombie_testing::ZombieTest {
  protected:
    void SetUp() override {
        ZombieTest::SetUp();
        // The fixture and GameManagement refer to the same level object, so a test can change the
        // environment afterwards and the game code sees it. Row r starts at y = -2.3 + r, which
        // gives -2.3 to 1.7 for the five rows.
        level = std::make_shared<LevelData>();
        level->levelEnviornment = "Day";
        for (int r = 0; r < 5; ++r) level->zombieInitPosY.push_back(-2.3f + r);
        GameManagement::levelData = level;
    }
    // Spawns a plant prefab and returns null if the prefab or its Plant component is absent. The
    // row number is independent of the y position, so tests can place plants far apart and still
    // have them all in row 0.
    Plant* plant(const char* name, eng::Vec2 at, int row = 0) {
        auto* o = world->spawn(std::string("Prefabs/Plants/") + name, at);
        auto* p = o ? o->getComponent<Plant>() : nullptr;
        if (p) p->row = row;
        return p;
    }
    // Spawns a walker in a row and returns it as T. The cast gives null when the prefab carries
    // another class, so a null check by the caller covers both a failed spawn and a wrong
    // component.
    template <class T>
    T* kind(const char* name, eng::Vec2 at = {3, 0}, int row = 0) {
        auto* z = walker(name, at);
        if (!z) return nullptr;
        z->pos_row = row;
        z->setPosRow(row);
        return dynamic_cast<T*>(z);
    }
    // Runs until `done` holds, at most `limit` seconds; true when it held.
    template <class F>
    bool until(F done, double limit) {
        // The condition is tested before each frame, so one that already holds costs no time. A
        // limit of 3 allows 180 frames, and the check after the loop still sees the result of the
        // last one.
        for (int i = 0; i < limit * 60; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    // A spawner for the head count, with no schedule of its own.
    ZombieManagement* spawnerHere() {
        auto* zm = world->createObject("ZombieManagement")->addComponent<ZombieManagement>();
        frames(1);
        return zm;
    }
    void clearShots() {
        // Removal is immediate because the next count of shots may come before any frame has run.
        for (auto* b : world->findObjectsOfType<StraightBullet>())
            world->destroyImmediate(&b->gameObject());
    }
    std::shared_ptr<LevelData> level;
};

// ---------------------------------------------------------------- vaulting

TEST_F(WalkerBehaviour, VaulterClearsTheFirstPlantButNotATallOneAndWalksOverSpikes) {
    // The two flags separate three outcomes: over the plant and past it, a vault that ends in
    // front of it, and no vault at all because the walker simply walks across.
    struct Case {
        const char* first;
        bool vaults, lands_behind;
    };
    const Case cases[] = {
        {"WallNut", true, true}, {"TallNut", true, false}, {"Spikeweed", false, true}};
    float y = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        auto* p = plant(c.first, {1.0f, y});
        // The huge health keeps the plant standing for the whole wait, so passing x = 0.2 cannot
        // be the result of having eaten it.
        p->最大血量 = p->血量 = 100000;
        auto* v = kind<PolevaulterZombie>("PolevaulterZombie", {3.2f, y});
        ASSERT_NE(v, nullptr);
        auto* sensor = vaulting::sensorOf(*v, v->子物体);
        ASSERT_NE(sensor, nullptr);
        // Waits for whichever comes first, being well past the plant at x = 1 or starting to eat,
        // so one loop serves all the cases.
        until([&] { return v->gameObject().position().x < 0.2f || v->isEating; }, 25);
        EXPECT_EQ(sensor->已经翻越, c.vaults);
        // The flag is expected only for a vault that was cut short. For TallNut this is !false &&
        // true, hence true; the other two cases give false.
        EXPECT_EQ(walker_parts::getBool(*v, "Interrupt"), !c.lands_behind && c.vaults);
        if (c.lands_behind) {
            EXPECT_LT(v->gameObject().position().x, 0.9f);  // past the plant
        } else {
            EXPECT_GT(v->gameObject().position().x, 1.0f);  // stopped in front, eating it
            EXPECT_TRUE(until([&] { return v->isEating; }, 3));
            EXPECT_EQ(soundCount(static_cast<int>(Sfx::PoleVault)), 1);
        }
        if (c.vaults) {
            seconds(1);
            EXPECT_FALSE(v->杆子);  // the pole is gone after the vault
            EXPECT_TRUE(v->可以啃咬);
        }
        // Requested sounds pile up in a static list, so it is emptied to let the next case count
        // from zero.
        AudioManager::requestedEffects.clear();
        // The cases lie 4 units apart, so what an earlier one leaves behind does not touch the
        // next.
        y += 4;
    }
}

TEST_F(WalkerBehaviour, ForestVaulterTurnsBerserkInABushOfItsRow) {
    // The environment is set before anything is spawned, so objects that look at it on creation
    // already find the forest.
    level->levelEnviornment = "Forest";
    auto* bushObj = world->spawn("Prefabs/Zombies/Bushes", eng::Vec2{1.5f, 0});
    // The bush is itself a Zombie with a row of its own, which has to equal the walker's row for
    // the two to meet. It stands 1.1 units ahead on the walker's way.
    bushObj->getComponent<Zombie>()->pos_row = 0;
    auto* v = kind<ForestPolevaulterZombie>("ForestPolevaulterZombie", {2.6f, 0});
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(until([&] { return v->debuff.狂暴; }, 10));
}

// ---------------------------------------------------------------- lives and rage

TEST_F(WalkerBehaviour, BoneWalkerStandsUpTwiceAndLeavesTheCountTheThirdTime) {
    spawnerHere();
    auto* b = kind<BoneZombie>("BoneZombie");
    // This walker did not come from the spawner, so the test enters it in the list by hand;
    // without that the size checks below would have nothing to count.
    ZombieManagement::场上僵尸.emplace_back(&b->gameObject());
    for (int life = 3; life >= 1; --life) {
        SCOPED_TRACE(life);
        // One hit takes one life however large it is, and the surplus is not carried over.
        // lifeNumber goes 3, 2, 1, 0, and only the last step ends the walker and takes it off the
        // list.
        b->beAttacked(10000, 1, -1);
        EXPECT_EQ(b->lifeNumber, life - 1);
        EXPECT_TRUE(walker_parts::getBool(*b, "Die"));
        if (life > 1) {
            EXPECT_TRUE(b->alive);
            EXPECT_EQ(ZombieManagement::场上僵尸.size(), 1u);
            b->beAttacked(50, 1, -1);  // a heap of bones takes nothing more
            EXPECT_EQ(b->lifeNumber, life - 1);
            seconds(30.5);  // stands up within 20 to 30 s
            // Standing up restores full health, so each life has to be beaten from the start
            // again.
            EXPECT_EQ(b->血量, b->最大血量);
            EXPECT_FALSE(walker_parts::getBool(*b, "Die"));
        }
    }
    EXPECT_FALSE(b->alive);
    EXPECT_TRUE(ZombieManagement::场上僵尸.empty());
}

TEST_F(WalkerBehaviour, NewspaperCracksByThirdsAndItsLossEnrages) {
    // The hits run on from one another: 200 - 66 = 134 keeps the first look, one more gives 133
    // and the second, 67 more give 66 and the third, and the last 66 reach 0. The lost paper keeps
    // its third sprite, because it is hidden and not redrawn.
    struct Case {
        int kind, hit;
        const char* sprite;
        bool angry;
    };
    // 200 paper points: stage 2 at 133 or less, stage 3 at 66 or less, rage at 0.
    const Case cases[] = {{1, 66, "Paper1", false},
                          {1, 1, "Paper2", false},
                          {2, 67, "Paper3", false},
                          {2, 66, "Paper3", true}};
    auto* z = kind<PaperZombie>("PaperZombie");
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->level1ArmorHealth, 200);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hit);
        z->beAttacked(c.hit, c.kind, -1);
        EXPECT_EQ(spriteOf(z->Paper.get()), std::string("Sprites/Zombies/Parts/") + c.sprite);
        EXPECT_EQ(z->LostPaper, c.angry);
        EXPECT_EQ(walker_parts::getBool(*z, "Lost"), c.angry);
    }
    EXPECT_FALSE(z->Paper->activeSelf());
    EXPECT_TRUE(part(z, "Zombie_paper_hands2")->activeSelf());
    // With the paper gone a straight hit still reaches the paper hook with 0: nothing changes.
    const int body = z->血量;
    z->beAttacked(10, 1, -1);
    EXPECT_EQ(z->血量, body - 10);
    EXPECT_TRUE(z->LostPaper);
    // Losing the paper and being angry are separate states. The first is set by the hit itself,
    // the second some time later as the animation runs, hence the wait.
    EXPECT_TRUE(until([&] { return z->Angry; }, 3));  // the angry clip plays its sound
}

TEST_F(WalkerBehaviour, AngryShooterFiresTenOrdinaryShotsThenASpecialOne) {
    auto* z = kind<ShooterPaperZombie>("RepeaterPaperZombie");
    ASSERT_NE(z, nullptr);
    z->fireEvent();  // not angry yet: nothing
    EXPECT_TRUE(world->findObjectsOfType<StraightBullet>().empty());
    // Set directly, so the shot sequence can be tested without first wearing down the paper.
    z->Angry = true;
    std::vector<std::string> shots;
    for (int i = 0; i < 12; ++i) {
        z->fireEvent();
        // Each shot is removed once noted, so the next search finds new ones only. If one call
        // fired two shots, the total of 12 below would give it away.
        for (auto* b : world->findObjectsOfType<StraightBullet>()) {
            shots.push_back(b->gameObject().name());
            EXPECT_EQ(b->Camp, 1);
            // The negative x scale mirrors the shot's picture, to suit a flight towards the
            // plants.
            EXPECT_LT(b->gameObject().localScale().x, 0);
            world->destroyImmediate(&b->gameObject());
        }
    }
    ASSERT_EQ(shots.size(), 12u);
    // Index 10 is the eleventh shot, after ten ordinary ones. The twelfth is ordinary again, which
    // shows that the count starts over.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(shots[i], i == 10 ? "JalapenoPeaZ" : "FirePea") << i;
    z->附加减速();
    EXPECT_FALSE(z->冰冻效果中);  // immune to slow
}

TEST_F(WalkerBehaviour, FootballAndDancerLoseTheirOwnPartGroups) {
    auto* f = kind<FootballZombie>("FootballZombie");
    ASSERT_NE(f, nullptr);
    auto* helmet = part(f, "ZOMBIE_FOOTBALL_HELMET");
    EXPECT_TRUE(helmet->activeSelf());
    // The hit equals the helmet's points exactly, so the helmet is used up with nothing left to
    // reach the body.
    f->beAttacked(f->level1ArmorHealth, 1, -1);  // the helmet goes
    EXPECT_FALSE(helmet->activeSelf());
    // Subtracting a third of the maximum brings the body exactly to the limit where limbs fall.
    // With 900 of 900 points the hit would be 600 and leave 300.
    f->beAttacked(f->血量 - f->最大血量 / 3, 1, -1);  // arm and head
    // The football walker's lost parts are switched off by their renderers, while the dancer's are
    // deactivated as whole objects, so the two loops check different things.
    for (const char* n : {"ZOMBIE_FOOTBALL_LEFTARM_UPPER", "ZOMBIE_FOOTBALL_LEFTARM_LOWER",
                          "ZOMBIE_FOOTBALL_LEFTARM_HAND", "ZOMBIE_FOOTBALL_HEAD"})
        EXPECT_FALSE(part(f, n)->getComponent<eng::SpriteRenderer>()->enabled()) << n;
    EXPECT_TRUE(f->dying);

    auto* d = kind<BackupDancer>("BackupDancer", {3, 4});
    ASSERT_NE(d, nullptr);
    d->beAttacked(d->血量 - d->最大血量 / 3, 1, -1);
    for (const char* n :
         {"ZOMBIE_DANCER__HEAD", "ZOMBIE_BACKUP_STASH",
          "ZOMBIE_BACKUP_CHOPS(Zombie_disco_chops_part1)",
          "ZOMBIE_BACKUP_CHOPS(Zombie_disco_chops_part2)", "ZOMBIE_BACKUP_OUTERARM_LOWER"})
        EXPECT_FALSE(part(d, n)->activeSelf()) << n;
    // The upper arm stays in place and takes the broken sprite; it is the lower part that
    // disappears.
    EXPECT_EQ(spriteOf(part(d, "ZOMBIE_BACKUP_OUTERARM_UPPER")), d->brokenArm);
    EXPECT_EQ(soundCount(static_cast<int>(Sfx::LimbOff)), 4);  // arm and head of each
}

TEST_F(WalkerBehaviour, GargantuarBucketCracksByThousandsAndFallsAt3000) {
    auto* g = kind<GargantuarZombie>("GargantuarZombie");
    ASSERT_NE(g, nullptr);
    // Fixed health makes the thresholds below round numbers, whatever the prefab holds.
    g->最大血量 = g->血量 = 9000;
    struct Step {
        int hit;
        const char* bucket;
        bool hasBucket;
    };
    // The look depends on the total lost: 999 changes nothing, 1000 gives the second bucket and
    // 2000 the third. At 3000 lost, with 6000 left, the bucket is gone.
    const Step steps[] = {{999, "Bucket1", true},
                          {1, "Bucket2", true},
                          {1000, "Bucket3", true},
                          {1000, "Bucket3", false}};
    for (const auto& s : steps) {
        g->beAttacked(s.hit, 0, -1);
        EXPECT_EQ(g->hasBucket, s.hasBucket) << s.hit;
        if (s.hasBucket) {
            EXPECT_TRUE(spriteOf(g->bucket.get()).ends_with(s.bucket)) << s.hit;
        }
    }
    EXPECT_FALSE(g->bucket->getComponent<eng::SpriteRenderer>()->enabled());
    g->beAttacked(g->血量 - 3000, 0, -1);  // 3000 of 9000: both cracked looks
    EXPECT_EQ(spriteOf(g->gargantuar_head.get()), g->head_Broken);
    EXPECT_EQ(spriteOf(g->gargantuar_outerarm_lower.get()), g->lower_Broken);
}

// ---------------------------------------------------------------- shooters

TEST_F(WalkerBehaviour, EachShooterWalkerFiresItsShotOverLowPlantsAtThePlants) {
    struct Case {
        const char* kind;
        const char* shot;
        int count;
    };
    const Case cases[] = {{"PeaShooterZ", "PeaZ", 1},
                          {"FirePeaShooterZ", "FirePea", 1},
                          {"RepeaterZ", "PeaZ", 2},
                          {"GatlingPeaZ", "PeaZ", 4}};
    float y = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto* low = plant("WallNut", {2.0f, y});
        // A WallNut is turned into a low plant here, so type alone decides whether shots pass;
        // both plants are otherwise the same prefab. The low one stands nearer to the shooter and
        // would be hit first.
        low->植物类型 = PlantType::低矮植物;
        auto* target = plant("WallNut", {0.5f, y});
        const int lowHp = low->血量, targetHp = target->血量;
        auto* z = kind<CommonShooterZ>(c.kind, {4.0f, y});
        ASSERT_NE(z, nullptr);
        z->fireEvent();
        auto shots = world->findObjectsOfType<StraightBullet>();
        // Counted before any frame runs, so shots fired by the animation clip cannot mix with
        // those of this one call.
        ASSERT_EQ(static_cast<int>(shots.size()), c.count);
        for (auto* b : shots) {
            EXPECT_EQ(b->gameObject().name(), c.shot);
            EXPECT_EQ(b->Camp, 1);
            EXPECT_EQ(b->row, 0);
        }
        seconds(2);
        EXPECT_EQ(low->血量, lowHp);        // passed over
        EXPECT_LT(target->血量, targetHp);  // hit
        // The shooter goes first and the shots are cleared two frames later. In the other order it
        // could fire again after the clearing and spoil the next case's count.
        for (auto* o : {&low->gameObject(), &target->gameObject(), &z->gameObject()})
            world->destroy(o);
        frames(2);
        clearShots();  // the clip fired too meanwhile
        y += 4;
    }
}

TEST_F(WalkerBehaviour, CharmedShooterShotsStayThePlayersAndTheBackShooterFiresBehind) {
    auto* z = kind<CommonShooterZ>("PeaShooterZ");
    z->切换魅惑状态();
    z->fireEvent();
    auto shots = world->findObjectsOfType<StraightBullet>();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]->Camp, 0);
    // The first shooter and its shots must be gone before the second part, which expects exactly
    // two shots in the world.
    world->destroyImmediate(&z->gameObject());
    clearShots();

    auto* back = kind<BackRepeaterZ>("BackRepeaterZ", {0, 4});
    auto* behind = plant("WallNut", {2.0f, 4});
    const int hp = behind->血量;
    back->fireEvent();
    shots = world->findObjectsOfType<StraightBullet>();
    ASSERT_EQ(shots.size(), 2u);
    // The search promises no order for the two shots, so their distance is compared without its
    // sign.
    EXPECT_NEAR(
        std::fabs(shots[0]->gameObject().position().x - shots[1]->gameObject().position().x),
        BackRepeaterZ::kSpacing, 1e-4f);
    // Negative speed reverses the usual flight, sending the shots to the right, where the plant
    // stands at x = 2 behind a walker at x = 0.
    for (auto* b : shots) EXPECT_LT(b->speed, 0);
    seconds(1.5);
    EXPECT_LT(behind->血量, hp);
}

TEST_F(WalkerBehaviour, BowlingBallStopsAtSpikesTurnsAtTheFirstPlantAndBouncesAfter) {
    auto ball = [&](eng::Vec2 at) {
        auto* o = world->spawn("Prefabs/Bullets/BowlingBall_Zombie", at);
        return o->getComponent<BowlingBall_Zombie>();
    };
    plant("Spikeweed", {1.0f, 0});
    // A Ref turns empty when its object is destroyed, so it can be tested afterwards where a raw
    // pointer would dangle.
    eng::Ref<BowlingBall_Zombie> stopped(ball({2.5f, 0}));
    seconds(0.6);
    EXPECT_FALSE(stopped);
    EXPECT_EQ(soundCount(static_cast<int>(Sfx::BallStop)), 1);

    auto* first = plant("WallNut", {1.0f, 4});
    const int hp = first->血量;
    auto* b = ball({2.5f, 4});
    seconds(0.45);
    // The first plant loses the ball's own damage plus a tenth of its health, in whole numbers;
    // with 4000 points the tenth would be 400.
    EXPECT_EQ(hp - first->血量, b->hurt + hp / 10);
    EXPECT_NEAR(b->direction.x, -BowlingBall_Zombie::kDiagonal, 1e-6f);
    EXPECT_NEAR(std::fabs(b->direction.y), BowlingBall_Zombie::kDiagonal, 1e-6f);
    // The ball may turn up or down, so the sign is kept here to place the next plant on its path
    // and to tell the bounce from the first turn.
    const float dy = b->direction.y;
    // The next plant on its diagonal bounces it back vertically.
    eng::Vec2 next = b->gameObject().position() + b->direction * 1.0f;
    plant("WallNut", next);
    seconds(0.5);
    // A bounce flips the vertical part alone. The horizontal part stays the same, so the ball
    // zigzags onwards and does not return.
    EXPECT_NEAR(b->direction.y, -dy, 1e-6f);
    EXPECT_NEAR(b->direction.x, -BowlingBall_Zombie::kDiagonal, 1e-6f);
}

TEST_F(WalkerBehaviour, CharmedBowlerThrowsNothing) {
    auto* z = kind<BowlingZombie>("BowlingBallZombie");
    z->切换魅惑状态();
    z->fireEvent();
    EXPECT_TRUE(world->findObjectsOfType<BowlingBall_Zombie>().empty());
}

// ---------------------------------------------------------------- suns and chickens

TEST_F(WalkerBehaviour, BlackSunTakesFromTheCounterAndACharmedSunflowerMakesOrdinarySuns) {
    struct Case {
        int type;
        float difficulty;
        int value;
    };
    // Types 0 and 1 give negative values that grow with difficulty, from -25 to -50 and from -5 to
    // -10 in these samples. The last type yields the plain 25 as a gain.
    for (const Case c :
         {Case{0, 2, -25}, Case{0, 4, -50}, Case{1, 2, -5}, Case{1, 3.5f, -10}, Case{7, 4, 25}})
        EXPECT_EQ(FlowerZSun::valueFor(c.type, c.difficulty, 25), c.value);

    auto* counterObj = world->createObject("SunText");
    counterObj->addComponent<eng::TextRenderer>();
    auto* counter = counterObj->addComponent<SunNumber>();
    frames(1);
    // Set after the first frame, so that nothing the counter does on starting can replace it.
    counter->nowSun = 100;
    auto* z = kind<SunFlowerZ>("SunFlowerZ");
    ASSERT_NE(z, nullptr);
    z->CreateSun();
    // The counter does not change at the call itself but some time after, once the sun has taken
    // its 25 points: 100 - 25 = 75.
    EXPECT_TRUE(until([&] { return counter->GetSunNum() == 75; }, 10));
    // Slowed once, it makes suns half as often for good.
    z->附加减速();
    z->CreateSun();
    EXPECT_EQ(z->createDuration, 48);
    z->切换魅惑状态();
    z->CreateSun();
    bool ordinary = false;
    // Black suns from the earlier calls may still be in the world. The sign and the cast leave
    // them out, so only a sun made while charmed can satisfy this.
    for (auto* s : world->findObjectsOfType<SunBase>())
        ordinary |= s->sunNumber > 0 && !dynamic_cast<FlowerZSun*>(s);
    EXPECT_TRUE(ordinary);
}

TEST_F(WalkerBehaviour, ChickensComeOnceAtNineTenthsOrTheFirstBiteIntoNeighbouringRows) {
    // The bounds lo and hi are the walker's own row and its neighbours, cut off at the field's
    // ends: row 2 allows 1 to 3, row 0 allows 0 to 1 and row 4 allows 3 to 4.
    struct Case {
        int row;
        bool byBite;
        int lo, hi;
    };
    for (const Case c : {Case{0, false, 0, 1}, Case{2, true, 1, 3}, Case{4, false, 3, 4}}) {
        SCOPED_TRACE(c.row);
        auto* z = kind<ChickenZombie>("ChickenZombie", {3, level->zombieInitPosY[c.row]}, c.row);
        ASSERT_NE(z, nullptr);
        EXPECT_TRUE(z->Chicken_Rope->activeSelf());
        if (c.byBite) {
            z->attack();
        } else {
            z->beAttacked(49, 0, -1);  // 451 of 500: not yet
            EXPECT_FALSE(z->created);
            // 451 - 1 = 450 is exactly nine tenths of 500, so reaching the limit is enough to
            // release the chickens.
            z->beAttacked(1, 0, -1);
        }
        EXPECT_TRUE(z->created);
        EXPECT_FALSE(z->Chicken_Rope->activeSelf());
        frames(1);
        std::vector<Zombie*> chickens;
        for (auto* w : world->findObjectsOfType<Zombie>())
            if (w->gameObject().name() == "Chicken") chickens.push_back(w);
        ASSERT_EQ(chickens.size(), 5u);
        for (auto* ch : chickens) {
            EXPECT_GE(ch->pos_row, c.lo);
            EXPECT_LE(ch->pos_row, c.hi);
            // The height must come from the row the chicken was given and not from the walker, or
            // it would be drawn in one row and fight in another.
            EXPECT_FLOAT_EQ(ch->gameObject().position().y, level->zombieInitPosY[ch->pos_row]);
            // These are removed at once so that the recount below would show only chickens from a
            // second release.
            world->destroyImmediate(&ch->gameObject());
        }
        // Both triggers are tried again, the hit and the bite, since either could start a second
        // release if the walker did not remember the first.
        z->beAttacked(100, 0, -1);
        z->attack();
        frames(1);
        int more = 0;
        for (auto* w : world->findObjectsOfType<Zombie>())
            more += w->gameObject().name() == "Chicken";
        EXPECT_EQ(more, 0);  // once only
        EXPECT_EQ(soundCount(static_cast<int>(Sfx::Chickens)), 1);
        AudioManager::requestedEffects.clear();
        world->destroyImmediate(&z->gameObject());
    }
}

// ---------------------------------------------------------------- paper charms

TEST_F(WalkerBehaviour, PaperCharmChainPassesCaptaincyOnMadnessAndDeath) {
    std::vector<ChineseZombie*> chain;
    for (int i = 0; i < 4; ++i) chain.push_back(kind<ChineseZombie>("ChineseZombie", {2.f + i, 0}));
    // The chain is linked both ways by hand, with prior pointing towards the captain and next away
    // from it. The first has no prior and the last no next.
    for (int i = 0; i < 4; ++i) {
        chain[i]->isCaptain = i == 0;
        if (i > 0) chain[i]->prior = eng::Ref<ChineseZombie>(chain[i - 1]);
        if (i < 3) chain[i]->next = eng::Ref<ChineseZombie>(chain[i + 1]);
    }
    // Called on the captain alone, yet all three behind must stop, so the order has to travel
    // along the next links.
    chain[0]->stopFollower();
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(walker_parts::getBool(*chain[i], "Walk"));
    chain[0]->startFollower();
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(walker_parts::getBool(*chain[i], "Walk"));

    // The second goes mad: it leads alone, the third leads the rest, the first keeps none.
    const int bite = chain[1]->攻击力;
    chain[1]->mad();
    EXPECT_EQ(chain[1]->攻击力, 2 * bite);
    EXPECT_TRUE(chain[1]->isCaptain);
    EXPECT_FALSE(chain[1]->prior);
    EXPECT_FALSE(chain[1]->next);
    // The gap is not closed: the first is not joined to the third. Each side ends up as its own
    // group, and the third needs the captaincy or nobody would lead the fourth.
    EXPECT_FALSE(chain[0]->next);
    EXPECT_TRUE(chain[2]->isCaptain);
    EXPECT_FALSE(chain[2]->prior);
    EXPECT_FALSE(part(chain[1], "paper")->activeSelf());
    EXPECT_EQ(spriteOf(part(chain[1], "head")), chain[1]->madHead);
    // Every walker has its own random speed factor, so the bare ratio says little. Multiplying by
    // one factor and dividing by the other cancels them: with 1.1 and 0.9, a rate 1.5 times as
    // fast gives 1.65 / 0.9, which corrects back to 1.5.
    const float rate = chain[1]->animationRate() / chain[0]->animationRate();
    EXPECT_GE(rate * chain[0]->随机速度乘区 / chain[1]->随机速度乘区, 1.5f - 1e-4f);

    // The third dies: the fourth leads.
    chain[2]->die();
    // Death hands the lead on just as madness does, and the new captain must drop its link to the
    // dead walker.
    EXPECT_TRUE(chain[3]->isCaptain);
    EXPECT_FALSE(chain[3]->prior);

    // With this flag set, madness multiplies the bite by four and not by two.
    chain[3]->可以狂暴暴走 = true;
    const int b3 = chain[3]->攻击力;
    chain[3]->mad();
    EXPECT_EQ(chain[3]->攻击力, 4 * b3);
}

// ---------------------------------------------------------------- sniper and flame

TEST_F(WalkerBehaviour, SniperAimsAtTheWeakestPlantTheLaterOfEqualsAndHits500) {
    auto* a = plant("WallNut", {-2, 0});
    auto* b = plant("WallNut", {-1, 1});
    auto* c = plant("WallNut", {0, 2});
    a->血量 = 300;
    b->血量 = 200;
    c->血量 = 200;
    // The sniper picks from the list of registered plants, so order matters here. b and c tie at
    // 200, and c, added last, is the one expected.
    for (auto* p : {a, b, c}) PlantManagement::AddPlant(p);
    auto* h = kind<HunterZombie>("HunterZombie");
    ASSERT_NE(h, nullptr);
    h->GetTarget();
    EXPECT_EQ(h->TargetPlant.get(), c);
    // Checked with ASSERT because the mark is dereferenced below. It takes time to slide to its
    // target, hence the wait of just over a second before comparing positions.
    ASSERT_TRUE(h->shootImage);
    seconds(1.05);
    EXPECT_NEAR((h->shootImage->position() - c->gameObject().position()).length(), 0, 0.05f);
    // The plant is given more than the 500 points of damage, so it survives the shot and its
    // remaining health can be read.
    c->最大血量 = c->血量 = 1000;
    h->Shoot();
    EXPECT_EQ(c->血量, 500);
    // Together with the earlier wait this makes 1.35 seconds, past the mark's lifetime.
    seconds(0.3);
    EXPECT_FALSE(h->shootImage);  // the mark lives 1.2 s
    PlantManagement::场上植物.clear();
    // With no plants on the list the old target must be dropped, even though its object still
    // exists.
    h->GetTarget();
    EXPECT_FALSE(h->TargetPlant);
}

TEST_F(WalkerBehaviour, FlameBurnsOnlyPlantsOfItsRowWithinReach) {
    struct Case {
        int plantRow;
        float plantX;
        bool stops;
    };
    // Reach: from about half a cell to three and a half cells ahead.
    float y = 0;
    // The first plant is in the same row 1.7 units ahead. The second stands at the same distance
    // but carries another row number, and the third is 4.7 units away, too far for the flame at
    // first.
    for (const Case c : {Case{0, 1.5f, true}, Case{1, 1.5f, false}, Case{0, -1.5f, false}}) {
        SCOPED_TRACE(std::to_string(c.plantRow) + " " + std::to_string(c.plantX));
        auto* p = plant("WallNut", {c.plantX, y}, c.plantRow);
        // The plant outlasts the three seconds, so any loss of health shows burning and the walker
        // has no gap to walk through.
        p->最大血量 = p->血量 = 100000;
        auto* z = kind<FireGunZ>("FireGunZombie", {3.2f, y});
        ASSERT_NE(z, nullptr);
        const float x0 = z->gameObject().position().x;
        seconds(3);
        const bool burnt = p->血量 < 100000;
        EXPECT_EQ(burnt, c.stops);
        // Burning and stopping go together: a walker with a target stands still, while one without
        // must have moved on by more than 0.2.
        EXPECT_EQ(z->gameObject().position().x < x0 - 0.2f, !c.stops);  // walks on otherwise
        world->destroy(&z->gameObject());
        world->destroy(&p->gameObject());
        frames(2);
        y += 4;
    }
}

// ---------------------------------------------------------------- ice, steel and specials

TEST_F(WalkerBehaviour, SnowWalkerRaisesAShieldAtHalfPointsThatFireAndSquashBreak) {
    auto* s = kind<SnowZombie>("GrassMaker");
    ASSERT_NE(s, nullptr);
    // Stops one point short of the limit. With 500 points the hit is 249 and leaves 251, and the
    // next single point reaches 250 and raises the shield.
    s->beAttacked(s->血量 / 2 - 1, 0, -1);
    EXPECT_FALSE(s->haveIce);
    s->beAttacked(1, 0, -1);
    EXPECT_TRUE(s->haveIce);
    // The flag is set by the hit, but the shield object appears a little later, so the test waits
    // for it before taking it from the list.
    ASSERT_TRUE(until([&] { return !world->findObjectsOfType<IceShield>().empty(); }, 3));
    auto* shield = world->findObjectsOfType<IceShield>()[0];
    EXPECT_LT(shield->gameObject().position().x, s->gameObject().position().x);
    EXPECT_EQ(shield->myZombie.get(), &s->gameObject());
    EXPECT_TRUE(until([&] { return s->血量 >= s->最大血量; }, 10));  // recovers 200 a step
    frames(1);
    shield->beBurned(20);
    EXPECT_EQ(shield->血量, 1800 - 400);
    shield->附加减速();
    EXPECT_FALSE(shield->冰冻效果中);
    // The Ref is taken before the squash, because the shield pointer may no longer be used once
    // the object is gone.
    eng::Ref<eng::GameObject> obj(&shield->gameObject());
    shield->beSquashed();
    frames(1);
    EXPECT_FALSE(obj);  // 1400 points: one squash is enough
}

TEST_F(WalkerBehaviour, IceShellMeltsBySteps) {
    struct Case {
        int ice;
        int fire;
        int iceAfter, bodyLoss;
    };
    auto* z = kind<IceBlockZombie>("IceBlockZombie");
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->level1ArmorHealth, 1800);
    z->beBurned(20);  // 400 of the ice
    EXPECT_EQ(z->level1ArmorHealth, 1400);
    EXPECT_EQ(z->iceState, IceBlockZombieState::IceComplete);
    // 0.7 * 1800 = 1260, and reaching the line exactly already changes the look. At 1400 the shell
    // was still complete, being about 0.78 of the full amount.
    z->beAttacked(140, 1, -1);  // 1260: the 0.7 line
    EXPECT_EQ(z->iceState, IceBlockZombieState::IceIncomplete1);
    EXPECT_TRUE(spriteOf(z->hat.get()).ends_with("Head/IceIncomplete1"));
    z->level1ArmorHealth = 300;
    z->beBurned(20);  // less ice than 400: melts away, the look follows on the next hit
    // The remainder stops at 0 and does not become negative, although the fire would take 400 and
    // just 300 were left.
    EXPECT_EQ(z->level1ArmorHealth, 0);
    EXPECT_EQ(z->iceState, IceBlockZombieState::IceIncomplete1);
    z->beAttacked(5, 1, -1);
    EXPECT_EQ(z->iceState, IceBlockZombieState::NoIce);
    // The jaw and the upper arm must be active again now that no ice covers them.
    EXPECT_TRUE(z->jaw->activeSelf());
    EXPECT_TRUE(z->outerarm_upper->activeSelf());
    const int body = z->血量;
    z->beBurned(20);
    EXPECT_EQ(body - z->血量, 10);  // fire deals exactly 10 once the ice is gone
    z->附加减速();
    EXPECT_TRUE(z->冰冻效果中);  // no ice: slows
}

TEST_F(WalkerBehaviour, SteelWalkerMovesAtThreeQuartersAndYetiBurnsDouble) {
    auto* steel = kind<SteelZombie>("SteelZombie");
    ASSERT_NE(steel, nullptr);
    // The value 2 has no effect: this walker keeps its own factor of 0.75 whatever the
    // surroundings ask for, and its animation rate follows from that.
    steel->set环境速度乘区(2);
    EXPECT_FLOAT_EQ(steel->环境速度乘区(), 0.75f);
    EXPECT_FLOAT_EQ(steel->animationRate(), steel->随机速度乘区 * 0.75f);
    auto* plain = kind<Zombie>("ZombieNormal", {3, 4});
    // With both random factors at 1, the distances differ by the steel factor alone. The new
    // values take effect through the reload calls that follow.
    plain->随机速度乘区 = steel->随机速度乘区 = 1;
    steel->加载动画速度();
    plain->加载动画速度();
    const float s0 = steel->gameObject().position().x, p0 = plain->gameObject().position().x;
    seconds(4);
    const float ds = s0 - steel->gameObject().position().x,
                dp = p0 - plain->gameObject().position().x;
    // Distance is measured because walking follows the animation's speed, so a slower clip has to
    // cover three quarters of the ground in the same time.
    EXPECT_NEAR(ds / dp, 0.75f, 0.03f);

    auto* yeti = kind<YetiZombie>("YetiZombie", {3, 8});
    const int hp = yeti->血量;
    yeti->beBurned(30);
    EXPECT_EQ(hp - yeti->血量, 60);
}

TEST_F(WalkerBehaviour, TreePeopleHideUnlessEatingAndGhostsNeverEatButEndTheBattle) {
    auto* t = kind<TreePeopleZombie>("TreePeopleZombie");
    frames(1);
    EXPECT_TRUE(t->buff.隐匿);
    auto* food = plant("WallNut", {t->gameObject().position().x - 0.7f, 0});
    ASSERT_TRUE(until([&] { return t->isEating; }, 10));
    frames(1);
    EXPECT_FALSE(t->buff.隐匿);  // seen while it eats
    // With the food gone it stops eating, and it must hide again without any further event. Two
    // frames allow for the removal and for the walker to notice it.
    world->destroy(&food->gameObject());
    frames(2);
    EXPECT_TRUE(t->buff.隐匿);
    // Other walkers start dying at a third of their health. This one is left with a single point
    // and must still be alive and not bleeding.
    t->beAttacked(t->血量 - 1, 0, -1);
    EXPECT_TRUE(t->alive);  // no head to lose: dies only at 0
    EXPECT_FALSE(t->bleeding());

    auto* g = kind<Ghost>("Ghost", {3, 4});
    // The ghost is spawned at x = 3 but may be moved up to 2 units back on entering, so the plant
    // below is placed relative to where it really stands.
    EXPECT_GE(g->gameObject().localPosition().x, 3);
    EXPECT_LE(g->gameObject().localPosition().x, 5);
    EXPECT_TRUE(g->buff.隐匿);
    EXPECT_EQ(soundCount(static_cast<int>(Sfx::GhostEnter)), 1);
    auto* p = plant("WallNut", {g->gameObject().position().x - 0.6f, 4});
    const int hp = p->血量;
    // Six seconds would be ample for a walker that eats to bite a plant 0.6 units ahead, so
    // unchanged health shows that it passes by.
    seconds(6);
    EXPECT_EQ(p->血量, hp);
    EXPECT_FALSE(g->isEating);
}

TEST_F(WalkerBehaviour, PollutedForestWalkerGrowsArmourFromEveryBodyHit) {
    level->levelEnviornment = "Forest";
    auto* z = kind<ForestZombie_P>("ForestZombie_P");
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->buff.坚韧, 4);
    struct Step {
        int body, armour;
    };
    // The first hit reaches the body, leaves it at 250 and raises 200 points of armour. The next
    // two are taken by the armour alone, 200 - 50 = 150 and then 100, so the body stays at 250.
    for (const Step s : {Step{250, 200}, Step{250, 150}, Step{250, 100}}) {
        z->beAttacked(50, 1, -1);
        EXPECT_EQ(z->血量, s.body);
        EXPECT_EQ(z->level1ArmorHealth, s.armour);
    }
}

TEST_F(WalkerBehaviour, HiddenWalkerStaysHiddenAndLetsOutWalkersOfTheLevel) {
    level->levelEnviornment = "Forest";
    auto* zm = spawnerHere();
    // The level lists a single kind, so whatever the hidden walker chooses from it has a known
    // name that can be counted.
    zm->useSchedule(eng::Json::parse(R"({"totalZombies": 1, "info": [{"deltaTime": 5}],
        "zombieWeights": [{"name": "ForestConeZombie", "weight": 1}]})"),
                    "test");
    auto* h = kind<HiddenZombie>("ForestHiddenZombie", {4, level->zombieInitPosY[2]}, 2);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->buff.隐匿);
    seconds(20.2);
    int cones = 0;
    for (auto* w : world->findObjectsOfType<Zombie>())
        if (w->gameObject().name() == "ForestConeZombie") {
            ++cones;
            EXPECT_EQ(w->pos_row, 2);
        }
    // Exactly one is expected within the 20.2 seconds, in the hidden walker's own row.
    EXPECT_EQ(cones, 1);
}

// ---------------------------------------------------------------- counted once

TEST_F(WalkerBehaviour, AWalkerKilledInTheFrameOfItsSummonVaultOrRevivalLeavesTheCountOnce) {
    spawnerHere();
    struct Case {
        const char* kind;
        // Plain function pointers are enough, as the lambdas capture nothing. Their static casts
        // rely on the prefab named beside them carrying that class.
        void (*act)(Zombie&);
    };
    const Case cases[] = {
        {"BoneZombie",
         [](Zombie& z) {
             auto& b = static_cast<BoneZombie&>(z);
             b.lifeNumber = 1;
             b.revive();
         }},
        {"ChickenZombie", [](Zombie& z) { static_cast<ChickenZombie&>(z).CreateChicken(); }},
        {"PolevaulterZombie", [](Zombie& z) { static_cast<PolevaulterZombie&>(z).关闭碰撞箱(); }},
        {"ForestHiddenZombie", [](Zombie& z) { static_cast<HiddenZombie&>(z).CreateZombie(); }},
    };
    float y = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The bystander shares the list with the victim. If a second death removed one entry too
        // many, or the wrong one, it would be missing.
        auto* bystander = kind<Zombie>("ZombieNormal", {4, y + 1});
        auto* z = kind<Zombie>(c.kind, {3, y});
        ASSERT_NE(z, nullptr);
        auto& count = ZombieManagement::场上僵尸;
        count = {eng::Ref<eng::GameObject>(&z->gameObject()),
                 eng::Ref<eng::GameObject>(&bystander->gameObject())};
        c.act(*z);
        // Three ways of dying follow the special action with no frame in between. The first must
        // take the walker off the list and the others must find nothing left to do.
        z->beAttacked(100000, 0, -1);
        z->LawnMowerDie();
        z->die();
        ASSERT_EQ(count.size(), 1u);
        EXPECT_EQ(count.front().get(), &bystander->gameObject());
        // The frame runs whatever the action and the deaths left pending before the next case
        // begins.
        frames(1);
        count.clear();
        y += 4;
    }
}

}  // namespace
