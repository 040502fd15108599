// The pointer tools inside the real battle scene: the plant ghost, shovel, glove and its
// cooldown, and the battle keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/begin_management.h"
#include "battle/event_handler.h"
#include "battle_fixture.h"
#include "lawn/cursor_management.h"
#include "lawn/glove.h"
#include "lawn/shovel.h"
#include "plants_fixture.h"
#include "progress/level_manager_static.h"

namespace {

using plants_testing::SceneBattleFixture;

// Plays the pointer tools through key presses, slot clicks and presses on the lawn in the loaded
// GameScene, then checks which of tool, slot and cursor is showing. Each test calls startBattle
// first, which loads the scene and refills the fixture's pointers, so pointers taken before a
// second call must not be reused. Input is fed as events and takes effect when frames() runs. The
// held plant and the requested sounds are read from static state that the battle code shares.
class PlantingTools : public SceneBattleFixture {
  protected:
    // Level 3 has a five-row day lawn.
    void startBattle(int number = 3) {
        BeginManagement::level = number;
        // ASSERT macros return from the function they stand in, so startBattle has to stay void.
        // The level number is static and is set before the load, so the load and the pre-battle
        // run already see it.
        ASSERT_TRUE(world->loadSceneNow("GameScene"));
        battle_testing::runPreBattle(*world);
        frames(1);
        lawn = world->find("Planting Management");
        ASSERT_NE(lawn, nullptr);
        // Inactive objects are searched too, so the lookup works whether the tool or its slot is
        // the one showing.
        shovelTool = world->findIncludingInactive("Shovel")->getComponent<Shovel>();
        gloveTool = world->findIncludingInactive("Glove")->getComponent<Glove>();
        ASSERT_NE(shovelTool, nullptr);
        ASSERT_NE(gloveTool, nullptr);
        shovelSlot = world->findIncludingInactive("ToolCanvas/ShovelBank");
        gloveSlot = world->findIncludingInactive("ToolCanvas/GloveBank");
        ASSERT_NE(shovelSlot, nullptr);
        ASSERT_NE(gloveSlot, nullptr);
        cooldown = gloveTool->cooldown();
        ASSERT_NE(cooldown, nullptr);
    }
    // Gives the scene one frame with the key down and one with it up, so a second call with the
    // same key counts as a new press. Each call therefore moves the battle on by two frames.
    void key(eng::Key k) {
        eng::InputEvent e;
        e.kind = eng::InputEvent::Kind::KeyDown;
        e.key = k;
        world->input().feed(e);
        frames(1);
        e.kind = eng::InputEvent::Kind::KeyUp;
        world->input().feed(e);
        frames(1);
    }
    eng::Vec2 at(PlantGrid* grid) { return grid->gameObject().position(); }
    std::vector<int> effects() const { return AudioManager::requestedEffects; }
    // A missing cursor object counts as hidden.
    bool cursorShown() const {
        auto* c = world->findIncludingInactive("CursorCanvas/Cursor");
        return c && c->activeSelf();
    }

