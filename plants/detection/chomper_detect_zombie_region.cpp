/*
 * Runs the cycle of bite, chew and swallow. A walker of the plant's row that enters is remembered
 * and starts the bite animation; biteZombie later settles hit or miss. A hit blocks new bites
 * until returnToIdle runs, and both a miss and the end of chewing restart the box so that walkers
 * already inside can be reported again.
 */
#include "plants/detection/chomper_detect_zombie_region.h"

#include "plants/detection/detect_zombie_region.h"
#include "plants/plant.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "presentation/audio_manager.h"
#include "zombies/zombie.h"

Plant* ChomperDetectZombieRegion::plant() const {
    return detection::owningPlant(myPlant, gameObject());
}

void ChomperDetectZombieRegion::onTriggerEnter(eng::Collider& other) {
    if (isChewing) return;
    auto* z = walkerOf(&other.gameObject());
    auto* p = plant();
    if (!z || !p || z->pos_row != p->row) return;
    // isChewing is still false until the bite lands, so a later walker replaces this one as the
    // target.
    zombie = eng::Ref<eng::GameObject>(&other.gameObject());
    if (auto* a = p->animator.get()) a->setTrigger("Bite");
}

bool ChomperDetectZombieRegion::biteZombie() {
    AudioManager::PlaySoundEffect(Sfx::ChomperBite);
    auto* obj = zombie.get();
    auto* z = obj ? obj->getComponent<Zombie>() : nullptr;
    // The walker may have died or gone since the animation began.
    bool miss = !z || z->dying || !z->alive;
    eng::log::info(fmt::format("Chomper bite missed: {0}", miss ? "true" : "false"));
    if (auto* p = plant(); p && p->animator) p->animator->setBool("Return", miss);
    if (miss) {
        restartBox();
        return false;
    }
    z->beChompered();
    afterBiteZombie(true);
    return true;
}

void ChomperDetectZombieRegion::afterBiteZombie(bool haveZombie) {
    isChewing = haveZombie;
    if (haveZombie) invoke("returnToIdle", kChewSeconds);
}

void ChomperDetectZombieRegion::returnToIdle() {
    if (auto* p = plant(); p && p->animator) p->animator->setTrigger("Swallow");
    isChewing = false;
    restartBox();
}

void ChomperDetectZombieRegion::restartBox() {
    // A box that was switched off stays off.
    if (auto* c = getComponent<eng::Collider>(); c && c->enabled()) {
        c->setEnabled(false);
        c->setEnabled(true);
    }
}

LAWN_COMPONENT(ChomperDetectZombieRegion)
