// Drawing cost: a full 1280x720 frame of many sprites on the software canvas, the path
// screenshots and CI take.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/sdl/sdl_painter.h"
#include "platform/world.h"

namespace {

// A plant-like sprite: layered shapes with transparency at the edges.
constexpr const char* kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
  <ellipse cx="50" cy="88" rx="30" ry="8" fill="#000" fill-opacity="0.3"/>
  <rect x="45" y="40" width="10" height="48" fill="#2e8b2e"/>
  <circle cx="50" cy="38" r="28" fill="#5cc04a" stroke="#2e6b2a" stroke-width="4"/>
  <circle cx="42" cy="32" r="5" fill="#123"/><circle cx="60" cy="32" r="5" fill="#123"/>
</svg>)";

struct Scene {
    std::filesystem::path dir;
    std::vector<std::filesystem::path> savedRoots;
    eng::World world;

    Scene(int sprites, float rotatedShare) {
        eng::log::setPrintLevel(eng::LogLevel::Error);
        dir = std::filesystem::temp_directory_path() / "lawn-render-bench";
        std::filesystem::create_directories(dir / "Sprites/Bench");
        std::ofstream(dir / "Sprites/Bench/Plant.svg") << kSvg;
        savedRoots = eng::resources::roots();
        eng::resources::setRoots({dir});
        world.createObject("cam")->addComponent<eng::Camera>();
        eng::Random rnd(7);
        for (int i = 0; i < sprites; ++i) {
            auto* o = world.createObject("p");
            o->setPosition({rnd.range(-5.f, 5.f), rnd.range(-2.7f, 2.7f)});
            // A lawn's worth of sizes: 0.6 to 0.9 units (72 to 108 px at 720p).
            float s = rnd.range(0.6f, 0.9f);
            o->setLocalScale({s, s});
            if (i < sprites * rotatedShare) o->setLocalRotation(rnd.range(-30.f, 30.f));
            o->addComponent<eng::SpriteRenderer>()->sprite = "Sprites/Bench/Plant";
        }
    }
    ~Scene() {
        eng::resources::setRoots(savedRoots);
        std::filesystem::remove_all(dir);
    }
};

void runFrames(benchmark::State& state, float rotatedShare) {
    Scene scene(int(state.range(0)), rotatedShare);
    auto canvas = eng::createSoftwareCanvas(1280, 720);
    eng::drawWorld(scene.world, canvas->painter());  // fills the texture cache
    canvas->finish();
    auto* painter = dynamic_cast<eng::sdl::SdlPainter*>(&canvas->painter());
    size_t entries = painter ? painter->spriteCacheEntries() : 0;
    size_t direct = painter ? painter->directBlits() : 0;
    for (auto _ : state) {
        eng::drawWorld(scene.world, canvas->painter());
        canvas->finish();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    if (painter) {
        // Every frame should hit the cache and blit every sprite itself.
        state.counters["cache_new"] = double(painter->spriteCacheEntries() - entries);
        state.counters["direct_share"] =
            double(painter->directBlits() - direct) / double(state.iterations() * state.range(0));
    }
    // Blended sprite area per frame: the figure the time scales with.
    double px = 0;
    for (auto* r : scene.world.findObjectsOfType<eng::SpriteRenderer>()) {
        eng::Vec2 s = r->worldSize() * 120.f;
        px += s.x * s.y;
    }
    state.counters["sprite_Mpx"] = px / 1e6;
}

void BM_SoftwareFrameSprites(benchmark::State& state) { runFrames(state, 0); }
BENCHMARK(BM_SoftwareFrameSprites)->Arg(1000)->Unit(benchmark::kMillisecond);

// A tenth of the sprites rotated is a busy battle. Turned sprites are sampled pixel by pixel over
// their whole box, several times the cost of an upright one.
void BM_SoftwareFrameSpritesTenthRotated(benchmark::State& state) { runFrames(state, 0.1f); }
BENCHMARK(BM_SoftwareFrameSpritesTenthRotated)->Arg(1000)->Unit(benchmark::kMillisecond);

// Sorting and culling only: what drawing costs before any pixel is touched.
void BM_CollectDrawables(benchmark::State& state) {
    Scene scene(int(state.range(0)), 0);
    for (auto _ : state) benchmark::DoNotOptimize(eng::collectDrawables(scene.world));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CollectDrawables)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