    eng::GameObject* lawn = nullptr;
    Shovel* shovelTool = nullptr;
    Glove* gloveTool = nullptr;
    eng::GameObject* shovelSlot = nullptr;
    eng::GameObject* gloveSlot = nullptr;
    GloveUI倒计时* cooldown = nullptr;
};

TEST_F(PlantingTools, ShovelStandsInForThePointerAndDigsUpOnePlant) {
    startBattle();
    PlantGrid* grid = cell(lawn, 4, 2);
    ASSERT_NE(grid->plantByGod("SunFlower"), nullptr);
    frames(1);
    ASSERT_TRUE(cursorShown());
    // Sounds from the scene start and the planting are dropped here, because the checks below
    // compare the whole list.
    AudioManager::requestedEffects.clear();

    key(eng::Key::Num1);
    EXPECT_TRUE(shovelTool->shown());
    // Slot, tool and cursor change together: while the shovel is out, its slot and the normal
    // cursor are both hidden.
    EXPECT_FALSE(shovelSlot->activeSelf());
    EXPECT_FALSE(cursorShown());
    EXPECT_EQ(effects(), std::vector<int>{31});

    moveTo(at(grid));
    EXPECT_EQ(shovelTool->gameObject().position(), at(grid));  // follows the pointer
    pressAt(at(grid));
    // One press both digs and puts the shovel away. The sunflower was the only plant, so the live
    // list must now be empty.
    EXPECT_FALSE(grid->havePlanted);
    EXPECT_TRUE(PlantManagement::livePlants().empty());
    EXPECT_FALSE(shovelTool->shown());
    EXPECT_TRUE(shovelSlot->activeSelf());
    EXPECT_TRUE(cursorShown());
    // The list keeps growing after the clear, so 31 from taking the shovel out still stands before
    // 33 from the dig.
    EXPECT_EQ(effects(), (std::vector<int>{31, 33}));
}

TEST_F(PlantingTools, AClickWithinOneFrameOnASlotTakesTheToolOut) {
    startBattle();
    // The order matters: the glove's slot is clicked while the shovel is still out, which sets up
    // the takeover checked after the loop.
    for (auto* slot : {shovelSlot, gloveSlot}) {
        eng::Rect px = slot->getComponent<eng::RectTransform>()->pixelRect();
        eng::InputEvent e;
        // The middle of the slot in screen pixels, so the click lands on it whatever the canvas
        // layout.
        e.screen = {px.x + px.w / 2, px.y + px.h / 2};
        for (auto kind : {eng::InputEvent::Kind::PointerMove, eng::InputEvent::Kind::PointerDown,
                          eng::InputEvent::Kind::PointerUp}) {
            e.kind = kind;
            world->input().feed(e);
        }
        // Move, press and release are all fed before this single frame. Code that only looked at
        // the button's state once a frame would find it already up and miss the click.
        frames(1);
        EXPECT_FALSE(slot->activeSelf()) << slot->name();
    }
    // The glove took over from the shovel; the next press on the lawn sends it back.
    EXPECT_FALSE(shovelTool->shown());
    EXPECT_TRUE(gloveTool->shown());
    // Nothing is planted in this cell and the glove holds nothing, so the press can only put the
    // glove away.
    pressAt(at(cell(lawn, 4, 4)));
    EXPECT_FALSE(gloveTool->shown());
    EXPECT_TRUE(gloveSlot->activeSelf());
}

TEST_F(PlantingTools, BattleKeysPutTheOtherToolBackFirst) {
    startBattle();
    PlantGrid* from = cell(lawn, 1, 1);
    Plant* held = from->plantByGod("WallNut");
    frames(1);

    key(eng::Key::Num1);
    EXPECT_TRUE(shovelTool->shown());
    key(eng::Key::Num1);  // again: back in its slot
    EXPECT_FALSE(shovelTool->shown());
    EXPECT_TRUE(shovelSlot->activeSelf());

    key(eng::Key::Num2);
    ASSERT_TRUE(gloveTool->shown());
    EXPECT_FALSE(gloveSlot->activeSelf());
    pressAt(at(from));
    // Picking up sets the shared glovePlant reference. The plant still belongs to its cell, as the
    // nowPlant check further down shows.
    ASSERT_EQ(StaticThingsManagement::glovePlant.get(), held);
    EXPECT_TRUE(gloveTool->shown());  // a pick-up keeps the glove out

    key(eng::Key::Num1);  // lets go, glove back, shovel out
    EXPECT_FALSE(StaticThingsManagement::glovePlant);
    EXPECT_FALSE(gloveTool->shown());
    EXPECT_TRUE(gloveSlot->activeSelf());
    EXPECT_TRUE(shovelTool->shown());
    EXPECT_EQ(from->nowPlant.get(), held);  // the plant never moved

    key(eng::Key::Num2);  // and the other way round
    EXPECT_FALSE(shovelTool->shown());
    EXPECT_TRUE(gloveTool->shown());
    // Putting the glove back without having dropped a plant starts no cooldown.
    EXPECT_FALSE(cooldown->冷却中);
}

TEST_F(PlantingTools, GloveDropStartsTheCooldownUnlessTheLevelHasNone) {
    // Each pass starts a new battle, so the cooldown left running or finished by one pass does not
    // reach the next.
    for (bool noCooldown : {false, true}) {
        SCOPED_TRACE(noCooldown ? "no glove cooldown" : "glove cooldown");
        startBattle();
        // Set after startBattle, on the level data in force once the scene is loaded and before
        // the drop that reads it.
        GameManagement::levelData->GloveHaveNoCD = noCooldown;
        PlantGrid* from = cell(lawn, 2, 0);
        PlantGrid* to = cell(lawn, 5, 4);
        Plant* p = from->plantByGod("Chomper");
        frames(1);
        gloveSlot->getComponent<eng::Button>()->press();
        ASSERT_TRUE(gloveTool->shown());
        pressAt(at(from));
        moveTo(at(to));
        auto* image = gloveTool->图像组件.get();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->sprite, p->ownSprite);  // the held plant rides along
        pressAt(at(to));
        EXPECT_EQ(to->nowPlant.get(), p);
        EXPECT_FALSE(gloveTool->shown());
        EXPECT_TRUE(image->sprite.empty());
        auto* mask = world->findIncludingInactive("ToolCanvas/GloveBank/Mask");

        // Flag and mask must agree: both on after a normal drop, both off when the level has no
        // cooldown.
        EXPECT_EQ(cooldown->冷却中, !noCooldown);
        EXPECT_EQ(mask->activeSelf(), !noCooldown);
        gloveSlot->getComponent<eng::Button>()->press();
        EXPECT_EQ(gloveTool->shown(), noCooldown);  // the slot ignores clicks while cooling
        if (noCooldown) continue;

        // The cooldown is expected to last about five seconds. After 2.5 the mask should be at
        // half its full height, give or take 5 percent for frame steps; 2.6 more makes 5.1, just
        // past the end.
        seconds(2.5);
        float half = mask->getComponent<eng::RectTransform>()->size().y;
        EXPECT_NEAR(half, cooldown->maskHeight / 2, cooldown->maskHeight * 0.05f);
        seconds(2.6);
        EXPECT_FALSE(cooldown->冷却中);
        EXPECT_FALSE(mask->activeSelf());
        gloveSlot->getComponent<eng::Button>()->press();
        EXPECT_TRUE(gloveTool->shown());
    }
}

