// The steerable units of the mini-games from their real templates on a real lawn: the glide
// from cell to cell and what a press does at the lawn's edges, the stump pair's swap and skill,
// the walker shots the stumps turn back, the strong mine's repeated blasts, and the on-screen
// keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "environments/forest_slider.h"
#include "lawn/plant_grid.h"
#include "plants/controlled/potato_mine_strong.h"
#include "plants/controlled/stump_controller.h"
#include "plants/controlled/touch_controls.h"
#include "plants/explosives/fire_line.h"
#include "plants/projectiles/straight_bullet.h"
#include "plants/special/stumps.h"
#include "plants_fixture.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "sun/sun_base.h"
#include "sun/sun_number.h"
#include "zombies/zombie.h"

namespace {

using Stumps = 控制器移动到对应格子;

// Rows count upwards and columns to the right: W leads from {1, 2} to {1, 3}, D from {4, 2} to {5,
// 2}.
struct CellAt {
    int column, row;
};

// Sets up a five-row lawn with a sun counter and a leaves object that starts switched off, so that
// a test can see the forest stump's skill switch it on. The helpers spawn a unit on a cell, feed
// input for whole frames and make walkers with known hit points.
class ControlledUnits : public plants_testing::BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        level->rowCount = 5;
        lawn = spawnLawn("_Sod5row");
        auto* gm = makeController();
        auto* sunObj = world->createObject("SunText");
        sun = sunObj->addComponent<SunNumber>();
        gm->SunText = eng::Ref<eng::GameObject>(sunObj);
        meter = forestMeter<ForestSlider>(20);
        leaves = world->createObject("GoodLeafs");
        leaves->setActive(false);
        meter->goodLeafs = eng::Ref<eng::GameObject>(leaves);
        frames(1);
    }

    eng::Vec2 at(CellAt c) { return cell(lawn, c.column, c.row)->gameObject().position(); }
    // Returns null when the template does not spawn, so callers assert on it. The frame lets the
    // new unit run once before a test reads its state.
    Stumps* stumps(CellAt c) {
        auto* obj = world->spawn("Prefabs/Plants/Controlled/StumpDreamController", at(c), 0);
        frames(1);
        return obj ? obj->getComponent<Stumps>() : nullptr;
    }
    PotatoMine_Strong* mine(CellAt c) {
        auto* obj = world->spawn("Prefabs/Plants/Controlled/PotatoMine_Strong", at(c), 0);
        frames(1);
        return obj ? obj->getComponent<PotatoMine_Strong>() : nullptr;
    }
    static Plant* stump(const eng::Ref<eng::GameObject>& wood) {
        return wood->getComponent<Plant>();
    }

    // A key pressed for one frame, then let go.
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
    // Works like key(): the press and the release each get a frame of their own. The release
    // reuses the event, so it carries the same button and screen point.
    void mouse(eng::PointerButton b) {
        eng::InputEvent e;
        e.kind = eng::InputEvent::Kind::PointerDown;
        e.button = b;
        e.screen = {5, 5};
        world->input().feed(e);
        frames(1);
        e.kind = eng::InputEvent::Kind::PointerUp;
        world->input().feed(e);
        frames(1);
    }

    // A walker standing still with `hp` hit points and no armour.
    Zombie* walker(eng::Vec2 where, int row, int32_t hp) {
        auto* obj = world->createObject("Walker");
        obj->setTag("Zombie");
        obj->setLayer(eng::layers::define("Zombie"));
        obj->setPosition(where);
        obj->addComponent<eng::BoxCollider>()->size = {0.4f, 0.8f};
        obj->addComponent<eng::Rigidbody>();
        auto* z = obj->addComponent<Zombie>();
        z->pos_row = row;
        // The hit points and armour are set after this frame, so that nothing the walker sets up
        // in it can replace them. With no armour, damage shows in full in 血量.
        frames(1);
        z->可以啃咬 = false;  // stands in place: what it touches stays touched
        z->血量 = z->最大血量 = hp;
        z->level1ArmorHealth = z->level2ArmorHealth = 0;
        return z;
    }

    eng::GameObject* lawn = nullptr;
    SunNumber* sun = nullptr;
    ForestSlider* meter = nullptr;
    eng::GameObject* leaves = nullptr;
};

