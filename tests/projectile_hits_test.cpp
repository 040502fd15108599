// Projectiles against walkers and plants: who is passed, who is hit, by which damage kind, and
// what each kind adds; lobbed arcs, bursts and splash.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "plants/projectiles/straight_bullet.h"
#include "plants/projectiles/throw_bullet.h"
#include "sight_fixture.h"

namespace {

using sight_testing::SightFixture;

// Fires projectile prefabs into a simulated world and judges them by what remains afterwards:
// health, poison layers, slow, and which objects still exist. Straight shots get their row from
// fire(), while lobbed ones get a target and row through ThrowBullet::initialize(). Nothing moves
// until seconds() or frames() is called, so each test places its targets, launches, steps time and
// only then checks. Positions matter as much as rows, since targets stand in the order in which
// the shot reaches them.
class ProjectileHits : public SightFixture {
  protected:
    // A prefab that fails to spawn is recorded as a failure and null is returned, so callers that
    // use the result directly depend on the key existing. The row is written only when there is a
    // StraightBullet.
    eng::GameObject* fire(const std::string& key, eng::Vec2 at, int row) {
        auto* obj = world->spawn("Prefabs/Bullets/" + key, at, 0);
        EXPECT_NE(obj, nullptr) << key;
        if (obj)
            if (auto* b = obj->getComponent<StraightBullet>()) b->row = row;
        return obj;
    }
    // A plant with a box, standing at `at` in `row`.
    Plant* target(eng::Vec2 at, int row, PlantType type = PlantType::正常植物) {
        auto* obj = world->createObject("Target");
        obj->setTag("Plant");
        obj->setPosition(at);
        obj->addComponent<eng::BoxCollider>()->size = {0.6f, 0.8f};
        auto* p = obj->addComponent<Plant>();
        p->row = row;
        p->植物类型 = type;
        // A frame runs before the health is set, so whatever the plant does to its health in that
        // frame is overwritten by 300. That frame also moves everything else in the world,
        // including shots already fired.
        frames(1);
        p->血量 = p->最大血量 = 300;
        return p;
    }
    // Counts only objects tagged "Untagged", and leaves out those marked destroyed that the search
    // may still return.
    static int found(eng::World& w, const std::string& name) {
        int n = 0;
        for (auto* o : w.findAllWithTag("Untagged")) n += o->name() == name && !o->destroyed();
        return n;
    }
};

TEST_F(ProjectileHits, PlantSidePeaPassesHiddenAndCharmedWalkers) {
    // Each walker ahead of the open one has a single reason to be passed, so a wrong hit shows
    // which rule failed. The one behind proves that the pea is spent on its first hit.
    auto* hidden = walker({1, 0}, 0);
    hidden->buff.隐匿 = true;
    auto* charmed = walker({1.6f, 0}, 0);
    charmed->切换魅惑状态();
    auto* otherRow = walker({2.2f, 0}, 1);
    auto* open = walker({2.8f, 0}, 0);
    auto* behind = walker({3.4f, 0}, 0);
    eng::Ref<eng::GameObject> pea(fire("Pea", {0, 0}, 0));
    seconds(1.5);
    EXPECT_FALSE(pea);
    EXPECT_EQ(hidden->血量, 1000);
    EXPECT_EQ(charmed->血量, 1000);
    EXPECT_EQ(otherRow->血量, 1000);
    EXPECT_EQ(open->血量, 980);
    EXPECT_EQ(behind->血量, 1000);  // one pea, one hit
}

TEST_F(ProjectileHits, ArrowHitsTheHiddenWalkerWithPoisonBonusAndLivesOneSecond) {
    auto* hidden = walker({1, 0}, 0);
    hidden->buff.隐匿 = true;
    hidden->附加中毒(3);
    auto* a = fire("Arrow", {0, 0}, 0);
    // Set before any time passes, so the shot flies with 50. With three poison layers on the
    // walker the loss is 110, which is 60 more than the plain value.
    a->getComponent<StraightBullet>()->hurt = 50;
    seconds(0.5);
    EXPECT_EQ(hidden->血量, 1000 - 110);

    eng::Ref<eng::GameObject> spent(fire("Arrow", {0, 3}, 0));  // nothing in its way
    // Checked on both sides of the limit: present after 0.9 s, gone after 1.1 s.
    seconds(0.9);
    EXPECT_TRUE(spent);
    seconds(0.2);
    EXPECT_FALSE(spent);
}

TEST_F(ProjectileHits, WalkerSidePeaPassesLowPlantsAndHitsTheFirstOrdinaryPlant) {
    // Walker-side shots fly towards negative x, so the targets are listed in the order the pea
    // meets them. Only the fourth may lose 20, going from 300 to 280.
    auto* spikes = target({-1, 0}, 0, PlantType::地刺类植物);
    auto* low = target({-1.8f, 0}, 0, PlantType::低矮植物);
    auto* otherRow = target({-2.6f, 0}, 1);
    auto* first = target({-3.4f, 0}, 0);
    auto* second = target({-4.2f, 0}, 0);
    auto* charmed = walker({-0.5f, 0}, 0);
    charmed->切换魅惑状态();  // tagged "Plant" but no plant
    fire("PeaZ", {0, 0}, 0);
    seconds(2);
    EXPECT_EQ(spikes->血量, 300);
    EXPECT_EQ(low->血量, 300);
    EXPECT_EQ(otherRow->血量, 300);
    EXPECT_EQ(first->血量, 280);
    EXPECT_EQ(second->血量, 300);
    EXPECT_EQ(charmed->血量, 1000);
}

TEST_F(ProjectileHits, PassThroughFirePeaHitsEachWalkerOfItsRowOnce) {
    auto* a = walker({1, 0}, 0);
    auto* b = walker({2, 0}, 0);
    auto* c = walker({3, 0}, 0);
    c->buff.隐匿 = true;  // not spared by this kind
    auto* d = walker({2.5f, 0}, 1);
    eng::Ref<eng::GameObject> pea(fire("SunFirePea", {0, 0}, 0));
    seconds(1.2);
    ASSERT_TRUE(pea);  // still flying past the third
    // 40 is taken once from each. A second hit during the overlap would leave 920.
    for (auto* z : {a, b, c}) EXPECT_EQ(z->血量, 960);
    EXPECT_EQ(d->血量, 1000);
    // This flag marks a shot that has stopped for its impact, so it must stay false while the pea
    // flies on.
    EXPECT_FALSE(pea->getComponent<StraightBullet>()->boomState);
}

TEST_F(ProjectileHits, ImpactEffectsAreSkippedInPerformanceMode) {
    for (bool performance : {false, true}) {
        GameManagement::isPerformance = performance;
        auto* z = walker({1, 5}, 0);
        fire("Pea", {0.5f, 5}, 0);
        // Long enough to cross the half unit to the walker, short enough that the splat is still
        // there to be counted.
        seconds(0.2);
        EXPECT_EQ(z->血量, 980) << performance;
        EXPECT_EQ(found(*world, "PeaSplat"), performance ? 0 : 1);
        seconds(1);
        EXPECT_EQ(found(*world, "PeaSplat"), 0);  // effects go away by themselves
        // The next pass uses the same spot, so the old walker has to go or it could take the
        // second pea.
        world->destroy(&z->gameObject());
        frames(1);
    }
}

// Door (second-class armour) and head armour (first-class) tell the damage kinds apart.
TEST_F(ProjectileHits, HitTableByProjectileKind) {
    auto* meter = forestMeter<ForestSlider>(50);
    struct Case {
        const char* key;
        // Both armour pools start at 500, more than any case takes, so nothing should spill into
        // the body. For Melon the head pool drops by 60 for the hit and 20 for its splash, leaving
        // 420.
        int door, head, body;  // damage taken by each pool
        bool slowed;
        int poison;
    } cases[] = {
        {"Pea", 20, 0, 0, false, 0},
        {"SnowPea", 20, 0, 0, true, 0},
        {"DiamonPea", 20, 0, 0, false, 3},
        {"Puff", 20, 0, 0, false, 0},
        {"ForestPuff", 20, 0, 0, false, 1},
        {"FirePea", 40, 0, 0, false, 0},
        {"Arrow", 30, 0, 0, false, 0},
        {"Melon", 0, 60 + 20, 0, false, 0},
        {"WinterMelon", 0, 80 + 27, 0, true, 0},
    };
    float y = 0;
    for (const auto& c : cases) {
        // Every case gets its own height, 2 apart, which keeps one case's shot and splash away
        // from the next.
        y += 2;
        auto* z = walker({1.2f, y}, 0);
        z->level2ArmorHealth = z->level2ArmorMaxHealth = 500;
        z->level1ArmorHealth = z->level1ArmorMaxHealth = 500;
        auto* obj = world->spawn(std::string("Prefabs/Bullets/") + c.key, eng::Vec2{0, y}, 0);
        ASSERT_NE(obj, nullptr) << c.key;
        if (auto* s = obj->getComponent<StraightBullet>()) s->row = 0;
        if (auto* t = obj->getComponent<ThrowBullet>()) t->initialize(z, nullptr, 0);
        seconds(1.2);
        EXPECT_EQ(500 - z->level2ArmorHealth, c.door) << c.key;
        EXPECT_EQ(500 - z->level1ArmorHealth, c.head) << c.key;
        EXPECT_EQ(1000 - z->血量, c.body) << c.key;
        EXPECT_EQ(z->冰冻效果中, c.slowed) << c.key;
        EXPECT_EQ(z->debuff.中毒, c.poison) << c.key;
        world->destroy(&z->gameObject());
        frames(1);
    }
    // Poisoning kinds also draw on the forest meter, 1 per pea at difficulty 2.
    EXPECT_EQ(meter->target(), 48);
}

TEST_F(ProjectileHits, FirePeaEndsTheSlowAndShowsItsImpact) {
    auto* z = walker({1, 0}, 0);
    z->附加减速();
    frames(1);
    // Confirms the slow took hold first; otherwise the later check that it ended would prove
    // nothing.
    ASSERT_TRUE(z->冰冻效果中);
    eng::Ref<eng::GameObject> pea(fire("FirePea", {0, 0}, 0));
    // Stops the clock between the hit and the end of the impact animation, where the pea has done
    // its damage but still exists.
    seconds(0.25);
    EXPECT_EQ(z->血量, 960);
    EXPECT_FALSE(z->冰冻效果中);
    // It stops where it hit for its impact animation, then goes.
    ASSERT_TRUE(pea);
    EXPECT_TRUE(pea->getComponent<StraightBullet>()->boomState);
    seconds(0.5);
    EXPECT_FALSE(pea);
}

TEST_F(ProjectileHits, JalapenoPeaFireLineSide) {
    auto* stump = target({-1, 2}, 2);
    // The name is what sets this target apart from the plain one in row 3, and it alone turns the
    // expected side from 1 to 0.
    stump->plantStruct.plantName = "DiamonWood";
    fire("JalapenoPeaZ", {0, 2}, 2);
    target({-1, 4}, 3);
    fire("JalapenoPeaZ", {0, 4}, 3);
    walker({1, 6}, 4);
    fire("JalapenoPea", {0, 6}, 4);
    seconds(0.5);
    auto lines = world->findObjectsOfType<Jalapeno_FireLine>();
    ASSERT_EQ(lines.size(), 3u);
    // A row without a fire line gives nullopt, which equals neither side, so a missing line cannot
    // pass as side 0.
    auto side = [&](int row) -> std::optional<int> {
        for (auto* m : lines)
            if (m->Row == row) return m->Camp;
        return std::nullopt;
    };
    EXPECT_EQ(side(2), 0);  // the forest stump turns it on the walkers
    EXPECT_EQ(side(3), 1);
    EXPECT_EQ(side(4), 0);
}

TEST_F(ProjectileHits, MelonArcPeaksAThirdOfTheDistanceAndBurstsOnceWhenItMisses) {
    auto* z = walker({3, 0}, 0);
    eng::Ref<eng::GameObject> obj(world->spawn("Prefabs/Bullets/Melon", eng::Vec2{0, 0}, 0));
    auto* m = obj->getComponent<ThrowBullet>();
    m->initialize(z, nullptr, 1);  // another row: it cannot hit
    // The distance is 3, so the peak is 3 / 3 = 1 at the halfway point, and the arc is back at
    // launch height at 3.
    EXPECT_NEAR(m->heightAt(1.5f), 1.0f, 1e-5);
    EXPECT_NEAR(m->heightAt(3.0f), 0.0f, 1e-5);
    float peak = 0;
    bool gone = false;
    for (int i = 0; i < 240 && !gone; ++i) {
        frames(1);
        // The handle may already be empty, or still point to an object marked destroyed; both end
        // the flight.
        gone = !obj || obj->destroyed();
        if (!gone) {
            peak = std::max(peak, obj->position().y);
            EXPECT_GE(obj->position().y, -0.5f - 0.2f);
        }
    }
    EXPECT_TRUE(gone);
    // The height is sampled once per frame and the true top can fall between two frames, hence the
    // wider tolerance than for heightAt().
    EXPECT_NEAR(peak, 1.0f, 0.02f);
    EXPECT_EQ(z->血量, 1000);
    EXPECT_EQ(found(*world, "MelonBurst"), 1);  // one burst

    // A target straight below the launch point still gives a finite arc.
    auto* below = walker({0, 3}, 0);
    auto* o2 = world->spawn("Prefabs/Bullets/Melon", eng::Vec2{0, 3}, 0);
    auto* m2 = o2->getComponent<ThrowBullet>();
    m2->initialize(below, nullptr, 0);
    EXPECT_TRUE(std::isfinite(m2->a) && std::isfinite(m2->b));
    seconds(1);
    EXPECT_EQ(world->find("Melon"), nullptr);
}

TEST_F(ProjectileHits, MelonSplashHurtsNeighboursButNotTheHiddenAndKeepsWorkingInPerformanceMode) {
    auto* meter = forestMeter<ForestSlider>(50);
    for (bool performance : {false, true}) {
        GameManagement::isPerformance = performance;
        // The walkers of the first pass are not removed, so the second pass is played 10 units
        // higher, out of their reach.
        float y = performance ? 10 : 0;
        auto* hit = walker({2, y}, 0);
        auto* beside = walker({2.3f, y + 0.5f}, 1);
        // Nearer to the impact than the neighbour that does get hurt, so only being hidden can
        // spare it.
        auto* hidden = walker({1.8f, y}, 1);
        hidden->buff.隐匿 = true;
        auto* far = walker({4.5f, y}, 0);
        auto* obj = world->spawn("Prefabs/Bullets/ForestMelon", eng::Vec2{0, y}, 0);
        obj->getComponent<ThrowBullet>()->initialize(hit, nullptr, 0);
        seconds(0.8);
        // Direct hit, splash, and 3 percent of maximum health in whole numbers: with a maximum of
        // 1000 that is 60 + 20 + 30 = 110.
        EXPECT_EQ(1000 - hit->血量, 60 + 20 + (hit->最大血量 * 3) / 100) << performance;
        EXPECT_EQ(hit->debuff.中毒, 3 + 1) << performance;
        // This neighbour is in row 1 while the melon was thrown in row 0, so the splash goes by
        // distance and not by row.
        EXPECT_EQ(1000 - beside->血量, 20) << performance;
        EXPECT_EQ(beside->debuff.中毒, 1) << performance;
        EXPECT_EQ(hidden->血量, 1000) << performance;
        EXPECT_EQ(far->血量, 1000) << performance;
        EXPECT_EQ(found(*world, "ForestMelonBurst"), performance ? 0 : 1) << performance;
        seconds(1);
    }
    // Two passes with one melon each: 50 - 2 * 2 = 46.
    EXPECT_EQ(meter->target(), 46);  // 2 per forest melon
}

TEST_F(ProjectileHits, LobbedShotAtAHiddenWalkerBurstsWithoutHurtingIt) {
    auto* z = walker({2, 0}, 0);
    z->buff.隐匿 = true;
    eng::Ref<eng::GameObject> obj(world->spawn("Prefabs/Bullets/WinterMelon", eng::Vec2{0, 0}, 0));
    obj->getComponent<ThrowBullet>()->initialize(z, nullptr, 0);
    seconds(0.3);
    EXPECT_TRUE(obj);  // still short of it
    seconds(0.9);
    EXPECT_FALSE(obj);  // burst on it
    EXPECT_EQ(z->血量, 1000);
    EXPECT_FALSE(z->冰冻效果中);
}

TEST_F(ProjectileHits, DirectionalSpineIgnoresRowsAndFliesItsWay) {
    auto* z = walker({0, 2}, 3);
    auto* obj = world->spawn("Prefabs/Bullets/Spine", eng::Vec2{0, 0}, 0);
    auto* s = obj->getComponent<SpecialStraightBullet>();
    s->TheWay = {0, 1};
    // Differs from the walker's row 3 on purpose; the hit below is possible only if rows are
    // ignored.
    s->row = 0;
    seconds(0.8);
    // A wood-shell spine: 5 damage and one poison layer.
    EXPECT_EQ(z->血量, 995);
    EXPECT_EQ(z->debuff.中毒, 1);
}

TEST_F(ProjectileHits, DisappearLineRemovesProjectiles) {
    auto* line = world->createObject("Edge");
    line->setTag("BulletDisappearLine");
    line->setPosition({2, 0});
    // Ten units tall, so it spans y from -5 to 5 and both shots cross it. SunFirePea matters here
    // because walkers do not stop it.
    line->addComponent<eng::BoxCollider>()->size = {0.3f, 10};
    fire("Pea", {0, 0}, 0);
    fire("SunFirePea", {0, 1}, 0);
    seconds(1);
    EXPECT_EQ(world->find("Pea"), nullptr);
    EXPECT_EQ(world->find("SunFirePea"), nullptr);
}

}  // namespace

