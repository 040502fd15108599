// Sun, moons and coins drawn where they are, in their own colours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "battle/game_management.h"
#include "platform/render.h"
#include "platform/world.h"
#include "test_support.h"

namespace {

// Draws the world twice on a software canvas, first empty and then with three suns and a coin, and
// compares single pixels. One pixel on each body must have the expected colour, and one above it
// must match the empty drawing.
class SunLook : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // A collected sun would leave the place where its pixel is read.
        GameManagement::CollectSun = false;
        world->createObject("Main Camera")->addComponent<eng::Camera>();
    }
};

TEST_F(SunLook, EachSunShowsItsOwnPictureWhereItIs) {
    struct Case {
        const char* key;
        eng::Vec2 at;
        // The crescent and the coin are probed left of their centre, the other two at it.
        eng::Vec2 probe;  // offset from the object to a point of its body
        eng::Color expected;
    };
    const Case cases[] = {
        {"Prefabs/Sun/Sun", {-3, 0}, {0, 0}, {1.0f, 0.9f, 0.4f}},
        {"Prefabs/Sun/FullMoon", {-1, 0}, {0, 0}, {0.93f, 0.94f, 1.0f}},
        {"Prefabs/Sun/CrescentMoon", {1, 0}, {-0.15f, 0}, {1.0f, 0.95f, 0.75f}},
        {"Prefabs/Sun/GoldCoin", {3, 0}, {-0.12f, 0}, {1.0f, 0.85f, 0.35f}},
    };
    const int w = 1280, h = 720;
    // Has to be drawn before anything is spawned, as it is the background reference.
    auto empty = eng::createSoftwareCanvas(w, h);
    eng::drawWorld(*world, empty->painter());
    empty->finish();
    for (const Case& c : cases) ASSERT_NE(world->spawn(c.key, c.at), nullptr) << c.key;
    frames(1);
    auto shot = eng::createSoftwareCanvas(w, h);
    eng::drawWorld(*world, shot->painter());
    shot->finish();
    // The picture is saved only when this environment variable gives a path.
    if (const char* out = std::getenv("LAWN_SUN_SHOT")) shot->savePng(out);

    auto* cam = eng::Camera::main();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The camera's screen coordinates index straight into the canvas, so both must use the
        // same size.
        eng::Vec2 px = cam->worldToScreen(c.at + c.probe);
        eng::Color got = shot->pixel(int(px.x), int(px.y));
        EXPECT_NEAR(got.r, c.expected.r, 0.12f);
        EXPECT_NEAR(got.g, c.expected.g, 0.12f);
        EXPECT_NEAR(got.b, c.expected.b, 0.15f);
        // Well outside the picture the background shows.
        eng::Vec2 far = cam->worldToScreen(c.at + eng::Vec2{0, 1.2f});
        eng::Color bg = shot->pixel(int(far.x), int(far.y));
        eng::Color was = empty->pixel(int(far.x), int(far.y));
        EXPECT_NEAR(bg.r + bg.g + bg.b, was.r + was.g + was.b, 0.05f);
    }
}

}  // namespace
