#pragma once
// Screen resolution, full-screen switching and window size.
#include <memory>
#include <vector>

#include "platform/math.h"

namespace eng {

struct Resolution {
    int width = 0, height = 0;
    bool operator==(const Resolution&) const = default;
};

class Display {
  public:
    virtual ~Display() = default;
    virtual std::vector<Resolution> resolutions() const = 0;  // largest first, no duplicates
    virtual Resolution current() const = 0;
    virtual void setResolution(Resolution r, bool fullscreen) = 0;
    virtual bool fullscreen() const = 0;
    virtual void setFullscreen(bool on) = 0;
    virtual Vec2 windowSize() const = 0;
};

// The process's display; a fixed headless one until a window installs another.
Display& display();
void setDisplay(std::unique_ptr<Display> d);
std::unique_ptr<Display> createHeadlessDisplay(Resolution size);

}  // namespace eng
