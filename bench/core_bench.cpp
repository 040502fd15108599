// Frame cost of the object model: many active objects with one updating component each.
#include <benchmark/benchmark.h>

#include "platform/log.h"
#include "platform/world.h"

namespace {
class Mover : public eng::Component {
  public:
    float speed = 0.1f;
    void update() override {
        auto p = gameObject().localPosition();
        p.x += speed * static_cast<float>(world().clock().deltaTime());
        if (p.x > 5) p.x = -5;
        gameObject().setLocalPosition(p);
    }
};

void BM_FrameWithActiveObjects(benchmark::State& state) {
    eng::log::setPrintLevel(eng::LogLevel::Error);
    eng::World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) world.createObject("o")->addComponent<Mover>();
    world.tick(1.0 / 60);  // starts everything
    for (auto _ : state) world.tick(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithActiveObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

class Spawner : public eng::Component {
  public:
    void update() override {
        auto* o = world().createObject("shot");
        o->addComponent<Mover>();
        world().destroy(o, 0.5);
    }
};

// Churn: one object made and one destroyed per frame, over a steady population.
void BM_FrameWithSpawnAndDestroy(benchmark::State& state) {
    eng::log::setPrintLevel(eng::LogLevel::Error);
    eng::World world;
    for (int i = 0; i < 100; ++i) world.createObject("s")->addComponent<Spawner>();
    for (int i = 0; i < 60; ++i) world.tick(1.0 / 60);
    for (auto _ : state) world.tick(1.0 / 60);
}
BENCHMARK(BM_FrameWithSpawnAndDestroy)->Unit(benchmark::kMicrosecond);
}  // namespace
