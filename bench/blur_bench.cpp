// The blur behind a panel: a whole 1280x720 frame region on the software canvas (screenshots,
// software windows), by blur size in pixels.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "platform/log.h"
#include "platform/render.h"
#include "platform/sdl/sdl_painter.h"

namespace {

void BM_BlurFrameRegion(benchmark::State& state) {
    eng::log::setPrintLevel(eng::LogLevel::Error);
    auto canvas = eng::createSoftwareCanvas(1280, 720);
    if (!canvas) {
        state.SkipWithError("no software canvas");
        return;
    }
    auto& p = canvas->painter();
    const float sigma = float(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 16; ++i)
            p.fillRect({float(i * 80), 0, 80, 720}, {float(i % 2), 0.5f, 0.2f, 1});
        canvas->finish();
        state.ResumeTiming();
        p.blurRegion({0, 0, 1280, 720}, sigma);
        canvas->finish();
    }
}
BENCHMARK(BM_BlurFrameRegion)->Arg(3)->Arg(6)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

// The read-back path windows take: the region read from the renderer, blurred reduced and drawn
// back scaled (here through SDL's software renderer, so only the CPU side is measured).
void BM_BlurReadBack(benchmark::State& state) {
    eng::log::setPrintLevel(eng::LogLevel::Error);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
    if (!r) {
        state.SkipWithError("no software renderer");
        return;
    }
    {
        eng::sdl::SdlPainter p(r);  // no direct target: the read-back path
        const float sigma = float(state.range(0));
        for (auto _ : state) {
            p.blurRegion({0, 0, 1280, 720}, sigma);
            SDL_RenderFlush(r);
        }
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
}
BENCHMARK(BM_BlurReadBack)->Arg(4)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
