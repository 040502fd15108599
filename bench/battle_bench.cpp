// Whole-battle costs: the logic tick and the software frame of a crowded five-row lawn, and
// whole levels run headless as the --fast runner does.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/begin_management.h"
#include "battle/game_management.h"
#include "dialogue/dialog_level.h"
#include "lawn/choose_card_manager.h"
#include "lawn/plant_grid.h"
#include "lawn/planting_management.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/sdl/sdl_painter.h"
#include "platform/statics.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "zombies/zombie.h"
#include "zombies/zombie_management.h"

namespace {

// Seconds of this thread's processor time: the machine is shared, and wall time there counts
// the waits for a core as well.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
// Wall seconds, for what several threads draw; and the processor time of the whole process.
double wallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
constexpr double kFrame = 1.0 / 60;
constexpr int kCrowdLevel = 11;  // a night lawn of five rows with no chooser and no dialogue

// A fresh world with every static holder reset and a private data folder, as a new run has.
struct Run {
    std::filesystem::path dir;
    std::unique_ptr<eng::World> world;

    Run() {
        eng::log::setPrintLevel(eng::LogLevel::Error);
        dir = std::filesystem::temp_directory_path() /
              ("lawn-battle-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        eng::files::setDataDir(dir);
        eng::prefs::reload();
        eng::rng().reseed(1);
        world = std::make_unique<eng::World>();
        world->makeCurrent();
        eng::statics::resetAll();
        world->input().setScreenSize({1920, 1080});
    }
    ~Run() {
        world.reset();
        eng::statics::resetAll();
        std::filesystem::remove_all(dir);
    }

    // As a level button does, then through the seed chooser (picking nothing more) until the
    // battle runs. False when the level did not start.
    bool startLevel(int level) {
        BeginManagement::level = level;
        if (!world->loadSceneNow("GameScene")) return false;
        for (int i = 0; i < 60 * 30; ++i) {
            auto* gm = GameManagement::instance.get();
            if (!gm || (i > 2 && !gm->battleStarted())) return false;
            if (gm->游戏进行) return true;
            auto* chooser = ChooseCardManager::instance.get();
            if (chooser && chooser->choosing() && chooser->ExitButton)
                if (auto* b = chooser->ExitButton->getComponent<eng::Button>()) b->press();
            // A level dialogue is clicked through, a click every other frame over the house.
            if (auto* d = world->findObjectOfType<DialogLevel>(); d && !d->ended() && i % 2 == 0)
                for (auto kind :
                     {eng::InputEvent::Kind::PointerMove, eng::InputEvent::Kind::PointerDown,
                      eng::InputEvent::Kind::PointerUp}) {
                    eng::InputEvent e;
                    e.kind = kind;
                    e.screen = {4, 4};
                    world->input().feed(e);
                }
            world->tick(kFrame);
        }
        return false;
    }
};

// 45 shooting plants, one on every cell, and `n` walkers spread over the five rows that neither
// die nor bite, so the crowd stays the same size while they walk.
class Crowd {
  public:
    explicit Crowd(Run& run, int n) : run_(run) {
        ok_ = run.startLevel(kCrowdLevel);
        if (!ok_) return;
        auto* lawn = PlantingManagement::instance.get();
        auto* spawner = ZombieManagement::instance.get();
        if (!lawn || !spawner) {
            ok_ = false;
            return;
        }
        // The level's own waves would change the crowd; this benchmark sets it.
        spawner->gameObject().setActive(false);
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 9; ++col)
                if (auto* cell = lawn->GetTheGrid(row, col)) cell->plantByGod("CommonShooter");
        static const char* const kKinds[] = {"ZombieNormal", "ConeZombie", "BucketZombie"};
        const auto& ys = GameManagement::levelData->zombieInitPosY;
        eng::Random spread(11);
        for (int i = 0; i < n; ++i) {
            const int row = i % 5;
            const float x = spread.range(1.0f, 5.3f);
            auto* o = run.world->spawn(std::string("Prefabs/Zombies/") + kKinds[i % 3],
                                       eng::Vec2{x, ys[row]});
            auto* z = o ? o->getComponent<Zombie>() : nullptr;
            if (!z) continue;
            z->setPosRow(row);
            z->血量 = z->最大血量 = 1 << 30;
            z->可以啃咬 = false;
            walkers_.push_back({eng::Ref<Zombie>(z), x});
        }
        run.world->tick(kFrame);  // starts everything
    }
    bool ok() const { return ok_; }
    size_t walkers() const { return walkers_.size(); }
    // Walkers go back to where they began, so that none reaches the house.
    void rewind() {
        for (auto& w : walkers_)
            if (auto* z = w.z.get()) {
                auto p = z->gameObject().position();
                z->gameObject().setPosition({w.x, p.y});
            }
    }

  private:
    struct Walker {
        eng::Ref<Zombie> z;
        float x;
    };
    Run& run_;
    std::vector<Walker> walkers_;
    bool ok_ = false;
};

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * double(v.size())))];
}

