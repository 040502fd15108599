// A canvas keeps its last layout while nothing it depends on changed. Every change that moves,
// hides, adds or regroups an object must show in the kept layout exactly as a fresh one has it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui_support.h"

using namespace eng;
using ui_test::UiTest;

namespace {

// Checks that the layout a canvas keeps is the one a fresh computation would give, and that it is
// recomputed only when needed. The fixture builds a small tree with a mask, nested boxes, a button
// and a dialog, and lays it out once. One test applies a chain of changes and compares kept and
// fresh nodes after each; the other looks at whether layoutIfChanged() reports a new layout.
// Rectangles are compared exactly, without tolerance, because both layouts start from the same
// state.
bool same(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// The kept layout against a fresh one, node by node.
void expectSameLayout(const std::vector<UiNode>& kept, const std::vector<Graphic*>& keptGraphics,
                      const std::vector<UiNode>& fresh, const std::vector<Graphic*>& freshGraphics,
                      const std::string& what) {
    // Stops here on a size mismatch, since the loop indexes both lists by the same i. Only this
    // function returns; the caller goes on to its next change.
    ASSERT_EQ(kept.size(), fresh.size()) << what;
    for (size_t i = 0; i < kept.size(); ++i) {
        const UiNode& a = kept[i];
        const UiNode& b = fresh[i];
        // A node may have no object, so the name falls back to a question mark.
        const std::string at = what + ", node " + (b.object ? b.object->name() : "?");
        EXPECT_EQ(a.object, b.object) << at;
        EXPECT_TRUE(same(a.rect, b.rect)) << at;
        EXPECT_TRUE(same(a.clip, b.clip)) << at;
        EXPECT_EQ(a.alpha, b.alpha) << at;
        EXPECT_EQ(a.interactable, b.interactable) << at;
        EXPECT_EQ(a.blocksRaycasts, b.blocksRaycasts) << at;
        EXPECT_EQ(a.clipsChildren, b.clipsChildren) << at;
        EXPECT_EQ(a.modal, b.modal) << at;
        EXPECT_EQ(a.end, b.end) << at;
        EXPECT_EQ(a.firstGraphic, b.firstGraphic) << at;
        EXPECT_EQ(a.graphicCount, b.graphicCount) << at;
        EXPECT_EQ(a.selectable, b.selectable) << at;
    }
    // Compares pointers in order. Both layouts describe the same live objects, so the same
    // graphics in another order also count as a difference.
    EXPECT_EQ(keptGraphics, freshGraphics) << what;
}

class LayoutCache : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        strip = box("Strip", {100, 100}, {600, 200});
        strip->addComponent<RectMask>();
        card = box("Card", {50, 20}, {200, 150}, strip);
        card->addComponent<Image>();
        fill = box("Fill", {0, 0}, {200, 40}, card);
        fill->addComponent<Image>();
        okButton = button("Ok", {900, 500}, {200, 80});
        dialog = box("Dialog", {600, 300}, {500, 400});
        panel = dialog->addComponent<Panel>();
        group = dialog->addComponent<CanvasGroup>();
        label = box("Label", {10, 10}, {100, 40}, dialog);
        label->addComponent<Image>();
        screen = world->input().screenSize();
        // Gives every test a kept layout to start from; without it the first layoutIfChanged() in
        // a test would have nothing to reuse.
        canvas->layoutIfChanged(screen);
    }

    // Lays the canvas out the kept way, then compares with a fresh layout of the same state.
    void check(const std::string& what) {
        // The order matters: layout() replaces what nodes() and graphics() return, so the kept
        // results are copied out before it runs. The fresh layout then stays in place as the
        // starting point for the next change.
        canvas->layoutIfChanged(screen);
        const std::vector<UiNode> kept = canvas->nodes();
        const std::vector<Graphic*> keptGraphics = canvas->graphics();
        canvas->layout(screen);
        expectSameLayout(kept, keptGraphics, canvas->nodes(), canvas->graphics(), what);
    }

