#include "plants/shooters/lob.h"

#include "plants/plant.h"
#include "platform/log.h"
#if __has_include("zombies/zombie.cpp")
#include "zombies/zombie.h"
#define LAWN_HAVE_ZOMBIES 1
#endif
#if __has_include("plants/detection/detect_zombie_region.cpp")
#include "plants/detection/detect_zombie_region.h"
#define LAWN_HAVE_REGIONS 1
#endif
#if __has_include("plants/projectiles/throw_bullet.cpp")
#include "plants/projectiles/throw_bullet.h"
#define LAWN_HAVE_LOBS 1
#endif

namespace lob {

std::vector<eng::Ref<eng::GameObject>>* regionList(eng::GameObject* region) {
#ifdef LAWN_HAVE_REGIONS
    if (region)
        if (auto* r = region->getComponent<DetectZombieRegion>()) return &r->zombiesInRegion;
#else
    (void)region;
#endif
    return nullptr;
}

bool isWalker(const eng::GameObject& obj) {
#ifdef LAWN_HAVE_ZOMBIES
    return obj.getComponent<Zombie>() != nullptr;
#else
    (void)obj;
    return false;
#endif
}

int rowOf(const eng::GameObject& walker) {
#ifdef LAWN_HAVE_ZOMBIES
    if (auto* z = walker.getComponent<Zombie>()) return z->pos_row;
#else
    (void)walker;
#endif
    return -1;
}

void launch(eng::GameObject& shot, eng::GameObject& target, Plant& thrower, int row) {
#if defined(LAWN_HAVE_LOBS) && defined(LAWN_HAVE_ZOMBIES)
    auto* bullet = shot.getComponent<ThrowBullet>();
    auto* zombie = target.getComponent<Zombie>();
    if (bullet && zombie) {
        bullet->initialize(zombie, &thrower, row);
        return;
    }
#else
    (void)target;
    (void)thrower;
    (void)row;
#endif
    eng::log::warn(eng::format("{0}: not a lobbed projectile", shot.name()));
}

}  // namespace lob
