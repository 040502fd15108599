// Wall-nuts and contact plants from their real templates: crack stages both ways, the forest
// nut's heals and poison, the wood shell's armour and spines, the steel nut's strike and what it
// leaves behind, the spikeweed's strikes on its row, the chomper's bite and chew, the
// hypno-shroom's charm.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "environments/forest_slider.h"
#include "plants/contact/chomper.h"
#include "plants/contact/hypno_shroom.h"
#include "plants/contact/spikeweed.h"
#include "plants/contact/wall_nut.h"
#include "plants/detection/chomper_detect_zombie_region.h"
#include "plants/projectiles/straight_bullet.h"
#include "plants_fixture.h"
#include "platform/physics.h"
#include "zombies/zombie.h"

namespace {

// Each test spawns plants through plant() and sets hand-built walkers from walker() beside them.
// Damage reaches a plant in two ways: the nut and hypno-shroom tests call beAttacked directly, so
// the result can be read at once, while the spikeweed and chomper tests mostly place walkers in
// reach and let frames() or seconds() run physics and animation. Destroyed objects are noticed
// through an eng::Ref, which turns false once a later frame has removed its target. Sound and
// spine counts add up within a world, so tests that loop over cases destroy what they made before
// the next case.
class ContactPlants : public plants_testing::BattleFixture {
  protected:
    // A walker standing still, 1000 hit points, no armour.
    Zombie* walker(eng::Vec2 at, int row) {
        // The tag, layer, collider and rigidbody are set by hand because no template supplies them
        // here; contact with a plant's collider depends on this setup.
        auto* obj = world->createObject("Walker");
        obj->setTag("Zombie");
        obj->setLayer(eng::layers::define("Zombie"));
        obj->setPosition(at);
        obj->addComponent<eng::BoxCollider>()->size = {0.4f, 0.8f};
        obj->addComponent<eng::Rigidbody>();
        auto* z = obj->addComponent<Zombie>();
        z->pos_row = row;
        // The row is in place before this first frame, while health and armour are written after
        // it, so that nothing the components set up as they start can replace the test's round
        // numbers.
        frames(1);
        z->血量 = z->最大血量 = 1000;
        z->level1ArmorHealth = z->level2ArmorHealth = 0;
        return z;
    }

    // T may be a base class of the component the template holds: plant<WallNut>("SteelWallNut")
    // finds the SteelWallNut. If the template or the component is missing, the expectation fails
    // and the result is null.
    template <class T>
    T* plant(const std::string& name, eng::Vec2 at = {0, 0}, int row = 0) {
        auto* obj = world->spawn("Prefabs/Plants/" + name, at);
        EXPECT_NE(obj, nullptr) << name;
        auto* p = obj ? obj->getComponent<T>() : nullptr;
        EXPECT_NE(p, nullptr) << name;
        if (!p) return nullptr;
        // Set before the first frame, so the plant already knows its row when it first updates and
        // meets walkers.
        p->row = row;
        if (p->animator) p->animator->speed = 1;  // no random rate: key frames come on time
        frames(1);
        return p;
    }

