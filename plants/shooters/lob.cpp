/*
 * Lets lobbers reach the region's list, a walker's row and the projectile without knowing those
 * classes themselves.
 */
#include "plants/shooters/lob.h"

#include "plants/detection/detect_zombie_region.h"
#include "plants/plant.h"
#include "plants/projectiles/throw_bullet.h"
#include "platform/log.h"
#include "zombies/zombie.h"

namespace lob {

// The pointer leads to the region's own list, so whatever a caller erases is gone for the region
// too.
std::vector<eng::Ref<eng::GameObject>>* regionList(eng::GameObject* region) {
    if (region)
        if (auto* r = region->getComponent<DetectZombieRegion>()) return &r->zombiesInRegion;
    return nullptr;
}

int rowOf(const eng::GameObject& walker) {
    if (auto* z = walker.getComponent<Zombie>()) return z->pos_row;
    return -1;
}

void launch(eng::GameObject& shot, eng::GameObject& target, Plant& thrower, int row) {
    auto* bullet = shot.getComponent<ThrowBullet>();
    auto* zombie = target.getComponent<Zombie>();
    if (bullet && zombie) {
        // This overload leaves hurt as the projectile's template set it.
        bullet->initialize(zombie, &thrower, row);
        return;
    }
    eng::log::warn(fmt::format("{0}: not a lobbed projectile", shot.name()));
}

}  // namespace lob