void BM_WalkerTick(benchmark::State& state) {
    Run run;
    Crowd crowd(run, static_cast<int>(state.range(0)));
    if (!crowd.ok()) {
        state.SkipWithError("the crowd level did not start");
        return;
    }
    std::vector<double> ms;
    int sinceRewind = 0;
    for (auto _ : state) {
        if (++sinceRewind == 600) {
            crowd.rewind();
            sinceRewind = 0;
        }
        const double t0 = threadSeconds();
        run.world->tick(kFrame);
        const double s = threadSeconds() - t0;
        state.SetIterationTime(s);
        ms.push_back(s * 1e3);
    }
    state.counters["walkers"] = double(crowd.walkers());
    state.counters["p50_ms"] = percentile(ms, 0.5);
    state.counters["p99_ms"] = percentile(ms, 0.99);
    // The tick in which the whole crowd's areas first meet the plants' (every enter at once).
    state.counters["first_ms"] = ms.empty() ? 0 : ms.front();
}
BENCHMARK(BM_WalkerTick)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Leaving a crowded battle: the whole world torn down, every area leaving the physics.
void BM_CrowdTeardown(benchmark::State& state) {
    for (auto _ : state) {
        Run run;
        Crowd crowd(run, static_cast<int>(state.range(0)));
        if (!crowd.ok()) {
            state.SkipWithError("the crowd level did not start");
            return;
        }
        const double t0 = threadSeconds();
        run.world.reset();
        state.SetIterationTime(threadSeconds() - t0);
    }
}
BENCHMARK(BM_CrowdTeardown)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_BattleDraw(benchmark::State& state) {
    Run run;
    Crowd crowd(run, static_cast<int>(state.range(0)));
    if (!crowd.ok()) {
        state.SkipWithError("the crowd level did not start");
        return;
    }
    auto canvas = eng::createSoftwareCanvas(1920, 1080);
    // Three seconds of play first: every size the rigs' animations reach is rasterised once,
    // and the figure is the frame of a battle under way.
    for (int i = 0; i < 180; ++i) {
        run.world->tick(kFrame);
        eng::drawWorld(*run.world, canvas->painter());
        canvas->finish();
    }
    auto* painter = dynamic_cast<eng::sdl::SdlPainter*>(&canvas->painter());
    const size_t rasterised = painter ? painter->rasterisations() : 0;
    const size_t turnedBefore = painter ? painter->turnedCache().made() : 0;
    std::vector<double> ms;
    double cpu = 0;
    int sinceRewind = 0;
    if (painter) state.counters["threads"] = painter->drawThreads();
    const size_t bandedBefore = painter ? painter->bandBlits().banded() : 0;
    for (auto _ : state) {
        // The rigs move between frames, as in play; only the drawing is timed.
        if (++sinceRewind == 600) {
            crowd.rewind();
            sinceRewind = 0;
        }
        run.world->tick(kFrame);
        // The frame is drawn in bands on several threads: its time is the wall's, and the
        // processor time of all of them is counted beside it.
        const double t0 = wallSeconds(), c0 = processSeconds();
        eng::drawWorld(*run.world, canvas->painter());
        canvas->finish();
        const double s = wallSeconds() - t0;
        cpu += processSeconds() - c0;
        state.SetIterationTime(s);
        ms.push_back(s * 1e3);
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["walkers"] = double(crowd.walkers());
    state.counters["p50_ms"] = percentile(ms, 0.5);
    state.counters["p99_ms"] = percentile(ms, 0.99);
    if (painter) {
        // Sprites rasterised while timed: a size not seen in the warm-up, or one the cache let
        // go.
        state.counters["rasterised"] = double(painter->rasterisations() - rasterised);
        state.counters["cache_MB"] = double(painter->spriteCacheBytes()) / double(1 << 20);
        // Turned parts kept per angle step, and those made while timed, per frame.
        const auto& turned = painter->turnedCache();
        state.counters["turned_MB"] = double(turned.bytes()) / double(1 << 20);
        state.counters["turned_new"] = benchmark::Counter(double(turned.made() - turnedBefore),
                                                          benchmark::Counter::kAvgIterations);
        // Batches of blits drawn in bands, per frame: each wakes the helpers once.
        state.counters["banded"] =
            benchmark::Counter(double(painter->bandBlits().banded() - bandedBefore),
                               benchmark::Counter::kAvgIterations);
    }
}
BENCHMARK(BM_BattleDraw)
    ->Arg(0)
    ->Arg(100)
    ->Arg(500)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The window's renderer where SDL has an accelerated one: a hidden 1920x1080 window, so that
// drawing reaches the same back buffer a played frame does.
class AccelTarget {
  public:
    AccelTarget() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why_ = std::string("no video: ") + SDL_GetError();
            return;
        }
        video_ = true;
        window_ = SDL_CreateWindow("bench", 0, 0, 1920, 1080, SDL_WINDOW_HIDDEN);
        // As the game's window does: SDL batches by itself only when no driver is named.
        if (!std::getenv("LAWN_NO_BATCH")) SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        SDL_RendererInfo info{};
        if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 ||
            (info.flags & SDL_RENDERER_SOFTWARE)) {
            why_ = std::string("no accelerated renderer under the ") +
                   (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "no") +
                   " video driver: " + SDL_GetError();
            return;
        }
        name_ = info.name;
        // Which GL it really is (llvmpipe draws on the processor).
        using GetString = const unsigned char* (*)(unsigned);
        if (auto* get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
            if (const unsigned char* r = get(0x1F01 /* GL_RENDERER */))
                name_ += std::string(" / ") + reinterpret_cast<const char*>(r);
        painter_ = std::make_unique<eng::sdl::SdlPainter>(renderer_);
    }
    ~AccelTarget() {
        painter_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    eng::sdl::SdlPainter* painter() { return painter_.get(); }
    const std::string& why() const { return why_; }
    const std::string& name() const { return name_; }
    void clear() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    // Everything queued is drawn once this returns: reading back one pixel waits for it.
    void finish() {
        painter_->flush();
        Uint32 px = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
    }
    void present() { SDL_RenderPresent(renderer_); }

  private:
    bool video_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<eng::sdl::SdlPainter> painter_;
    std::string why_, name_;
};

