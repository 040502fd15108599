/*
 * Moves a row's mower from its parking place to its drive. start() parks it with its animation
 * off, using GameManagement::levelData, so the record must be built before this runs. The first
 * walker contact in onTriggerEnter sets canMove, and from then on update() shifts the mower each
 * frame until the disappear line destroys it.
 */
#include "battle/lawn_mower.h"

#include "battle/battle_tally.h"
#include "battle/game_management.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"
#include "zombies/zombie.h"

Zombie* LawnMower::zombieOf(eng::GameObject* obj) {
    for (; obj; obj = obj->parent())
        if (auto* z = obj->getComponent<Zombie>()) return z;
    return nullptr;
}

void LawnMower::start() {
    if (!animator) animator = &gameObject();
    if (!myCollider) myCollider = &gameObject();
    if (auto* a = animator->getComponent<eng::Animator>()) a->setEnabled(false);
    canMove = false;
    const auto& data = GameManagement::levelData;
    if (!placeOnLevelRow || !data) return;
    // Both tests guard the index below. On a three-row level, a mower with row 3 is switched off
    // here.
    if (!data->isValidRow(row) || row >= static_cast<int>(data->zombieInitPosY.size())) {
        gameObject().setActive(false);
        return;
    }
    const eng::Vec2 at = gameObject().position();
    // Only y changes: a row height of -2.3 parks the mower at -2.6.
    gameObject().setPosition({at.x, data->zombieInitPosY[row] - kParkedBelowRow});
}

void LawnMower::update() {
    if (!canMove) return;
    const float dt = static_cast<float>(world().clock().deltaTime());
    gameObject().setPosition(gameObject().position() + eng::Vec2{speed * dt, 0});
}

void LawnMower::startDriving() {
    canMove = true;
    AudioManager::PlaySoundEffect(Sfx::MowerStart);
    if (animator)
        if (auto* a = animator->getComponent<eng::Animator>()) a->setEnabled(true);
}

void LawnMower::onTriggerEnter(eng::Collider& other) {
    eng::GameObject& obj = other.gameObject();
    if (obj.compareTag("LawnMowerDisappearLine")) {
        world().destroy(&gameObject());
        return;
    }
    if (!obj.compareTag("Zombie") && !obj.compareTag("Tombstone")) return;
    Zombie* zombie = zombieOf(&obj);
    if (!zombie || zombie->pos_row != row || zombie->debuff.魅惑 || zombie->dying) return;
    // Only the first contact counts a used mower and starts the drive; that same walker is still
    // mown down below.
    if (!canMove) {
        ++BattleTally::mowersUsed;
        BattleTally::walkerBrokeThrough(zombie->gameObject().name());
        startDriving();
    }
    zombie->LawnMowerDie();
}

LAWN_COMPONENT(LawnMower)
