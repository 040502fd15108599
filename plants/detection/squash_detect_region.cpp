/*
 * Handles walkers that touch the squash's region in two phases, told apart by which of the owner's
 * colliders is enabled. With the idle box on, a walker becomes the target and ends that phase;
 * with only the attack box on, each walker of the row that enters is crushed.
 */
#include "plants/detection/squash_detect_region.h"

#include "plants/detection/detect_zombie_region.h"
#include "platform/templates.h"
#include "zombies/zombie.h"

SquashRegionOwner* SquashDetectRegion::owner() const {
    for (const eng::GameObject* o = squash ? squash.get() : &gameObject(); o; o = o->parent()) {
        for (auto& c : o->components())
            if (auto* s = dynamic_cast<SquashRegionOwner*>(c.get())) return s;
        // An assigned squash is searched alone, without climbing to its parents.
        if (squash) break;
    }
    return nullptr;
}

void SquashDetectRegion::onTriggerEnter(eng::Collider& other) {
    auto* obj = &other.gameObject();
    auto* z = walkerOf(obj);
    auto* s = owner();
    if (!z || !s || z->pos_row != s->squashRow()) return;
    if (auto* idle = s->idleCollider(); idle && idle->enabled()) {
        s->setLockedZombie(obj);
        bool right = obj->position().x > gameObject().position().x;
        if (auto* a = s->squashAnimator()) a->setBool(right ? "LookRight" : "LookLeft", true);
        idle->setEnabled(false);
        s->setIdle(false);
    } else if (auto* hit = s->attackCollider(); hit && hit->enabled()) {
        z->beSquashed();
    }
}

LAWN_COMPONENT(SquashDetectRegion)
