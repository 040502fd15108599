// Shooters and lobbers from their real templates: shots come from the attack animation's key
// frames at the region's rate, each kind fires its own projectile, melons go for the walker
// nearest the house, fumes hit their row, forest mushrooms poison as they die.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "plants/detection/detect_zombie_region.h"
#include "plants/projectiles/straight_bullet.h"
#include "plants/projectiles/throw_bullet.h"
#include "plants/shooters/common_shooter.h"
#include "plants/shooters/melon_pult.h"
#include "plants/shooters/oak_archer.h"
#include "plants/shooters/shroom.h"
#include "plants_fixture.h"
#include "platform/physics.h"
#include "zombies/zombie.h"

namespace {

constexpr int kShotSound = 21;

class Shooters : public plants_testing::BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        meter = forestMeter<ForestSlider>(kMeterStart);
    }
    static constexpr int kMeterStart = 90;
    ForestSlider* meter = nullptr;

    // A walker standing still, 1000 hit points, no armour.
    Zombie* walker(eng::Vec2 at, int row) {
        auto* obj = world->createObject("Walker");
        obj->setTag("Zombie");
        obj->setLayer(eng::layers::define("Zombie"));
        obj->setPosition(at);
        auto* box = obj->addComponent<eng::BoxCollider>();
        box->size = {0.4f, 0.8f};
        obj->addComponent<eng::Rigidbody>();
        auto* z = obj->addComponent<Zombie>();
        z->pos_row = row;
        frames(1);
        z->血量 = z->最大血量 = 1000;
        z->level1ArmorHealth = z->level2ArmorHealth = 0;
        return z;
    }

    template <class T = Plant>
    T* plant(const std::string& name, eng::Vec2 at, int row) {
        auto* obj = world->spawn("Prefabs/Plants/" + name, at);
        EXPECT_NE(obj, nullptr) << name;
        if (!obj) return nullptr;
        auto* p = obj->getComponent<T>();
        EXPECT_NE(p, nullptr) << name;
        p->row = row;
        if (p->animator) p->animator->speed = 1;  // no random rate: shot times are exact
        return p;
    }

    // Shots so far: every straight shot sounds; an arrow is silent but takes 2 off the forest
    // meter at difficulty 2 (nothing else in these lanes touches the meter while arrows fly).
    int fired(bool arrows, int meterBefore) const {
        return arrows ? (meterBefore - meter->target()) / 2 : shotSounds();
    }
    static int shotSounds() {
        const auto& e = AudioManager::requestedEffects;
        return static_cast<int>(std::count(e.begin(), e.end(), kShotSound));
    }

    // Steps frame by frame, noting every projectile of kind T in `row` seen alive.
    template <class T>
    void watch(double s, int row, std::map<eng::GameObject*, std::string>& seen) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) {
            frames(1);
            for (auto* c : world->findObjectsOfType<T>())
                if (c->row == row) seen.emplace(&c->gameObject(), c->gameObject().name());
        }
    }
};

TEST_F(Shooters, EachKindFiresItsProjectileAtItsRate) {
    struct Case {
        const char* plant;
        const char* projectile;
        int perAttack;
        float walkerX;  // inside the plant's range
    } cases[] = {
        {"CommonShooter", "Pea", 1, 4.5f},
        {"Repeater", "Pea", 2, 4.5f},
        {"GatlingPea", "Pea", 4, 4.5f},
        {"JalapenoGatlingPea", "JalapenoPea", 4, 4.5f},
        {"SnowPea", "SnowPea", 1, 4.5f},
        {"SmallPuff", "Puff", 1, -1.0f},
        {"ForestSmallPuff", "ForestPuff", 1, -1.0f},
        {"OakArcher", "Arrow", 1, 4.5f},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plant);
        float y = row * 2.0f;  // rows far apart: every case has its own lane
        auto* z = walker({c.walkerX, y}, row);
        auto* p = plant(c.plant, {-3.5f, y}, row);
        std::map<eng::GameObject*, std::string> seen;
        const bool arrows = c.projectile == std::string("Arrow");
        const int meterBefore = meter->target();
        const int before = fired(arrows, meterBefore);
        // Attacks start at once and then every 1.4 s: two whole attacks by 2.2 s, three by 3.6 s.
        watch<StraightBullet>(2.2, row, seen);
        EXPECT_EQ(fired(arrows, meterBefore) - before, 2 * c.perAttack);
        watch<StraightBullet>(1.4, row, seen);
        EXPECT_EQ(fired(arrows, meterBefore) - before, 3 * c.perAttack);
        ASSERT_FALSE(seen.empty());
        for (auto& [obj, name] : seen) EXPECT_EQ(name, c.projectile);
        world->destroy(&p->gameObject());
        world->destroy(&z->gameObject());
        frames(2);
        ++row;
    }
}

