/*
 * Turns the end of a fuse animation into a pooled blast. Both plants switch off "Idle" at start,
 * and their Boom operation then plays the sound, calls detonate and dies, in that order. The blast
 * is an object of its own, so it outlives the plant that set it off.
 */
#include "plants/explosives/instant_bombs.h"

#include "lawn/plant_grid.h"
#include "plants/explosives/boom.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"

namespace explosives {

eng::GameObject* detonate(eng::World& world, PoolType type, eng::Vec2 at, int32_t row) {
    eng::GameObject* obj = DynamicObjectPoolManager::GetObject(world, type);
    if (!obj) return nullptr;
    obj->setPosition(at);
    obj->setRotation(0);
    if (!obj->activeSelf()) obj->setActive(true);
    // Setting the row after activation is still in time, because the blast waits for the end of
    // the frame.
    if (auto* boom = obj->getComponent<::Boom>()) boom->row = row;
    return obj;
}

}  // namespace explosives

void CherryBomb::start() {
    Plant::start();
    if (animator) animator->setBool("Idle", false);
}

void CherryBomb::Boom() {
    AudioManager::PlaySoundEffect(kSound);
    explosives::detonate(world(), PoolType::CherryBigBoom, gameObject().position(), row);
    die(std::string(), &gameObject());
}

void DoomShroom::start() {
    Plant::start();
    if (animator) animator->setBool("Idle", false);
}

void DoomShroom::Boom() {
    AudioManager::PlaySoundEffect(kSound);
    explosives::detonate(world(), PoolType::Doom, gameObject().position() + kBlastOffset, row);
    // Fetched before die, as the crater is made once the plant has left its cell.
    PlantGrid* cell = myGrid.get();
    die(std::string(), &gameObject());
    // The crater comes even to a shroom that cannot die.
    if (cell) cell->SpawnCrater();
}

LAWN_COMPONENT(CherryBomb)
LAWN_COMPONENT(DoomShroom)