void expectAt(eng::Vec2 got, eng::Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4);
    EXPECT_NEAR(got.y, want.y, 1e-4);
}

// Each case uses a fresh unit and checks it twice: just after the press, when it glides but still
// has its old row, and half a second later, when the unit, its visible stump and the rows of both
// stumps must have reached the target.
TEST_F(ControlledUnits, AKeyGlidesToTheCellItPointsAtAndTheRowChangesOnArrival) {
    using K = eng::Key;
    struct Case {
        CellAt from;
        K key;
        CellAt to;
    } cases[] = {
        {{1, 2}, K::W, {1, 3}},
        {{1, 2}, K::Up, {1, 3}},
        {{1, 2}, K::S, {1, 1}},
        {{1, 2}, K::Down, {1, 1}},
        {{4, 2}, K::A, {3, 2}},
        {{4, 2}, K::Left, {3, 2}},
        {{4, 2}, K::D, {5, 2}},
        {{4, 2}, K::Right, {5, 2}},
        // At the edges a press goes to the nearest other cell, a neighbour along the edge; of
        // two as near, the one first on the lawn.
        {{1, 4}, K::W, {0, 4}},
        {{1, 0}, K::S, {0, 0}},
        {{0, 2}, K::A, {0, 1}},
        {{8, 2}, K::D, {8, 1}},
        {{8, 4}, K::D, {8, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(eng::keyName(c.key)) + " from " + std::to_string(c.from.column) +
                     "-" + std::to_string(c.from.row));
        auto* unit = stumps(c.from);
        ASSERT_NE(unit, nullptr);
        ASSERT_EQ(stump(unit->wood1)->row, c.from.row);
        key(c.key);
        ASSERT_TRUE(unit->isMoving);
        EXPECT_EQ(stump(unit->wood1)->row, c.from.row) << "the row waits for the arrival";
        seconds(0.5);
        EXPECT_FALSE(unit->isMoving);
        expectAt(unit->gameObject().position(), at(c.to));
        expectAt(unit->wood1->position(), at(c.to));
        EXPECT_EQ(stump(unit->wood1)->row, c.to.row);
        EXPECT_EQ(stump(unit->wood2)->row, c.to.row);
        // The old unit has to go before the next case, or the next key would steer both.
        world->destroy(&unit->gameObject());
        frames(1);
    }
}

// Slowed to 1 unit a second, the 0.9 wide step takes 0.9 s, long enough to look at the unit
// halfway.
TEST_F(ControlledUnits, TheGlideIsStraightAtItsSpeedAndStopsExactlyOnTheCell) {
    auto* unit = stumps({1, 2});
    ASSERT_NE(unit, nullptr);
    unit->moveSpeed = 1;
    const eng::Vec2 start = unit->gameObject().position();
    key(eng::Key::D);  // 0.9 to the right at 1 unit a second
    seconds(0.5);
    const eng::Vec2 mid = unit->gameObject().position();
    EXPECT_NEAR(mid.y, start.y, 1e-5);
    // About 0.5 is covered by now. The frames that key() runs also move the unit, so the check
    // allows 0.1 either way.
    EXPECT_GT(mid.x - start.x, 0.4f);
    EXPECT_LT(mid.x - start.x, 0.6f);
    EXPECT_TRUE(unit->isMoving);
    seconds(1);
    EXPECT_FALSE(unit->isMoving);
    expectAt(unit->gameObject().position(), at({2, 2}));
}

TEST_F(ControlledUnits, KeysWaitForTheGlideButTheScreenKeysRetargetIt) {
    auto* unit = stumps({4, 2});
    ASSERT_NE(unit, nullptr);
    unit->moveSpeed = 1;
    key(eng::Key::W);
    key(eng::Key::D);  // mid-glide: ignored
    // Long enough for the first glide and for a second one to show: resting at 4-3 proves that D
    // was dropped, not kept for later.
    seconds(1.5);
    expectAt(unit->gameObject().position(), at({4, 3}));

    // The on-screen keys, wired to the unit, take effect while it glides.
    auto* pad = world->createObject("Pad");
    auto* controls = pad->addComponent<TouchControls>();
    controls->unit = eng::Ref<eng::GameObject>(&unit->gameObject());
    eng::Button* buttons[4];
    // The order up, down, left, right gives the indexes of the presses below: 0 is up and 3 is
    // right.
    eng::Ref<eng::GameObject>* slots[] = {&controls->upButton, &controls->downButton,
                                          &controls->leftButton, &controls->rightButton};
    for (int i = 0; i < 4; ++i) {
        auto* b = world->createObject("Key" + std::to_string(i), pad);
        buttons[i] = b->addComponent<eng::Button>();
        *slots[i] = eng::Ref<eng::GameObject>(b);
    }
    // The slots are filled before this frame, the first one in which the controls run.
    frames(1);
    buttons[0]->press();  // up, towards 4-4
    // Two frames at 1 unit a second take the unit only a little above 4-3, so row 3 is still the
    // nearest when the next press comes.
    frames(2);
    ASSERT_TRUE(unit->isMoving);
    buttons[3]->press();  // right, from between the cells: 5-3 is nearest
    seconds(2);
    EXPECT_FALSE(unit->isMoving);
    expectAt(unit->gameObject().position(), at({5, 3}));
    buttons[1]->press();
    seconds(2);
    expectAt(unit->gameObject().position(), at({5, 2}));
    buttons[2]->press();
    seconds(2);
    expectAt(unit->gameObject().position(), at({4, 2}));
}

// A thousand sun is the threshold and the price: 999 buys nothing and stays 999, 1000 falls to 0
// and 2500 to 1500. The forest stump's skill switches the leaves on, the torch stump's lights one
// fire line in its row. Keys and mouse buttons must do the same.
TEST_F(ControlledUnits, SwapShowsOneStumpAtATimeAndTheSkillCostsAThousandSun) {
    enum class Shown { Forest, Torch };
    struct Case {
        int sunBefore;
        Shown shown;
        bool byMouse;
        int sunAfter;
        bool leaves;
        bool fire;
    } cases[] = {
        {999, Shown::Forest, false, 999, false, false},
        {999, Shown::Torch, true, 999, false, false},
        {1000, Shown::Forest, false, 0, true, false},
        {1000, Shown::Forest, true, 0, true, false},
        {1000, Shown::Torch, false, 0, false, true},
        {2500, Shown::Torch, true, 1500, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sunBefore) +
                     (c.shown == Shown::Torch ? " torch" : " forest") +
                     (c.byMouse ? " mouse" : " keys"));
        leaves->setActive(false);
        sun->nowSun = c.sunBefore;
        auto* unit = stumps({4, 2});
        ASSERT_NE(unit, nullptr);
        EXPECT_TRUE(unit->wood1->activeSelf());
        EXPECT_FALSE(unit->wood2->activeSelf());
        if (c.shown == Shown::Torch) {
            // Q or the right button swaps the stumps; E or the middle button, further down, uses
            // the skill of the one shown.
            c.byMouse ? mouse(eng::PointerButton::Right) : key(eng::Key::Q);
            EXPECT_FALSE(unit->wood1->activeSelf());
            EXPECT_TRUE(unit->wood2->activeSelf());
            EXPECT_FALSE(unit->isWood1Active);
        }
        // Both walkers stand in the same column, two cells from the stump, but only the first is
        // in its row. The second shows that the fire keeps to one row.
        auto* burnt = walker(at({6, 2}), 2, 3000);
        auto* spared = walker(at({6, 3}), 3, 3000);
        // Cleared so that the SKILL entry must come from this press. It is expected in every case,
        // also when the sun is too low to pay.
        eng::log::clearHistory();
        c.byMouse ? mouse(eng::PointerButton::Middle) : key(eng::Key::E);
        EXPECT_TRUE(eng::log::contains("SKILL"));
        EXPECT_EQ(sun->nowSun, c.sunAfter);
        EXPECT_EQ(leaves->activeSelf(), c.leaves);
        auto lines = world->findObjectsOfType<Jalapeno_FireLine>();
        ASSERT_EQ(lines.size(), c.fire ? 1u : 0u);
        if (c.fire) {
            EXPECT_EQ(lines[0]->Row, 2);
            EXPECT_EQ(lines[0]->Camp, 0);
            EXPECT_EQ(lines[0]->Attack, 1000);
            frames(3);
            // Exactly one hit of 1000 from 3000: three frames in the fire must not hurt the walker
            // again.
            EXPECT_EQ(burnt->血量, 2000);
        } else {
            frames(3);
            EXPECT_EQ(burnt->血量, 3000);
        }
        EXPECT_EQ(spared->血量, 3000);
        // The wait has to outlast the fire line, or the next case would count it among its own.
        seconds(1.2);  // the fire goes out
        for (auto* z : {burnt, spared}) world->destroy(&z->gameObject());
        world->destroy(&unit->gameObject());
        frames(1);
    }
}

