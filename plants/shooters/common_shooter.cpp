/*
 * Spawns straight projectiles for plants and gives them the plant's row. CommonShooter::fireEvent
 * goes through spawnStraight, which other shooters can share, while JalapenoGatlingPea adds a
 * pooled fire burst on its death.
 */
#include "plants/shooters/common_shooter.h"

#include "environments/effect_pool.h"
#include "plants/projectiles/straight_bullet.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"

namespace shooters {

// Returns null when the template is empty or the spawn fails. A projectile that takes no row is
// logged but still returned.
eng::GameObject* spawnStraight(Plant& plant, const std::string& tmpl, eng::GameObject* muzzle) {
    if (tmpl.empty()) {
        eng::log::warn(fmt::format("{0}: no projectile template", plant.gameObject().name()));
        return nullptr;
    }
    eng::Vec2 at = muzzle ? muzzle->position() : plant.gameObject().position();
    eng::GameObject* shot = plant.world().spawn(tmpl, at, 0);
    if (!shot) return nullptr;
    if (auto* bullet = shot->getComponent<StraightBullet>()) {
        bullet->row = plant.row;
        return shot;
    }
    // Projectiles that are not a StraightBullet get their row through a field looked up by name.
    if (!eng::setIntField(*shot, "row", plant.row))
        eng::log::warn(fmt::format("{0}: projectile without a row", tmpl));
    return shot;
}

}  // namespace shooters

void CommonShooter::fireEvent() {
    shooters::spawnStraight(*this, pea, createPeaPosition.get());
    AudioManager::PlaySoundEffect(Sfx::Shoot);
}

void JalapenoGatlingPea::AfterDestroy() {
    eng::GameObject* fire = DynamicObjectPoolManager::GetObject(world(), PoolType::Fire);
    if (fire) {
        // The burst's row decides which walkers it reaches; a look-only copy has no row to set.
        eng::setIntField(*fire, "row", row);
        // A pooled object may still have the place and rotation of its last use, so both are set.
        fire->setPosition(gameObject().position());
        fire->setRotation(0);
    }
    AudioManager::PlaySoundEffect(Sfx::JalapenoDestroyed);
}

LAWN_COMPONENT(CommonShooter)
LAWN_COMPONENT(JalapenoGatlingPea)
