// The plant base: damage intake, hit-point label, healing, temperature, death and the templates
// of every catalogue plant.
#include <gtest/gtest.h>

#include "plants_fixture.h"
#include "platform/animation.h"
#include "platform/templates.h"

namespace {

using plants_testing::BattleFixture;

// Counts the death hooks, to see a death handled once.
class CountingPlant : public Plant {
  public:
    // The two hooks are counted apart, so a death that starts twice can be told from one that
    // finishes twice.
    int before = 0, after = 0;
    void beforeDie() override { ++before; }
    void AfterDestroy() override { ++after; }
};

// Works on a bare lawn instead of the full scene: SetUp spawns five rows, and plantOn puts plants
// on them. Most tests then call the plant's methods directly and read its fields, the plant
// registry and the requested sounds.
class PlantBase : public BattleFixture {
  protected:
    void SetUp() override {
        // The base set-up has to come first, because spawning the lawn and running a frame use
        // what it prepares.
        BattleFixture::SetUp();
        lawn = spawnLawn("_Sod5row");
        ASSERT_NE(lawn, nullptr);
        frames(1);
    }
    Plant* plantOn(int column, int row, const std::string& name) {
        Plant* p = cell(lawn, column, row)->plantByGod(name);
        frames(1);  // the plant starts: registered, label made, maximum taken
        return p;
    }
    eng::GameObject* lawn = nullptr;
};

TEST_F(PlantBase, ArmourAbsorbsBeforeHitPoints) {
    struct Case {
        int armour, hit, armourLeft, hpLeft;
    };
    // Armour takes the hit first and only the rest reaches the 300 hit points. With 30 armour a
    // hit of 100 leaves 70 over, giving 230; a hit of 20 leaves 10 armour and full health.
    for (auto c : {Case{30, 100, 0, 230}, Case{30, 20, 10, 300}, Case{30, 30, 0, 300},
                   Case{0, 120, 0, 180}}) {
        // Spreads the plants over columns 1, 2, 3 and 3. Hits of 30 and 120 share a column, so
        // each plant is destroyed before the next pass.
        Plant* p = plantOn(c.hit % 9, 0, "CommonShooter");
        p->Armor = c.armour;
        // The return value is the hit points left after the hit, the same number the plant then
        // stores.
        EXPECT_EQ(p->beAttacked(c.hit, std::string("beEated"), nullptr), c.hpLeft);
        EXPECT_EQ(p->Armor, c.armourLeft);
        EXPECT_EQ(p->血量, c.hpLeft);
        world->destroy(&p->gameObject());
        frames(1);
    }
}

TEST_F(PlantBase, LabelTextCases) {
    struct Case {
        int hp, armour;
        const char* text;
    };
    Plant* p = plantOn(0, 0, "CommonShooter");
    // The armour line appears only when there is armour. At zero or fewer hit points the text is
    // empty, unless armour remains, in which case the points show as 0.
    for (auto c : {Case{300, 0, "300/300\n"}, Case{300, 30, "护甲:30\n300/300\n"}, Case{0, 0, ""},
                   Case{-5, 0, ""}, Case{0, 5, "护甲:5\n0/300\n"}, Case{12, 0, "12/300\n"}}) {
        p->血量 = c.hp;
        p->Armor = c.armour;
        EXPECT_EQ(p->血量文本(), c.text) << c.hp << " " << c.armour;
    }
}

TEST_F(PlantBase, LabelFollowsDamageAndTheShowSetting) {
    Plant* hidden = plantOn(0, 0, "WallNut");
    ASSERT_TRUE(hidden->血量显示);
    auto& label = hidden->血量显示->gameObject();
    EXPECT_FALSE(label.activeSelf());
    // The label exists and holds its text while hidden, and damage keeps updating it, so it is
    // right as soon as it is shown.
    EXPECT_EQ(hidden->血量显示->text, "4000/4000\n");
    EXPECT_NEAR(label.position().y, hidden->gameObject().position().y - 0.35f, 1e-4);
    EXPECT_NEAR(label.lossyScale().x, 0.05f, 1e-4);
    hidden->beAttacked(100, std::nullopt, nullptr);
    EXPECT_EQ(hidden->血量显示->text, "3900/4000\n");
    // This switches on one plant's label and leaves the global setting alone.
    hidden->变更血量显示(true);
    EXPECT_TRUE(label.activeSelf());

    // Set before planting, because a new plant decides from this setting whether its label starts
    // visible.
    GameManagement::是否显示血量 = true;
    Plant* shown = plantOn(1, 0, "WallNut");
    EXPECT_TRUE(shown->血量显示->gameObject().activeSelf());
}

TEST_F(PlantBase, HealingStopsAtTheMaximumAndTheMaximumAtTheCap) {
    Plant* p = plantOn(0, 0, "WallNut");
    p->beAttacked(500, std::nullopt, nullptr);
    p->recover(200);
    EXPECT_EQ(p->血量, 3700);
    // 3700 plus 1000 would be 4700, so healing stops at the maximum of 4000.
    p->recover(1000);
    EXPECT_EQ(p->血量, 4000);

    p->increaseMaxHP(5000);
    EXPECT_EQ(p->最大血量, 9000);
    EXPECT_EQ(p->血量, 4000);  // raising the maximum heals nothing
    // 97000 plus 5000 would be 102000, which is cut to the cap of 100000. At the cap even one more
    // point changes nothing.
    p->最大血量 = 97000;
    p->increaseMaxHP(5000);
    EXPECT_EQ(p->最大血量, Plant::kMaxHpCap);
    p->increaseMaxHP(1);
    EXPECT_EQ(p->最大血量, Plant::kMaxHpCap);
    EXPECT_EQ(p->血量显示->text, "4000/100000\n");
}

TEST_F(PlantBase, ColdHurtsEverySecondUntilNormal) {
    Plant* p = plantOn(0, 0, "CommonShooter");
    p->cold();
    EXPECT_EQ(p->state, PlantState::Cold);
    EXPECT_EQ(AudioManager::requestedEffects, std::vector<int>{24});
    EXPECT_FLOAT_EQ(p->animator->speed, 0.5f);
    EXPECT_EQ(p->getComponent<eng::SpriteRenderer>()->color, (eng::Color{0.33f, 0.54f, 1, 1}));
    // Three losses of 8 take 300 down to 276. The extra 0.05 seconds makes sure the third one has
    // happened despite frame steps.
    seconds(3.05);
    EXPECT_EQ(p->血量, 300 - 3 * 8);
    p->normal();
    EXPECT_EQ(p->getComponent<eng::SpriteRenderer>()->color, eng::Color::white());
    // Three more seconds without loss show that normal() stopped the timer as well as clearing the
    // tint.
    seconds(3);
    EXPECT_EQ(p->血量, 300 - 3 * 8);
}

TEST_F(PlantBase, ASecondColdSpellDoesNotDoubleTheLoss) {
    Plant* p = plantOn(0, 0, "CommonShooter");
    p->cold();
    seconds(0.5);
    p->normal();
    p->cold();
    // Only the second spell's two ticks may count, leaving 284. Had the first spell's timer lived
    // on, it would have ticked at 0.5 and 1.5 seconds into this wait and left 268.
    seconds(2.05);
    EXPECT_EQ(p->血量, 300 - 2 * 8);
}

TEST_F(PlantBase, WarmthKeepsTheColdAwayUntilNormal) {
    Plant* p = plantOn(0, 0, "CommonShooter");
    p->warm();
    EXPECT_EQ(p->state, PlantState::Warm);
    p->cold();
    EXPECT_EQ(p->state, PlantState::Warm);
    seconds(2);
    EXPECT_EQ(p->血量, 300);
    // Returns the plant to the normal state but does not lower warmSource, so cold works again
    // although the old source is still counted.
    p->normal();
    p->cold();
    EXPECT_EQ(p->state, PlantState::Cold);
    // The old warm source still counts: a second warm() changes nothing.
    p->warm();
    // Every warm() call is counted, but only the first one, from zero, changes the state. That is
    // why the plant stays cold here.
    EXPECT_EQ(p->warmSource, 2);
    EXPECT_EQ(p->state, PlantState::Cold);
}

TEST_F(PlantBase, IntensifiedPlantsIgnoreTemperature) {
    Plant* p = plantOn(0, 0, "SunFlower");
    auto* halo = p->gameObject().find("Halo");
    ASSERT_NE(halo, nullptr);
    EXPECT_FALSE(halo->activeSelf());
    p->intensify();
    EXPECT_TRUE(halo->activeSelf());
    EXPECT_FLOAT_EQ(p->animator->speed, 1.5f);
    // Neither call changes the state while the plant is intensified, but warm() still raises its
    // counter.
    p->cold();
    p->warm();
    EXPECT_EQ(p->state, PlantState::Normal);
    p->cancelIntensify();
    EXPECT_FALSE(halo->activeSelf());
    // Ending the intensified state looks at the warm counter again. The cold spell left no such
    // trace, so Warm is the result.
    EXPECT_EQ(p->state, PlantState::Warm);  // the warm source counted while intensified
    EXPECT_FLOAT_EQ(p->animator->speed, 1.f);
}

TEST_F(PlantBase, UndyingPlantSurvivesDamageAndTheShovel) {
    Plant* p = plantOn(2, 1, "CommonShooter");
    eng::Ref<Plant> alive(p);
    p->可死亡 = false;
    p->beAttacked(1000, std::string("beEated"), nullptr);
    // Hit points are not held at zero: 300 minus 1000 is stored as -700.
    EXPECT_EQ(p->血量, -700);
    p->die(std::string("shovelPlant"), &p->gameObject());
    frames(1);
    ASSERT_TRUE(alive);
    // A refused death must leave everything in place: the cell stays taken, the plant stays
    // registered and no sound is asked for.
    EXPECT_TRUE(cell(lawn, 2, 1)->havePlanted);
    EXPECT_EQ(PlantManagement::场上植物.size(), 1u);
    EXPECT_TRUE(AudioManager::requestedEffects.empty());
}

TEST_F(PlantBase, DeathIsHandledOnce) {
    PlantGrid* grid = cell(lawn, 4, 2);
    auto* obj = world->createObject("Counting", &grid->gameObject());
    // The object is inactive while the component is added, so the ID is in place before activation
    // makes the plant look up its record. ID 1 gives 300 hit points, which one bite of 300 uses
    // up.
    obj->setActive(false);
    auto* p = obj->addComponent<CountingPlant>();
    p->ID = 1;
    obj->setActive(true);
    // plantByGod is not used here, so the cell is tied to the plant by hand.
    grid->havePlanted = true;
    grid->nowPlant = eng::Ref<Plant>(p);
    frames(1);
    ASSERT_EQ(PlantManagement::场上植物.size(), 1u);

    // Two bites in the frame the plant dies.
    p->beAttacked(300, std::string("beEated"), nullptr);
    grid->havePlanted = true;  // something else took the cell meanwhile
    p->beAttacked(300, std::string("beEated"), nullptr);
    EXPECT_EQ(p->before, 1);
    EXPECT_EQ(p->after, 1);
    // The second bite must not free the cell again, since by now it stands for something else.
    EXPECT_TRUE(grid->havePlanted);
    EXPECT_EQ(AudioManager::requestedEffects, std::vector<int>{34});
    // The registry is emptied in the same call as the death; the object itself leaves the cell
    // only with the next frame.
    EXPECT_TRUE(PlantManagement::场上植物.empty());
    frames(1);
    EXPECT_EQ(grid->gameObject().childCount(), 0u);
}

TEST_F(PlantBase, HitFlashOnlyOutsidePerformanceMode) {
    Plant* p = plantOn(0, 0, "CommonShooter");
    auto* sprite = p->getComponent<eng::SpriteRenderer>();
    p->beAttacked(1, std::nullopt, nullptr);
    // Four frames in, the flash is still under way: it darkens red in the material colour and
    // leaves alpha at 1. The shadow is not tinted.
    frames(4);
    EXPECT_GT(p->flashAlpha(), 0.f);
    EXPECT_LT(sprite->materialColor.r, 1.f);
    EXPECT_EQ(sprite->materialColor.a, 1.f);  // the plant never turns see-through
    auto* shadow = p->gameObject().find("Shadow")->getComponent<eng::SpriteRenderer>();
    EXPECT_EQ(shadow->materialColor, eng::Color::white());
    seconds(0.4);
    EXPECT_EQ(p->flashAlpha(), 0.f);
    EXPECT_EQ(sprite->materialColor, eng::Color::white());

    // The setting is read while playing, so the same plant that flashed a moment ago no longer
    // does.
    GameManagement::isPerformance = true;
    p->beAttacked(1, std::nullopt, nullptr);
    frames(4);
    EXPECT_EQ(p->flashAlpha(), 0.f);
    EXPECT_EQ(sprite->materialColor, eng::Color::white());
}

TEST_F(PlantBase, DeactivationLeavesTheRegistry) {
    Plant* p = plantOn(0, 0, "SunFlower");
    ASSERT_EQ(PlantManagement::场上植物.size(), 1u);
    p->gameObject().setActive(false);
    // No frame runs in between: the plant leaves the registry during setActive itself.
    EXPECT_TRUE(PlantManagement::场上植物.empty());
}

TEST_F(PlantBase, InitializeTakesTheCellsRowAndSorting) {
    PlantGrid* grid = cell(lawn, 3, 4);
    Plant* p = plantOn(3, 4, "Repeater");
    EXPECT_EQ(p->row, 4);
    EXPECT_EQ(p->myGrid.get(), grid);
    auto* own = p->getComponent<eng::SpriteRenderer>();
    auto* cellSprite = grid->getComponent<eng::SpriteRenderer>();
    EXPECT_EQ(own->sortingLayer, cellSprite->sortingLayer);
    EXPECT_EQ(own->sortingOrder, cellSprite->sortingOrder);
    // The shadow keeps its own layer; only the plant's picture takes over the cell's sorting.
    EXPECT_NE(p->gameObject().find("Shadow")->getComponent<eng::SpriteRenderer>()->sortingLayer,
              "Plant");
}

// Every catalogue row has a template that becomes that plant, with its own picture, shadow,
// halo and idle animation.
TEST_F(PlantBase, EveryCataloguePlantHasItsTemplate) {
    int column = 0, row = 0;
    for (const auto& rec : PlantStructManager::PlantStructDatabase()) {
        SCOPED_TRACE(rec.plantName);
        PlantGrid* grid = cell(lawn, column, row);
        Plant* p = grid->plantByGod(rec.plantName);
        ASSERT_NE(p, nullptr);
        frames(1);
        EXPECT_EQ(p->gameObject().name(), rec.plantName);
        EXPECT_EQ(p->gameObject().tag(), "Plant");
        EXPECT_EQ(p->ID, rec.id);
        EXPECT_EQ(p->plantStruct, rec);
        EXPECT_EQ(p->血量, rec.HP);
        EXPECT_EQ(p->最大血量, rec.HP);
        EXPECT_EQ(p->ownSprite, "Sprites/Plants/" + rec.plantName);
        auto* sprite = p->getComponent<eng::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        // The potato mine starts buried, under its own look.
        bool mine = rec.plantName == "PotatoMine";
        EXPECT_EQ(sprite->sprite, mine ? p->ownSprite + "_Buried" : p->ownSprite);
        EXPECT_EQ(sprite->sortingLayer, "Plant");
        auto* animator = p->getComponent<eng::Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_NE(animator->controllerData(), nullptr) << animator->controller;
        EXPECT_GE(animator->speed, 0.8f);
        EXPECT_LE(animator->speed, 1.2f);
        ASSERT_NE(p->gameObject().find("Shadow"), nullptr);
        ASSERT_NE(p->gameObject().find("Halo"), nullptr);
        EXPECT_FALSE(p->gameObject().find("Halo")->activeSelf());
        EXPECT_EQ(p->tallPlant, rec.plantName == "TallNut");
        bool spike = rec.plantName == "Spikeweed" || rec.plantName == "ForestSpikeweed";
        EXPECT_EQ(p->植物类型, spike ? PlantType::地刺类植物 : PlantType::正常植物);
        // The buried mine sits 0.2 below the middle of its cell; the other plants stand exactly on
        // it.
        eng::Vec2 sunk = grid->gameObject().position() - eng::Vec2{0, mine ? 0.2f : 0};
        EXPECT_NEAR(p->gameObject().position().x, sunk.x, 1e-5f);
        EXPECT_NEAR(p->gameObject().position().y, sunk.y, 1e-5f);
        // Fills the lawn row by row, nine to a row: 36 of the 37 plants take four full rows and
        // the last starts the fifth.
        if (++column == 9) column = 0, ++row;
    }
    EXPECT_EQ(PlantManagement::场上植物.size(), 37u);
    EXPECT_FALSE(eng::log::contains("Missing", eng::LogLevel::Warning));
}

TEST_F(PlantBase, UnknownIdGivesTheEmptyRecordAndDiesAtFirstDamage) {
    PlantGrid* grid = cell(lawn, 0, 0);
    auto* obj = world->createObject("Nameless", &grid->gameObject());
    obj->setActive(false);
    auto* p = obj->addComponent<Plant>();
    // The catalogue has no ID 12, so activation falls back to the empty record and resets the ID
    // to 0.
    p->ID = 12;
    obj->setActive(true);
    EXPECT_EQ(p->ID, 0);
    EXPECT_EQ(p->血量, 0);
    EXPECT_TRUE(p->ownSprite.empty());
    frames(1);
    // Zero hit points alone do not kill: the plant lives through its first frame and dies at the
    // first damage.
    p->beAttacked(1, std::nullopt, nullptr);
    EXPECT_TRUE(p->deathHandled());
}

}  // namespace

// This stands outside the unnamed namespace, whose members can still be named from the rest of the
// same source file.
LAWN_COMPONENT(CountingPlant)
