// The stumps from their real templates on a real lawn: what each makes of each pea flying
// through it, the forest stump's cost and death, and the symbiotic torchwood's suns and
// resonance.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plants/contact/wall_nut.h"
#include "plants/projectiles/straight_bullet.h"
#include "plants/special/stumps.h"
#include "plants_fixture.h"
#include "sun/sun_base.h"

namespace {

class Stumps : public plants_testing::BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        level->rowCount = 5;
        lawn = spawnLawn("_Sod5row");
        frames(1);
    }
    // The frame after planting lets the plant start before a test touches it. A failed planting is
    // recorded without stopping the test, because ASSERT macros cannot be used in a function that
    // returns a value.
    Plant* plant(const std::string& name, int column, int row) {
        auto* p = cell(lawn, column, row)->plantByGod(name, false);
        EXPECT_NE(p, nullptr) << name;
        frames(1);
        return p;
    }
    // A pea of `tmpl` at the height of `row`'s shots, a cell left of `column`, flying for
    // `peaRow` (a shot of another row can pass through a stump's area).
    StraightBullet* shoot(const std::string& tmpl, int column, int row, int peaRow = -1) {
        eng::Vec2 at = cell(lawn, column, row)->gameObject().position();
        auto* obj = world->spawn(tmpl, eng::Vec2{at.x - 1.0f, at.y + 0.2f}, 0);
        auto* pea = obj->getComponent<StraightBullet>();
        // A negative peaRow, the default, means the stump's own row.
        pea->initialize(peaRow < 0 ? row : peaRow);
        return pea;
    }
    // Destroyed bullets can still turn up in the search, so they are filtered out and the size is
    // the number of shots still in the air.
    std::vector<StraightBullet*> flying() {
        std::vector<StraightBullet*> out;
        for (auto* b : world->findObjectsOfType<StraightBullet>())
            if (!b->gameObject().destroyed()) out.push_back(b);
        return out;
    }
    size_t suns() { return world->findObjectsOfType<SunBase>().size(); }
    // The closing frame completes the destruction. suns() does not filter destroyed objects, so
    // without that frame it could still count them.
    void clearShots() {
        for (auto* b : flying()) world->destroy(&b->gameObject());
        for (auto* s : world->findObjectsOfType<SunBase>()) world->destroy(&s->gameObject());
        frames(1);
    }

    eng::GameObject* lawn = nullptr;
};

