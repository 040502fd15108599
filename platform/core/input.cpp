/*
 * Turns a stream of input events into state that can be asked for during a frame, and translates
 * keys to and from names. Call beginFrame() first and then feed() for each event of the frame,
 * since beginFrame() wipes what feed() gathered. Presses, releases, typed text and wheel travel
 * last one frame, while held buttons and keys, the pointer position and the unfinished composition
 * carry over.
 */
#include "platform/input.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace eng {
namespace {
struct KeyNameEntry {
    Key key;
    const char* name;
};
// Built once, on first use. The letter, digit and function key loops count up from Key::A,
// Key::Num0 and Key::F1, so those runs must stay contiguous in the enum: Key::A + 2 is named "c".
const std::vector<KeyNameEntry>& keyNames() {
    static const std::vector<KeyNameEntry> names = [] {
        std::vector<KeyNameEntry> v;
        static const char* letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                        "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                        "s", "t", "u", "v", "w", "x", "y", "z"};
        for (int i = 0; i < 26; ++i) v.push_back({Key(int(Key::A) + i), letters[i]});
        static const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        for (int i = 0; i < 10; ++i) v.push_back({Key(int(Key::Num0) + i), digits[i]});
        v.insert(v.end(), {{Key::Escape, "escape"},
                           {Key::Enter, "enter"},
                           {Key::Backspace, "backspace"},
                           {Key::Delete, "delete"},
                           {Key::Tab, "tab"},
                           {Key::Space, "space"},
                           {Key::Left, "left"},
                           {Key::Right, "right"},
                           {Key::Up, "up"},
                           {Key::Down, "down"},
                           {Key::Home, "home"},
                           {Key::End, "end"},
                           {Key::LeftShift, "lshift"},
                           {Key::RightShift, "rshift"},
                           {Key::LeftCtrl, "lctrl"},
                           {Key::RightCtrl, "rctrl"},
                           {Key::LeftAlt, "lalt"},
                           {Key::RightAlt, "ralt"}});
        static const char* fkeys[] = {"f1", "f2", "f3", "f4",  "f5",  "f6",
                                      "f7", "f8", "f9", "f10", "f11", "f12"};
        for (int i = 0; i < 12; ++i) v.push_back({Key(int(Key::F1) + i), fkeys[i]});
        return v;
    }();
    return names;
}
}  // namespace

// Case does not matter, and "esc" and "return" are accepted as second spellings. keyName() gives
// back the table's spelling, so "Esc" returns as "escape".
Key keyFromName(const std::string& name) {
    std::string low = name;
    // tolower is undefined for negative values, hence the unsigned char.
    std::transform(low.begin(), low.end(), low.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (low == "esc") low = "escape";
    if (low == "return") low = "enter";
    for (auto& e : keyNames())
        if (low == e.name) return e.key;
    return Key::Unknown;
}

const char* keyName(Key k) {
    for (auto& e : keyNames())
        if (e.key == k) return e.name;
    return "unknown";
}

void Input::beginFrame() {
    std::fill(std::begin(down_), std::end(down_), false);
    std::fill(std::begin(up_), std::end(up_), false);
    std::fill(std::begin(keyDown_), std::end(keyDown_), false);
    std::fill(std::begin(keyUp_), std::end(keyUp_), false);
    moved_ = anyKeyDown_ = overUi_ = false;
    wheel_ = 0;
    text_.clear();
    events_.clear();
}

void Input::feed(const InputEvent& e) {
    events_.push_back(e);
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::PointerMove:
            // Once set, this stays set for the frame, even if the pointer returns to where it
            // began.
            moved_ = moved_ || !(e.screen == pointer_);
            pointer_ = e.screen;
            break;
        case K::PointerDown:
            pointer_ = e.screen;
            // Press and hold are kept apart, so a click that starts and ends within one frame
            // still shows in down_ and up_ although held_ is false again.
            down_[int(e.button)] = held_[int(e.button)] = true;
            break;
        case K::PointerUp:
            pointer_ = e.screen;
            up_[int(e.button)] = true;
            held_[int(e.button)] = false;
            break;
        case K::KeyDown:
            // Repeats of a key already held do not count as new presses, but they do set
            // anyKeyDown_.
            if (!keyHeld_[int(e.key)]) keyDown_[int(e.key)] = true;
            keyHeld_[int(e.key)] = true;
            anyKeyDown_ = true;
            break;
        case K::KeyUp:
            keyHeld_[int(e.key)] = false;
            keyUp_[int(e.key)] = true;
            break;
        case K::Text:
            text_ += e.text;
            // Committed text takes the place of the composition that led to it.
            composition_.clear();
            break;
        case K::Composition:
            composition_ = e.text;
            break;
        case K::Wheel:
            // Several wheel events in one frame add up.
            wheel_ += e.wheel;
            break;
    }
}

}  // namespace eng
