// Canvas layout, hit testing, presses kept from the world, modal panels and callback order.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/physics.h"
#include "ui_support.h"

using namespace eng;
using ui_test::UiTest;

namespace {
void expectRect(Rect r, Rect want) {
    EXPECT_NEAR(r.x, want.x, 1e-3);
    EXPECT_NEAR(r.y, want.y, 1e-3);
    EXPECT_NEAR(r.w, want.w, 1e-3);
    EXPECT_NEAR(r.h, want.h, 1e-3);
}
}  // namespace

TEST_F(UiTest, CanvasScalesReferenceResolutionToTheWindow) {
    using M = Canvas::ScreenMatch;
    struct Case {
        Vec2 screen;
        M mode;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{1920, 1080}, M::MatchWidthOrHeight, 0.5f, 1},
        {{1280, 720}, M::MatchWidthOrHeight, 0.5f, 2.f / 3},
        {{3840, 2160}, M::MatchWidthOrHeight, 0, 2},
        {{3840, 1080}, M::MatchWidthOrHeight, 0, 2},                  // width decides
        {{3840, 1080}, M::MatchWidthOrHeight, 1, 1},                  // height decides
        {{3840, 1080}, M::MatchWidthOrHeight, 0.5f, std::sqrt(2.f)},  // halfway in log space
        {{800, 600}, M::Expand, 0, 800.f / 1920},  // all of the reference stays on screen
        {{2560, 1080}, M::Expand, 0, 1},
        {{800, 600}, M::Shrink, 0, 600.f / 1080},  // the reference covers the window
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " mode "
                                        << int(c.mode) << " match " << c.match);
        canvas->screenMatch = c.mode;
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFor(c.screen), c.scale, 1e-4);
    }
    world->input().setScreenSize({1280, 720});
    canvas->screenMatch = M::MatchWidthOrHeight;
    canvas->matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(canvas->size().x, 1920, 1e-2);
    // Canvas y is up, pixels are down.
    Vec2 p = canvas->canvasToScreen(Vec2{960, 1080});
    EXPECT_NEAR(p.x, 640, 1e-3);
    EXPECT_NEAR(p.y, 0, 1e-3);
}

TEST_F(UiTest, RectanglesFollowAnchorsPivotsAndSizes) {
    auto* parent = box("Parent", {100, 200}, {800, 400});
    struct Case {
        Vec2 aMin, aMax, pivot, pos, delta;
        Rect want;  // relative to the canvas
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}, {110, 220, 50, 60}},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {450, 380, 100, 40}},
        {{0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {120, 520, 100, 50}},       // top-left
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {120, 210, 760, 380}},  // stretch
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}, {100, 205, 800, 30}},         // bottom bar
    };
    for (auto& c : cases) {
        auto* o = box("Child", {}, {}, parent);
        auto* rt = o->getComponent<RectTransform>();
        rt->anchorMin = c.aMin;
        rt->anchorMax = c.aMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.pos;
        rt->sizeDelta = c.delta;
        SCOPED_TRACE(testing::Message() << "want x " << c.want.x << " y " << c.want.y);
        expectRect(rt->rect(), c.want);
    }
    // The seed bank's width set in code, on stretched and on point anchors alike.
    for (Vec2 span : {Vec2{0, 0}, Vec2{0.25f, 0.75f}}) {
        auto* rt = box("Bank", {}, {}, parent)->getComponent<RectTransform>();
        rt->anchorMin = {span.x, 0.5f};
        rt->anchorMax = {span.y, 0.5f};
        for (int names : {0, 1, 7}) {
            rt->setWidth(float(names) * 43 - 1 + 78);
            EXPECT_NEAR(rt->size().x, float(names) * 43 - 1 + 78, 1e-3);
        }
    }
}

