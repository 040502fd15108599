// Sliders, toggles, drop-downs, scroll views and glides, driven through the pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/templates.h"
#include "platform/tween.h"
#include "ui_support.h"

using namespace eng;
using ui_test::UiTest;

// Each case sets the range, then rounding, then the value. In [1, 5] with whole numbers, 2.6 gives
// 3 and -1 gives 1. NaN ends at the lower bound, and the reversed pair 5, 1 acts as [1, 5], so 0
// gives 1.
TEST_F(UiTest, SliderClampsAndRoundsEveryValueItIsGiven) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float lo, hi;
        bool whole;
        float given, want;
    };
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f}, {0, 1, false, 1.5f, 1}, {0, 1, false, -3, 0},
        {0, 1, false, nan, 0},       {1, 5, true, 2.6f, 3},  {1, 5, true, 2.4f, 2},
        {1, 5, true, 7, 5},          {1, 5, true, -1, 1},    {0.5f, 3, false, 10, 3},
        {5, 1, false, 0, 1},  // bounds given the wrong way round
        {5, 1, false, 9, 5},         {2, 2, false, 3, 2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.lo << ", " << c.hi << "] whole " << c.whole
                                        << " given " << c.given);
        // A fresh slider for each case, so no range or value carries over from the one before.
        auto* s = box("Slider", {0, 0}, {400, 40})->addComponent<Slider>();
        s->setRange(c.lo, c.hi);
        s->setWholeNumbers(c.whole);
        s->setValue(c.given);
        EXPECT_FLOAT_EQ(s->value(), c.want);
        // The case {2, 2} has a range of zero width, where a plain (value - lo) / (hi - lo) would
        // be 0 / 0. NaN fails both of these comparisons, so they catch that as well as values out
        // of bounds.
        EXPECT_GE(s->normalizedValue(), 0);
        EXPECT_LE(s->normalizedValue(), 1);
    }
}

TEST_F(UiTest, SliderNotifiesOnlyRealChangesAndFollowsThePointer) {
    auto* o = box("Slider", {100, 100}, {400, 40});
    o->addComponent<Image>();
    auto* fill = box("Fill", {}, {}, o);
    auto* s = o->addComponent<Slider>();
    // The fill has no size of its own; the slider shows its value by moving the fill's right
    // anchor, which is checked below as anchorMax.x.
    s->fillRect = Ref<GameObject>(fill);
    std::vector<float> seen;
    s->onValueChanged.add([&](float v) { seen.push_back(v); });
    s->setValue(1);
    s->setValue(5);  // clamps to 1 again: not a change
    // Leaves the slider at 0.5 with no entry in `seen`, so the press below is a real change and
    // lands at index 1.
    s->setValueWithoutNotify(0.5f);
    EXPECT_EQ(seen, (std::vector<float>{1}));

    // The track runs from x = 100 to 500, so 200 gives (200 - 100) / 400 = 0.25 and 400 gives
    // 0.75. At 900 the sum is 2, which clamps to 1.
    press({200, 120});  // a quarter along the track
    EXPECT_NEAR(s->value(), 0.25f, 1e-4);
    EXPECT_NEAR(fill->getComponent<RectTransform>()->anchorMax.x, 0.25f, 1e-4);
    move({400, 120});
    move({900, 120});  // dragged past the end
    release({900, 120});
    EXPECT_FLOAT_EQ(s->value(), 1);
    EXPECT_NEAR(seen[1], 0.25f, 1e-4);
    EXPECT_NEAR(seen[2], 0.75f, 1e-4);
    // back() rather than a fixed index, so the test does not depend on how many notices the end of
    // the drag raises.
    EXPECT_FLOAT_EQ(seen.back(), 1);
}

TEST_F(UiTest, SceneSliderValueOutsideItsRangeIsClampedBeforeAnyoneListens) {
    Json scene = Json::parse(R"({"name": "T", "objects": [{"name": "C",
        "components": [{"type": "Canvas"}],
        "children": [{"name": "S", "components": [
            {"type": "RectTransform", "sizeDelta": [300, 40]},
            {"type": "Slider", "minValue": 1, "maxValue": 5, "wholeNumbers": true, "value": 9}]}]}]})");
    auto t = Template::parse(scene, "test", true);
    ASSERT_TRUE(t);
    GameObject* root = world->spawn(*t);
    ASSERT_TRUE(root);
    // No frame is stepped after the spawn, so the value has to be in range as soon as the object
    // can be reached from code.
    EXPECT_FLOAT_EQ(root->find("S")->getComponent<Slider>()->value(), 5);
}

