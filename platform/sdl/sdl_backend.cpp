// The window: SDL video, a renderer, events, the display and the mixer.
#include <SDL.h>
#include <SDL_image.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_painter.h"
#include "platform/world.h"

namespace eng {
namespace {

// Rasters of a megabyte or more come and go all battle (captions at each size of their zoom,
// scene backdrops). glibc raises its mmap threshold to the largest block freed, so after the
// first such free they are carved from the heap, which then keeps the holes between them: a fast
// battle's peak grew by some 40 MB that way. A fixed threshold gives each back when it goes.
void keepLargeBlocksApart() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

bool wantSoftware(const BackendOptions& o) {
    const char* env = std::getenv("SDL_RENDER_DRIVER");
    return o.software || (env && !std::strcmp(env, "software"));
}

// Draws nothing: notes which sprites a frame would draw and at what size, so that a new
// scene's are rasterised together before its first frame is drawn.
class SpriteUseRecorder : public Painter {
  public:
    explicit SpriteUseRecorder(Painter& real) : real_(real) {}
    std::vector<sdl::SdlPainter::SpriteUse> uses;

    Vec2 size() const override { return real_.size(); }
    void drawSprite(std::string_view key, Vec2, Vec2 sizePx, float, Color, bool, bool) override {
        uses.push_back({std::string(key), sizePx});
    }
    void drawSpritePart(std::string_view key, Rect src, Rect dst, Color) override {
        if (src.w > 0 && src.h > 0)
            uses.push_back({std::string(key), {dst.w / src.w, dst.h / src.h}});
    }
    // A sprite over the whole frame, upright and untinted, is taken to hide what lies below,
    // as the lawn and backdrops do: only the real drawing asks the pixels.
    bool spriteCoversFrame(std::string_view key, Vec2 c, Vec2 sz, float rot, Color tint, bool,
                           bool) override {
        const Vec2 frame = size();
        return rot == 0 && tint.a >= 1 && c.x - sz.x / 2 <= 1 && c.y - sz.y / 2 <= 1 &&
               c.x + sz.x / 2 >= frame.x - 1 && c.y + sz.y / 2 >= frame.y - 1 && !key.empty();
    }
    void fillRect(Rect, Color) override {}
    void drawText(std::string_view, const TextStyle&, Rect) override {}
    Vec2 measureText(std::string_view utf8, const TextStyle& style, float wrap) override {
        return real_.measureText(utf8, style, wrap);
    }
    void pushClip(Rect) override {}
    void popClip() override {}
    void blurRegion(Rect, float) override {}