TEST_F(UiTest, PressGoesToTheTopmostTargetAndLabelsPassItOn) {
    std::vector<std::string> clicks;
    auto* under = button("Under", {100, 100}, {400, 200});
    auto* over = button("Over", {300, 100}, {400, 200});  // later sibling: drawn on top
    under->onClick.add([&] { clicks.push_back("under"); });
    over->onClick.add([&] { clicks.push_back("over"); });
    // A label on the lower button does not take the press from it.
    auto* caption = box("Caption", {0, 0}, {200, 200}, &under->gameObject());
    caption->addComponent<Label>()->text = "开始";

    click({350, 150});   // both overlap here
    click({150, 150});   // only the lower one, through its label
    click({1000, 800});  // nothing
    EXPECT_EQ(clicks, (std::vector<std::string>{"over", "under"}));

    // The canvas on the higher sorting layer takes the press, whichever was made first.
    auto* topObj = world->createObject("TopCanvas");
    auto* top = topObj->addComponent<Canvas>();
    top->sortingLayer = "TopUI";
    canvas->sortingLayer = "BottomUI";
    auto* cover = button("Cover", {0, 0}, {1920, 1080}, topObj);
    cover->onClick.add([&] { clicks.push_back("top"); });
    click({350, 150});
    EXPECT_EQ(clicks.back(), "top");
    top->sortingLayer = "BottomUI";
    canvas->sortingLayer = "TopUI";
    click({350, 150});
    EXPECT_EQ(clicks.back(), "over");
    // On one layer the order decides, and a canvas switched off takes nothing.
    canvas->sortingLayer = "BottomUI";
    top->sortingOrder = 1;
    click({350, 150});
    EXPECT_EQ(clicks.back(), "top");
    top->setEnabled(false);
    click({350, 150});
    EXPECT_EQ(clicks.back(), "over");
}

namespace {
class PressCounter : public Component {
  public:
    int presses = 0;
    void onPointerDown() override { ++presses; }
};
}  // namespace

TEST_F(UiTest, PressOverUiNeverReachesTheWorldBelow) {
    world->createObject("Camera")->addComponent<Camera>();
    auto* thing = world->createObject("Lawn");
    thing->addComponent<BoxCollider>()->size = {20, 20};  // covers the whole view
    auto* counter = thing->addComponent<PressCounter>();
    auto* b = button("Button", {860, 490}, {200, 100});
    int clicks = 0;
    b->onClick.add([&] { ++clicks; });
    frames(2);

    click({960, 540});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(counter->presses, 0);

    click({100, 100});  // bare lawn
    EXPECT_EQ(counter->presses, 1);

    // A disabled button still covers the lawn, it just does nothing.
    b->interactable = false;
    click({960, 540});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(counter->presses, 1);

    // A group that does not block raycasts lets presses through to the world.
    b->gameObject().addComponent<CanvasGroup>()->blocksRaycasts = false;
    click({960, 540});
    EXPECT_EQ(counter->presses, 2);
}

