/*
 * Turns input events into lines that InputScript::parse can read back. captureFed() takes a
 * frame's events in pixels, drops redundant moves and converts positions to world units; capture()
 * formats one event and stores its line, or counts it as skipped; text() joins the header and the
 * lines. Lines keep the order of the calls, so events must arrive in the order they were fed.
 */
#include "app/input_recorder.h"

#include "platform/log.h"
#include "platform/render.h"
#include "platform/world.h"

namespace app {
namespace {
// The left button gets no suffix because the script parser assumes left when no button is named.
const char* buttonSuffix(eng::PointerButton b) {
    switch (b) {
        case eng::PointerButton::Right:
            return " right";
        case eng::PointerButton::Middle:
            return " middle";
        default:
            return "";
    }
}
}  // namespace

// Call it in the frame the events belong to: the view is the camera's at this moment, and a later
// camera would give other world positions.
void InputRecorder::captureFed(double now, const std::vector<eng::InputEvent>& events,
                               eng::World& world) {
    eng::Camera* cam = eng::Camera::main();
    const eng::Vec2 screen = world.input().screenSize();
    const eng::View v = cam ? cam->view(screen) : eng::View::forScreen({0, 0}, 3, screen);
    using K = eng::InputEvent::Kind;
    for (size_t i = 0; i < events.size(); ++i) {
        const auto& e = events[i];
        const bool pointer =
            e.kind == K::PointerMove || e.kind == K::PointerDown || e.kind == K::PointerUp;
        // A press or release line moves the pointer first, and only the last place of a
        // frame's moves counts: a move followed by another pointer event adds nothing.
        if (e.kind == K::PointerMove && i + 1 < events.size()) {
            // Of move, move, down in one frame only the down is written. A move followed by a key
            // event or by nothing is kept.
            const K next = events[i + 1].kind;
            if (next == K::PointerMove || next == K::PointerDown || next == K::PointerUp) continue;
        }
        capture(now, e, pointer ? v.screenToWorld(e.screen) : eng::Vec2{});
    }
}

void InputRecorder::capture(double now, const eng::InputEvent& e, eng::Vec2 world) {
    using K = eng::InputEvent::Kind;
    std::string line;
    switch (e.kind) {
        case K::PointerMove:
            line = fmt::format("{} move {} {}", now, world.x, world.y);
            break;
        case K::PointerDown:
            line = fmt::format("{} down {} {}{}", now, world.x, world.y, buttonSuffix(e.button));
            break;
        case K::PointerUp:
            line = fmt::format("{} up {} {}{}", now, world.x, world.y, buttonSuffix(e.button));
            break;
        case K::KeyDown:
        case K::KeyUp:
            // A key without a name could not be read back: the parser rejects the line and with it
            // the whole script.
            if (e.key == eng::Key::Unknown) {
                ++skipped_;
                return;
            }
            line = fmt::format("{} {} {}", now, e.kind == K::KeyDown ? "keydown" : "keyup",
                               eng::keyName(e.key));
            break;
        case K::Text:
            // A script line ends at a newline and a "#" starts a comment.
            if (e.text.empty() || e.text.find_first_of("#\r\n") != std::string::npos ||
                e.text.front() == ' ') {
                ++skipped_;
                return;
            }
            line = fmt::format("{} text {}", now, e.text);
            break;
        default:
            ++skipped_;
            return;
    }
    lines_.push_back(std::move(line));
}

std::string InputRecorder::text(const std::string& header) const {
    std::string out = header;
    // The note starts with "#", so the parser passes over it on replay.
    if (skipped_ > 0)
        out += fmt::format(
            "# {} events (wheel, composition or text with # or a line break) "
            "cannot be written as script lines and were left out\n",
            skipped_);
    for (const auto& l : lines_) out += l + "\n";
    return out;
}

}  // namespace app
