#pragma once
// Pointer, touch and keyboard input. Backends and scripts feed events; the game reads state.
// Touch drives the same pointer path as the left mouse button.
#include <string>
#include <vector>

#include "platform/math.h"

namespace eng {

// clang-format off
enum class Key {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Escape, Enter, Backspace, Delete, Tab, Space, Left, Right, Up, Down, Home, End,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// clang-format on
Key keyFromName(const std::string& name);  // "a", "1", "escape", "f11" ...; Unknown otherwise
const char* keyName(Key k);

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

struct InputEvent {
    enum class Kind {
        PointerMove,
        PointerDown,
        PointerUp,
        KeyDown,
        KeyUp,
        Text,
        Composition,
        Wheel
    };
    Kind kind = Kind::PointerMove;
    Vec2 screen{};  // pixels from the window's top-left
    PointerButton button = PointerButton::Left;
    Key key = Key::Unknown;
    std::string text;  // UTF-8 for Text and Composition
    float wheel = 0;
};

class Input {
  public:
    // Frame boundary: clears what happened "this frame". The world calls it at the end of a tick.
    void beginFrame();
    void feed(const InputEvent& e);

    Vec2 pointerScreen() const { return pointer_; }
    bool pointerDown(PointerButton b = PointerButton::Left) const { return down_[int(b)]; }
    bool pointerHeld(PointerButton b = PointerButton::Left) const { return held_[int(b)]; }
    bool pointerUp(PointerButton b = PointerButton::Left) const { return up_[int(b)]; }
    bool pointerMoved() const { return moved_; }
    float wheel() const { return wheel_; }

    bool keyDown(Key k) const { return keyDown_[int(k)]; }
    bool key(Key k) const { return keyHeld_[int(k)]; }
    bool keyUp(Key k) const { return keyUp_[int(k)]; }
    bool anyKeyDown() const { return anyKeyDown_; }

    // UTF-8 committed this frame, and the input method's composition in progress.
    const std::string& text() const { return text_; }
    const std::string& composition() const { return composition_; }
    const std::vector<InputEvent>& events() const { return events_; }

    // Screen size in pixels, for screen <-> world and canvas conversions.
    Vec2 screenSize() const { return screenSize_; }
    void setScreenSize(Vec2 s) { screenSize_ = s; }
    bool touchDevice() const { return touch_; }
    void setTouchDevice(bool t) { touch_ = t; }

    // The game draws its own pointer picture; the window then hides the system one.
    bool systemPointerHidden() const { return pointerHidden_; }
    void setSystemPointerHidden(bool v) { pointerHidden_ = v; }

    // Set by the UI when it took this frame's press, so the world below does not see it.
    bool pointerOverUi() const { return overUi_; }
    void setPointerOverUi(bool v) { overUi_ = v; }

  private:
    Vec2 pointer_{};
    bool pointerHidden_ = false;
    Vec2 screenSize_{1280, 720};
    bool down_[3] = {}, held_[3] = {}, up_[3] = {};
    bool moved_ = false, anyKeyDown_ = false, touch_ = false, overUi_ = false;
    float wheel_ = 0;
    bool keyDown_[int(Key::Count)] = {}, keyHeld_[int(Key::Count)] = {},
         keyUp_[int(Key::Count)] = {};
    std::string text_, composition_;
    std::vector<InputEvent> events_;
};

// Text entry for the focused UI field: the platform turns text and input-method events on and
// places the candidate window by the caret (pixels, top-left origin). The SDL backend installs
// the hooks; without them (headless) the calls do nothing.
namespace textinput {
struct Hooks {
    void (*start)() = nullptr;
    void (*stop)() = nullptr;
    void (*setCaretRect)(Rect px) = nullptr;
};
void install(Hooks h);
void start();
void stop();
void setCaretRect(Rect px);
bool active();
}  // namespace textinput

}  // namespace eng
