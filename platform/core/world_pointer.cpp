// Pointer routing of a world: which collider the pointer is over, and its enter, leave, press
// and release reports.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/input.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/world.h"

namespace eng {

namespace {
// Top-most drawable's sort key of an object, to pick what the pointer is over.
std::pair<int, int> pointerRank(GameObject& o) {
    std::pair<int, int> best{-1, INT32_MIN};
    for (auto* d : o.getComponents<Drawable>()) {
        std::pair<int, int> k{sorting::layerIndex(d->sortingLayer), d->sortingOrder};
        best = std::max(best, k);
    }
    return best;
}
}  // namespace

void World::runPointer() {
    Camera* cam = Camera::main();
    if (!cam) return;
    Vec2 wp = cam->screenToWorld(input_->pointerScreen());
    Collider* top = nullptr;
    if (!input_->pointerOverUi()) {
        auto hits = physics_->overlapPointAll(wp, ~(1u << 2));  // not "Ignore Raycast"
        std::pair<int, int> bestRank{INT32_MIN, INT32_MIN};
        for (Collider* c : hits) {
            if (!c->pointerTarget) continue;
            auto rank = pointerRank(c->gameObject());
            if (!top || rank >= bestRank) {
                top = c;
                bestRank = rank;
            }
        }
    }
    auto tell = [](Collider* c, void (Component::*hook)()) {
        if (!c) return;
        Ref<GameObject> obj(&c->gameObject());
        auto comps = obj->components().size();
        for (size_t i = 0; i < comps && obj; ++i) {
            if (i >= obj->components().size()) break;
            Component* comp = obj->components()[i].get();
            Ref<Component> alive(comp);
            if (alive && comp->enabled()) (comp->*hook)();
        }
    };
    if (pointerOver_.get() != top) {
        tell(pointerOver_.get(), &Component::onPointerExit);
        pointerOver_ = Ref<Collider>(top);
        tell(top, &Component::onPointerEnter);
    }
    if (input_->pointerDown(PointerButton::Left) && top) {
        pointerPressed_ = Ref<Collider>(top);
        tell(top, &Component::onPointerDown);
    }
    if (input_->pointerUp(PointerButton::Left)) {
        tell(pointerPressed_.get(), &Component::onPointerUp);
        pointerPressed_.reset();
    }
}

}  // namespace eng
