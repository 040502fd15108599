/*
 * Loads menu scenes into a test world and drives them with pointer events, as a player would. A
 * test calls load() first, then clicks; world points and canvas objects are both turned into
 * screen points and go through clickScreen(). The lookups by path then read what the scene shows,
 * and waitForScene() runs frames until a scene change has come through.
 */
#pragma once
// Menu scenes loaded for real, with pointer helpers for world points and canvas buttons.
#include <string>

#include "battle/begin_management.h"
#include "battle/static_things.h"
#include "frontend/level_catalogue.h"
#include "frontend/scene_persistent.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "presentation/audio_manager.h"
#include "progress/level_manager_static.h"
#include "test_support.h"

namespace frontend_testing {

class MenuTest : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // A fixed size keeps the screen points worked out from the camera and the canvas the same
        // on any machine.
        world->input().setScreenSize({1280, 720});
    }
    bool load(const std::string& scene) {
        if (!world->loadSceneNow(scene)) return false;
        frames(2);
        return true;
    }
    void feed(eng::InputEvent::Kind k, eng::Vec2 screen) {
        eng::InputEvent e;
        e.kind = k;
        e.screen = screen;
        world->input().feed(e);
    }
    void clickScreen(eng::Vec2 screen) {
        feed(eng::InputEvent::Kind::PointerMove, screen);
        // Each event gets a frame of its own, so the press and the release are not handled in the
        // same one.
        frames(1);
        feed(eng::InputEvent::Kind::PointerDown, screen);
        frames(1);
        feed(eng::InputEvent::Kind::PointerUp, screen);
        frames(1);
    }
    void clickWorld(eng::Vec2 p) { clickScreen(eng::Camera::main()->worldToScreen(p)); }
    // Clicks the middle of a canvas object found by path.
    void clickUi(const std::string& path) {
        auto* o = world->findIncludingInactive(path);
        // A failed ASSERT leaves this helper but not the test that called it, which carries on
        // without the click.
        ASSERT_NE(o, nullptr) << path;
        auto r = o->getComponent<eng::RectTransform>()->pixelRect();
        clickScreen({r.x + r.w / 2, r.y + r.h / 2});
    }
    std::string labelText(const std::string& path) {
        auto* o = world->findIncludingInactive(path);
        // A marker text instead of a null lets the caller's comparison fail with a readable
        // message.
        if (!o) return "<none>";
        if (auto* l = o->getComponent<eng::Label>()) return l->text;
        if (auto* t = o->getComponent<eng::TextRenderer>()) return t->text;
        return "<no text>";
    }
    bool shown(const std::string& path) {
        auto* o = world->findIncludingInactive(path);
        // An object that is itself switched on still counts as hidden when a parent is off.
        return o && o->activeInHierarchy();
    }
    // Runs frames until the scene is `name` or `limit` seconds passed.
    bool waitForScene(const std::string& name, double limit = 8) {
        for (int i = 0; i < limit * 60 && world->sceneName() != name; ++i) frames(1);
        return world->sceneName() == name;
    }
};

}  // namespace frontend_testing
