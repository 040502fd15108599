/*
 * Fires one blast each time the object is enabled: onEnable arms it, and lateUpdate disarms it and
 * calls blast. The blast asks physics what its box or circle overlaps, picks walkers or plants by
 * bombType and row, and then harms each of them once. The colliders are looked up in awake, and
 * without one the blast does nothing.
 */
#include "plants/explosives/boom.h"

#include <algorithm>
#include <cmath>

#include "plants/plant.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "zombies/zombie.h"

void Boom::awake() {
    col2d = eng::Ref<eng::Collider>(getComponent<eng::Collider>());
    box = eng::Ref<eng::BoxCollider>(getComponent<eng::BoxCollider>());
    circle = eng::Ref<eng::CircleCollider>(getComponent<eng::CircleCollider>());
    if (!col2d) eng::log::error(kNoCollider);
}

void Boom::onEnable() {
    // The blast ends by switching the collider off, so an object enabled again needs it back on.
    if (auto* c = col2d.get()) c->setEnabled(true);
    // The taker places it and sets its row in this frame; the blast waits for the frame's end.
    armed_ = true;
}

void Boom::lateUpdate() {
    if (!armed_) return;
    armed_ = false;
    blast();
}

bool Boom::IsInRowRange(int32_t r) const {
    switch (poolType) {
        case PoolType::Doom:
        case PoolType::SteelBomb:
            return true;
        case PoolType::CherryBigBoom:
            // From row 2 this reaches rows 1 to 3.
            return r >= row - 1 && r <= row + 1;
        case PoolType::Fire:
            return r == row;
        default:
            return false;
    }
}

std::vector<eng::Collider*> Boom::covered() {
    auto& go = gameObject();
    auto& physics = world().physics();
    // A box takes precedence over a circle; a collider of another shape covers nothing.
    if (auto* b = box.get()) {
        eng::Vec2 s = go.lossyScale();
        return physics.overlapBoxAll(b->worldCenter(),
                                     {b->size.x * std::abs(s.x), b->size.y * std::abs(s.y)},
                                     go.rotation());
    }
    if (auto* c = circle.get()) {
        // A circle stays round under uneven scale by taking the larger axis: radius 2 at scale (1,
        // -3) becomes 6.
        eng::Vec2 s = go.lossyScale();
        return physics.overlapCircleAll(c->worldCenter(),
                                        c->radius * std::max(std::abs(s.x), std::abs(s.y)));
    }
    return {};
}

void Boom::blast() {
    if (!col2d) return;
    // Hits are collected first: a walker turned to ash goes away while the list is walked.
    std::vector<eng::Ref<Zombie>> walkers;
    std::vector<eng::Ref<Plant>> plants;
    for (eng::Collider* c : covered()) {
        auto& obj = c->gameObject();
        // A bomb of the Plant kind looks for walkers, the other kind for plants.
        if (bombType == BombType::Plant) {
            if (!obj.compareTag("Zombie")) continue;
            auto* z = obj.getComponent<Zombie>();
            if (!z || !IsInRowRange(z->pos_row)) continue;
            // An object with several colliders can turn up more than once but must be hit only
            // once.
            if (std::none_of(walkers.begin(), walkers.end(), [&](auto& r) { return r.get() == z; }))
                walkers.emplace_back(z);
        } else {
            if (!obj.compareTag("Plant")) continue;
            auto* p = obj.getComponent<Plant>();
            if (!p || !IsInRowRange(p->row)) continue;
            if (std::none_of(plants.begin(), plants.end(), [&](auto& r) { return r.get() == p; }))
                plants.emplace_back(p);
        }
    }
    // What each blast caught, for battle logs and scripted play checks.
    eng::log::info(fmt::format("{0} blast in row {1}: {2} walkers, {3} plants",
                               poolTypeName(poolType), row, walkers.size(), plants.size()));
    // Each target is checked again, since an earlier hit in these loops may have killed or removed
    // it.
    for (auto& r : walkers)
        if (auto* z = r.get(); z && z->alive) z->beAshAttacked();
    for (auto& r : plants)
        if (auto* p = r.get(); p && !p->deathHandled()) p->beBombAttacked(hurt);
    if (auto* c = col2d.get()) c->setEnabled(false);
}

LAWN_COMPONENT(Boom)