TEST_F(Stumps, EachStumpChangesThePeasOfItsRow) {
    struct Case {
        const char* stump;
        const char* pea;
        int peaRow;  // the stump stands in row 2
        // Copied to CanCreateDiamonPea. With it a fire pea leaves the torchwood as a DiamonPea of
        // 20 damage; without it the pea stays a FirePea of 40.
        bool diamonFromFire;
        const char* tagAfter;
        // A symbiotic stump gives 20 + 30 = 50 for a plain pea and a fire pea alike, so the fire
        // pea's 40 is not carried over.
        int32_t hurtAfter;
        size_t sunsAfter;
    } cases[] = {
        {"Torchwood", "Prefabs/Bullets/Pea", 2, false, "FirePea", 40, 0},
        {"Torchwood", "Prefabs/Bullets/Pea", 3, false, "Pea", 20, 0},
        {"Torchwood", "Prefabs/Bullets/FirePea", 2, false, "FirePea", 40, 0},
        {"Torchwood", "Prefabs/Bullets/FirePea", 2, true, "DiamonPea", 20, 0},
        {"Torchwood", "Prefabs/Bullets/DiamonPea", 2, true, "DiamonPea", 20, 0},
        // Frozen peas and spores are not peas to a stump: they keep their own effect.
        {"Torchwood", "Prefabs/Bullets/SnowPea", 2, false, "SnowPea", 20, 0},
        {"Torchwood", "Prefabs/Bullets/Puff", 2, false, "Puff", 20, 0},
        {"DiamonWood", "Prefabs/Bullets/SnowPea", 2, false, "SnowPea", 20, 0},
        {"DiamonWood", "Prefabs/Bullets/ForestPuff", 2, false, "Puff", 20, 0},
        {"DiamonWood", "Prefabs/Bullets/Pea", 2, false, "DiamonPea", 20, 0},
        {"DiamonWood", "Prefabs/Bullets/FirePea", 2, false, "DiamonPea", 20, 1},
        {"DiamonWood", "Prefabs/Bullets/FirePea", 1, false, "FirePea", 40, 0},
        {"DiamonWood", "Prefabs/Bullets/DiamonPea", 2, false, "DiamonPea", 20, 0},
        // 3000 maximum hit points add 30 to each forest pea.
        {"SymbioticForestTorchWood", "Prefabs/Bullets/Pea", 2, false, "DiamonPea", 50, 1},
        {"SymbioticForestTorchWood", "Prefabs/Bullets/FirePea", 2, false, "DiamonPea", 50, 1},
        {"SymbioticForestTorchWood", "Prefabs/Bullets/Pea", 4, false, "Pea", 20, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stump) + " " + c.pea + " row " + std::to_string(c.peaRow) +
                     (c.diamonFromFire ? " lighting fire peas" : ""));
        auto* stump = plant(c.stump, 4, 2);
        // The cast gives null for a stump that is not a TorchWood, and the flag is then left
        // alone.
        if (auto* t = dynamic_cast<TorchWood*>(stump)) t->CanCreateDiamonPea = c.diamonFromFire;
        shoot(c.pea, 4, 2, c.peaRow);
        seconds(0.6);
        auto peas = flying();
        // Exactly one bullet may remain: a conversion has to replace the pea, not add a second one
        // beside it.
        ASSERT_EQ(peas.size(), 1u);
        EXPECT_EQ(peas[0]->gameObject().tag(), c.tagAfter);
        EXPECT_EQ(peas[0]->hurt, c.hurtAfter);
        EXPECT_EQ(peas[0]->row, c.peaRow);
        EXPECT_EQ(suns(), c.sunsAfter);
        clearShots();
        // The next case plants in the same cell, so this stump has to die and the cell be free by
        // then.
        stump->die(std::string(), nullptr);
        frames(2);
    }
}

TEST_F(Stumps, AnIntensifiedTorchwoodLightsHotterPeasUntilItCalmsDown) {
    auto* torch = dynamic_cast<TorchWood*>(plant("Torchwood", 4, 1));
    ASSERT_NE(torch, nullptr);
    EXPECT_EQ(torch->state, PlantState::Warm);
    // Intensified before the shot, the torchwood gives the pea 60 damage in place of the usual 40.
    torch->intensify();
    shoot("Prefabs/Bullets/Pea", 4, 1);
    seconds(0.6);
    ASSERT_EQ(flying().size(), 1u);
    EXPECT_EQ(flying()[0]->hurt, 60);
    clearShots();
    torch->cancelIntensify();
    EXPECT_EQ(torch->firePeaHurt, 40);
}

TEST_F(Stumps, TheForestStumpPaysForEachConversionAndDiesWhenSpent) {
    auto* stump = dynamic_cast<DiamonWood*>(plant("DiamonWood", 4, 2));
    ASSERT_NE(stump, nullptr);
    ASSERT_EQ(stump->最大血量, 2000);
    // The reference turns false once the object is gone, so the death can be checked without
    // touching the plant pointer.
    eng::Ref<eng::GameObject> alive(&stump->gameObject());
    // Each conversion costs this many hit points: 2000 falls to 1500, 1000 and 500, and the fourth
    // pea takes the rest.
    stump->BePlantAttacked = 500;
    for (int i = 1; i <= 3; ++i) {
        shoot("Prefabs/Bullets/Pea", 4, 2);
        seconds(0.6);
        EXPECT_EQ(stump->血量, 2000 - 500 * i);
        clearShots();
    }
    shoot("Prefabs/Bullets/Pea", 4, 2);
    seconds(0.6);
    EXPECT_FALSE(alive);
    EXPECT_FALSE(cell(lawn, 4, 2)->havePlanted);
    // The last pea still flies on as a forest pea.
    ASSERT_EQ(flying().size(), 1u);
    EXPECT_EQ(flying()[0]->gameObject().tag(), "DiamonPea");
}

