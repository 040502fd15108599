/*
 * Answers a bite with a sound, a swirl at the biter's position and the charm itself, then ends the
 * shroom. The size of the bite plays no part.
 */
#include "plants/contact/hypno_shroom.h"

#include "platform/log.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"
#include "zombies/zombie.h"

void HypnoShroom::beAttackedMoment(int32_t, const PlantReason&, eng::GameObject* zombieObject) {
    // Without a biter, or with one that has no Zombie component, the shroom neither charms nor
    // dies here.
    auto* z = zombieObject ? zombieObject->getComponent<Zombie>() : nullptr;
    // One charm per shroom: a second bite in the same frame finds it already gone.
    if (!z || deathHandled()) return;
    AudioManager::PlaySoundEffect(kBittenSound);
    world().spawn(kCharmEffect, zombieObject->position(), 0);
    z->切换魅惑状态();
    eng::log::info(fmt::format("Hypno-shroom charmed a walker in row {0}", row));
    die(std::string(), &gameObject());
}

void CharmPaper::Over() { world().destroy(&gameObject()); }

LAWN_COMPONENT(HypnoShroom)
LAWN_COMPONENT(CharmPaper)
