// No window and no sound: frames are only counted; a screenshot is drawn in software.
#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/world.h"

namespace eng {
namespace {

// Backend without window or events: present only passes the screen size to the input and counts,
// and drawing happens solely when a screenshot is asked for.
class HeadlessBackend : public Backend {
  public:
    explicit HeadlessBackend(const BackendOptions& o) {
        // Replaces the process-wide display and audio, so screenSize below reads the size given in
        // the options.
        setDisplay(createHeadlessDisplay({o.width, o.height}));
        setAudio(createHeadlessAudio());
    }
    bool pumpEvents(Input&) override { return true; }
    void present(World& world) override {
        world.input().setScreenSize(screenSize());
        ++frames_;
    }
    // Draws the world's current state into a canvas made for this one call, with the overlay last
    // so it lies on top. Returns false when the canvas cannot be made or the file cannot be
    // written.
    bool screenshot(World& world, const std::string& path) override {
        Vec2 size = screenSize();
        auto canvas = createSoftwareCanvas(int(size.x), int(size.y));
        if (!canvas) return false;
        world.input().setScreenSize(size);
        drawWorld(world, canvas->painter());
        drawOverlay(canvas->painter(), overlay());
        return canvas->savePng(path);
    }
    Vec2 screenSize() const override { return display().windowSize(); }
    bool headless() const override { return true; }

  private:
    uint64_t frames_ = 0;
};

}  // namespace

std::unique_ptr<Backend> createHeadlessBackend(const BackendOptions& options) {
    return std::make_unique<HeadlessBackend>(options);
}

}  // namespace eng