    std::string spriteOf(Plant* p) { return p->getComponent<eng::SpriteRenderer>()->sprite; }
    // Counts every request for the effect in the shared list, not just those since the last call,
    // so a test that expects a second bite looks for 2.
    static int sounds(Sfx n) {
        const auto& e = AudioManager::requestedEffects;
        return static_cast<int>(std::count(e.begin(), e.end(), static_cast<int>(n)));
    }
    // Spines are told apart from other bullets of the same class by their object name; the count
    // covers the whole world, whichever plant threw them.
    int count(const std::string& name) {
        int n = 0;
        for (auto* o : world->findObjectsOfType<SpecialStraightBullet>())
            if (o->gameObject().name() == name) ++n;
        return n;
    }
};

// The thresholds are thirds of the full hit points with the fraction dropped: 4000 gives 2666 and
// 1333. A crack appears at the threshold itself, not below it, and both the animator flag and the
// drawn sprite have to follow.
TEST_F(ContactPlants, WallNutsCrackAtTwoThirdsAndOneThirdAndMendWhenHealed) {
    struct Case {
        const char* name;
        int32_t hp, first, second;
    } cases[] = {
        {"WallNut", 4000, 2666, 1333},
        {"TallNut", 8000, 5333, 2666},
        {"ForestWallNut", 6000, 4000, 2000},
        {"SteelWallNut", 1000, 666, 333},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* nut = plant<WallNut>(c.name);
        ASSERT_NE(nut, nullptr);
        EXPECT_EQ(nut->血量, c.hp);
        EXPECT_FLOAT_EQ(nut->crackedPoint1, c.first);
        EXPECT_FLOAT_EQ(nut->crackedPoint2, c.second);
        auto* a = nut->animator.get();
        std::string base = "Sprites/Plants/" + std::string(c.name);

        // Leaves the nut one point above the first threshold. For the WallNut this is 4000 - 2666
        // - 1 = 1333 damage, leaving 2667, so the next single point lands on 2666.
        nut->beAttacked(c.hp - c.first - 1, std::nullopt, nullptr);
        frames(1);
        EXPECT_FALSE(a->getBool("Cracked1"));
        EXPECT_EQ(spriteOf(nut), base);
        nut->beAttacked(1, std::nullopt, nullptr);  // exactly at the first threshold
        frames(1);
        EXPECT_TRUE(a->getBool("Cracked1"));
        EXPECT_FALSE(a->getBool("Cracked2"));
        EXPECT_EQ(spriteOf(nut), base + "_Cracked1");
        // Takes the nut from the first threshold exactly to the second, for example 2666 - 1333 =
        // 1333 damage leaving 1333.
        nut->beAttacked(c.first - c.second, std::nullopt, nullptr);
        frames(1);
        EXPECT_TRUE(a->getBool("Cracked2"));
        EXPECT_EQ(spriteOf(nut), base + "_Cracked2");

        // A heal into the middle band mends the worst crack only; a full heal mends both.
        nut->最大血量 = c.hp;
        // Health is written directly, one point above the second threshold, which changes no crack
        // by itself. The recover(0) that follows adds nothing but makes the nut compare its health
        // with the thresholds again.
        nut->血量 = c.second + 1;
        nut->recover(0);
        frames(1);
        EXPECT_FALSE(a->getBool("Cracked2"));
        EXPECT_TRUE(a->getBool("Cracked1"));
        EXPECT_EQ(spriteOf(nut), base + "_Cracked1");
        nut->血量 = c.hp;
        nut->recover(0);
        frames(1);
        EXPECT_FALSE(a->getBool("Cracked1"));
        EXPECT_FALSE(a->getBool("Cracked2"));
        EXPECT_EQ(spriteOf(nut), base);
        world->destroy(&nut->gameObject());
        frames(1);
    }
}

TEST_F(ContactPlants, IntensifiedWallNutTakesThreeQuartersAndArmourGoesFirst) {
    auto* nut = plant<WallNut>("WallNut");
    nut->intensify();
    nut->beAttacked(50, std::string("zombie"), nullptr);
    // Three quarters of 50 is 37.5, and the fraction is dropped, so 37 is lost.
    EXPECT_EQ(nut->血量, 4000 - 37);
    nut->Armor = 20;
    nut->beAttacked(100, std::string("zombie"), nullptr);  // 75, of which 20 on the armour
    EXPECT_EQ(nut->Armor, 0);
    EXPECT_EQ(nut->血量, 4000 - 37 - 55);
    // The raise goes far past the limit, so the maximum has to stop at kMaxHpCap.
    nut->increaseMaxHP(200000);
    EXPECT_EQ(nut->最大血量, Plant::kMaxHpCap);
    eng::Ref<eng::GameObject> ref(&nut->gameObject());
    nut->beAttacked(100000, std::string("zombie"), nullptr);
    // Death is handled inside the beAttacked call, but the object itself is gone only after the
    // next frame, which is why the reference is checked later.
    EXPECT_TRUE(nut->deathHandled());
    frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(ContactPlants, ForestWallNutHealsDoubleAndPoisonsItsBiter) {
    auto* nut = plant<ForestWallNut>("ForestWallNut");
    // Half a second of offset keeps the two ten-second checks below away from the moment of the
    // nut's own heal, so a frame of rounding cannot decide them.
    seconds(0.5);
    nut->血量 = 5000;
    nut->recover(100);
    // 5000 + 2 * 100. The next heal would add 2000 and reach 7200, so it stops at 6000.
    EXPECT_EQ(nut->血量, 5200);
    nut->recover(1000);
    EXPECT_EQ(nut->血量, 6000);  // capped at its maximum
    nut->血量 = 5000;
    seconds(10);
    EXPECT_EQ(nut->血量, 5010);  // 10 every 10 s by itself
    seconds(10);
    EXPECT_EQ(nut->血量, 5020);

    // The walker stands well away from the nut, so the poison can come only from its being named
    // as the biter in the calls below, one layer for each.
    auto* z = walker({3, 0}, 0);
    nut->beAttacked(50, std::string("zombie"), &z->gameObject());
    nut->beAttacked(50, std::string("zombie"), &z->gameObject());
    EXPECT_EQ(z->debuff.中毒, 2);
    nut->beAttacked(50, std::nullopt, nullptr);  // cold, fire, projectiles: no walker
    EXPECT_EQ(z->debuff.中毒, 2);
}

TEST_F(ContactPlants, WoodShellGrowsArmourFromLostHitPointsAndAlwaysThrowsSpines) {
    struct Case {
        const char* env;
        int32_t armourPerBite;
    } cases[] = {{"Forest", 150}, {"Day", 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env);
        bool forest = std::string(c.env) == "Forest";
        // The meter and the environment name are set up before the nut is spawned, so the nut
        // finds them from its first frame. The Day case has no meter at all, hence the null
        // checks.
        ForestSlider* meter = forest ? forestMeter<ForestSlider>(50) : nullptr;
        level->levelEnviornment = c.env;
        auto* nut = plant<WoodWallNut>("WoodWallNut", {0, 0});
        ASSERT_EQ(nut->坚韧层数, 3);
        nut->beAttacked(100, std::string("zombie"), nullptr);
        // The first bite meets no armour, so all 100 points come off the health. That loss is then
        // turned into armour, 150 in the forest and 60 by day.
        EXPECT_EQ(nut->血量, 400);
        EXPECT_EQ(nut->Armor, c.armourPerBite);
        EXPECT_EQ(count("Spine"), 8);
        if (meter) {
            EXPECT_EQ(meter->target(), 52);  // the lost hit points feed the forest
        }

        // Taken by the armour: no hit points lost, no new armour, spines all the same.
        nut->beAttacked(40, std::string("zombie"), nullptr);
        EXPECT_EQ(nut->血量, 400);
        EXPECT_EQ(nut->Armor, c.armourPerBite - 40);
        // No frame runs between the two bites, so the first eight spines are still in the world
        // and are counted with the new eight.
        EXPECT_EQ(count("Spine"), 16);
        if (meter) {
            EXPECT_EQ(meter->target(), 52);
        }

        nut->recover(100);
        EXPECT_EQ(nut->血量, 420);  // a fifth of any heal
        world->destroy(&nut->gameObject());
        if (meter) world->destroy(&meter->gameObject());
        // Spines outlive the nut that threw them. Any left here would be added to the next case's
        // count of eight.
        for (auto* s : world->findObjectsOfType<SpecialStraightBullet>())
            world->destroy(&s->gameObject());
        frames(1);
    }
}

TEST_F(ContactPlants, WoodShellSpinesFlyEveryWayAndPoison) {
    auto* nut = plant<WoodWallNut>("WoodWallNut", {0, 0});
    // The two walkers stand in different rows, 3 and 0, and on different sides of the nut. Both
    // being hit shows that a spine strikes what it touches whatever its row.
    auto* above = walker({0, 1.5f}, 3);
    auto* behind = walker({-1.5f, 0}, 0);
    nut->beAttacked(10, std::string("zombie"), nullptr);
    std::vector<eng::Vec2> ways;
    // The directions are collected before any frame runs, while all the spines still exist. They
    // are compared exactly, so a diagonal must be stored as (-1, -1) and not scaled to length one.
    for (auto* s : world->findObjectsOfType<SpecialStraightBullet>()) ways.push_back(s->TheWay);
    EXPECT_EQ(ways.size(), 8u);
    for (eng::Vec2 w : {eng::Vec2{1, 0}, eng::Vec2{-1, -1}, eng::Vec2{0, 1}})
        EXPECT_NE(std::find_if(ways.begin(), ways.end(),
                               [&](eng::Vec2 v) { return v.x == w.x && v.y == w.y; }),
                  ways.end());
    seconds(1);
    for (auto* z : {above, behind}) {
        // Each walker lies on the path of one spine, which costs it 5 hit points and adds one
        // layer of poison.
        EXPECT_EQ(z->血量, 995);
        EXPECT_EQ(z->debuff.中毒, 1);
    }
}

// The strike is half the bite with the fraction dropped, at most 100: 300 would give 150 and is
// held to 100, 201 gives 100, and 1 gives 0. The nut still loses the whole bite.
TEST_F(ContactPlants, SteelWallNutStrikesItsBiterBack) {
    struct Case {
        int32_t bite, strike;
    } cases[] = {{300, 100}, {50, 25}, {201, 100}, {1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bite);
        auto* nut = plant<SteelWallNut>("SteelWallNut");
        auto* z = walker({3, 0}, 0);
        nut->beAttacked(c.bite, std::string("zombie"), &z->gameObject());
        EXPECT_EQ(z->血量, 1000 - c.strike);
        // The biter is pushed back 0.3 units, from 3 to 3.3, even when the strike rounds down to
        // 0.
        EXPECT_NEAR(z->gameObject().position().x, 3.3f, 1e-4f);
        EXPECT_EQ(nut->血量, 1000 - c.bite);
        world->destroy(&nut->gameObject());
        world->destroy(&z->gameObject());
        frames(1);
    }
}

TEST_F(ContactPlants, SteelWallNutLeavesAWallNutOnItsCellHoweverItGoes) {
    struct Case {
        const char* how;
        void (*kill)(Plant*);
    } cases[] = {
        {"eaten", [](Plant* p) { p->beAttacked(5000, std::string("zombie"), nullptr); }},
        {"shovelled", [](Plant* p) { p->die(std::string("shovelPlant"), nullptr); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.how);
        auto* lawn = spawnLawn("_Sod5row");
        frames(1);
        auto* c = cell(lawn, 3, 2);
        // Planted through the cell rather than spawned loose, because the wall-nut left behind has
        // to take over that cell.
        auto* nut = c->plantByGod("SteelWallNut", false);
        ASSERT_NE(dynamic_cast<SteelWallNut*>(nut), nullptr);
        frames(1);
        k.kill(nut);
        frames(1);
        // Read from the cell again, since the steel nut is gone by now. A full 4000 hit points
        // shows a fresh wall-nut that inherits none of the damage.
        auto* now = c->nowPlant.get();
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->plantStruct.plantName, "WallNut");
        EXPECT_EQ(now->血量, 4000);
        EXPECT_NE(world->find("SteelShards"), nullptr);
        world->destroy(lawn);
        frames(2);
    }
}

TEST_F(ContactPlants, SpikeweedStrikesEveryWalkerOfItsRowStandingOnIt) {
    struct Case {
        const char* name;
        int32_t hurt;
        int32_t detonations;  // poison set off per strike on a poisoned walker
    } cases[] = {{"Spikeweed", 14, 0}, {"ForestSpikeweed", 20, 1}};
    float y = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ForestSlider* meter = c.detonations ? forestMeter<ForestSlider>(50) : nullptr;
        auto* spike = plant<Spikeweed>(c.name, {0, y}, 1);
        EXPECT_EQ(spike->植物类型, PlantType::地刺类植物);
        auto* a = walker({-0.2f, y}, 1);
        auto* b = walker({0.25f, y}, 1);
        auto* otherRow = walker({0, y}, 2);
        auto* charmed = walker({0.1f, y}, 1);
        auto* away = walker({2, y}, 1);
        // The charmed walker changes sides before it steps on.
        world->destroy(&charmed->gameObject());
        charmed = walker({0.1f, y + 0.01f}, 1);
        charmed->切换魅惑状态();
        frames(2);
        // Ten layers for the forest spikeweed, enough for several strikes to set off; zero for the
        // plain one, whose damage must stay exact.
        for (auto* z : {a, b}) z->附加中毒(c.detonations * 10);
        // Taken from one walker but used for both, which holds because both have been through the
        // same things so far.
        int32_t before = a->血量;
        EXPECT_TRUE(spike->animator->getBool("Attack"));
        seconds(0.8);  // one attack cycle: two strikes
        // Two plain strikes cost exactly 28. The forest spikes cost at least 40, and the poison
        // they set off comes on top, so only a bound is checked there.
        for (auto* z : {a, b}) EXPECT_LE(z->血量, before - 2 * c.hurt);
        if (c.detonations == 0) {
            for (auto* z : {a, b}) EXPECT_EQ(z->血量, before - 2 * c.hurt);
        }
        // The strikes draw on the forest meter (each from where the meter stands then).
        if (meter) {
            EXPECT_LT(meter->target(), 50);
        }
        // Each of these is left out for its own reason: the first stands on the spikes but belongs
        // to row 2, the second is charmed, and the third is out of reach.
        for (auto* z : {otherRow, charmed, away}) EXPECT_EQ(z->血量, 1000);

        // Once they are gone the spikes rest.
        world->destroy(&a->gameObject());
        world->destroy(&b->gameObject());
        seconds(1);
        EXPECT_FALSE(spike->animator->getBool("Attack"));
        for (auto* o : {&spike->gameObject(), &otherRow->gameObject(), &charmed->gameObject(),
                        &away->gameObject()})
            world->destroy(o);
        frames(1);
        y += 3;
    }
}

namespace {
// Names of the struck walkers in the order the strikes arrive. It outlives a single strike, so it
// must be cleared before the one being measured.
std::vector<std::string> g_struck;
// Notes its name and then passes the hit on, so the walker is still hurt as an ordinary Zombie
// would be.
class StruckWalker : public Zombie {
  public:
    void beAttacked(int32_t hurt, int32_t kind, int32_t sound) override {
        g_struck.push_back(gameObject().name());
        Zombie::beAttacked(hurt, kind, sound);
    }
};
}  // namespace

TEST_F(ContactPlants, SpikeweedStrikesWalkersInTheOrderTheySteppedOn) {
    // Made in one order and stepping on in the other, so that an order by address (the order
    // the heap happened to give) shows.
    auto* spike = plant<Spikeweed>("Spikeweed", {0, 0}, 0);
    std::vector<eng::GameObject*> walkers;
    for (const char* name : {"first made", "second made", "third made"}) {
        auto* obj = world->createObject(name);
        obj->setTag("Zombie");
        obj->setLayer(eng::layers::define("Zombie"));
        obj->setPosition({5, 0});
        obj->addComponent<eng::BoxCollider>()->size = {0.4f, 0.8f};
        obj->addComponent<eng::Rigidbody>();
        auto* z = obj->addComponent<StruckWalker>();
        z->pos_row = 0;
        walkers.push_back(obj);
    }
    frames(1);
    for (auto it = walkers.rbegin(); it != walkers.rend(); ++it) {
        (*it)->getComponent<Zombie>()->血量 = 1000;
        (*it)->setPosition({0, 0});
        // Running frames after each move lets the spikes notice this walker before the next
        // arrives; moving all three at once would leave no order to check.
        frames(2);
    }
    ASSERT_EQ(spike->zombiesInRange.size(), 3u);
    g_struck.clear();
    // Called directly, so exactly one strike is recorded, without waiting for the animation.
    spike->DamageZombies();
    EXPECT_EQ(g_struck, (std::vector<std::string>{"third made", "second made", "first made"}));
}

TEST_F(ContactPlants, SpikeweedForgetsWalkersOfOtherRowsWhenMoved) {
    auto* spike = plant<Spikeweed>("Spikeweed", {0, 0}, 1);
    auto* z = walker({0, 0}, 1);
    frames(2);
    ASSERT_EQ(spike->zombiesInRange.size(), 1u);
    spike->row = 3;  // what a glove move to another row does
    // Changing the row alone leaves the walker in the list as it was; this call makes the spikes
    // gather their targets again, and the walker, still standing on them, no longer matches row 3.
    spike->重新计算攻击碰撞箱();
    frames(2);
    EXPECT_TRUE(spike->zombiesInRange.empty());
    seconds(1);
    EXPECT_EQ(z->血量, 1000);
}

TEST_F(ContactPlants, ChomperSwallowsThenChewsForFortyTwoSeconds) {
    auto* chomper = plant<Chomper>("Chomper", {0, 0}, 0);
    ASSERT_NE(chomper->region(), nullptr);
    auto* first = walker({0.7f, 0}, 0);
    auto firstRef = eng::Ref<eng::GameObject>(&first->gameObject());
    seconds(1);
    EXPECT_FALSE(firstRef);  // swallowed whole
    EXPECT_EQ(sounds(Sfx::ChomperBite), 1);
    EXPECT_TRUE(chomper->region()->isChewing);
    EXPECT_EQ(spriteOf(chomper), "Sprites/Plants/Chomper_Chew");

    auto* second = walker({0.7f, 0}, 0);
    // The bite fell within the first second, so at about 41 s the 42 s of chewing are not over
    // yet. Three seconds more take the clock past their end.
    seconds(40);
    EXPECT_TRUE(second->alive);  // still chewing
    EXPECT_EQ(sounds(Sfx::ChomperBite), 1);
    auto secondRef = eng::Ref<eng::GameObject>(&second->gameObject());
    seconds(3);
    // The second walker has stood in range the whole time and does not step in again, so the
    // chomper must look for waiting walkers when it finishes chewing.
    EXPECT_FALSE(secondRef);  // the first walker still in range is next
    EXPECT_EQ(sounds(Sfx::ChomperBite), 2);
}

TEST_F(ContactPlants, ChomperMissesAWalkerAlreadyDyingAndIsReadyAgain) {
    auto* chomper = plant<Chomper>("Chomper", {0, 0}, 0);
    auto* dying = walker({0.7f, 0}, 0);
    // Set after the walker's first frame and with its object still present, so the jaws can close
    // on a target that no longer counts.
    dying->dying = true;  // killed by something else just before the jaws close
    seconds(1);
    EXPECT_TRUE(eng::Ref<eng::GameObject>(&dying->gameObject()));
    EXPECT_FALSE(chomper->region()->isChewing);
    EXPECT_TRUE(chomper->animator->getBool("Return"));
    EXPECT_EQ(spriteOf(chomper), "Sprites/Plants/Chomper");
    world->destroy(&dying->gameObject());
    frames(1);
    auto* next = walker({0.7f, 0}, 0);
    auto ref = eng::Ref<eng::GameObject>(&next->gameObject());
    seconds(1);
    // Swallowed within a second, which would be impossible if the miss had started the long chew.
    EXPECT_FALSE(ref);
    // A walker of another row is never bitten.
    seconds(42);
    auto* other = walker({0.7f, 0}, 1);
    seconds(2);
    EXPECT_TRUE(other->alive);
}

TEST_F(ContactPlants, HypnoShroomCharmsItsFirstBiterAndIsGone) {
    auto* shroom = plant<HypnoShroom>("HypnoShroom", {0, 0}, 0);
    auto ref = eng::Ref<eng::GameObject>(&shroom->gameObject());
    shroom->beAttacked(5, std::nullopt, nullptr);  // no walker: no charm
    EXPECT_EQ(sounds(HypnoShroom::kBittenSound), 0);
    auto* z = walker({0.4f, 0}, 0);
    shroom->beAttacked(50, std::string("zombie"), &z->gameObject());
    // The charm takes hold inside the beAttacked call, while the shroom disappears with the next
    // frame.
    EXPECT_TRUE(z->debuff.魅惑);
    EXPECT_EQ(sounds(HypnoShroom::kBittenSound), 1);
    frames(1);
    EXPECT_FALSE(ref);
    auto* swirl = world->find("MindControl");
    ASSERT_NE(swirl, nullptr);
    // The swirl appears at the biter's x of 0.4, not at the shroom's 0.
    EXPECT_NEAR(swirl->position().x, 0.4f, 0.01f);
    seconds(1.5);  // its animation ends it
    EXPECT_EQ(world->find("MindControl"), nullptr);
}

}  // namespace