TEST_F(Stumps, TheSymbioticTorchwoodsSunsEndAtItsTwentiethConversion) {
    auto* stump = dynamic_cast<SymbioticForestTorchWood*>(plant("SymbioticForestTorchWood", 4, 0));
    ASSERT_NE(stump, nullptr);
    int32_t hp = stump->血量;
    // Two conversions are left. The first drops a sun and leaves 1; the second brings the count to
    // 0 and drops none.
    stump->times = 2;
    shoot("Prefabs/Bullets/Pea", 4, 0);
    seconds(0.6);
    EXPECT_EQ(suns(), 1u);
    clearShots();
    shoot("Prefabs/Bullets/Pea", 4, 0);
    seconds(0.6);
    EXPECT_EQ(suns(), 0u);  // times reached 0
    // Unlike the forest stump, this one pays no hit points for its conversions.
    EXPECT_EQ(stump->血量, hp);
    EXPECT_EQ(stump->times, 0);
}

TEST_F(Stumps, ASecondSymbioticTorchwoodPutsTheLawnIntoResonance) {
    auto* nut = dynamic_cast<WallNut*>(plant("WallNut", 1, 1));
    auto* shooter = plant("CommonShooter", 2, 3);
    ASSERT_NE(nut, nullptr);
    // Both plants are hurt first so that healing has room to show.
    nut->beAttacked(2000, std::nullopt, nullptr);
    shooter->beAttacked(200, std::nullopt, nullptr);
    // Read after the damage and before any symbiotic stump stands, so these are the baseline for
    // the checks below.
    int32_t nutHp = nut->血量, nutMax = nut->最大血量, shooterHp = shooter->血量,
            shooterMax = shooter->最大血量;
    auto sounds = [] {
        const auto& e = AudioManager::requestedEffects;
        return std::count(e.begin(), e.end(),
                          static_cast<int>(SymbioticForestTorchWood::kResonanceSound));
    };
    auto* first = dynamic_cast<SymbioticForestTorchWood*>(plant("SymbioticForestTorchWood", 5, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->fireParticleSystem->activeSelf());
    EXPECT_EQ(sounds(), 0);
    EXPECT_EQ(nut->血量, nutHp);

    auto* second = dynamic_cast<SymbioticForestTorchWood*>(plant("SymbioticForestTorchWood", 6, 0));
    // Only the newly planted stump shows the fire; the one already standing stays dark.
    EXPECT_TRUE(second->fireParticleSystem->activeSelf());
    EXPECT_FALSE(first->fireParticleSystem->activeSelf());
    EXPECT_EQ(sounds(), 1);
    // The healing is a fifth of the maximum as it was before the raise.
    EXPECT_EQ(nut->血量, nutHp + nutMax / 5);
    EXPECT_EQ(nut->最大血量, nutMax + nutMax / 10);
    // The shooter's healing stops at its maximum, which is not raised.
    EXPECT_EQ(shooter->血量, std::min(shooterHp + shooter->最大血量 / 5, shooter->最大血量));
    EXPECT_EQ(shooter->最大血量, shooterMax);  // not a nut: its maximum stays

    int32_t before = nut->最大血量;
    plant("SymbioticForestTorchWood", 7, 0);
    EXPECT_EQ(sounds(), 2);
    // The raise compounds: a maximum of 4000 would become 4400 with the second stump and 4840 with
    // the third.
    EXPECT_EQ(nut->最大血量, before + before / 10);
}

}  // namespace