TEST_F(UiTest, ToggleFlipsOnClickAndShowsItsMark) {
    auto* o = box("Toggle", {0, 0}, {100, 100});
    o->addComponent<Image>();
    auto* mark = box("Mark", {}, {}, o);
    auto* t = o->addComponent<Toggle>();
    t->graphic = Ref<GameObject>(mark);
    // Fixes the starting state, so the first click must turn the toggle on and the second off. The
    // mark is checked after the second click and must be inactive again.
    t->setIsOnWithoutNotify(false);
    std::vector<bool> seen;
    t->onValueChanged.add([&](bool on) { seen.push_back(on); });
    click({50, 50});
    click({50, 50});
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(mark->activeSelf());
}

// The look goes to whatever the button's target is now: set anew, gone, or a graphic added.
TEST_F(UiTest, ButtonLookFollowsItsTargetAsItChanges) {
    auto* b = button("Button", {0, 0}, {100, 100});
    auto* own = b->getComponent<Image>();
    b->interactable = false;
    // The tint is read after a frame has passed, here and below, which gives the button its chance
    // to pass the new look to its graphic.
    frames(1);
    EXPECT_EQ(own->stateTint, b->disabledColor);

    auto* other = box("Other", {200, 0}, {100, 100});
    auto* otherImage = other->addComponent<Image>();
    b->targetGraphic = Ref<GameObject>(other);
    b->interactable = true;
    frames(1);
    EXPECT_EQ(otherImage->stateTint, b->normalColor);
    // The button is enabled by now, so normalColor here would mean it still writes to its old
    // graphic. The image simply keeps the last tint it was given.
    EXPECT_EQ(own->stateTint, b->disabledColor);  // no longer its target
    b->interactable = false;
    frames(1);
    EXPECT_EQ(otherImage->stateTint, b->disabledColor);

    world->destroy(other);  // gone at the end of the frame
    b->interactable = true;
    // The target lasts through the first frame. The second is the first one without it, and there
    // the button falls back to its own image and replaces the disabled tint left on it.
    frames(2);
    EXPECT_EQ(own->stateTint, b->normalColor);

    // A button with no graphic of its own takes the first one added.
    auto* bare = box("Bare", {400, 0}, {100, 100})->addComponent<Button>();
    bare->interactable = false;
    // This frame passes with no graphic at all, so the button has to look for one again later and
    // not settle the question once at the start.
    frames(1);
    auto* late = bare->gameObject().addComponent<Image>();
    frames(1);
    EXPECT_EQ(late->stateTint, bare->disabledColor);
}

// The drop-down fills y 800 to 880 and the other button y 500 to 800 right below it. Three rows of
// 50 units need 150, so an open list of three lies over that button, and a click that fell through
// a row would show up in underClicks.
class DropdownTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        auto* o = box("Dropdown", {100, 800}, {400, 80});
        o->addComponent<Image>();
        caption = box("Caption", {}, {400, 80}, o)->addComponent<Label>();
        dd = o->addComponent<Dropdown>();
        dd->captionText = Ref<GameObject>(&caption->gameObject());
        dd->itemHeight = 50;
        dd->onValueChanged.add([this](int v) { seen.push_back(v); });
        // A button where the open list will hang, to prove the list covers it.
        under = button("Under", {100, 500}, {400, 300});
        under->onClick.add([this] { ++underClicks; });
    }
    // Callers ask for a row after opening the list and hand the result to click, so itemRect has
    // to answer in canvas units with x and y at the lower-left corner.
    Vec2 itemCenter(int i) {
        Rect r = dd->itemRect(i);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    Dropdown* dd = nullptr;
    Label* caption = nullptr;
    Button* under = nullptr;
    std::vector<int> seen;
    int underClicks = 0;
};