// A walker's shot that meets a stump must come back as the player's: its Camp goes from 1 to 0, it
// stays in row 2, and it takes the tag and damage of the stump's kind, 100 from the torch and 20
// from the forest. A fire pea at the forest stump also leaves one sun.
TEST_F(ControlledUnits, TheStumpsTurnWalkerShotsBackWithoutLosingWood) {
    struct Case {
        bool torch;
        const char* shot;
        const char* becomes;
        int32_t hurt;
        size_t suns;
        bool shotFirst;  // the shot is in flight before the stump is there
    } cases[] = {
        {true, "Prefabs/Bullets/PeaZ", "FirePea", 100, 0, false},
        {false, "Prefabs/Bullets/PeaZ", "DiamonPea", 20, 0, false},
        {false, "Prefabs/Bullets/FirePea", "DiamonPea", 20, 1, false},
        // A plain walker pea also hits the stump it meets; the stump turns it all the same,
        // whichever of the two hears of the contact first.
        {true, "Prefabs/Bullets/PeaZ", "FirePea", 100, 0, true},
        {false, "Prefabs/Bullets/PeaZ", "DiamonPea", 20, 0, true},
        {false, "Prefabs/Bullets/FirePea", "DiamonPea", 20, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shot) + (c.torch ? " at the torch" : " at the forest") +
                     (c.shotFirst ? ", shot first" : ""));
        StraightBullet* early = nullptr;
        if (c.shotFirst) {
            // This shot starts three columns from where the stump will appear, the later kind two
            // columns from a stump already in place. The longer wait below allows for the extra
            // column.
            auto* obj = world->spawn(c.shot, at({6, 2}) + eng::Vec2{0, 0.2f}, 0);
            early = obj->getComponent<StraightBullet>();
            early->Camp = 1;
            early->initialize(2);
            frames(1);
        }
        auto* unit = stumps({3, 2});
        ASSERT_NE(unit, nullptr);
        // Called directly, without a key, because only the shown stump matters here. A new unit
        // shows the forest stump, so a single swap gives the torch.
        if (c.torch) unit->SwitchWoodActiveState();
        frames(1);
        Plant* shown = stump(c.torch ? unit->wood2 : unit->wood1);
        const int32_t hpBefore = shown->血量;
        if (!early) {
            auto* obj = world->spawn(c.shot, at({5, 2}) + eng::Vec2{0, 0.2f}, 0);
            auto* shot = obj->getComponent<StraightBullet>();
            shot->Camp = 1;  // a walker's
            shot->initialize(2);
        }
        seconds(early ? 1.2 : 1);
        std::vector<StraightBullet*> back;
        for (auto* b : world->findObjectsOfType<StraightBullet>())
            if (!b->gameObject().destroyed()) back.push_back(b);
        // One live shot has to be left, whether the stump replaced the old one or changed it. Two
        // would mean that the walker's shot flew on beside the new one.
        ASSERT_EQ(back.size(), 1u);
        EXPECT_TRUE(back[0]->gameObject().compareTag(c.becomes));
        EXPECT_EQ(back[0]->Camp, 0);
        EXPECT_EQ(back[0]->row, 2);
        EXPECT_EQ(back[0]->hurt, c.hurt);
        EXPECT_EQ(world->findObjectsOfType<SunBase>().size(), c.suns);
        EXPECT_EQ(shown->血量, hpBefore);  // turned back before it could hit
        EXPECT_FALSE(shown->gameObject().destroyed());
        for (auto* b : back) world->destroy(&b->gameObject());
        // Suns left lying would be added to the next case's count.
        for (auto* s : world->findObjectsOfType<SunBase>()) world->destroy(&s->gameObject());
        world->destroy(&unit->gameObject());
        frames(1);
    }
}

