/*
 * Gives UI tests a world with one canvas, places rectangles and buttons on it, and plays pointer,
 * key and text events into the world's input. Points are given in canvas units and become screen
 * pixels just before they are fed. Apart from feed itself, the event helpers end by stepping at
 * least one frame, so a test can check the outcome as soon as the helper returns.
 */
#pragma once
// A canvas at its reference size (1920 x 1080, one pixel per canvas unit) and pointer helpers
// that speak canvas units.
#include <string>

#include "platform/input.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "test_support.h"

namespace ui_test {

class UiTest : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        world->input().setScreenSize({1920, 1080});
        canvasObj = world->createObject("Canvas");
        canvas = canvasObj->addComponent<eng::Canvas>();
    }

    // A rectangle placed by its lower-left corner inside `parent` (canvas by default).
    eng::GameObject* box(const std::string& name, eng::Vec2 pos, eng::Vec2 size,
                         eng::GameObject* parent = nullptr) {
        auto* o = world->createObject(name, parent ? parent : canvasObj);
        auto* rt = o->addComponent<eng::RectTransform>();
        // With both anchors on one point, sizeDelta is the plain width and height. The zero pivot
        // then makes anchoredPosition the lower-left corner.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return o;
    }
    eng::Button* button(const std::string& name, eng::Vec2 pos, eng::Vec2 size,
                        eng::GameObject* parent = nullptr) {
        auto* o = box(name, pos, size, parent);
        // The image is the graphic the button shows its state on when no other target is set.
        o->addComponent<eng::Image>();
        return o->addComponent<eng::Button>();
    }

    eng::Vec2 px(eng::Vec2 canvasPoint) const { return canvas->canvasToScreen(canvasPoint); }
    void feed(eng::InputEvent::Kind k, eng::Vec2 canvasPoint) {
        eng::InputEvent e;
        e.kind = k;
        e.screen = px(canvasPoint);
        world->input().feed(e);
    }
    void move(eng::Vec2 p) {
        feed(eng::InputEvent::Kind::PointerMove, p);
        frames(1);
    }
    void press(eng::Vec2 p) {
        feed(eng::InputEvent::Kind::PointerMove, p);
        feed(eng::InputEvent::Kind::PointerDown, p);
        frames(1);
    }
    void release(eng::Vec2 p) {
        feed(eng::InputEvent::Kind::PointerMove, p);
        feed(eng::InputEvent::Kind::PointerUp, p);
        frames(1);
    }
    // Down and up fall in separate frames, so the pressed state exists for a frame.
    void click(eng::Vec2 p) {
        press(p);
        release(p);
    }
    // Down and up go into the same frame. To hold a modifier, feed its KeyDown by hand before this
    // call.
    void key(eng::Key k) {
        eng::InputEvent e;
        e.kind = eng::InputEvent::Kind::KeyDown;
        e.key = k;
        world->input().feed(e);
        e.kind = eng::InputEvent::Kind::KeyUp;
        world->input().feed(e);
        frames(1);
    }
    void text(const std::string& utf8, bool composing = false) {
        eng::InputEvent e;
        e.kind = composing ? eng::InputEvent::Kind::Composition : eng::InputEvent::Kind::Text;
        e.text = utf8;
        world->input().feed(e);
        frames(1);
    }

    eng::GameObject* canvasObj = nullptr;
    eng::Canvas* canvas = nullptr;
};

}  // namespace ui_test
