/*
 * Reads a text script into timed events and feeds them to the world as their time comes. parse()
 * expands each line into single moves, presses and releases, keeps the coordinates in the units
 * they were written in, and sorts by time. feedDue() is called once per frame; it continues from
 * the shared position next and turns world, canvas or object positions into pixels only at that
 * moment. So a script follows the camera and the objects as they are when the event is fed, not
 * when the file was read.
 */
#include "app/input_script.h"

#include <algorithm>
#include <sstream>

#include "platform/log.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace app {

// Stops at the first bad line, puts its number into error and returns nothing, so a script is
// accepted whole or not at all.
std::optional<InputScript> InputScript::parse(const std::string& text, std::string& error) {
    InputScript s;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    using K = eng::InputEvent::Kind;
    while (std::getline(in, raw)) {
        ++lineNo;
        // Comments go before anything is split, so a "#" cannot be part of text or of an object
        // name.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream ls(raw);
        double t;
        std::string kind;
        if (!(ls >> t)) {
            std::string rest;
            // No number was found: a line with nothing but white space is passed over, while one
            // with any word on it is an error.
            if (std::istringstream(raw) >> rest) {
                error = "line " + std::to_string(lineNo) + ": expected a time first";
                return std::nullopt;
            }
            continue;  // blank
        }
        if (!(ls >> kind) || t < 0) {
            error = "line " + std::to_string(lineNo) + ": expected \"<time> <kind> ...\"";
            return std::nullopt;
        }
        auto bad = [&](const std::string& what) {
            error = "line " + std::to_string(lineNo) + ": " + what;
            return std::nullopt;
        };
        // "click-on Name" becomes a move, a press and a release aimed at a named object. The size
        // test keeps the subtraction from wrapping on short kinds.
        if (kind.size() > 3 && kind.substr(kind.size() - 3) == "-on") {
            const std::string base = kind.substr(0, kind.size() - 3);
            std::string name;
            if (!(ls >> name)) return bad("expected an object name after " + kind);
            if (base != "click" && base != "down" && base != "up" && base != "move")
                return bad("unknown event kind \"" + kind + "\"");
            auto add = [&](K k) {
                ScriptEvent e;
                e.time = t;
                e.line = lineNo;
                e.space = ScriptEvent::Space::Object;
                e.target = name;
                e.event.kind = k;
                s.events.push_back(e);
            };
            // The move always comes first, so the pointer is already over the object when the
            // press arrives.
            add(K::PointerMove);
            if (base == "click" || base == "down") add(K::PointerDown);
            if (base == "click" || base == "up") add(K::PointerUp);
            continue;
        }
        bool px = kind.size() > 3 && kind.substr(kind.size() - 3) == "-px";
        bool ui = kind.size() > 3 && kind.substr(kind.size() - 3) == "-ui";
        // "click-px" splits into the base "click" with pixel units, "click-ui" into the same base
        // with canvas units. A kind without a suffix is its own base and means world units.
        std::string base = px || ui ? kind.substr(0, kind.size() - 3) : kind;
        if (base == "click" || base == "down" || base == "up" || base == "move") {
            float x, y;
            if (!(ls >> x >> y)) return bad("expected x and y after " + kind);
            std::string extra;
            auto button = eng::PointerButton::Left;
            if (ls >> extra) {
                if (extra == "right")
                    button = eng::PointerButton::Right;
                else if (extra == "middle")
                    button = eng::PointerButton::Middle;
                else if (extra != "left")
                    return bad("unknown button \"" + extra + "\"");
            }
            auto add = [&](K k) {
                ScriptEvent e;
                e.time = t;
                e.line = lineNo;
                e.space = px   ? ScriptEvent::Space::Pixels
                          : ui ? ScriptEvent::Space::Canvas
                               : ScriptEvent::Space::World;
                e.event.kind = k;
                // The field is called screen, but until feedDue() converts it, it holds the
                // numbers as written, in the units named by space.
                e.event.screen = {x, y};
                e.event.button = button;
                s.events.push_back(e);
            };
            if (base == "click" || base == "down" || base == "up") add(K::PointerMove);
            if (base == "click" || base == "down") add(K::PointerDown);
            if (base == "click" || base == "up") add(K::PointerUp);
            if (base == "move") add(K::PointerMove);
        } else if (!px && !ui && (kind == "key" || kind == "keydown" || kind == "keyup")) {
            std::string name;
            if (!(ls >> name)) return bad("expected a key name");
            eng::Key k = eng::keyFromName(name);
            if (k == eng::Key::Unknown) return bad("unknown key \"" + name + "\"");
            auto add = [&](K kk) {
                ScriptEvent e;
                e.time = t;
                e.line = lineNo;
                e.event.kind = kk;
                e.event.key = k;
                s.events.push_back(e);
            };
            // "key" passes both tests and gives a press and a release; "keydown" and "keyup" give
            // one each.
            if (kind != "keyup") add(K::KeyDown);
            if (kind != "keydown") add(K::KeyUp);
        } else if (!px && !ui && kind == "text") {
            std::string rest;
            std::getline(ls, rest);
            // Only the spaces in front go; those inside the text stay. If there is nothing but
            // spaces, find_first_not_of gives npos, the erase empties the string and the line is
            // refused.
            rest.erase(0, rest.find_first_not_of(' '));
            if (rest.empty()) return bad("expected text");
            ScriptEvent e;
            e.time = t;
            e.line = lineNo;
            e.event.kind = K::Text;
            e.event.text = rest;
            s.events.push_back(e);
        } else {
            return bad("unknown event kind \"" + kind + "\"");
        }
    }
    // The sort has to be stable: the move, press and release of one click share a time and must
    // keep their order.
    std::stable_sort(s.events.begin(), s.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return s;
}

void InputScript::feedDue(double now, eng::World& world) {
    auto& input = world.input();
    // A press and its release in the same frame would be lost to per-frame state: a release
    // waits for the next frame after a press of the same button.
    bool pressedThisFrame = false;
    // The slack lets an event fire on its own frame when the summed clock falls a hair short of
    // the written time.
    while (next < events.size() && events[next].time <= now + 1e-9) {
        // A copy, so that converting the position leaves the stored event in its written units.
        ScriptEvent e = events[next];
        // The break leaves next on the release, so everything after it waits too and the order is
        // kept. A click due now is pressed in this frame and released in the next.
        if (e.event.kind == eng::InputEvent::Kind::PointerUp && pressedThisFrame) break;
        if (e.space == ScriptEvent::Space::World) {
            eng::Camera* cam = eng::Camera::main();
            eng::View v = cam ? cam->view(input.screenSize())
                              : eng::View::forScreen({0, 0}, 3, input.screenSize());
            e.event.screen = v.worldToScreen(e.event.screen);
        }
        if (e.space == ScriptEvent::Space::Canvas) {
            // The canvas drawn on top, as a player sees it.
            eng::Canvas* top = nullptr;
            for (auto* c : world.findObjectsOfType<eng::Canvas>())
                if (!top ||
                    eng::sorting::layerIndex(c->sortingLayer) >
                        eng::sorting::layerIndex(top->sortingLayer) ||
                    (c->sortingLayer == top->sortingLayer && c->sortingOrder > top->sortingOrder))
                    top = c;
            if (top) e.event.screen = top->canvasToScreen(e.event.screen);
        }
        if (e.space == ScriptEvent::Space::Object) {
            auto at = screenPointOf(world, e.target);
            if (!at) {
                eng::log::warn(fmt::format("input script line {0}: no active object \"{1}\"",
                                           e.line, e.target));
                // A missing object costs only this event: next has to move on, or the loop would
                // try the same one forever.
                ++next;
                continue;
            }
            e.event.screen = *at;
        }
        if (e.event.kind == eng::InputEvent::Kind::PointerDown) pressedThisFrame = true;
        input.feed(e.event);
        ++next;
    }
}

namespace {
// Searches the object itself, then its children in order, depth first. An inactive or destroyed
// object hides its whole subtree. A name ending in "*" matches by its beginning: "Card*" finds
// "Card" as well as "CardSlot".
eng::GameObject* firstActive(eng::GameObject& o, std::string_view name) {
    if (!o.activeInHierarchy() || o.destroyed()) return nullptr;
    const bool prefix = !name.empty() && name.back() == '*';
    if (prefix ? std::string_view(o.name()).starts_with(name.substr(0, name.size() - 1))
               : o.name() == name)
        return &o;
    for (size_t i = 0; i < o.childCount(); ++i)
        if (auto* found = firstActive(*o.child(i), name)) return found;
    return nullptr;
}
}  // namespace

// Gives the pixel where a pointer would hit the named object, or nothing when no active object has
// that name. Roots are searched in order and the first match wins.
std::optional<eng::Vec2> InputScript::screenPointOf(eng::World& world, std::string_view name) {
    eng::GameObject* target = nullptr;
    for (auto& root : world.roots())
        if ((target = firstActive(*root, name))) break;
    if (!target) return std::nullopt;
    if (auto* rect = target->getComponent<eng::RectTransform>()) {
        eng::Canvas* canvas = rect->canvas();
        if (!canvas) return std::nullopt;
        const eng::Rect px = canvas->canvasToScreen(rect->rect());
        // A UI element is hit in the middle of its rectangle: x 100 and width 40 give 120.
        return eng::Vec2{px.x + px.w / 2, px.y + px.h / 2};
    }
    eng::Camera* cam = eng::Camera::main();
    const eng::Vec2 screen = world.input().screenSize();
    eng::View v = cam ? cam->view(screen) : eng::View::forScreen({0, 0}, 3, screen);
    // An object without a RectTransform is hit at its own position, which need not be the middle
    // of what it draws.
    return v.worldToScreen(target->position());
}

}  // namespace app