// The mine is not used up by a blast: it goes off again at each physics step while a walker of its
// row touches it, and it can be steered to another row between blasts.
TEST_F(ControlledUnits, TheStrongMineIsUpAtOnceAndGoesOffAtEveryStepAWalkerStays) {
    auto* unit = mine({4, 2});
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->rise);
    EXPECT_EQ(unit->row, 2);
    // With 100 a blast and 100000 hit points, the walker outlives the test and its loss divided by
    // 100 is the number of blasts.
    unit->Attack = 100;
    // The reference turns false once the mine is gone, so it is checked before the plain pointer
    // is used again.
    eng::Ref<PotatoMine_Strong> alive(unit);

    auto* toucher = walker(at({4, 2}) + eng::Vec2{0.2f, 0}, 2, 100000);
    auto* above = walker(at({4, 3}), 3, 100000);
    // Only 0.3 above the mine's centre but counted in row 3: it must be spared because of its row,
    // not because it is out of reach.
    auto* otherRow = walker(at({4, 2}) + eng::Vec2{0, 0.3f}, 3, 100000);
    AudioManager::requestedEffects.clear();
    const int32_t before = toucher->血量;
    seconds(1);  // 50 physics steps
    const int blasts = (before - toucher->血量) / 100;
    // One blast a step would give 50. The range leaves room for a contact that begins a few steps
    // late or for one step more.
    EXPECT_GE(blasts, 45);
    EXPECT_LE(blasts, 51);
    EXPECT_EQ(otherRow->血量, 100000);
    EXPECT_EQ(above->血量, 100000);
    const auto& fx = AudioManager::requestedEffects;
    EXPECT_GE(std::count(fx.begin(), fx.end(), static_cast<int>(Sfx::PotatoMine)), 45);
    seconds(2);
    ASSERT_TRUE(alive);
    EXPECT_FALSE(unit->gameObject().destroyed());

    // Steered up a row, it goes off at that row's walkers instead.
    world->destroy(&toucher->gameObject());
    key(eng::Key::W);
    // The press alone does not change the row, so the mine still belongs to row 2 until it
    // arrives.
    EXPECT_EQ(unit->row, 2);
    seconds(0.5);
    EXPECT_EQ(unit->row, 3);
    expectAt(unit->gameObject().position(), at({4, 3}));
    // Any loss will do, as the number of blasts depends on when the mine came into reach.
    EXPECT_LT(above->血量, 100000);
    ASSERT_TRUE(alive);
}

}  // namespace
