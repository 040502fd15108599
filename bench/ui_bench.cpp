// UI cost per frame: a canvas of ~200 widgets (a settings screen and a long list), laid out and
// routed each frame, and drawn through the software renderer.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/log.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace {

// A canvas holding one scroll view with a column of rows, each row a button with a text child.
// Besides the canvas, list and content there are two objects per row, so 100 rows make 203 objects
// and 200 rows make 403.
struct UiScene {
    eng::World world;
    eng::GameObject* canvas = nullptr;

    explicit UiScene(int rows) {
        eng::log::setPrintLevel(eng::LogLevel::Error);
        world.makeCurrent();
        world.input().setScreenSize({1280, 720});
        canvas = world.createObject("Canvas");
        canvas->addComponent<eng::Canvas>();
        auto* view = place(world.createObject("List", canvas), {100, 100}, {800, 800});
        view->addComponent<eng::Image>()->sprite = "Sprites/UI/Panel";
        auto* sv = view->addComponent<eng::ScrollView>();
        // The content is as tall as its rows: 100 rows at 60 units give 6000 inside a view 800
        // high, so most of the list lies outside the view.
        auto* content = place(world.createObject("Content", view), {0, 0}, {800, float(rows) * 60});
        sv->content = eng::Ref<eng::GameObject>(content);
        for (int i = 0; i < rows; ++i) {
            // Rows start 60 apart and are 56 high, which leaves a gap of 4 between buttons.
            auto* row = place(world.createObject("Row", content), {0, float(i) * 60}, {780, 56});
            auto* img = row->addComponent<eng::Image>();
            img->sprite = "Sprites/UI/ButtonWood";
            row->addComponent<eng::Button>()->onClick.add([] {});
            auto* text = place(world.createObject("Text", row), {0, 0}, {780, 56});
            text->addComponent<eng::Label>()->text = "存档 " + std::to_string(i + 1);
        }
    }
    // Both anchors and the pivot sit at the same corner, so pos is a plain offset from the
    // parent's corner and size is the full size, not a margin added to a stretched one.
    eng::GameObject* place(eng::GameObject* o, eng::Vec2 pos, eng::Vec2 size) {
        auto* rt = o->addComponent<eng::RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return o;
    }
    void movePointer(int frame) {
        eng::InputEvent e;
        e.kind = eng::InputEvent::Kind::PointerMove;
        // x runs from 200 to 599 and jumps back at frame 400, while y stays at 300, so the pointer
        // moves on each frame.
        e.screen = {200.f + float(frame % 400), 300};
        world.input().feed(e);
    }
};

void BM_UiFrameRouting(benchmark::State& state) {
    UiScene s(int(state.range(0)));
    int frame = 0;
    for (auto _ : state) {
        s.movePointer(++frame);
        s.world.tick(1.0 / 60);
    }
    state.SetLabel(std::to_string(s.canvas->getComponent<eng::Canvas>()->nodes().size()) +
                   " nodes");
}
BENCHMARK(BM_UiFrameRouting)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_UiFrameDraw(benchmark::State& state) {
    UiScene s(int(state.range(0)));
    auto out = eng::createSoftwareCanvas(1280, 720);
    if (!out) {
        state.SkipWithError("no software canvas");
        return;
    }
    // One tick before the loop lets the new components start; the loop itself does not tick, so
    // its time is drawing alone.
    s.world.tick(1.0 / 60);
    for (auto _ : state) {
        eng::drawWorld(s.world, out->painter());
        out->finish();
    }
}
BENCHMARK(BM_UiFrameDraw)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
