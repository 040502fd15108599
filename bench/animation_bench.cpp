// Animation cost per frame: walkers with a rig of parts, each posed by a looping walk clip with
// rotation curves on every part, a sprite swap and a key frame.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/animation.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/world.h"

using namespace eng;

namespace {

// Used for both the clip's curves and the rig's objects, so that each animated path has a part to
// move.
constexpr int kParts = 12;

std::shared_ptr<const anim::Controller> walkController() {
    Json curves = Json::array();
    // Every part swings from -10 to 10 and back within the clip; equal first and last keys let the
    // loop restart without a jump.
    for (int i = 0; i < kParts; ++i)
        curves.push_back({{"path", "Body/Part" + std::to_string(i)},
                          {"property", "rotation"},
                          {"keys", {{0, -10}, {0.5, 10}, {1, -10}}}});
    curves.push_back({{"path", "Body"},
                      {"property", "position.y"},
                      {"keys", {{0, 0}, {0.25, 0.05}, {0.5, 0}, {0.75, 0.05}, {1, 0}}}});
    Json clip = {
        {"length", 1},
        {"curves", curves},
        {"sprites", {{{"path", "Body/Part0"}, {"keys", {{0, "Sprites/A"}, {0.5, "Sprites/B"}}}}}},
        {"events", {{{"time", 0.5}, {"operation", "step"}}}}};
    // Both states play the same clip. The benchmark itself never sets Attack.
    Json j = {
        {"parameters", {{{"name", "Attack"}, {"type", "bool"}}}},
        {"states", {{{"name", "Walk"}, {"clip", clip}}, {{"name", "Eat"}, {"clip", clip}}}},
        {"transitions",
         {{{"from", "Walk"}, {"to", "Eat"}, {"conditions", {{{"param", "Attack"}, {"is", true}}}}},
          {{"from", "Eat"},
           {"to", "Walk"},
           {"conditions", {{{"param", "Attack"}, {"is", false}}}}}}}};
    return anim::parseController(j, "bench");
}

// Times a whole world tick, with one controller shared by all walkers. The argument is the number
// of walkers.
void BM_AnimateWalkers(benchmark::State& state) {
    log::setPrintLevel(LogLevel::Error);
    World world;
    auto ctrl = walkController();
    const int n = static_cast<int>(state.range(0));
    for (int w = 0; w < n; ++w) {
        GameObject* root = world.createObject("Walker");
        GameObject* body = world.createObject("Body", root);
        for (int i = 0; i < kParts; ++i)
            world.createObject("Part" + std::to_string(i), body)->addComponent<SpriteRenderer>();
        auto* a = root->addComponent<Animator>();
        a->setController(ctrl);
        // Five speeds from 0.8 to 1.12 in steps of 0.08 spread the walkers over different points
        // of the clip.
        a->speed = 0.8f + 0.4f * static_cast<float>(w % 5) / 5;
    }
    // One tick runs untimed, keeping first-frame work out of the figure.
    world.tick(1.0 / 60);
    for (auto _ : state) world.tick(1.0 / 60);
    // Counts one item per walker per tick, so 1000 iterations with 100 walkers report 100000
    // items.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AnimateWalkers)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