TEST_F(Shooters, ShotsComeFromTheAttackAnimationOnly) {
    auto* p = plant("Repeater", {-3.5f, 0}, 0);
    seconds(3);
    EXPECT_EQ(shotSounds(), 0);  // nothing in the row: no attack

    walker({3, 0}, 1);  // another row
    seconds(3);
    EXPECT_EQ(shotSounds(), 0);

    // With the animation frozen the region still asks, but no shot leaves.
    p->animator->speed = 0;
    walker({3, 0}, 0);
    seconds(3);
    EXPECT_EQ(shotSounds(), 0);
    p->animator->speed = 1;
    seconds(1);
    EXPECT_EQ(shotSounds(), 2);

    // The pea flies in the plant's row from the muzzle, left of the walker.
    auto peas = world->findObjectsOfType<StraightBullet>();
    ASSERT_FALSE(peas.empty());
    for (auto* pea : peas) {
        EXPECT_EQ(pea->row, 0);
        EXPECT_GT(pea->gameObject().position().x, -3.5f);
    }
}

TEST_F(Shooters, MelonGoesForTheNearestWalkerOfItsRow) {
    auto* far = walker({4.5f, 0}, 0);
    auto* nearW = walker({2.0f, 0}, 0);
    auto* m = plant<MelonPult>("MelonPult", {-3.5f, 0}, 0);
    frames(2);
    EXPECT_FLOAT_EQ(m->castEndPoint.x, 6);
    EXPECT_EQ(m->chooseTarget(), &nearW->gameObject());

    // The throw leaves at the animation's key frame and is aimed at 2.0 (a = -4 / (3 d)).
    std::map<eng::GameObject*, std::string> seen;
    watch<ThrowBullet>(1.2, 0, seen);
    auto melons = world->findObjectsOfType<ThrowBullet>();
    ASSERT_EQ(melons.size(), 1u);
    ThrowBullet* b = melons[0];
    float d = 2.0f - b->initialPos.x;
    EXPECT_NEAR(b->a, -4.0f / (3 * d), 1e-4);
    EXPECT_EQ(b->row, 0);
    EXPECT_EQ(b->myPlant.get(), m);

    // The nearest listed walker moved to another row: that shot is skipped, not redirected.
    for (auto* x : world->findObjectsOfType<ThrowBullet>()) world->destroy(&x->gameObject());
    frames(1);
    nearW->pos_row = 1;
    m->fireEvent();
    frames(1);
    EXPECT_TRUE(world->findObjectsOfType<ThrowBullet>().empty());

    // Gone walkers are dropped from the region's list as the melon chooses.
    world->destroy(&nearW->gameObject());
    frames(1);
    EXPECT_EQ(m->chooseTarget(), &far->gameObject());
    auto* region = m->detectZombieRegion->getComponent<DetectZombieRegion>();
    EXPECT_EQ(region->zombiesInRegion.size(), 1u);
}

TEST_F(Shooters, MelonPultIgnoresColdAndTintsOnlyPartsTaggedPlant) {
    auto* m = plant<MelonPult>("MelonPult", {-3.5f, 0}, 0);
    frames(1);
    m->cold();
    EXPECT_EQ(m->state, PlantState::Normal);

    // The shared behaviour on a bare multi-sprite plant.
    auto* obj = world->createObject("Multi");
    obj->setTag("Plant");
    auto* part = world->createObject("Leaf", obj);
    part->setTag("Plant");
    auto* leaf = part->addComponent<eng::SpriteRenderer>();
    auto* hidden = world->createObject("Hidden", obj);
    hidden->setTag("Plant");
    hidden->setActive(false);
    auto* hiddenSr = hidden->addComponent<eng::SpriteRenderer>();
    auto* other = world->createObject("Shadow", obj);
    auto* otherSr = other->addComponent<eng::SpriteRenderer>();
    auto* mp = obj->addComponent<MultiImagePlant>();
    frames(1);
    mp->cold();
    EXPECT_EQ(mp->state, PlantState::Cold);
    EXPECT_NEAR(leaf->color.b, 1, 1e-6);
    EXPECT_NEAR(leaf->color.r, 0.33f, 1e-6);
    EXPECT_NEAR(hiddenSr->color.r, 0.33f, 1e-6);
    EXPECT_NEAR(otherSr->color.r, 1, 1e-6);
    mp->warm();
    EXPECT_EQ(mp->state, PlantState::Warm);
    EXPECT_NEAR(leaf->color.r, 1, 1e-6);
}

