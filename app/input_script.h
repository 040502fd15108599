#pragma once
// Scripts of timed input events, one per line:
//   <time> click|down|up|move <x> <y>   pointer at a world point (world units)
//   <time> click-px|down-px|up-px|move-px <x> <y>   pointer in window pixels
//   <time> click-ui|down-ui|up-ui|move-ui <x> <y>   pointer in canvas units (lower-left origin,
//                                                    y up) of the topmost canvas
//   <time> click-on|down-on|up-on|move-on <name>   pointer at the middle of the first active
//                                                    object of that name (a UI rectangle or a
//                                                    world object), looked up when it is due;
//                                                    a name ending in "*" matches its prefix
//   <time> key|keydown|keyup <name>     a key ("1", "escape", "f" ...); key = down then up
//   <time> text <utf-8 text>            committed text input
// Time is game time in unscaled seconds since the start. "#" starts a comment.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"
#include "platform/math.h"

namespace eng {
class World;
}

namespace app {

struct ScriptEvent {
    double time = 0;
    enum class Space { World, Pixels, Canvas, Object, None } space = Space::None;
    std::string target;  // Space::Object: the object's name
    eng::InputEvent event;
    int line = 0;
};

struct InputScript {
    std::vector<ScriptEvent> events;  // ordered by time, stable
    size_t next = 0;

    // Errors name the line; nothing is parsed on error.
    static std::optional<InputScript> parse(const std::string& text, std::string& error);
    // Feeds every event due at `now` into the world's input, mapping world points to pixels.
    // A pointer event on a named object that is not there (or not active) is skipped.
    void feedDue(double now, eng::World& world);
    bool finished() const { return next >= events.size(); }
    // The window pixel at the middle of the first active object named `name`.
    static std::optional<eng::Vec2> screenPointOf(eng::World& world, std::string_view name);
};

}  // namespace app
