#pragma once
// What the frame loop needs from a platform: events in, a drawn frame out, a screenshot.
// The SDL backend opens a window; the headless one has none and draws nothing unless a
// screenshot is asked for, which it renders in software.
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

namespace eng {

class World;
class Input;

struct BackendOptions {
    std::string title = "Lawn Defence";
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool audio = true;      // false: no sound output at all (headless audio device)
    bool software = false;  // software renderer
};

class Backend {
  public:
    virtual ~Backend() = default;
    // Feeds pending window events to the input; false once the user closed the window.
    virtual bool pumpEvents(Input& input) = 0;
    // Draws the world's frame and shows it.
    virtual void present(World& world) = 0;
    // Writes the last presented frame (or a fresh software render of `world`) as PNG.
    virtual bool screenshot(World& world, const std::string& path) = 0;
    virtual Vec2 screenSize() const = 0;
    virtual bool headless() const = 0;
    // Lines drawn over every frame from now on (the frame-time overlay); none when empty.
    void setOverlay(std::vector<std::string> lines) { overlay_ = std::move(lines); }
    const std::vector<std::string>& overlay() const { return overlay_; }
    // Seconds the last present spent drawing the frame, before showing it (0 when nothing was
    // drawn).
    double lastDrawSeconds() const { return drawSeconds_; }

  protected:
    double drawSeconds_ = 0;

  private:
    std::vector<std::string> overlay_;
};

std::unique_ptr<Backend> createSdlBackend(const BackendOptions& options);
std::unique_ptr<Backend> createHeadlessBackend(const BackendOptions& options);

}  // namespace eng