TEST_F(ProjectileHits, ThePollutedMelonPoisonsHarderAndSplashesFarther) {
    forestMeter<ForestSlider>(50);
    struct Case {
        const char* melon;
        const char* splash;
        int hitPoison;  // the target: the melon's layers and its own splash's
        int farPoison;  // a walker whose box starts 1.1 from the splash's centre
    } cases[] = {{"ForestMelon", "ForestMelonSplash", 3 + 1, 0},
                 {"ForestMelon_P", "ForestMelonSplash_P", 5 + 2, 2}};
    float y = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.melon);
        y += 3;
        auto* hit = walker({2, y}, 0);
        auto* obj = world->spawn(std::string("Prefabs/Bullets/") + c.melon, eng::Vec2{0, y}, 0);
        ASSERT_NE(obj, nullptr);
        obj->getComponent<ThrowBullet>()->initialize(hit, nullptr, 0);
        seconds(0.8);
        EXPECT_EQ(hit->debuff.中毒, c.hitPoison);
        seconds(1);
        // The second half spawns the splash alone, without a melon, so the layers on the far
        // walker can come only from its reach. The ordinary splash must fall short of 1.1 and the
        // polluted one must not.
        y += 3;
        auto* far = walker({1.3f, y}, 0);
        ASSERT_NE(
            world->spawn(std::string("Prefabs/Bullets/Splash/") + c.splash, eng::Vec2{0, y}, 0),
            nullptr);
        seconds(0.2);
        EXPECT_EQ(far->debuff.中毒, c.farPoison);
        seconds(1);
    }
}
