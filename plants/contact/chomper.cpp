/*
 * Passes the animation's bite on to the detection region, which lives on another object, and does
 * nothing when that object or its component is absent.
 */
#include "plants/contact/chomper.h"

#include "plants/detection/chomper_detect_zombie_region.h"
#include "platform/physics.h"
#include "platform/templates.h"

ChomperDetectZombieRegion* Chomper::region() const {
    auto* obj = chomperDetectZombieRegion.get();
    return obj ? obj->getComponent<ChomperDetectZombieRegion>() : nullptr;
}

void Chomper::biteZombie() {
    if (auto* r = region()) r->biteZombie();
}

void Chomper::重新计算攻击碰撞箱() {
    Plant::重新计算攻击碰撞箱();
    auto* obj = chomperDetectZombieRegion.get();
    if (auto* c = obj ? obj->getComponent<eng::Collider>() : nullptr; c && c->enabled()) {
        // The off-and-on pair restarts an enabled collider; a disabled one is skipped, so this
        // cannot switch detection on.
        c->setEnabled(false);
        c->setEnabled(true);
    }
}

LAWN_COMPONENT(Chomper)
