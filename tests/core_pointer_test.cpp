// Presses on collision areas go to the topmost area that takes clicks.
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "test_support.h"

using namespace eng;

namespace {
struct Presses : Component {
    int downs = 0, ups = 0, enters = 0, exits = 0;
    void onPointerDown() override { ++downs; }
    void onPointerUp() override { ++ups; }
    void onPointerEnter() override { ++enters; }
    void onPointerExit() override { ++exits; }
};

class PointerTest : public testing_support::WorldTest {
  protected:
    GameObject* area(const char* name, bool takesClicks, int order) {
        auto* o = world->createObject(name);
        o->addComponent<BoxCollider>()->pointerTarget = takesClicks;
        auto* s = o->addComponent<SpriteRenderer>();
        s->sortingOrder = order;
        o->addComponent<Presses>();
        return o;
    }
    void feed(InputEvent::Kind kind, Vec2 screen) {
        InputEvent e;
        e.kind = kind;
        e.screen = screen;
        world->input().feed(e);
    }
    void pressAtOrigin() {
        feed(InputEvent::Kind::PointerDown, {640, 360});  // the middle of 1280 x 720 is (0, 0)
        frames(1);
    }
};
}  // namespace

TEST_F(PointerTest, APressSkipsAreasThatDoNotTakeClicks) {
    world->createObject("Camera")->addComponent<Camera>();
    world->input().setScreenSize({1280, 720});
    auto* cell = area("Cell", true, 0);
    auto* body = area("PlantBody", false, 5);  // drawn on top, but only to be bitten
    frames(1);
    pressAtOrigin();
    EXPECT_EQ(cell->getComponent<Presses>()->downs, 1);
    EXPECT_EQ(body->getComponent<Presses>()->downs, 0);
    body->getComponent<BoxCollider>()->pointerTarget = true;
    pressAtOrigin();
    EXPECT_EQ(body->getComponent<Presses>()->downs, 1);  // the topmost clickable one
    EXPECT_EQ(cell->getComponent<Presses>()->downs, 1);
}

// The pointer is looked under again only when something about it changes; what it is over must
// still follow a press, a move, the UI and areas that go away.
TEST_F(PointerTest, AStillPointerFollowsPressesMovesAndAreasThatGo) {
    world->createObject("Camera")->addComponent<Camera>();
    world->input().setScreenSize({1280, 720});
    auto* cell = area("Cell", true, 0);
    auto* cellHooks = cell->getComponent<Presses>();
    feed(InputEvent::Kind::PointerMove, {640, 360});
    frames(1);
    EXPECT_EQ(cellHooks->enters, 1);

    // Something appears under the still pointer: a press reaches it all the same.
    auto* coin = area("Coin", true, 3);
    auto* coinHooks = coin->getComponent<Presses>();
    frames(2);
    pressAtOrigin();
    EXPECT_EQ(coinHooks->downs, 1);
    EXPECT_EQ(coinHooks->enters, 1);
    EXPECT_EQ(cellHooks->exits, 1);
    EXPECT_EQ(cellHooks->downs, 0);
    feed(InputEvent::Kind::PointerUp, {640, 360});
    frames(1);
    EXPECT_EQ(coinHooks->ups, 1);

    // What it was over is gone: the area below is entered without a move.
    world->destroy(coin);
    frames(2);
    EXPECT_EQ(cellHooks->enters, 2);

    // Moving off every area leaves the cell; a release with nothing pressed reaches nobody.
    feed(InputEvent::Kind::PointerMove, {40, 40});
    frames(1);
    EXPECT_EQ(cellHooks->exits, 2);
    feed(InputEvent::Kind::PointerUp, {40, 40});
    frames(1);
    EXPECT_EQ(cellHooks->ups, 0);

    // Back over it, then the UI takes the pointer where it stands: the cell is left.
    feed(InputEvent::Kind::PointerMove, {640, 360});
    frames(1);
    EXPECT_EQ(cellHooks->enters, 3);
    world->input().setPointerOverUi(true);
    world->tick(1.0 / 60);
    EXPECT_EQ(cellHooks->exits, 3);
}
