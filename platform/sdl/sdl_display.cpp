/*
 * Offers the sizes an SDL window can take and applies the chosen size and full-screen state. Each
 * query goes to SDL when it is made, so a window moved to another monitor needs no refresh here.
 * Sizes are SDL window units, which on a high-DPI screen can be fewer than the renderer's pixels.
 * Full screen is the desktop kind, which leaves the monitor's mode alone.
 */
#include "platform/sdl/sdl_display.h"

#include <algorithm>

namespace eng::sdl {
namespace {

class WindowDisplay : public Display {
  public:
    explicit WindowDisplay(SDL_Window* w) : window_(w) {}

    std::vector<Resolution> resolutions() const override {
        std::vector<Resolution> out;
        // A failed lookup gives a negative index, which becomes display 0. A failed mode count is
        // negative too and skips the loop.
        int index = std::max(0, SDL_GetWindowDisplayIndex(window_));
        int n = SDL_GetNumDisplayModes(index);
        for (int i = 0; i < n; ++i) {
            SDL_DisplayMode m;
            if (SDL_GetDisplayMode(index, i, &m) == 0 && m.w > 0 && m.h > 0)
                out.push_back({m.w, m.h});
        }
        if (out.empty()) out.push_back(current());
        // Modes differ by refresh rate and format too; we only offer sizes.
        std::sort(out.begin(), out.end(), [](const Resolution& a, const Resolution& b) {
            // Largest area first, the wider on a tie. Equal sizes end up adjacent, as std::unique
            // needs.
            long aa = long(a.width) * a.height, bb = long(b.width) * b.height;
            return aa != bb ? aa > bb : a.width > b.width;
        });
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }

    Resolution current() const override {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return {w, h};
    }

    void setResolution(Resolution r, bool fullscreen) override {
        if (r.width <= 0 || r.height <= 0) return;
        if (fullscreen) {
            // Desktop full screen covers the display whatever size is set; this one applies once
            // the window leaves it.
            SDL_SetWindowSize(window_, r.width, r.height);
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
            // Full screen goes first, so that the size and borders below concern an ordinary
            // window.
            SDL_SetWindowFullscreen(window_, 0);
            r = fitOnScreen(r);
            SDL_SetWindowSize(window_, r.width, r.height);
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }

    bool fullscreen() const override {
        return SDL_GetWindowFlags(window_) &
               (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    void setFullscreen(bool on) override {
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }

    Vec2 windowSize() const override {
        Resolution r = current();
        return {float(r.width), float(r.height)};
    }

  private:
    // A window larger than the screen would open partly off it, title bar and all; it is
    // shrunk to fit, keeping its shape. The game draws at any window size.
    Resolution fitOnScreen(Resolution r) const {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable) !=
            0)
            return r;
        int top = 0, left = 0, bottom = 0, right = 0;
        SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
        const int maxW = usable.w - left - right, maxH = usable.h - top - bottom;
        if (maxW <= 0 || maxH <= 0 || (r.width <= maxW && r.height <= maxH)) return r;
        // The tighter side decides: 1920x1200 into 1600x900 gives min(0.833, 0.75), so 1440x900.
        const double s = std::min(double(maxW) / r.width, double(maxH) / r.height);
        return {std::max(1, int(r.width * s)), std::max(1, int(r.height * s))};
    }

    // Borrowed, never destroyed here: it must outlive this object.
    SDL_Window* window_;
};

}  // namespace

std::unique_ptr<Display> createWindowDisplay(SDL_Window* window) {
    return std::make_unique<WindowDisplay>(window);
}

}  // namespace eng::sdl
