// Sun producers from their real templates: when each sun appears and which one, the interval
// changes for cold and intensified plants, the forest sunflower's heal with little and with much
// sun, the luminous shroom's extra suns and death cloud, and the winter sunflower's thaw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "plants/producers/sun_flower.h"
#include "plants/producers/sun_shroom.h"
#include "plants/producers/winter_sun_flower.h"
#include "plants_fixture.h"
#include "platform/physics.h"
#include "progress/set_achievement.h"
#include "sun/sun_base.h"
#include "sun/sun_number.h"
#include "zombies/zombie.h"

namespace {

struct SunSeen {
    double at;  // seconds after the plant was put down
    std::string kind;
    eng::Vec2 where;
    int value;
};

class Producers : public plants_testing::BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        GameManagement::CollectSun = false;  // suns stay where they are made
        gm = makeController();
        suns = world->createObject("SunManagement");
        gm->sunManagement = eng::Ref<eng::GameObject>(suns);
        auto* text = world->createObject("SunText");
        counter = text->addComponent<SunNumber>();
        gm->SunText = eng::Ref<eng::GameObject>(text);
        frames(2);
    }

    template <class T>
    T* plant(const std::string& name, eng::Vec2 at, int row = 0) {
        auto* obj = world->spawn("Prefabs/Plants/" + name, at);
        EXPECT_NE(obj, nullptr) << name;
        auto* p = obj ? obj->getComponent<T>() : nullptr;
        EXPECT_NE(p, nullptr) << name;
        if (p) p->row = row;
        t0 = world->clock().time();
        return p;
    }

    // Steps `s` seconds, noting every sun that appears under the sun container.
    void watch(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) {
            frames(1);
            // Only suns still here count as known: a new sun may reuse a gone one's memory.
            std::set<eng::GameObject*> now;
            for (size_t c = 0; c < suns->childCount(); ++c) {
                auto* obj = suns->child(c);
                now.insert(obj);
                if (known.count(obj)) continue;
                auto* sun = obj->getComponent<SunBase>();
                seen.push_back({world->clock().time() - t0, obj->name(), obj->position(),
                                sun ? sun->sunNumber : 0});
            }
            known = std::move(now);
        }
    }
    // Takes every sun away and forgets what was seen.
    void clearSuns() {
        for (size_t c = 0; c < suns->childCount(); ++c) world->destroy(suns->child(c));
        frames(1);
        known.clear();
        seen.clear();
    }
    std::vector<double> timesOf(const std::string& kind) const {
        std::vector<double> out;
        for (auto& s : seen)
            if (s.kind == kind) out.push_back(s.at);
        return out;
    }
    // Each wait starts on the frame the last one ended, so a chain of them drifts by a frame
    // or so per step.
    static void expectTimes(const std::vector<double>& got, const std::vector<double>& want,
                            double tolerance = 0.1) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], tolerance) << i;
    }

    GameManagement* gm = nullptr;
    eng::GameObject* suns = nullptr;
    SunNumber* counter = nullptr;
    double t0 = 0;
    std::set<eng::GameObject*> known;
    std::vector<SunSeen> seen;
};

TEST_F(Producers, SunflowerSunsComeAtSixThenEveryTwentyFiveSecondsOrSlowerWhenCold) {
    enum class Change { None, Cold, Intensify, IntensifyThenCancel };
    struct Case {
        const char* name;
        Change change;  // made at 7 s, after the first sun
        std::vector<double> want;
    } cases[] = {
        {"plain", Change::None, {6, 31, 56}},
        {"cold", Change::Cold, {6, 31, 80}},
        {"intensified", Change::Intensify, {6, 31, 48}},
        {"intensify cancelled", Change::IntensifyThenCancel, {6, 31, 56}},
    };
    float y = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearSuns();
        auto* p = plant<SunFlower>("SunFlower", {-3, y});
        ASSERT_NE(p, nullptr);
        watch(7);
        p->血量 = p->最大血量 = 100000;  // cold bites every second; the flower must outlive it
        if (c.change == Change::Cold) p->cold();
        if (c.change != Change::None && c.change != Change::Cold) p->intensify();
        if (c.change == Change::IntensifyThenCancel) p->cancelIntensify();
        watch(c.want.back() + 0.5 - 7);
        expectTimes(timesOf("FlowerSun"), c.want);
        for (auto& s : seen) {
            EXPECT_NEAR(s.where.x, -3, 0.45);  // made at the plant, hopping aside
            EXPECT_EQ(s.value, 25);
        }
        world->destroy(&p->gameObject());
        frames(1);
        y += 2;
    }
}