TEST_F(DropdownTest, ChoosingAnOptionSelectsItAndRaisesOnce) {
    dd->setOptions({"1920 × 1080", "1600 × 900", "1280 × 720"});
    EXPECT_EQ(dd->value(), 0);
    EXPECT_EQ(caption->text, "1920 × 1080");
    click({300, 840});
    ASSERT_TRUE(dd->expanded());
    Vec2 third = itemCenter(2);
    ASSERT_LT(third.y, 800);  // below the caption, over the other button
    click(third);
    EXPECT_FALSE(dd->expanded());
    EXPECT_EQ(dd->value(), 2);
    EXPECT_EQ(dd->selectedText(), "1280 × 720");
    EXPECT_EQ(caption->text, "1280 × 720");
    // Only the choice is recorded. The listener was already attached when setOptions selected
    // option 0, so this also shows that filling the list raises nothing.
    EXPECT_EQ(seen, (std::vector<int>{2}));
    EXPECT_EQ(underClicks, 0);

    // Choosing the option already chosen raises nothing; a click away closes without a change.
    click({300, 840});
    click(itemCenter(2));
    click({300, 840});
    // This point lies outside the caption, the list and the other button, so closing is the one
    // effect it can have here.
    click({1500, 200});
    EXPECT_FALSE(dd->expanded());
    EXPECT_EQ(seen, (std::vector<int>{2}));
    EXPECT_EQ(underClicks, 0);
    click({300, 600});  // the list is gone: the button is back in reach
    EXPECT_EQ(underClicks, 1);

    // Keyboard: the focused drop-down steps through its options.
    click({300, 840});
    // The list opens with option 2 chosen. Up steps back to option 1 and Enter takes it, and the
    // value is read only after both keys.
    key(Key::Up);
    key(Key::Enter);
    EXPECT_EQ(dd->value(), 1);
    EXPECT_EQ(seen.back(), 1);
}

TEST_F(DropdownTest, WithNoOptionsItShowsNothingAndRaisesNothing) {
    dd->setOptions({});
    // -1 stands for no selection, since 0 would name an option that does not exist.
    EXPECT_EQ(dd->value(), -1);
    EXPECT_EQ(caption->text, "");
    click({300, 840});
    EXPECT_FALSE(dd->expanded());
    // Each way in is tried on the empty list: the click above, then setValue, show and a key. None
    // may open it, select anything or raise an event.
    dd->setValue(0);
    dd->show();
    EXPECT_FALSE(dd->expanded());
    key(Key::Down);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(dd->selectedText(), "");
    // Options arriving later behave as usual.
    dd->setOptions({"Player"});
    // The first option is selected without a click, which takes the value from -1 to 0 and fills
    // the caption.
    EXPECT_EQ(dd->value(), 0);
    EXPECT_EQ(caption->text, "Player");
}

// The view fills y 100 to 400 and the content is 1000 high, so 700 units can be scrolled. Row i
// starts 900 - 100 * i above the content's bottom: row 0 is at the top and row 9 starts at the
// bottom edge.
class ScrollTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        auto* view = box("View", {100, 100}, {600, 300});
        view->addComponent<Image>();
        sv = view->addComponent<ScrollView>();
        auto* c = box("Content", {}, {}, view);
        auto* rt = c->getComponent<RectTransform>();
        // Anchored along the view's top edge and stretched across its width: sizeDelta.x of 0
        // means exactly as wide as the view. With the pivot at the top, the content hangs down
        // from that edge.
        rt->anchorMin = {0, 1};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 1};
        rt->sizeDelta = {0, 1000};
        content = rt;
        sv->content = Ref<GameObject>(c);
        for (int i = 0; i < 10; ++i) {
            auto* row = button("Row", {0, 900.f - 100.f * float(i)}, {600, 90}, c);
            row->getComponent<RectTransform>()->anchorMin = {0, 0};
            // i is captured by value because the listener runs long after the loop has ended.
            row->onClick.add([this, i] { clicked.push_back(i); });
        }
    }
    // The content's top edge in canvas units. It is 400 when scrolled to the top and rises as the
    // list scrolls down, up to 400 + 700 = 1100.
    float top() const { return content->rect().y + content->rect().h; }
    ScrollView* sv = nullptr;
    RectTransform* content = nullptr;
    std::vector<int> clicked;
};