// The same frame through the accelerated renderer. A GL driver draws on other threads (or on
// the graphics card), so the figure is wall time up to the finished frame; `cpu_ms` adds up
// every thread of the process, the driver's included.
void BM_BattleDrawAccel(benchmark::State& state) {
    AccelTarget gpu;
    if (!gpu.painter()) {
        state.SkipWithError(gpu.why().c_str());
        return;
    }
    Run run;
    run.world->input().setScreenSize(gpu.painter()->size());
    Crowd crowd(run, static_cast<int>(state.range(0)));
    if (!crowd.ok()) {
        state.SkipWithError("the crowd level did not start");
        return;
    }
    for (int i = 0; i < 180; ++i) {
        run.world->tick(kFrame);
        gpu.clear();
        eng::drawWorld(*run.world, *gpu.painter());
        gpu.finish();
        gpu.present();
    }
    const size_t rasterised = gpu.painter()->rasterisations();
    std::vector<double> ms, cpu, present;
    int sinceRewind = 0;
    for (auto _ : state) {
        if (++sinceRewind == 600) {
            crowd.rewind();
            sinceRewind = 0;
        }
        run.world->tick(kFrame);
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = processSeconds();
        gpu.clear();
        eng::drawWorld(*run.world, *gpu.painter());
        gpu.finish();
        const auto t1 = std::chrono::steady_clock::now();
        cpu.push_back((processSeconds() - c0) * 1e3);
        gpu.present();
        const double s = std::chrono::duration<double>(t1 - t0).count();
        present.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1)
                .count());
        state.SetIterationTime(s);
        ms.push_back(s * 1e3);
    }
    state.SetLabel(gpu.name());
    state.counters["walkers"] = double(crowd.walkers());
    state.counters["p50_ms"] = percentile(ms, 0.5);
    state.counters["p99_ms"] = percentile(ms, 0.99);
    state.counters["cpu_ms"] = percentile(cpu, 0.5);
    state.counters["present_ms"] = percentile(present, 0.5);
    state.counters["rasterised"] = double(gpu.painter()->rasterisations() - rasterised);
    state.counters["cache_MB"] = double(gpu.painter()->spriteCacheBytes()) / double(1 << 20);
}
BENCHMARK(BM_BattleDrawAccel)
    ->Arg(0)
    ->Arg(100)
    ->Arg(500)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A whole level with no player, from the button to its end (or ten minutes of game time), at a
// fixed frame as --fast runs it; `x_realtime` is game time over processor time.
void BM_LevelHeadless(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    double game = 0, wall = 0;
    long long frames = 0;
    for (auto _ : state) {
        Run run;
        const double t0 = threadSeconds();
        if (!run.startLevel(level)) {
            state.SkipWithError("the level did not start");
            return;
        }
        for (int i = 0; i < 60 * 600; ++i) {
            auto* gm = GameManagement::instance.get();
            if (!gm || gm->outcome() != GameManagement::Outcome::Running) break;
            run.world->tick(kFrame);
        }
        const double s = threadSeconds() - t0;
        state.SetIterationTime(s);
        wall += s;
        game += run.world->clock().unscaledTime();
        frames += static_cast<long long>(run.world->clock().frameCount());
    }
    state.counters["x_realtime"] = wall > 0 ? game / wall : 0;
    state.counters["us_per_frame"] = frames > 0 ? wall * 1e6 / double(frames) : 0;
    state.counters["game_s"] = game / double(state.iterations());
}
// Level dialogues are clicked through, as a player taps through them.
BENCHMARK(BM_LevelHeadless)
    ->Arg(5)
    ->Arg(11)
    ->Arg(59)
    ->Arg(60)
    ->Arg(71)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
