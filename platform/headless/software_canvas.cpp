// Frames drawn into a plain surface by SDL's software renderer: no video driver involved. The
// painter blits most sprites into the surface itself.
#include <SDL.h>
#include <SDL_image.h>

#include "platform/log.h"
#include "platform/render.h"
#include "platform/sdl/sdl_painter.h"

namespace eng {
namespace {

// Owns a surface, the software renderer that draws into it and the painter using both. Drawing may
// still be pending in the painter, so pixel and savePng flush before they read the surface.
class Canvas : public SoftwareCanvas {
  public:
    Canvas(SDL_Surface* s, SDL_Renderer* r)
        : surface_(s), renderer_(r), painter_(std::make_unique<sdl::SdlPainter>(r, s)) {}
    ~Canvas() override {
        // Reset by hand because members are destroyed only after this body, when the renderer
        // would already be gone. The surface goes last, as the renderer draws into it.
        painter_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    Painter& painter() override { return *painter_; }
    void finish() override { painter_->flush(); }
    Color pixel(int x, int y) override {
        painter_->flush();
        // Outside the surface the answer is a clear colour, not an error.
        if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color::clear();
        // Pitch is in bytes and a pixel takes four, so with a pitch of 400 the pixel (3, 2) is at
        // index 2 * 400 / 4 + 3 = 203.
        Uint32 v = static_cast<Uint32*>(surface_->pixels)[y * surface_->pitch / 4 + x];
        Uint8 r, g, b, a;
        SDL_GetRGBA(v, surface_->format, &r, &g, &b, &a);
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
    bool savePng(const std::string& path) override {
        finish();
        if (IMG_SavePNG(surface_, path.c_str()) != 0) {
            log::error(fmt::format("Cannot write {0}: {1}", path, IMG_GetError()));
            return false;
        }
        return true;
    }

  private:
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    std::unique_ptr<sdl::SdlPainter> painter_;  // textures go before their renderer
};

}  // namespace

std::unique_ptr<SoftwareCanvas> createSoftwareCanvas(int width, int height) {
    // The 32-bit format is what lets pixel() read the surface as Uint32 values.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        log::error(fmt::format("No {0}x{1} canvas: {2}", width, height, SDL_GetError()));
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        log::error(fmt::format("No software renderer: {0}", SDL_GetError()));
        // No Canvas owns the surface yet, so it has to be freed here.
        SDL_FreeSurface(s);
        return nullptr;
    }
    return std::make_unique<Canvas>(s, r);
}

}  // namespace eng
