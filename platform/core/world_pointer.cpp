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
void tellPointer(Collider* c, void (Component::*hook)()) {
    if (!c) return;
    Ref<GameObject> obj(&c->gameObject());
    auto comps = obj->components().size();
    for (size_t i = 0; i < comps && obj; ++i) {
        if (i >= obj->components().size()) break;
        Component* comp = obj->components()[i].get();
        Ref<Component> alive(comp);
        if (alive && comp->enabled()) (comp->*hook)();
    }
}
}  // namespace

void World::runPointer() {
    Camera* cam = Camera::main();
    if (!cam) return;
    Vec2 wp = cam->screenToWorld(input_->pointerScreen());
    const bool overUi = input_->pointerOverUi();
    const bool press = input_->pointerDown(PointerButton::Left);
    // The point query is most of this when nothing changed for the pointer (it sits still
    // between a player's clicks, and always in a run without one).
    const bool look = !pointerLooked_ || press || wp != pointerLookedAt_ ||
                      overUi != pointerLookedOverUi_ ||
                      (pointerLookedOverSomething_ && !pointerOver_);
    if (look) {
        pointerLooked_ = true;
        pointerLookedAt_ = wp;
        pointerLookedOverUi_ = overUi;
        Collider* top = nullptr;
        if (!overUi) {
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
        pointerLookedOverSomething_ = top != nullptr;
        if (pointerOver_.get() != top) {
            tellPointer(pointerOver_.get(), &Component::onPointerExit);
            pointerOver_ = Ref<Collider>(top);
            tellPointer(top, &Component::onPointerEnter);
        }
        if (press && top) {
            pointerPressed_ = Ref<Collider>(top);
            tellPointer(top, &Component::onPointerDown);
        }
    }
    if (input_->pointerUp(PointerButton::Left)) {
        tellPointer(pointerPressed_.get(), &Component::onPointerUp);
        pointerPressed_.reset();
    }
}

}  // namespace eng