    // The world owns these objects; the fixture only points at them.
    GameObject *strip = nullptr, *card = nullptr, *fill = nullptr, *dialog = nullptr,
               *label = nullptr;
    Button* okButton = nullptr;
    Panel* panel = nullptr;
    CanvasGroup* group = nullptr;
    // Passed to each layout call directly, so a test can change the window size here without
    // touching the world's input.
    Vec2 screen{};
};

TEST_F(LayoutCache, KeptLayoutFollowsEveryChangeAFreshOneWouldSee) {
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes add up: each is applied on top of those before it and nothing is undone except
    // the hidden card. Reordering the list changes what later entries exercise.
    const std::vector<Change> changes = {
        {"a rectangle moves under the mask",
         [&] {
             card->getComponent<RectTransform>()->anchoredPosition = {400, 120};
         }},
        {"the mask shrinks",
         [&] {
             // Only the strip is edited, yet the clip of the card and the fill inside it must
             // follow.
             strip->getComponent<RectTransform>()->sizeDelta = {300, 90};
         }},
        {"a fill bar stretches by its anchors",
         [&] {
             // With anchors spread apart, the bar's size depends on the card's size as well as on
             // its own sizeDelta.
             fill->getComponent<RectTransform>()->anchorMax = {0.5f, 1};
         }},
        {"a pivot moves",
         [&] {
             // The pivot alone shifts the rectangle, while the position and size values stay as
             // they were.
             card->getComponent<RectTransform>()->pivot = {1, 1};
         }},
        {"a parent and its child move in one frame",
         [&] {
             // Both edits land before a single layout, so the child must be placed from the
             // parent's new position and not its old one.
             card->getComponent<RectTransform>()->anchoredPosition = {10, 10};
             fill->getComponent<RectTransform>()->sizeDelta = {120, 60};
         }},
        {"an object is hidden", [&] { card->setActive(false); }},
        {"it shows again", [&] { card->setActive(true); }},
        {"a picture is added", [&] { okButton->gameObject().addComponent<Image>(); }},
        {"a picture is switched off", [&] { label->getComponent<Image>()->setEnabled(false); }},
        {"a button is switched off", [&] { okButton->setEnabled(false); }},
        {"an object moves to another parent", [&] { label->setParent(strip, false); }},
        {"siblings swap", [&] { dialog->setSiblingIndex(0); }},
        {"a group fades", [&] { group->alpha = 0.25f; }},
        {"a group stops taking presses", [&] { group->interactable = false; }},
        {"a group lets presses through", [&] { group->blocksRaycasts = false; }},
        {"a panel turns modal", [&] { panel->modal = true; }},
        {"a child becomes a canvas of its own", [&] { strip->addComponent<Canvas>(); }},
        {"an object is spawned under the canvas",
         [&] {
             // By now the dialog's group is faded to 0.25 and takes no presses, so the new node
             // must pick up that state too.
             box("Late", {5, 5}, {50, 50}, dialog)->addComponent<Image>();
         }},
        {"the window changes size",
         [&] {
             screen = {1280, 720};
         }},
        {"the canvas matches the other way", [&] { canvas->matchWidthOrHeight = 1; }},
        {"the reference size changes",
         [&] {
             // The window is 1280x720 by now, so the scale goes from 2/3 to 1 and the whole tree
             // is affected.
             canvas->referenceResolution = {1280, 720};
         }},
    };
    for (const auto& c : changes) {
        c.apply();
        check(c.what);
    }
    // Destroying takes effect at the end of the frame.
    world->destroy(dialog);
    frames(1);
    check("an object is destroyed");
}

TEST_F(LayoutCache, NothingChangedMeansNoNewLayout) {
    // SetUp already laid out this state for this screen size, so there is nothing to redo.
    EXPECT_FALSE(canvas->layoutIfChanged(screen));
    // Contents that do not move anything (a label's text, a picture) keep the layout too.
    okButton->gameObject().getComponent<Image>()->color = Color{1, 0, 0, 1};
    EXPECT_FALSE(canvas->layoutIfChanged(screen));
    card->getComponent<RectTransform>()->anchoredPosition = {60, 20};
    EXPECT_TRUE(canvas->layoutIfChanged(screen));
    // The second call must find the move already taken in: one change costs one layout, not one
    // per call.
    EXPECT_FALSE(canvas->layoutIfChanged(screen));
}

}  // namespace