TEST_F(UiTest, GroupsMakeAWholeCanvasNonInteractive) {
    int clicks = 0;
    auto* b = button("Button", {0, 0}, {200, 100});
    b->onClick.add([&] { ++clicks; });
    auto* group = canvasObj->addComponent<CanvasGroup>();
    group->interactable = false;
    click({50, 50});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(b->state(), Selectable::State::Disabled);
    group->interactable = true;
    click({50, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ModalPanelBlocksWidgetsUnderItUntilItCloses) {
    world->createObject("Camera")->addComponent<Camera>();
    auto* lawn = world->createObject("Lawn");
    lawn->addComponent<BoxCollider>()->size = {20, 20};
    auto* counter = lawn->addComponent<PressCounter>();
    int below = 0, inside = 0;
    button("Below", {0, 0}, {400, 400})->onClick.add([&] { ++below; });
    auto* dialog = box("Dialog", {800, 400}, {400, 300});
    dialog->addComponent<Panel>()->modal = true;
    button("Ok", {100, 50}, {200, 80}, dialog)->onClick.add([&] { ++inside; });
    frames(1);

    click({100, 100});   // outside the panel's own rectangle, on a widget below it
    click({1600, 900});  // over bare lawn
    EXPECT_EQ(below, 0);
    EXPECT_EQ(counter->presses, 0);
    EXPECT_TRUE(world->system<UiSystem>().raycast(*world, px({100, 100})) == nullptr);

    click({1000, 480});
    EXPECT_EQ(inside, 1);

    dialog->setActive(false);
    click({100, 100});
    EXPECT_EQ(below, 1);
}

TEST_F(UiTest, ClickCallbacksRunInOrderOnlyForAReleaseOverThePressedButton) {
    std::vector<int> order;
    auto* a = button("A", {0, 0}, {200, 100});
    auto* b = button("B", {300, 0}, {200, 100});
    a->onClick.add([&] { order.push_back(1); });
    int second = a->onClick.add([&] { order.push_back(2); });
    a->onClick.add([&] { order.push_back(3); });
    b->onClick.add([&] { order.push_back(9); });

    click({50, 50});
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));

    // Pressed on A, released on B: neither clicks. Pressed look only while over A.
    order.clear();
    press({50, 50});
    EXPECT_EQ(a->state(), Selectable::State::Pressed);
    move({350, 50});
    EXPECT_NE(a->state(), Selectable::State::Pressed);
    release({350, 50});
    EXPECT_TRUE(order.empty());

    a->onClick.remove(second);
    click({50, 50});
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

TEST_F(UiTest, ClickThatSwapsPanelsDoesNotAlsoClickTheNewButtonUnderThePointer) {
    auto* menu = box("Menu", {0, 0}, {1920, 1080});
    auto* next = box("Next", {0, 0}, {1920, 1080});
    next->setActive(false);
    int opened = 0, confirmed = 0;
    button("Open", {800, 500}, {300, 100}, menu)->onClick.add([&] {
        ++opened;
        menu->setActive(false);
        next->setActive(true);
    });
    button("Confirm", {800, 500}, {300, 100}, next)->onClick.add([&] { ++confirmed; });
    click({900, 550});
    frames(3);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(confirmed, 0);
    click({900, 550});
    EXPECT_EQ(confirmed, 1);
}

TEST_F(UiTest, KeyboardFocusWalksWidgetsAndActivatesThem) {
    int clicks = 0;
    auto* first = button("First", {0, 0}, {200, 100});
    auto* toggle = box("Toggle", {300, 0}, {100, 100})->addComponent<Toggle>();
    first->onClick.add([&] { ++clicks; });
    key(Key::Tab);
    EXPECT_TRUE(first->focused());
    EXPECT_EQ(first->state(), Selectable::State::Highlighted);  // keyboard focus is visible
    key(Key::Enter);
    EXPECT_EQ(clicks, 1);
    key(Key::Tab);
    EXPECT_TRUE(toggle->focused());
    key(Key::Space);
    EXPECT_TRUE(toggle->isOn());
    key(Key::Tab);  // wraps around
    EXPECT_TRUE(first->focused());
}

namespace {
// A button that takes presses only on its left half, as odd-shaped buttons refuse points.
class HalfButton : public Button {
  public:
    bool acceptsPoint(Vec2 p, const Rect& r) const override { return p.x < r.x + r.w / 2; }
};
}  // namespace

TEST_F(UiTest, TransparentOrRefusedPointsFallThroughToWhatIsBelow) {
    int below = 0, knob = 0, half = 0;
    button("Below", {0, 0}, {1000, 400})->onClick.add([&] { ++below; });
    auto* k = button("Knob", {100, 100}, {200, 200});
    auto* img = k->getComponent<Image>();
    img->sprite = "Sprites/UI/SliderHandle";  // a round knob in a square
    img->alphaHitThreshold = 0.5f;
    k->onClick.add([&] { ++knob; });
    auto* h = box("Half", {600, 100}, {200, 200});
    h->addComponent<Image>();
    h->addComponent<HalfButton>()->onClick.add([&] { ++half; });

    click({104, 296});  // the knob's transparent corner
    EXPECT_EQ(below, 1);
    click({200, 200});
    EXPECT_EQ(knob, 1);
    click({750, 200});  // right half refused
    EXPECT_EQ(below, 2);
    click({650, 200});
    EXPECT_EQ(half, 1);
}
