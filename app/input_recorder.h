#pragma once
// Writes the input of a run as an --input script: pointer events in world units, keys by name,
// at the game time they were fed, so the run replays with the same seed.
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/math.h"

namespace eng {
class World;
}

namespace app {

class InputRecorder {
  public:
    // Events fed to the world this frame, in window pixels (from the window or a script).
    void captureFed(double now, const std::vector<eng::InputEvent>& events, eng::World& world);
    // One event whose pointer is already known in world units.
    void capture(double now, const eng::InputEvent& e, eng::Vec2 world);
    // The script: a header of comment lines, then one event a line.
    std::string text(const std::string& header) const;
    size_t size() const { return lines_.size(); }

  private:
    std::vector<std::string> lines_;
    int skipped_ = 0;  // events a script cannot hold (wheel, composition, odd text)
};

}  // namespace app