TEST_F(Producers, TheGlowPeaksAtTheSunAndTheColoursComeBack) {
    auto* p = plant<SunFlower>("SunFlower", {0, 0});
    auto* sr = p->getComponent<eng::SpriteRenderer>();
    watch(4.9);
    EXPECT_FLOAT_EQ(sr->materialColor.b, 1);
    watch(0.6);  // half way into the glow
    EXPECT_LT(sr->materialColor.b, 0.95f);
    EXPECT_GT(sr->materialColor.b, producers::kGlowColor.b);
    EXPECT_TRUE(seen.empty());
    watch(0.55);  // the peak: the sun is out
    ASSERT_EQ(seen.size(), 1u);
    watch(1.2);
    EXPECT_FLOAT_EQ(sr->materialColor.b, 1);
    // The shadow never glows.
    auto* shadow = p->gameObject().find("Shadow")->getComponent<eng::SpriteRenderer>();
    EXPECT_FLOAT_EQ(shadow->materialColor.b, 1);
}

TEST_F(Producers, SunShroomMakesSmallSunsUntilItGrowsAtEightySeconds) {
    auto* p = plant<SunShroom>("SunShroom", {0, 0});
    watch(79.5);
    EXPECT_FALSE(p->grew);
    EXPECT_FALSE(p->animator->getBool("grow"));
    watch(1);
    EXPECT_TRUE(p->grew);
    EXPECT_TRUE(p->animator->getBool("grow"));
    EXPECT_EQ(
        std::count(AudioManager::requestedEffects.begin(), AudioManager::requestedEffects.end(),
                   static_cast<int>(SunShroom::kGrowSound)),
        1);
    watch(1);
    expectTimes(timesOf("SmallSun"), {6, 31, 56});
    expectTimes(timesOf("FlowerSun"), {81});
    for (auto& s : seen) EXPECT_EQ(s.value, s.kind == "SmallSun" ? 15 : 25);
}

TEST_F(Producers, ForestSunflowerHealsAndClearsItsNeighboursByTheSunInTheCounter) {
    struct Case {
        int sun;
        std::vector<std::string> suns;  // kinds made at the first cycle, in order
        int32_t forest, polluted;       // the meters' targets from 50 at difficulty 2
        int32_t healOf2000;             // heal of a neighbour with 2000 hit points
    } cases[] = {
        {500, {"FlowerSun", "ForestSun"}, 48, 50, 20},
        {1000, {"FlowerSun", "ForestSun"}, 48, 50, 20},
        // Healing on a rich counter feeds the forest and (by -3, so +1 x 2) the pollution.
        {1500, {"FlowerSun", "RedSun", "RedSun"}, 48, 52, 2000 / 20 + 2 * 20},
    };
    float y = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sun);
        clearSuns();
        auto* forest = forestMeter<ForestSlider>(50);
        auto* polluted = forestMeter<ZombieForestSlider>(50);
        counter->nowSun = c.sun;
        auto* flower = plant<ForestSunFlower>("ForestSunFlower", {0, y});
        auto* near = plant<Plant>("WallNut", {0.8f, y});
        auto* far = plant<Plant>("WallNut", {2.5f, y});
        frames(1);
        near->最大血量 = far->最大血量 = 4000;
        near->血量 = far->血量 = 2000;
        watch(0.5);
        near->cold();  // bites at 1.5, 2.5 ... 5.5 s, clear of the sun at 6 s
        watch(5.3);
        int32_t nearBefore = near->血量;
        EXPECT_LT(nearBefore, 2000);  // the cold bites
        watch(0.5);
        std::vector<std::string> kinds;
        for (auto& s : seen) kinds.push_back(s.kind);
        EXPECT_EQ(kinds, c.suns);
        EXPECT_EQ(forest->target(), c.forest);
        EXPECT_EQ(polluted->target(), c.polluted);
        EXPECT_EQ(near->state, PlantState::Normal);
        // The cold stopped and the heal came on top of what was left.
        int32_t healed = near->血量;
        EXPECT_EQ(healed, std::min(4000, nearBefore +
                                             (c.sun > 1000 ? nearBefore / 20 + 40 : c.healOf2000)));
        watch(3);
        EXPECT_EQ(near->血量, healed);
        EXPECT_EQ(far->血量, 2000);
        for (auto* o : {&flower->gameObject(), &near->gameObject(), &far->gameObject()})
            world->destroy(o);
        frames(1);
        y += 3;
    }
}