TEST_F(ScrollTest, PositionWheelAndDragStayInsideTheContent) {
    sv->scrollToTop();
    EXPECT_FLOAT_EQ(sv->verticalNormalizedPosition(), 1);
    EXPECT_NEAR(top(), 400, 1e-3);  // the view's top edge
    EXPECT_NEAR(sv->contentSize().y, 1000, 1e-3);

    // Wheel down one notch shows 60 units further down.
    InputEvent w;
    w.kind = InputEvent::Kind::Wheel;
    w.wheel = -1;
    // The wheel event is given no position, so the pointer must already be over the view when it
    // is fed.
    move({400, 250});
    world->input().feed(w);
    frames(1);
    EXPECT_NEAR(top(), 460, 1e-3);

    // Dragging up on the list scrolls it and clicks no row.
    press({400, 200});
    move({400, 300});
    move({400, 400});
    release({400, 400});
    // The pointer rose by 200 units and the content follows it one to one: 460 + 200 = 660.
    EXPECT_NEAR(top(), 660, 1e-3);
    // Row 2 spans y 160 to 250 at the press and 360 to 450 at the release, so it is under the
    // pointer both times. Only the drag keeps this from counting as a click.
    EXPECT_TRUE(clicked.empty());

    // 1 is the top and 0 the bottom, so 0.5 scrolls half of the 1000 - 300 = 700 units that do not
    // fit.
    sv->setVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(top(), 400 + 350, 1e-3);
    sv->scrollBy({0, 5000});  // far past the end: stops at the bottom
    EXPECT_FLOAT_EQ(sv->verticalNormalizedPosition(), 0);
    EXPECT_NEAR(top(), 400 + 700, 1e-3);
    sv->scrollToTop();
    EXPECT_NEAR(top(), 400, 1e-3);
}

TEST_F(ScrollTest, RowsOutsideTheViewAreNeitherHitNorClickable) {
    sv->scrollToTop();
    frames(1);
    click({400, 350});  // row 0 at the top of the view
    EXPECT_EQ(clicked, (std::vector<int>{0}));
    // Row 5 hangs below the view (at canvas y 0..90 + offset): clipped away, so not hit.
    click({400, 50});
    EXPECT_EQ(clicked.size(), 1u);
    // At the bottom the content's lower edge meets the view's at y = 100, so row 9 spans y 100 to
    // 190 and the click at 150 lands on it.
    sv->setVerticalNormalizedPosition(0);
    frames(1);
    click({400, 150});  // the last row at the view's bottom
    EXPECT_EQ(clicked.back(), 9);
}

TEST_F(UiTest, GlideEndsExactlyAtItsTargetOnTheGameClock) {
    auto* o = world->createObject("Card");
    o->setPosition({1, 1});
    int done = 0;
    auto h = tween::moveTo(*o, {4, -2}, 1.0, tween::Ease::Linear, [&] { ++done; });
    seconds(0.5);
    // Halfway from 1 to 4 is 2.5. The glide covers 3 units a second, so the tolerance of 0.05
    // allows for about one frame at 60 a second.
    EXPECT_NEAR(o->position().x, 2.5f, 0.05f);
    EXPECT_TRUE(h.running());
    world->clock().setTimeScale(0);
    seconds(1);
    EXPECT_NEAR(o->position().x, 2.5f, 0.05f);  // frozen with the game
    world->clock().setTimeScale(1);
    // Half a second of the glide is left, and 0.6 runs past it. The position is compared exactly,
    // so the last step must land on the target itself and not overshoot or stop just short.
    seconds(0.6);
    EXPECT_EQ(o->position(), (Vec2{4, -2}));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(h.running());

    // Cancelled: stays where it got to. Replaced: only the newer one finishes.
    auto c = tween::moveTo(*o, {0, 0}, 1.0, tween::Ease::Linear);
    seconds(0.25);
    c.cancel();
    Vec2 at = o->position();
    // Longer than the 0.75 s that were left, so a glide that was still alive would have moved the
    // object.
    seconds(1);
    EXPECT_EQ(o->position(), at);
    tween::moveTo(*o, {9, 9}, 1.0);
    tween::moveTo(*o, {-1, -1}, 0.5);
    // Long enough for both glides. If the first were still running it would end last, at 1 s, and
    // leave the object at (9, 9).
    seconds(1.5);
    EXPECT_EQ(o->position(), (Vec2{-1, -1}));

    // The object going away mid-glide ends it quietly.
    tween::moveTo(*o, {5, 5}, 1.0, tween::Ease::OutQuad, [&] { ++done; });
    world->destroy(o);
    seconds(1.5);
    // Still 1 from the first glide: destroying the object drops the callback as well as the
    // movement.
    EXPECT_EQ(done, 1);
}