  private:
    Painter& real_;
};

class SdlBackend : public Backend {
  public:
    bool open(const BackendOptions& o) {
        keepLargeBlocksApart();
#ifndef __EMSCRIPTEN__
        // fontconfig reads its configuration and font cache (10-20 ms) while SDL brings up
        // the display; the first text waits for it only if it is not done by then.
        std::jthread fontLookup([] { sdl::gameFont(); });
#endif
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            log::error(fmt::format("No video: {0}", SDL_GetError()));
            return false;
        }
        videoUp_ = true;
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   o.width, o.height, flags);
        if (!window_) {
            log::error(fmt::format("No window: {0}", SDL_GetError()));
            return false;
        }
        if (!wantSoftware(o)) {
            Uint32 rf = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
            // SDL stops batching when a driver is named (SDL_RENDER_DRIVER); the painter never
            // calls GL itself, so batching is safe with any driver.
            SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
            renderer_ = SDL_CreateRenderer(window_, -1, rf);
            if (!renderer_) log::info(fmt::format("No accelerated renderer ({0})", SDL_GetError()));
        }
        if (!renderer_) {
            // Software drawing goes straight to the window's framebuffer; otherwise SDL would
            // put a GL texture behind it, which is slower here and leaks inside Mesa.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!renderer_) {
            log::error(fmt::format("No renderer: {0}", SDL_GetError()));
            return false;
        }
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer_, &info) == 0)
            log::info(
                fmt::format("Video {0}, renderer {1}", SDL_GetCurrentVideoDriver(), info.name));
        painter_ = std::make_unique<sdl::SdlPainter>(renderer_);
        software_ =
            SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
        setDisplay(sdl::createWindowDisplay(window_));
        displayInstalled_ = true;
        if (o.audio) {
            if (auto a = sdl::createMixerAudio()) {
                setAudio(std::move(a));
                audioInstalled_ = true;
            } else {
                setAudio(createHeadlessAudio());
            }
        }
        return true;
    }

    ~SdlBackend() override {
        // Nothing global may keep pointing at the window or the mixer.
        if (audioInstalled_) setAudio(createHeadlessAudio());
        if (displayInstalled_) {
            Vec2 s = screenSize();
            setDisplay(createHeadlessDisplay({int(s.x), int(s.y)}));
        }
        painter_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    bool pumpEvents(Input& input) override {
        input.setScreenSize(screenSize());
        if (SDL_GetNumTouchDevices() > 0) input.setTouchDevice(true);
        Vec2 scale = pointsToPixels();
        bool running = true;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                input.setScreenSize(screenSize());
                scale = pointsToPixels();
            }
            if (!events_.translate(e, input, scale)) running = false;
        }
        return running;
    }

    void present(World& world) override {
        bool hide = world.input().systemPointerHidden();
        if (hide != pointerHidden_) {
            SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
            pointerHidden_ = hide;
        }
        const Uint64 t0 = SDL_GetPerformanceCounter();
        render(world);
        drawSeconds_ =
            double(SDL_GetPerformanceCounter() - t0) / double(SDL_GetPerformanceFrequency());
        SDL_RenderPresent(renderer_);
    }

    bool screenshot(World& world, const std::string& path) override {
        // The back buffer is undefined after a present, so draw the frame again and read it.
        render(world);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        bool ok = s &&
                  SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels,
                                       s->pitch) == 0 &&
                  IMG_SavePNG(s, path.c_str()) == 0;
        if (!ok)
            log::error(fmt::format("Cannot write the screenshot {0}: {1}", path, SDL_GetError()));
        if (s) SDL_FreeSurface(s);
        return ok;
    }

    Vec2 screenSize() const override {
        int w = 0, h = 0;
        if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
        return {float(w), float(h)};
    }
    bool headless() const override { return false; }

  private:
    bool pointerHidden_ = false;
    void render(World& world) {
        world.input().setScreenSize(screenSize());
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        // The software renderer's framebuffer, for the painter's own blits; asked every frame
        // because a resize replaces it.
        if (software_) painter_->setTarget(SDL_GetWindowSurface(window_));
        if (!prepared_ || world.sceneName() != preparedScene_) {
            prepared_ = true;
            preparedScene_ = world.sceneName();
            SpriteUseRecorder uses(*painter_);
            drawWorld(world, uses);
            painter_->prepareSprites(uses.uses);
        }
        drawWorld(world, *painter_);
        drawOverlay(*painter_, overlay());
        painter_->flush();  // the painter keeps blits and sprites until then
    }
    Vec2 pointsToPixels() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        Vec2 px = screenSize();
        return {w > 0 ? px.x / w : 1.f, h > 0 ? px.y / h : 1.f};
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<sdl::SdlPainter> painter_;
    sdl::EventTranslator events_;
    bool videoUp_ = false, displayInstalled_ = false, audioInstalled_ = false;
    bool software_ = false;
    bool prepared_ = false;
    std::string preparedScene_;  // the scene whose sprites were last rasterised ahead
};

}  // namespace

std::unique_ptr<Backend> createSdlBackend(const BackendOptions& options) {
    auto b = std::make_unique<SdlBackend>();
    if (!b->open(options)) return nullptr;
    return b;
}

}  // namespace eng