TEST_F(Producers, LuminousShroomsExtraSunsAreWorthTwoUntilItGrows) {
    auto* meter = forestMeter<ForestSlider>(50);
    auto* p = plant<ForestSunShroom>("ForestSunShroom", {0, 0});
    watch(6.5);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, "SmallSun");
    EXPECT_EQ(seen[1].kind, "ForestSun");
    EXPECT_EQ(seen[1].value, ForestSunShroom::kSmallExtraValue);
    EXPECT_EQ(meter->target(), 48);  // one extra sun: 2 off the forest meter
    p->grow();
    watch(25);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[2].kind, "FlowerSun");
    EXPECT_EQ(seen[3].kind, "ForestSun");
    EXPECT_EQ(seen[3].value, 15);  // the template's own value
}

TEST_F(Producers, LuminousShroomPoisonsWalkersOfItsRowWhereItDies) {
    auto* p = plant<ForestSunShroom>("ForestSunShroom", {0, 0}, 1);
    auto walkerAt = [&](eng::Vec2 at, int row) {
        auto* obj = world->createObject("Walker");
        obj->setTag("Zombie");
        obj->setPosition(at);
        obj->addComponent<eng::BoxCollider>()->size = {0.4f, 0.8f};
        auto* z = obj->addComponent<Zombie>();
        z->pos_row = row;
        return z;
    };
    auto* onIt = walkerAt({0.05f, 0}, 1);
    auto* otherRow = walkerAt({0, 0}, 2);
    auto* away = walkerAt({1.5f, 0}, 1);
    frames(2);
    p->beAttacked(1000, std::string("zombie"), nullptr);
    frames(1);
    EXPECT_EQ(onIt->debuff.中毒, ForestSunShroom::kCloudLayers);
    EXPECT_EQ(otherRow->debuff.中毒, 0);
    EXPECT_EQ(away->debuff.中毒, 0);
    EXPECT_NE(world->find("PoisonSmoke"), nullptr);
}

class WinterSunflower : public Producers {
  protected:
    WinterSunFlower* onCell(PlantGrid*& cellOut) {
        lawn = spawnLawn("_Sod5row");
        frames(1);
        cellOut = cell(lawn, 2, 1);
        auto* p = dynamic_cast<WinterSunFlower*>(cellOut->plantByGod("WinterSunFlower", false));
        t0 = world->clock().time();
        return p;
    }
    void expectSunflowerAfter(PlantGrid* c) {
        auto* now = c->nowPlant.get();
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->plantStruct.plantName, "SunFlower");
        EXPECT_NE(dynamic_cast<SunFlower*>(now), nullptr);
        EXPECT_EQ(SetAchievement::reported(),
                  std::vector<std::string>{WinterSunFlower::kAchievement});
        EXPECT_NE(world->find("Thaw"), nullptr);
    }
    eng::GameObject* lawn = nullptr;
};

TEST_F(WinterSunflower, MakesASunEverySecondThenThawsIntoASunflowerAtTen) {
    PlantGrid* c = nullptr;
    auto* p = onCell(c);
    ASSERT_NE(p, nullptr);
    watch(9.8);
    expectTimes(timesOf("WinterSun"), {1, 2, 3, 4, 5, 6, 7, 8, 9}, 0.2);
    for (auto& s : seen) EXPECT_EQ(s.value, 5);
    EXPECT_EQ(c->nowPlant.get(), p);
    watch(0.4);
    expectSunflowerAfter(c);
    // The sunflower takes over with its own cycle.
    clearSuns();
    watch(6.5);
    EXPECT_EQ(timesOf("FlowerSun").size(), 1u);
}

TEST_F(WinterSunflower, AnyEarlierDeathAlsoLeavesASunflower) {
    struct Case {
        const char* how;
        void (*kill)(WinterSunFlower*);
    } cases[] = {
        {"eaten", [](WinterSunFlower* p) { p->beAttacked(500, std::string("zombie"), nullptr); }},
        {"shovelled", [](WinterSunFlower* p) { p->die(std::string("shovelPlant"), nullptr); }},
        {"bombed", [](WinterSunFlower* p) { p->beBombAttacked(1800); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.how);
        SetAchievement::resetStatics();
        PlantGrid* c = nullptr;
        auto* p = onCell(c);
        ASSERT_NE(p, nullptr);
        watch(3);
        k.kill(p);
        frames(1);
        expectSunflowerAfter(c);
        world->destroy(lawn);
        frames(2);
    }
}

TEST_F(WinterSunflower, WarmthOrAHealSlowsItToOneSunInTwentyFour) {
    PlantGrid* c = nullptr;
    auto* p = onCell(c);
    p->thawTime = 100;
    watch(2.5);
    p->normal();  // what a forest sunflower's heal does
    watch(30);
    expectTimes(timesOf("WinterSun"), {1, 2, 3, 27});
}

}  // namespace
