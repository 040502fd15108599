// Detection regions: box sizing, rows, flag and trigger modes, recompute after a glove move,
// walkers that vanish inside, and the chomper and squash regions.
#include <gtest/gtest.h>

#include <vector>

#include "battle/static_things.h"
#include "lawn/plant_grid.h"
#include "plants/detection/chomper_detect_zombie_region.h"
#include "plants/detection/detect_zombie_region.h"
#include "plants/detection/squash_detect_region.h"
#include "platform/templates.h"
#include "sight_fixture.h"

namespace sight_testing {
LAWN_COMPONENT(SightShotCounter)
}  // namespace sight_testing

namespace {

using sight_testing::SightFixture;

class SightRegions : public SightFixture {};

// The set that tells a new walker from a listed one: every identity added is found again
// through its growth, none other is, adding one twice keeps one, and clearing forgets all.
TEST(SightIdentitySet, FindsWhatWasAddedThroughGrowthAndForgetsOnClear) {
    std::vector<int> storage(3000);
    detection::IdentitySet set;
    size_t added = 0;  // inserts that said the identity was new
    for (size_t i = 0; i < storage.size(); i += 2) {
        added += set.insert(&storage[i]);
        added += set.insert(&storage[i]);
    }
    EXPECT_EQ(added, storage.size() / 2);
    EXPECT_EQ(set.size(), storage.size() / 2);
    size_t wrong = 0;
    for (size_t i = 0; i < storage.size(); ++i)
        if (set.contains(&storage[i]) != (i % 2 == 0)) ++wrong;
    EXPECT_EQ(wrong, 0u);
    set.clear();
    EXPECT_EQ(set.size(), 0u);
    EXPECT_FALSE(set.contains(&storage[0]));
    EXPECT_TRUE(set.insert(&storage[1]));
    EXPECT_TRUE(set.contains(&storage[1]));
    EXPECT_FALSE(set.contains(&storage[2]));
}

TEST_F(SightRegions, RowBoxRunsFromThePlantToTheLawnEdge) {
    struct Case {
        float plantX, width;
    } cases[] = {{1.3f, 4.0f}, {-3.7f, 9.0f}, {5.3f, 0.0f}, {6.0f, 0.0f}};
    for (auto c : cases) {
        auto s = shooter<DetectZombieRegion>({c.plantX, 0}, 0, false);
        frames(1);
        auto* box = s.regionObj->getComponent<eng::BoxCollider>();
        EXPECT_NEAR(box->size.x, c.width, 1e-4) << "plant at " << c.plantX;
        EXPECT_NEAR(box->offset.x, c.width / 2, 1e-4) << "plant at " << c.plantX;
        EXPECT_NEAR(box->size.y, 0.6f, 1e-6);  // height kept
        world->destroy(&s.plant->gameObject());
        frames(1);
    }
    // The three-row region sizes its box the same way.
    auto s = shooter<DetectZombie3Row>({1.3f, 0}, 0, false, {1, 2.6f});
    frames(1);
    auto* box = s.regionObj->getComponent<eng::BoxCollider>();
    EXPECT_NEAR(box->size.x, 4.0f, 1e-4);
    EXPECT_NEAR(box->offset.x, 2.0f, 1e-4);
}

TEST_F(SightRegions, OneRowRegionIgnoresNeighbourRowsThreeRowRegionCountsThem) {
    auto one = shooter<DetectZombieRegion>({0, 0}, 2, false, {1, 3});
    auto three = shooter<DetectZombie3Row>({0, 5}, 2, false, {1, 3});
    frames(2);
    // Row numbers decide, not the boxes: both walkers stand inside both tall boxes.
    auto* above = walker({3, 0.4f}, 3);
    walker({3, 5.4f}, 3);
    frames(3);
    EXPECT_FALSE(one.animator->getBool("Attack"));
    EXPECT_TRUE(three.animator->getBool("Attack"));
    EXPECT_TRUE(three.regionObj->getComponent<DetectZombie3Row>()->zombiesInRange.size() == 1);

    // Two rows away is outside both.
    auto far = shooter<DetectZombie3Row>({0, 10}, 0, false, {1, 3});
    frames(2);
    walker({3, 10.2f}, 2);
    frames(3);
    EXPECT_FALSE(far.animator->getBool("Attack"));

    // The walker of the plant's own row raises the one-row flag; leaving lowers it.
    auto* own = walker({3, -0.2f}, 2);
    frames(3);
    EXPECT_TRUE(one.animator->getBool("Attack"));
    own->gameObject().setPosition({30, -0.2f});
    frames(3);
    EXPECT_FALSE(one.animator->getBool("Attack"));
    (void)above;
}

TEST_F(SightRegions, WalkerVanishingInsideDropsTheFlagOfBothFlagRegions) {
    auto one = shooter<DetectZombieRegion>({0, 0}, 1, false);
    auto three = shooter<DetectZombie3Row>({0, 4}, 1, false, {1, 3});
    frames(2);
    auto* a = walker({2, 0}, 1);
    auto* b = walker({2, 4}, 1);
    frames(3);
    ASSERT_TRUE(one.animator->getBool("Attack"));
    ASSERT_TRUE(three.animator->getBool("Attack"));
    // A destroyed object sends no leave report; a dead one may linger before it goes.
    world->destroy(&a->gameObject());
    b->alive = false;
    frames(2);
    EXPECT_FALSE(one.animator->getBool("Attack"));
    EXPECT_FALSE(three.animator->getBool("Attack"));
    EXPECT_TRUE(one.regionObj->getComponent<DetectZombieRegion>()->zombiesInRegion.empty());
    // A new walker raises the three-row flag again (it counts as the first one).
    walker({3, 4}, 2);
    frames(3);
    EXPECT_TRUE(three.animator->getBool("Attack"));
}

// However a listed walker drops out, the next frame lists the others as they entered, and
// one that was already dying when it walked in goes too.
TEST_F(SightRegions, EachWayOfDroppingOutLeavesTheOthersListedInEntryOrder) {
    using Drop = void (*)(eng::World&, Zombie*);
    struct Case {
        const char* name;
        Drop drop;
    } cases[] = {
        {"destroyed", [](eng::World& w, Zombie* z) { w.destroy(&z->gameObject()); }},
        {"its walker part removed", [](eng::World& w, Zombie* z) { w.destroy(z); }},
        {"dead", [](eng::World&, Zombie* z) { z->alive = false; }},
        {"dying", [](eng::World&, Zombie* z) { z->dying = true; }},
        {"charmed", [](eng::World&, Zombie* z) { z->debuff.魅惑 = true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto one = shooter<DetectZombieRegion>({0, 0}, 1, false);
        auto three = shooter<DetectZombie3Row>({0, 4}, 1, false, {1, 9});
        frames(2);
        std::vector<Zombie*> zs;
        std::vector<eng::Ref<eng::GameObject>> made;  // a dropped walker may be freed
        for (int i = 0; i < 4; ++i) {
            zs.push_back(walker({1.5f + 0.5f * float(i), 0}, 1));
            made.emplace_back(&zs.back()->gameObject());
        }
        frames(2);
        auto* region = one.regionObj->getComponent<DetectZombieRegion>();
        auto* wide = three.regionObj->getComponent<DetectZombie3Row>();
        ASSERT_EQ(region->zombiesInRegion.size(), 4u);
        ASSERT_EQ(wide->zombiesInRange.size(), 4u);

        c.drop(*world, zs[1]);
        frames(2);  // a removed part goes at the end of its frame
        std::vector<eng::GameObject*> listed;
        for (auto& r : region->zombiesInRegion) listed.push_back(r.get());
        EXPECT_EQ(listed, (std::vector<eng::GameObject*>{&zs[0]->gameObject(), &zs[2]->gameObject(),
                                                         &zs[3]->gameObject()}));
        EXPECT_EQ(wide->zombiesInRange.size(), 3u);
        EXPECT_TRUE(one.animator->getBool("Attack"));

        auto* late = walker({4, 0}, 1);
        late->dying = true;
        frames(3);
        EXPECT_EQ(region->zombiesInRegion.size(), 3u);
        EXPECT_EQ(wide->zombiesInRange.size(), 3u);

        for (auto& r : made)
            if (auto* o = r.get()) world->destroy(o);
        world->destroy(&late->gameObject());
        world->destroy(&one.plant->gameObject());
        world->destroy(&three.plant->gameObject());
        frames(1);
    }
}

TEST_F(SightRegions, CharmedWalkersAreNeverDetected) {
    auto one = shooter<DetectZombieRegion>({0, 0}, 0, false);
    frames(2);
    auto* z = walker({2, 0}, 0);
    frames(3);
    ASSERT_TRUE(one.animator->getBool("Attack"));
    z->切换魅惑状态();  // retagged and its box reported anew
    frames(3);
    EXPECT_FALSE(one.animator->getBool("Attack"));
}

TEST_F(SightRegions, TriggerModeFiresAtOnceThenEveryInterval) {
    for (auto speed :
         {DetectZombieRegion::AttackSpeed::Fast, DetectZombieRegion::AttackSpeed::Slow}) {
        float interval = speed == DetectZombieRegion::AttackSpeed::Slow ? 3.0f : 1.4f;
        auto* z = walker({2, 0}, 0);
        auto s = shooter<DetectZombieRegion>({0, 0}, 0, true);
        auto* region = s.regionObj->getComponent<DetectZombieRegion>();
        region->attackSpeed = speed;
        frames(2);  // the region starts with the walker already inside
        ASSERT_TRUE(region->isTriggerAttack);
        EXPECT_EQ(s.counter->shots, 1) << interval;
        seconds(interval - 0.1);
        EXPECT_EQ(s.counter->shots, 1) << interval;
        seconds(0.2);
        EXPECT_EQ(s.counter->shots, 2) << interval;
        seconds(interval);
        EXPECT_EQ(s.counter->shots, 3) << interval;
        // Once the walker is gone without a leave report, no more shots.
        world->destroy(&z->gameObject());
        seconds(interval * 2);
        EXPECT_EQ(s.counter->shots, 3) << interval;
        world->destroy(&s.plant->gameObject());
        frames(1);
    }
}

TEST_F(SightRegions, StaticBoxKeepsItsSizeAndSeesOnlyItsRange) {
    auto s = shooter<StaticDetecter>({0, 0}, 0, false, {3, 0.6f});
    s.regionObj->getComponent<eng::BoxCollider>()->offset = {1.5f, 0};
    frames(2);
    EXPECT_FLOAT_EQ(s.regionObj->getComponent<eng::BoxCollider>()->size.x, 3);
    auto* z = walker({4, 0}, 0);
    frames(3);
    EXPECT_FALSE(s.animator->getBool("Attack"));
    z->gameObject().setPosition({2.5f, 0});
    frames(3);
    EXPECT_TRUE(s.animator->getBool("Attack"));
}

TEST_F(SightRegions, GloveMoveRecomputesTheRegionForTheNewRow) {
    makeController();
    auto* lawn = spawnLawn("_Sod5row");
    ASSERT_NE(lawn, nullptr);
    frames(1);
    PlantGrid* from = cell(lawn, 1, 1);
    PlantGrid* to = cell(lawn, 1, 3);
    PlantGrid* back = cell(lawn, 2, 1);
    ASSERT_TRUE(from && to && back);

    auto s = shooter<DetectZombieRegion>(from->gameObject().position(), 0, false, {1, 0.5f});
    s.plant->gameObject().setParent(&from->gameObject());
    s.plant->initialize(from, "Plant", 0);
    frames(2);
    ASSERT_EQ(s.plant->row, 1);
    walker({4, from->gameObject().position().y}, 1);
    frames(3);
    ASSERT_TRUE(s.animator->getBool("Attack"));

    glove->setActive(true);  // the glove is in hand
    auto moveTo = [&](PlantGrid* target) {
        StaticThingsManagement::glovePlant = eng::Ref<Plant>(s.plant);
        target->onPointerDown();  // an empty cell takes the plant in the glove
        frames(3);
    };
    moveTo(to);  // no walker in row 3
    EXPECT_EQ(s.plant->row, 3);
    EXPECT_FALSE(s.animator->getBool("Attack"));
    EXPECT_TRUE(s.regionObj->getComponent<DetectZombieRegion>()->zombiesInRegion.empty());
    moveTo(back);  // row 1 again, one column on: the walker is still ahead
    EXPECT_EQ(s.plant->row, 1);
    EXPECT_TRUE(s.animator->getBool("Attack"));
    auto* box = s.regionObj->getComponent<eng::BoxCollider>();
    EXPECT_NEAR(box->size.x, 5.3f - back->gameObject().position().x, 1e-4);
}

// A squash that only records what its region asks of it.
class TestSquash : public eng::Component, public SquashRegionOwner {
  public:
    int32_t row = 0;
    eng::Ref<eng::BoxCollider> idle, hit;
    eng::Ref<eng::GameObject> locked;
    bool isIdle = true;
    int32_t squashRow() const override { return row; }
    eng::Collider* idleCollider() const override { return idle.get(); }
    eng::Collider* attackCollider() const override { return hit.get(); }
    eng::Animator* squashAnimator() const override { return getComponent<eng::Animator>(); }
    void setLockedZombie(eng::GameObject* w) override { locked = eng::Ref(w); }
    void setIdle(bool on) override { isIdle = on; }
};

TEST_F(SightRegions, SquashLocksOnAndCrushesOnlyInItsRow) {
    auto* obj = world->createObject("Squash");
    auto* anim = obj->addComponent<eng::Animator>();
    anim->setController(eng::anim::parseController(
        eng::Json::parse(R"({"parameters":[{"name":"LookRight","type":"bool","default":false},
                                           {"name":"LookLeft","type":"bool","default":false}],
                             "states":[{"name":"Idle"}]})"),
        "squash"));
    auto* sq = obj->addComponent<TestSquash>();
    sq->row = 2;
    auto* idleObj = world->createObject("Idle", obj);
    sq->idle = eng::Ref(idleObj->addComponent<eng::BoxCollider>());
    auto* hitObj = world->createObject("Hit", obj);
    sq->hit = eng::Ref(hitObj->addComponent<eng::BoxCollider>());
    sq->hit->setEnabled(false);
    auto* regionObj = world->createObject("Region", obj);
    regionObj->addComponent<eng::BoxCollider>()->size = {3, 3};
    regionObj->addComponent<eng::Rigidbody>();
    regionObj->addComponent<SquashDetectRegion>();
    frames(2);

    auto* other = walker({0.5f, 0}, 1);
    frames(3);
    EXPECT_FALSE(sq->locked);
    EXPECT_TRUE(sq->isIdle);
    auto* mine = walker({0.8f, 0.2f}, 2);
    frames(3);
    EXPECT_EQ(sq->locked.get(), &mine->gameObject());
    EXPECT_TRUE(anim->getBool("LookRight"));
    EXPECT_FALSE(sq->idle->enabled());
    EXPECT_FALSE(sq->isIdle);

    // During the crush: the other row's walker is spared, the own row's is squashed.
    sq->hit->setEnabled(true);
    auto* regionBox = regionObj->getComponent<eng::BoxCollider>();
    regionBox->setEnabled(false);
    regionBox->setEnabled(true);
    eng::Ref<Zombie> crushed(mine);
    frames(3);
    EXPECT_EQ(other->血量, 1000);
    EXPECT_FALSE(crushed);  // killed and removed
}

TEST_F(SightRegions, ChomperIgnoresWalkersWhileChewingThenBitesTheNextInRange) {
    auto s = shooter<ChomperDetectZombieRegion>({0, 0}, 0, true, {1.5f, 0.6f}, "Bite");
    auto* region = s.regionObj->getComponent<ChomperDetectZombieRegion>();
    frames(2);
    auto* first = walker({0.5f, 0}, 0);
    frames(3);
    EXPECT_EQ(s.counter->shots, 1);  // "Bite" asked for
    EXPECT_EQ(region->zombie.get(), &first->gameObject());
    ASSERT_TRUE(region->biteZombie());
    frames(2);
    EXPECT_TRUE(region->isChewing);

    auto* second = walker({0.4f, 0}, 0);
    frames(3);
    EXPECT_EQ(s.counter->shots, 1);
    seconds(41.5);
    EXPECT_TRUE(region->isChewing);
    EXPECT_EQ(s.counter->shots, 1);
    seconds(1);
    EXPECT_FALSE(region->isChewing);
    EXPECT_EQ(s.counter->shots, 2);  // the walker already standing there
    EXPECT_EQ(region->zombie.get(), &second->gameObject());

    // A bite on a walker that died meanwhile misses and keeps the chomper free.
    second->alive = false;
    EXPECT_FALSE(region->biteZombie());
    EXPECT_FALSE(region->isChewing);
}

}  // namespace