TEST_F(UiTest, AnchoredGlideMovesAUiRectangle) {
    auto* rt = box("Leaf", {0, 0}, {50, 50})->getComponent<RectTransform>();
    tween::moveAnchoredTo(*rt, {420, 0}, 0.6, tween::Ease::InOutQuad);
    seconds(0.3);
    // Halfway through, the eased position is near 210. The wide band asks only that the glide is
    // well under way and not finished; the exact check comes once its 0.6 s are over.
    EXPECT_GT(rt->anchoredPosition.x, 100);
    EXPECT_LT(rt->anchoredPosition.x, 320);
    seconds(0.4);
    EXPECT_EQ(rt->anchoredPosition, (Vec2{420, 0}));
}

TEST_F(UiTest, ButtonLooksFollowThePointerAndInteractivity) {
    auto* b = button("Button", {0, 0}, {200, 100});
    auto* img = b->getComponent<Image>();
    img->sprite = "Sprites/UI/ButtonWood";
    b->transition = Selectable::Transition::SpriteSwap;
    b->highlightedSprite = "Sprites/UI/ButtonWoodHover";
    b->pressedSprite = "Sprites/UI/ButtonWoodDown";
    b->disabledSprite = "Sprites/UI/ButtonWoodOff";
    // Starts with the pointer off the button, which fills (0, 0) to (200, 100), so the first look
    // checked is the normal one.
    move({500, 500});
    EXPECT_EQ(img->shownSprite(), "Sprites/UI/ButtonWood");
    move({50, 50});
    EXPECT_EQ(b->state(), Selectable::State::Highlighted);
    EXPECT_EQ(img->shownSprite(), "Sprites/UI/ButtonWoodHover");
    press({50, 50});
    EXPECT_EQ(img->shownSprite(), "Sprites/UI/ButtonWoodDown");
    release({50, 50});
    // The pointer is still over the button, so this also shows that the disabled look wins over
    // the highlighted one.
    b->interactable = false;
    frames(1);
    EXPECT_EQ(img->shownSprite(), "Sprites/UI/ButtonWoodOff");

    // Colour tint multiplies the game's own colour, which is kept.
    b->transition = Selectable::Transition::ColorTint;
    img->color = {1, 0.5f, 0.5f, 1};
    frames(1);
    EXPECT_EQ(img->stateTint, b->disabledColor);
    b->interactable = true;
    // Moves the pointer away as the button is enabled again, since it would otherwise show the
    // highlighted tint. The move also steps the frame that applies the look.
    move({500, 500});
    EXPECT_EQ(img->stateTint, b->normalColor);
    EXPECT_EQ(img->color, (Color{1, 0.5f, 0.5f, 1}));
}

TEST_F(UiTest, AutoSizedLabelShrinksToFitItsBox) {
    auto* longLabel = box("Long", {0, 0}, {300, 60})->addComponent<Label>();
    // 26 characters, each about as wide as the font size, would need some 1040 px at size 40.
    // Fitting them into 300 px leaves about 11.5 px each, between the minimum of 8 and the 20
    // checked below.
    longLabel->text = "存档名称不能超过十个字符，请重新输入一个短一点的名字";
    longLabel->fontSize = 40;
    longLabel->minFontSize = 8;
    longLabel->autoSize = true;
    longLabel->wrap = false;
    auto* shortLabel = box("Short", {0, 100}, {300, 60})->addComponent<Label>();
    shortLabel->text = "确定";
    shortLabel->fontSize = 40;
    shortLabel->autoSize = true;
    auto out = createSoftwareCanvas(1920, 1080);
    ASSERT_TRUE(out);
    // The shown size is read after drawing, because fitting a label takes a painter to measure its
    // text with.
    drawWorld(*world, out->painter());
    EXPECT_LT(longLabel->shownFontSize(), 20);
    EXPECT_GE(longLabel->shownFontSize(), 8);
    // Two characters need about 80 px of the 300, and a label that already fits keeps its own
    // size.
    EXPECT_FLOAT_EQ(shortLabel->shownFontSize(), 40);
    // What it settled on fits; a little larger would not.
    TextStyle st;
    st.wrap = false;
    st.sizePx = longLabel->shownFontSize();
    // The two measurements close in on the size from both sides: the text fits at the chosen size,
    // with half a pixel of slack, and no longer fits 1.5 px above it. A label that always fell to
    // its minimum would fail the second.
    EXPECT_LE(out->painter().measureText(longLabel->text, st, 0).x, 300.5f);
    st.sizePx = longLabel->shownFontSize() + 1.5f;
    EXPECT_GT(out->painter().measureText(longLabel->text, st, 0).x, 300);
}
