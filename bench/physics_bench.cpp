// Trigger physics: one fixed step over a lawn's worth of moving areas, and the queries plants
// make (line casts along a row, point queries under the pointer).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/physics.h"
#include "platform/world.h"

using namespace eng;

namespace {

class StayCounter : public Component {
  public:
    int reports = 0;
    void onTriggerEnter(Collider&) override { ++reports; }
    void onTriggerStay(Collider&) override { ++reports; }
    void onTriggerExit(Collider&) override { ++reports; }
};

// `areas` moving trigger boxes with bodies on a grid 1 unit apart (no contact between
// neighbours); the first 2 * `pairs` of them sit in couples that overlap.
struct Field {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::vector<Rigidbody*> bodies;
    StayCounter* counter = nullptr;

    Field(int areas, int pairs) {
        for (int i = 0; i < areas; ++i) {
            auto* o = world->createObject("area" + std::to_string(i));
            int cell = i < 2 * pairs ? i / 2 : i - pairs;
            Vec2 at{static_cast<float>(cell % 25), static_cast<float>(cell / 25)};
            if (i < 2 * pairs && i % 2) at.x += 0.25f;  // the couple's second overlaps the first
            o->setPosition(at);
            o->addComponent<BoxCollider>()->size = {0.5f, 0.5f};
            auto* rb = o->addComponent<Rigidbody>();
            rb->velocity = {0.5f, 0.25f};
            bodies.push_back(rb);
            auto* c = o->addComponent<StayCounter>();
            if (!counter) counter = c;
        }
    }
    void step(int n) {
        // Sway back and forth so the field stays put over a long run.
        if (n % 64 == 0)
            for (auto* b : bodies) b->velocity = -b->velocity;
        world->physics().step(*world, Clock::kFixedStep);
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Field f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int n = 0;
    f.step(n++);  // pairs begin
    const int before = f.counter->reports;
    for (auto _ : state) f.step(n++);
    // Each step, the first area hears one stay report.
    if (f.counter->reports - before != static_cast<int>(state.iterations()))
        state.SkipWithError("pairs were lost while moving");
}
BENCHMARK(BM_PhysicsStep)->Args({500, 50})->Args({2000, 200})->Unit(benchmark::kMicrosecond);

void BM_RaycastAlongRow(benchmark::State& state) {
    Field f(500, 50);
    f.step(0);
    size_t hits = 0;
    for (auto _ : state) {
        auto h = f.world->physics().raycastAll({-1, 3}, {1, 0}, 30);
        hits += h.size();
        benchmark::DoNotOptimize(h.data());
    }
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastAlongRow)->Unit(benchmark::kMicrosecond);

void BM_OverlapPoint(benchmark::State& state) {
    Field f(500, 50);
    f.step(0);
    for (auto _ : state) benchmark::DoNotOptimize(f.world->physics().overlapPoint({10, 10}));
}
BENCHMARK(BM_OverlapPoint)->Unit(benchmark::kMicrosecond);

}  // namespace