TEST_F(PlantingTools, GloveLetsGoOfAPlantThatDiedInIt) {
    // Two moments are tried: the press fed right after die(), with no frame in between, and the
    // press two frames later, when the plant object may already be gone.
    for (bool sameFrame : {true, false}) {
        SCOPED_TRACE(sameFrame ? "dropped as it dies" : "dropped later");
        startBattle();
        PlantGrid* from = cell(lawn, 3, 3);
        PlantGrid* to = cell(lawn, 6, 1);
        Plant* p = from->plantByGod("SunFlower");
        frames(1);
        key(eng::Key::Num2);
        pressAt(at(from));
        ASSERT_EQ(StaticThingsManagement::glovePlant.get(), p);
        // The reference turns false once the plant is destroyed. The raw pointer p would dangle by
        // then, so it is not used after die().
        eng::Ref<Plant> ref(p);
        p->die(std::string("beEated"), &p->gameObject());
        if (!sameFrame) frames(2);
        // The press on a free cell puts nothing down and sends the glove back.
        pressAt(at(to));
        frames(1);
        EXPECT_FALSE(ref);
        EXPECT_FALSE(StaticThingsManagement::glovePlant);
        EXPECT_FALSE(to->havePlanted);
        EXPECT_FALSE(from->havePlanted);
        EXPECT_FALSE(gloveTool->shown());
        EXPECT_TRUE(gloveTool->图像组件->sprite.empty());
        // Nothing was put down, so the glove goes back ready for use, with no cooldown and no
        // picture left on it.
        EXPECT_FALSE(cooldown->冷却中);
    }
}

TEST_F(PlantingTools, GhostFollowsThePointerAndOnlyOneExists) {
    startBattle();
    auto* ghost = ToBePlanted::instance.get();
    ASSERT_NE(ghost, nullptr);
    EXPECT_FALSE(ghost->shown());
    ghost->showPlantPreview("CommonShooter");
    PlantGrid* target = cell(lawn, 6, 1);
    moveTo(at(target));
    EXPECT_EQ(ghost->gameObject().position(), at(target));
    EXPECT_EQ(ghost->spriteRenderer->sprite, "Sprites/Plants/CommonShooter");

    auto* second = world->createObject("Another ghost");
    second->addComponent<eng::SpriteRenderer>();
    second->addComponent<ToBePlanted>();
    // Watches the second ghost's object: within one frame it must be destroyed, while instance
    // still names the first.
    eng::Ref<eng::GameObject> secondRef(second);
    frames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(ToBePlanted::instance.get(), ghost);

    // A right press drops the hand without planting.
    eng::InputEvent down;
    // The event is built by hand because the button has to be the right one. Events carry screen
    // positions, so the cell's world position goes through the camera first.
    down.kind = eng::InputEvent::Kind::PointerDown;
    down.button = eng::PointerButton::Right;
    down.screen = eng::Camera::main()->worldToScreen(at(target));
    world->input().feed(down);
    frames(1);
    EXPECT_FALSE(ghost->shown());
    EXPECT_FALSE(target->havePlanted);
    // Dropping the hand hides the ghost but keeps the last plant name, so a name alone does not
    // mean that a plant is in hand.
    EXPECT_EQ(ghost->plantName, "CommonShooter");
}

TEST_F(PlantingTools, HitPointKeyNeedsSomethingOnTheField) {
    startBattle();
    key(eng::Key::Num3);
    // With no plant on the field the key leaves the setting off.
    EXPECT_FALSE(GameManagement::是否显示血量);

    Plant* p = cell(lawn, 0, 0)->plantByGod("SunFlower");
    frames(1);
    key(eng::Key::Num3);
    EXPECT_TRUE(GameManagement::是否显示血量);
    ASSERT_TRUE(p->血量显示);
    // Checks the parents as well as the label's own flag, so the label is really on display.
    EXPECT_TRUE(p->血量显示->gameObject().activeInHierarchy());
    key(eng::Key::Num3);
    EXPECT_FALSE(GameManagement::是否显示血量);
}

}  // namespace