TEST_F(Shooters, FumeHitsEveryWalkerOfItsRowOnTheLineOnce) {
    auto* inFront = walker({-2.5f, 0}, 0);
    auto* hidden = walker({-1.0f, 0}, 0);
    hidden->buff.隐匿 = true;
    auto* otherRow = walker({-1.5f, 0.1f}, 1);  // on the line, but not of the row
    auto* beyond = walker({2.0f, 0}, 0);        // past the end point
    auto* f = plant<FumeShroom>("FumeShroom", {-3.5f, 0}, 0);
    seconds(0.8);  // one fume: the attack starts at once, the fume leaves half-way
    EXPECT_EQ(inFront->血量, 980);
    EXPECT_EQ(hidden->血量, 980);
    EXPECT_EQ(otherRow->血量, 1000);
    EXPECT_EQ(beyond->血量, 1000);
    const auto& e = AudioManager::requestedEffects;
    EXPECT_EQ(std::count(e.begin(), e.end(), 60), 1);
    EXPECT_NE(world->find("Fume"), nullptr);  // the cloud
    (void)f;
}

TEST_F(Shooters, ForestMushroomsPoisonTheirRow) {
    // The forest fume adds three layers before each hit.
    auto* z = walker({-2.5f, 4}, 2);
    plant("ForestFumeShroom", {-3.5f, 4}, 2);
    seconds(0.8);
    EXPECT_EQ(z->debuff.中毒, 3);
    EXPECT_EQ(z->血量, 980);

    // A forest puff dying with two walkers of its row close by poisons both, not the next row.
    auto* puff = plant("ForestSmallPuff", {0, 0}, 0);
    auto* a = walker({0.2f, 0}, 0);
    auto* b = walker({-0.2f, 0}, 0);
    auto* next = walker({0, 0.2f}, 1);
    auto* away = walker({1.0f, 0}, 0);
    frames(1);
    puff->die(std::string(""), &puff->gameObject());
    EXPECT_EQ(a->debuff.中毒, 10);
    EXPECT_EQ(b->debuff.中毒, 10);
    EXPECT_EQ(next->debuff.中毒, 0);
    EXPECT_EQ(away->debuff.中毒, 0);
    EXPECT_NE(world->find("PoisonSmoke"), nullptr);

    // The forest fume's death cloud also sets the poison off once: 10 layers of 1000 = 100.
    auto* fume = plant("ForestFumeShroom", {0, 8}, 4);
    auto* c = walker({0.1f, 8}, 4);
    frames(1);
    int hpBefore = c->血量;
    fume->die(std::string(""), &fume->gameObject());
    EXPECT_EQ(c->debuff.中毒, 10);
    EXPECT_EQ(hpBefore - c->血量, 100);
}

TEST_F(Shooters, JalapenoGatlingLeavesFireInItsRowWhenItDies) {
    auto* p = plant("JalapenoGatlingPea", {-1, 0}, 3);
    frames(1);
    AudioManager::requestedEffects.clear();
    p->die(std::string(""), &p->gameObject());
    const auto& e = AudioManager::requestedEffects;
    EXPECT_EQ(std::count(e.begin(), e.end(), 63), 1);
    bool placed = false;
    for (auto* obj : world->findObjectsOfType<eng::SpriteRenderer>())
        if (obj->gameObject().name() == "Fire" && obj->gameObject().activeInHierarchy())
            placed |= (obj->gameObject().position() - eng::Vec2{-1, 0}).length() < 1e-4f;
    EXPECT_TRUE(placed);
}

}  // namespace
