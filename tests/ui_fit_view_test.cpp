// A canvas that fits the lawn's 16:9 view keeps its layout on the lawn at any window shape,
// and presses still find its widgets there.
#include <gtest/gtest.h>

#include "ui_support.h"

namespace {
using ui_test::UiTest;

TEST_F(UiTest, AFittedCanvasLaysOutOverTheSixteenByNineViewOfAnyWindow) {
    struct Case {
        eng::Vec2 screen;
        eng::Rect area;  // pixels, top-left origin
    };
    const Case cases[] = {
        {{1920, 1080}, {0, 0, 1920, 1080}},
        {{2560, 1080}, {320, 0, 1920, 1080}},  // wider: bands left and right
        {{1024, 768}, {0, 96, 1024, 576}},     // narrower: bands above and below
        {{720, 1280}, {0, 437.5f, 720, 405}},
    };
    canvas->fitView = true;
    auto* corner = button("Corner", {0, 980}, {100, 100});  // the top-left corner of the canvas
    int clicks = 0;
    corner->onClick.add([&] { ++clicks; });
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        world->input().setScreenSize(c.screen);
        frames(1);
        const eng::Rect px = corner->gameObject().getComponent<eng::RectTransform>()->pixelRect();
        const float k = c.area.w / 1920;
        EXPECT_NEAR(px.x, c.area.x, 0.01);
        EXPECT_NEAR(px.y, c.area.y, 0.01);
        EXPECT_NEAR(px.w, 100 * k, 0.01);
        EXPECT_NEAR(canvas->size().x, 1920, 0.01);
        EXPECT_NEAR(canvas->size().y, 1080, 0.01);
        const int before = clicks;
        click({50, 1030});
        EXPECT_EQ(clicks, before + 1);
    }
    // Without fitting, the same corner sits in the window's corner.
    canvas->fitView = false;
    world->input().setScreenSize({2560, 1080});
    frames(1);
    EXPECT_NEAR(corner->gameObject().getComponent<eng::RectTransform>()->pixelRect().x, 0, 0.01);
}

}  // namespace
