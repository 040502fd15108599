// The walker's damage model: which pools each damage kind reaches, the crack stages of cones,
// buckets and doors, losing arm and head, the bleed, the special kills and the label.
#include <gtest/gtest.h>

#include "zombie_fixture.h"

using zombie_testing::ZombieTest;

namespace {

// Records what reached each pool, so the calls the kinds rely on can be seen.
class ProbeZombie : public Zombie {
  public:
    // Pairs of pool and amount in call order: '2' for the door, '1' for the head armour and 'b'
    // for the body.
    std::vector<std::pair<char, int>> calls;
    // The two armour hooks only record and do not call the base, yet the cases expect the armour
    // points to drop. The points are therefore taken off by the caller, and the hook receives the
    // amount that was absorbed.
    void HandleLevel1ArmorDamage(int32_t h) override { calls.push_back({'1', h}); }
    void HandleLevel2ArmorDamage(int32_t h) override { calls.push_back({'2', h}); }
    void HandleBodyDamage(int32_t h) override {
        // The body hook passes the hit on to the base, so that the body loss is the real one.
        calls.push_back({'b', h});
        Zombie::HandleBodyDamage(h);
    }
};

}  // namespace

// Each row gives the three pools before and after one hit, with the hook calls it must cause.
// Example: 100 straight at a door of 30 takes 30 there, finds 0 on the head and leaves 70 for the
// body, 270 - 70 = 200. Kind 1 calls the level-1 hook even with 0, while kind 2 without head
// armour goes to the body directly.
TEST_F(ZombieTest, DamageKindsReachDoorHeadAndBodyInOrder) {
    struct Case {
        const char* what;
        int kind, door, head, body, hurt;
        int doorAfter, headAfter, bodyAfter;
        std::vector<std::pair<char, int>> calls;
    };
    const std::vector<Case> cases = {
        {"straight: door first, rest to body",
         1,
         30,
         0,
         270,
         100,
         0,
         0,
         200,
         {{'2', 30}, {'1', 0}, {'b', 70}}},
        {"lobbed: door skipped", 2, 30, 0, 270, 100, 30, 0, 170, {{'b', 100}}},
        {"body only: both armours bypassed", 0, 30, 370, 270, 50, 30, 370, 220, {{'b', 50}}},
        {"detonation: door, then head, then body",
         3,
         30,
         100,
         270,
         200,
         0,
         0,
         200,
         {{'2', 30}, {'1', 100}, {'b', 70}}},
        {"straight into a cone: body untouched", 1, 0, 370, 270, 50, 0, 320, 270, {{'1', 50}}},
        {"door absorbs all: head pool not called", 1, 100, 370, 270, 60, 40, 370, 270, {{'2', 60}}},
        {"lobbed into a cone behind a door", 2, 1100, 370, 270, 50, 1100, 320, 270, {{'1', 50}}},
        {"no armour: level-1 hook still called with 0",
         1,
         0,
         0,
         270,
         40,
         0,
         0,
         230,
         {{'1', 0}, {'b', 40}}},
        {"kind 5 does nothing", 5, 30, 370, 270, 100, 30, 370, 270, {}},
        {"kind -1 does nothing", -1, 30, 370, 270, 100, 30, 370, 270, {}},
        {"kind 4 does nothing", 4, 30, 370, 270, 100, 30, 370, 270, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* z = world->createObject("probe")->addComponent<ProbeZombie>();
        frames(1);
        // The pools are filled after the first frame, so nothing the component does on starting
        // can replace the values of the case.
        z->level2ArmorHealth = z->level2ArmorMaxHealth = c.door;
        z->level1ArmorHealth = z->level1ArmorMaxHealth = c.head;
        z->血量 = c.body;
        z->最大血量 = 0;  // thresholds at 0: arm and head stay on
        // The list of requested sounds is static and shared by all walkers, so it is emptied
        // before each hit that is measured.
        AudioManager::requestedEffects.clear();
        z->beAttacked(c.hurt, c.kind, 2);
        EXPECT_EQ(z->level2ArmorHealth, c.doorAfter);
        EXPECT_EQ(z->level1ArmorHealth, c.headAfter);
        EXPECT_EQ(z->血量, c.bodyAfter);
        EXPECT_EQ(z->calls, c.calls);
        // Sound and flash happen whatever the kind.
        EXPECT_EQ(AudioManager::requestedEffects, std::vector<int>{2});
        frames(2);
        EXPECT_GT(z->flashAlpha(), 0.f);
    }
}

// The sound depends on the armour the hit meets and not only on the walker: a straight hit on the
// screen door sounds like metal, 11 and 12, while a lobbed one passes the door and gives the plain
// pair 2 and 3. Sound argument 2 gives the plain pair even on a cone, and 0 or -1 gives silence.
TEST_F(ZombieTest, HitSoundsFollowArmourAndAlternate) {
    struct Case {
        const char* kind;
        int bulletType, music;
        std::vector<int> sounds;  // two hits in a row
    };
    const std::vector<Case> cases = {
        {"ZombieNormal", 1, 1, {2, 3}},     {"ConeZombie", 1, 1, {9, 10}},
        {"BucketZombie", 2, 1, {11, 12}},   {"ScreenDoorZombie", 1, 1, {11, 12}},
        {"ScreenDoorZombie", 2, 1, {2, 3}}, {"ConeZombie", 1, 2, {2, 3}},
        {"ConeZombie", 1, 0, {}},           {"ConeZombie", 1, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " kind " + std::to_string(c.bulletType) + " sound " +
                     std::to_string(c.music));
        auto* z = walker(c.kind);
        ASSERT_NE(z, nullptr);
        AudioManager::requestedEffects.clear();
        // A hit of one point leaves the armour standing, so the second hit meets the same surface
        // and only the alternation can change the sound.
        z->beAttacked(1, c.bulletType, c.music);
        z->beAttacked(1, c.bulletType, c.music);
        EXPECT_EQ(AudioManager::requestedEffects, c.sounds);
    }
}

// The steps lie on both sides of each limit, and the limits are whole-number thirds. For a cone of
// 370 a third is 123 and two thirds are 246, so 247 is still intact and 246 is cracked. For 1100
// they are 366 and 732. The limit itself already belongs to the worse stage.
TEST_F(ZombieTest, ArmourShowsEachCrackStageAtItsThreshold) {
    struct Step {
        int leftAfter;  // armour points after the hit
        const char* sprite;
        bool shown;
    };
    struct Case {
        const char* kind;
        const char* part;
        bool door;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"ConeZombie",
         "ZOMBIE_CONE1",
         false,
         {{247, "Sprites/Zombies/Rig/Cone1", true},
          {246, "Sprites/Zombies/Rig/Cone2", true},
          {124, "Sprites/Zombies/Rig/Cone2", true},
          {123, "Sprites/Zombies/Rig/Cone3", true},
          {0, "Sprites/Zombies/Rig/Cone3", false}}},
        {"BucketZombie",
         "ZOMBIE_BUCKET1",
         false,
         {{733, "Sprites/Zombies/Rig/Bucket1", true},
          {732, "Sprites/Zombies/Rig/Bucket2", true},
          {366, "Sprites/Zombies/Rig/Bucket3", true},
          {0, "Sprites/Zombies/Rig/Bucket3", false}}},
        {"ForestConeZombie",
         "ZOMBIE_CONE1",
         false,
         {{401, "Sprites/Zombies/Rig/Forest/Cone1", true},
          {200, "Sprites/Zombies/Rig/Forest/Cone3", true}}},  // two stages in one hit
        {"ScreenDoorZombie",
         "ZOMBIE_SCREENDOOR1",
         true,
         {{733, "Sprites/Zombies/Rig/ScreenDoor1", true},
          {732, "Sprites/Zombies/Rig/ScreenDoor2", true},
          {367, "Sprites/Zombies/Rig/ScreenDoor2", true},
          {366, "Sprites/Zombies/Rig/ScreenDoor3", true},
          {0, "Sprites/Zombies/Rig/ScreenDoor3", false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto* z = walker(c.kind);
        ASSERT_NE(z, nullptr);
        auto* p = part(z, c.part);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->activeSelf());
        // A reference to the pool under test, so each step reads the points left by the step
        // before it.
        int& pool = c.door ? z->level2ArmorHealth : z->level1ArmorHealth;
        const int body = z->血量;
        for (const auto& s : c.steps) {
            SCOPED_TRACE(s.leftAfter);
            // The hit is sized to land exactly on the wanted remainder: the first cone step is 370
            // - 247 = 123. It is a straight hit, which reaches both the door and the head armour.
            z->beAttacked(pool - s.leftAfter, 1, -1);
            EXPECT_EQ(pool, s.leftAfter);
            EXPECT_EQ(z->血量, body);  // the armour took it all
            EXPECT_EQ(spriteOf(p), s.sprite);
            EXPECT_EQ(p->activeSelf(), s.shown);
            EXPECT_EQ(c.door ? z->level2ArmorIsDrop : z->level1ArmorIsDrop, !s.shown);
        }
        // Fallen armour tumbles down with its last look.
        auto* drop = world->find("ZombiePendantDrop");
        // The forest cone case ends with its armour still on, so there must be no falling piece
        // for it.
        ASSERT_EQ(drop != nullptr, !c.steps.back().shown);
        if (drop) {
            EXPECT_EQ(spriteOf(drop), c.steps.back().sprite);
        }
        if (c.door) {
            EXPECT_TRUE(z->myAnimator->getBool("LostDoor"));
            // Without the door the plain arms are back and the door arms are gone.
            EXPECT_TRUE(part(z, "ZOMBIE_INNERARM_UPPER")->activeSelf());
            EXPECT_FALSE(part(z, "ZOMBIE_OUTERARM_SCREENDOOR")->activeSelf());
        }
        // The falling piece is looked up by name, so it is removed here; the next case would
        // otherwise find this one.
        if (drop) world->destroy(drop);
        world->destroy(&z->gameObject());
        frames(1);
    }
}

// With 270 points the arm goes at half, 135, and the head at a third, 90. The cases stand one
// point above and exactly on each limit, and the last one passes both in a single hit.
TEST_F(ZombieTest, ArmAndHeadThresholdsInOneHit) {
    struct Case {
        int bodyAfter;
        bool arm, head;
    };
    const std::vector<Case> cases = {
        {136, false, false}, {135, true, false}, {91, true, false}, {90, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bodyAfter);
        auto* z = walker("ZombieNormal");
        ASSERT_NE(z, nullptr);
        AudioManager::requestedEffects.clear();
        z->beAttacked(270 - c.bodyAfter, 0, -1);
        EXPECT_EQ(z->armIsDrop, c.arm);
        EXPECT_EQ(z->dying, c.head);
        EXPECT_EQ(z->bleeding(), c.head);
        EXPECT_EQ(part(z, "ZOMBIE_OUTERARM_LOWER")->activeSelf(), !c.arm);
        EXPECT_EQ(part(z, "ZOMBIE_OUTERARM_HAND2")->activeSelf(), !c.arm);
        // The upper arm is not hidden like the lower parts; it stays and changes to its broken
        // picture.
        EXPECT_EQ(spriteOf(part(z, "ZOMBIE_OUTERARM_UPPER")),
                  c.arm ? "Sprites/Zombies/Rig/OuterArmUpperBroken"
                        : "Sprites/Zombies/Rig/OuterArmUpper");
        for (const char* n : {"ZOMBIE_HEAD", "ZOMBIE_JAW", "ZOMBIE_HAIR"})
            EXPECT_EQ(part(z, n)->activeSelf(), !c.head) << n;
        // Arm and head each request sound 59 once, so the sum of the two flags is the expected
        // count: 0, 1, 1 and 2.
        EXPECT_EQ(soundCount(59), int(c.arm) + int(c.head));
        auto* head = world->find("ZombieNormalHeadDrop");
        EXPECT_EQ(head != nullptr, c.head);
        if (head) {
            EXPECT_EQ(spriteOf(head), "Sprites/Zombies/Drops/Head");
            world->destroy(head);
        }
        if (auto* arm = world->find("ZombieNormalArmDrop")) world->destroy(arm);
        world->destroy(&z->gameObject());
        frames(1);
    }
}

TEST_F(ZombieTest, LosingTheHeadBleedsATenthPerSecondUntilDeath) {
    auto* z = walker("ZombieNormal");
    ASSERT_NE(z, nullptr);
    // A tick takes a tenth of the maximum, 27 points. The values run 90, 63, 36, 9, and the fourth
    // tick takes the body below zero and kills.
    z->beAttacked(180, 1, -1);  // 270 -> 90: arm and head in one hit
    EXPECT_EQ(z->血量, 63);     // the first tick comes at once
    // The half second moves the readings midway between two ticks, so that a frame more or less
    // cannot change the result.
    seconds(0.5);
    const std::vector<int> after = {36, 9};
    for (int hp : after) {
        seconds(1.0);
        EXPECT_EQ(z->血量, hp);
        EXPECT_TRUE(z->alive);
    }
    seconds(1.0);
    EXPECT_FALSE(z->alive);
    EXPECT_TRUE(z->myAnimator->getBool("Die"));
    EXPECT_FALSE(z->myAnimator->getBool("Walk"));
    // The death clip ends in the fade, and the fade in the walker's removal.
    eng::Ref<eng::GameObject> obj(&z->gameObject());
    seconds(4.0);
    EXPECT_FALSE(obj);
}

TEST_F(ZombieTest, BleedIntoABucketEndsInDeathAtTheTenthSecond) {
    auto* z = walker("BucketZombie");
    ASSERT_NE(z, nullptr);
    z->beAttacked(180, 0, -1);  // body only: the bucket stays on
    ASSERT_TRUE(z->dying);
    EXPECT_EQ(z->level1ArmorHealth, 1100 - 27);  // the lobbed bleed lands on the bucket
    // Ticks at 0 to 9 seconds make ten, and 10 x 27 = 270, all taken from the bucket. The body
    // stays at 90, so it is the length of the bleed and not the lost points that ends the walker a
    // second later.
    seconds(9.5);
    EXPECT_TRUE(z->alive);
    EXPECT_EQ(z->血量, 90);
    EXPECT_EQ(z->level1ArmorHealth, 1100 - 270);
    seconds(1.0);
    EXPECT_FALSE(z->alive);
}

TEST_F(ZombieTest, AshKillsAtEighteenHundredAndWoundsAbove) {
    struct Case {
        const char* kind;
        int body;
        bool charred;
        int bodyAfter;
    };
    const std::vector<Case> cases = {
        // 1800 dealt leaves 1 point: the head goes and the first bleed tick ends it, by the
        // ordinary death rather than the corpse.
        {"ZombieNormal", 1801, false, 0},
        {"ZombieNormal", 1800, true, 0},
        {"BucketScreenDoorZombie", 1800, true, 0},  // armour does not save it
        {"ZombieNormal", 270, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.body));
        auto* z = walker(c.kind, {2, 0.5f});
        ASSERT_NE(z, nullptr);
        z->血量 = z->最大血量 = c.body;
        eng::Ref<eng::GameObject> obj(&z->gameObject());
        // The position is copied before the blast, because the walker no longer exists when the
        // corpse is compared with it.
        eng::Vec2 at = obj->position();
        z->beAshAttacked();
        frames(1);
        auto* corpse = world->find("Zombie_charred");
        EXPECT_EQ(corpse != nullptr, c.charred);
        // A charred walker is gone within the frame and replaced by the corpse. One that dies in
        // the ordinary way is still there after one frame, so its points can be read below.
        EXPECT_EQ(!obj, c.charred);
        if (corpse) {
            EXPECT_NEAR(corpse->position().x, at.x + 0.137f, 1e-4);
            EXPECT_NEAR(corpse->position().y, at.y - 0.088f, 1e-4);
            world->destroy(corpse);
        } else {
            EXPECT_EQ(z->血量, c.bodyAfter);
            world->destroy(&z->gameObject());
        }
        frames(1);
    }
}

TEST_F(ZombieTest, SpecialKillsRemoveTheWalker) {
    struct Case {
        const char* what;
        // Lambdas without captures convert to plain function pointers, so each kill can sit in the
        // table.
        void (*kill)(Zombie*);
        bool hidden;
        bool gone;
    };
    const std::vector<Case> cases = {
        {"squash", [](Zombie* z) { z->beSquashed(); }, false, true},
        {"squash misses a hidden walker", [](Zombie* z) { z->beSquashed(); }, true, false},
        {"chomper", [](Zombie* z) { z->beChompered(); }, false, true},
        {"lawn mower", [](Zombie* z) { z->LawnMowerDie(); }, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* z = walker("ConeZombie");
        ASSERT_NE(z, nullptr);
        // Only the second squash case sets this flag. It must make the squash do nothing.
        z->buff.隐匿 = c.hidden;
        eng::Ref<eng::GameObject> obj(&z->gameObject());
        c.kill(z);
        frames(1);
        EXPECT_EQ(!obj, c.gone);
        // A walker that was missed must be untouched in both pools: 270 for the body and 370 for
        // the cone.
        if (obj) {
            EXPECT_EQ(z->血量, 270);
            EXPECT_EQ(z->level1ArmorHealth, 370);
            world->destroy(obj.get());
            frames(1);
        }
    }
}

TEST_F(ZombieTest, FireEndsTheSlow) {
    auto* z = walker("ZombieNormal");
    ASSERT_NE(z, nullptr);
    // The normal rate is read from the walker and not assumed, so the test holds whatever rate it
    // started with.
    float rate = z->animationRate();
    z->附加减速();
    EXPECT_TRUE(z->冰冻效果中);
    EXPECT_FLOAT_EQ(z->animationRate(), rate * 0.5f);
    z->beBurned(20);
    EXPECT_FALSE(z->冰冻效果中);
    // Fire has to restore the animator's own speed as well as clear the flag. The burn still costs
    // its 20 points, 270 - 20 = 250.
    EXPECT_FLOAT_EQ(z->myAnimator->speed, rate);
    EXPECT_EQ(z->血量, 250);
}

// A pool at zero or below gets no line, so a body of -20 without armour or poison gives an empty
// text. The pool lines end in a line break and the poison line does not.
TEST_F(ZombieTest, LabelTextListsOnlyThePoolsStillStanding) {
    struct Case {
        int body, maxBody, l1, l1Max, l2, l2Max, poison;
        const char* text;
    };
    const std::vector<Case> cases = {
        {0, 270, 200, 370, 0, 0, 3, "一类：200/370\n毒素：3"},
        {270, 270, 0, 0, 0, 0, 0, "本体：270/270\n"},
        {90, 270, 1100, 1100, 5, 1100, 0, "本体：90/270\n一类：1100/1100\n二类：5/1100\n"},
        {-20, 270, 0, 370, 0, 1100, 0, ""},
        {1, 270, 0, 0, 0, 0, 61, "本体：1/270\n毒素：61"},
    };
    // One walker serves all cases, since the text is built from the fields as they stand at the
    // call. No frame is stepped, so nothing else changes them in between.
    auto* z = world->createObject("z")->addComponent<Zombie>();
    for (const auto& c : cases) {
        z->血量 = c.body;
        z->最大血量 = c.maxBody;
        z->level1ArmorHealth = c.l1;
        z->level1ArmorMaxHealth = c.l1Max;
        z->level2ArmorHealth = c.l2;
        z->level2ArmorMaxHealth = c.l2Max;
        z->debuff.中毒 = c.poison;
        EXPECT_EQ(z->血量文本(), c.text);
    }
}

TEST_F(ZombieTest, LabelFollowsHitsAndStartsFromTheCatalogue) {
    auto* z = walker("BucketScreenDoorZombie");
    ASSERT_NE(z, nullptr);
    ASSERT_TRUE(z->血量显示);
    EXPECT_EQ(z->血量显示->text, "本体：270/270\n一类：1100/1100\n二类：1100/1100\n");
    // The straight hit of 1150 uses up the door's 1100 and takes the other 50 from the bucket,
    // leaving 1050. The door's line disappears and the body's stays the same.
    z->beAttacked(1150, 1, -1);
    EXPECT_EQ(z->血量显示->text, "本体：270/270\n一类：1050/1100\n");
    // The text was kept up to date while the label was hidden, so switching it on shows current
    // numbers at once.
    EXPECT_FALSE(z->血量显示->gameObject().activeSelf());
    z->变更血量显示(true);
    EXPECT_TRUE(z->血量显示->gameObject().activeSelf());
}
