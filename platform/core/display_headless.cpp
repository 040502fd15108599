// The process's display, and the fixed one used without a window.
#include <algorithm>

#include "platform/display.h"

namespace eng {
namespace {

class HeadlessDisplay : public Display {
  public:
    // `size` joins the presets, so the starting resolution is on offer too; a later
    // setResolution() changes current_ but not this list.
    explicit HeadlessDisplay(Resolution size) : current_(size) {
        // A plausible monitor's list, so settings screens have something to offer.
        list_ = {{1920, 1080}, {1600, 900}, {1366, 768}, {1280, 720}, size};
        // Largest area first, and the wider of two equal areas first. Equal sizes thus end up side
        // by side, as std::unique needs in order to drop the second 1280x720 when `size` is that
        // preset.
        std::sort(list_.begin(), list_.end(), [](auto& a, auto& b) {
            return a.width * a.height != b.width * b.height
                       ? a.width * a.height > b.width * b.height
                       : a.width > b.width;
        });
        list_.erase(std::unique(list_.begin(), list_.end()), list_.end());
    }
    std::vector<Resolution> resolutions() const override { return list_; }
    Resolution current() const override { return current_; }
    void setResolution(Resolution r, bool fullscreen) override {
        // A size with a zero or negative side is ignored, yet the fullscreen flag is still taken.
        if (r.width > 0 && r.height > 0) current_ = r;
        fullscreen_ = fullscreen;
    }
    bool fullscreen() const override { return fullscreen_; }
    void setFullscreen(bool on) override { fullscreen_ = on; }
    Vec2 windowSize() const override { return {float(current_.width), float(current_.height)}; }

  private:
    Resolution current_;
    std::vector<Resolution> list_;
    bool fullscreen_ = false;
};

std::unique_ptr<Display>& installed() {
    static std::unique_ptr<Display> d;
    return d;
}

}  // namespace

std::unique_ptr<Display> createHeadlessDisplay(Resolution size) {
    return std::make_unique<HeadlessDisplay>(size);
}

// Installs a 1280x720 headless display when none is set. The reference lasts until the next
// setDisplay(), which destroys the display behind it.
Display& display() {
    auto& d = installed();
    if (!d) d = createHeadlessDisplay({1280, 720});
    return *d;
}

void setDisplay(std::unique_ptr<Display> d) { installed() = std::move(d); }

}  // namespace eng
