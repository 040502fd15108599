// Presses on collision areas go to the topmost area that takes clicks.
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "test_support.h"

using namespace eng;

namespace {
struct Presses : Component {
    int downs = 0;
    void onPointerDown() override { ++downs; }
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
    void pressAtOrigin() {
        InputEvent e;
        e.kind = InputEvent::Kind::PointerDown;
        e.screen = {640, 360};  // the centre of a 1280 x 720 view is world (0, 0)
        world->input().feed(e);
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
