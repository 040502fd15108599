/*
 * Turns SDL events into InputEvents and feeds them to Input, one SDL event per call. Pointer
 * positions leave here in output pixels: mouse coordinates are multiplied by the caller's scale,
 * while finger positions use the screen size held by Input, which must therefore be current before
 * touch events arrive. The tracked finger is remembered between calls, so one translator has to
 * see the whole event stream in order.
 */
#include "platform/sdl/sdl_events.h"

namespace eng::sdl {

// Scancodes name physical keys, so the result does not follow the keyboard layout; typed
// characters arrive through SDL_TEXTINPUT instead. The range arithmetic needs Key to keep its
// letters, Num1 to Num9 and F1 to F12 consecutive: D is 3 past A in both enums.
Key keyFromScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return Key(int(Key::A) + (s - SDL_SCANCODE_A));
    // SDL places 0 after 9, in the main row and on the keypad, so both zeros are left to the
    // switch.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return Key(int(Key::Num1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
        return Key(int(Key::Num1) + (s - SDL_SCANCODE_KP_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return Key(int(Key::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        case SDL_SCANCODE_0:
        case SDL_SCANCODE_KP_0:
            return Key::Num0;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_DELETE:
            return Key::Delete;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_HOME:
            return Key::Home;
        case SDL_SCANCODE_END:
            return Key::End;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightCtrl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        default:
            return Key::Unknown;
    }
}

namespace {
// Held keys repeat only where repeating means something: editing text.
bool repeats(Key k) {
    return k == Key::Backspace || k == Key::Delete || k == Key::Left || k == Key::Right;
}
}  // namespace

// False means quit; an ignored event still returns true. With a scale of 2, a mouse at (100, 50)
// is fed as (200, 100).
bool EventTranslator::translate(const SDL_Event& e, Input& input, Vec2 scale) {
    InputEvent ev;
    using K = InputEvent::Kind;
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // the finger events cover it
            ev.kind = K::PointerMove;
            ev.screen = {e.motion.x * scale.x, e.motion.y * scale.y};
            input.feed(ev);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also makes mouse events out of touches; letting them through would press twice
            // for one tap.
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            if (e.button.button == SDL_BUTTON_LEFT)
                ev.button = PointerButton::Left;
            else if (e.button.button == SDL_BUTTON_RIGHT)
                ev.button = PointerButton::Right;
            else if (e.button.button == SDL_BUTTON_MIDDLE)
                ev.button = PointerButton::Middle;
            else
                return true;
            ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? K::PointerDown : K::PointerUp;
            ev.screen = {e.button.x * scale.x, e.button.y * scale.y};
            input.feed(ev);
            return true;
        case SDL_MOUSEWHEEL:
            ev.kind = K::Wheel;
            // A flipped wheel reports its values reversed, so the sign is turned back. preciseY
            // keeps the fractions of a smooth scroll.
            ev.wheel = e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1);
            input.feed(ev);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            input.setTouchDevice(true);
            // The first finger down is the pointer until it lifts; others are ignored.
            if (e.type == SDL_FINGERDOWN && !finger_) finger_ = e.tfinger.fingerId;
            // If finger 7 is tracked, finger 9 is dropped here. When 7 lifts, 9 does not take
            // over, even if still down: the next finger to land does.
            if (!finger_ || *finger_ != e.tfinger.fingerId) return true;
            Vec2 size = input.screenSize();
            // SDL gives touch positions as fractions of the window: 0.25 across 1920 pixels is
            // 480.
            ev.screen = {e.tfinger.x * size.x, e.tfinger.y * size.y};
            // A finger can land far from the last position, so a move is fed first and the press
            // or release follows at the same point. Motion ends with the move.
            ev.kind = K::PointerMove;
            input.feed(ev);
            if (e.type != SDL_FINGERMOTION) {
                ev.kind = e.type == SDL_FINGERDOWN ? K::PointerDown : K::PointerUp;
                input.feed(ev);
            }
            // Forgotten only after its release was fed, or the button would stay down.
            if (e.type == SDL_FINGERUP) finger_.reset();
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            ev.key = keyFromScancode(e.key.keysym.scancode);
            if (ev.key == Key::Unknown) return true;
            // Only repeated presses are filtered; the first press and the release of a known key
            // get through.
            if (e.type == SDL_KEYDOWN && e.key.repeat && !repeats(ev.key)) return true;
            ev.kind = e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
            input.feed(ev);
            return true;
        case SDL_TEXTINPUT:
            ev.kind = K::Text;
            ev.text = e.text.text;
            input.feed(ev);
            return true;
        case SDL_TEXTEDITING:
            // Text an input method is still composing has its own kind, so it is not taken for
            // finished typing.
            ev.kind = K::Composition;
            ev.text = e.edit.text;
            input.feed(ev);
            return true;
        default:
            return true;
    }
}

}  // namespace eng::sdl
