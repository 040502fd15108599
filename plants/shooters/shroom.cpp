/*
 * Gives the shrooms their attacks and death effects. The puffs shoot a straight projectile,
 * whereas the fume shrooms spawn a cloud for show and hit the walkers found along a line to
 * EndPoint directly. The forest kinds add poison and leave a death cloud through the shared
 * deathCloud.
 */
#include "plants/shooters/shroom.h"

#include <algorithm>

#include "plants/shooters/common_shooter.h"
#include "platform/physics.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"
#include "zombies/zombie.h"

namespace {
constexpr int32_t kFumeDamageKind = 2;  // screen doors do not stop it
constexpr int32_t kNoHitSound = 0;
constexpr int32_t kForestFumeLayers = 3;
}  // namespace

namespace shooters {

// Works at once on the walkers within the radius at the moment of death; the spawned smoke plays
// no part in choosing them. With detonations at 0 the cloud only adds poison.
void deathCloud(Plant& plant, const std::string& smoke, float radius, int32_t detonations) {
    eng::Vec2 at = plant.gameObject().position();
    if (!smoke.empty()) plant.world().spawn(smoke, at, 0);
    for (eng::Collider* c : plant.world().physics().overlapCircleAll(at, radius)) {
        auto& obj = c->gameObject();
        if (!obj.compareTag("Zombie")) continue;
        auto* zombie = obj.getComponent<Zombie>();
        // The circle can reach into neighbouring rows, so walkers there are dropped.
        if (!zombie || zombie->pos_row != plant.row) continue;
        zombie->附加中毒(kDeathCloudLayers);
        if (detonations > 0) zombie->引爆毒伤(detonations);
    }
}

}  // namespace shooters

void SmallPuff::fireEvent() {
    shooters::spawnStraight(*this, pea, createPeaPosition.get());
    AudioManager::PlaySoundEffect(Sfx::Shoot);
}

void ForestSmallPuff::AfterDestroy() {
    shooters::deathCloud(*this, Smoke, shooters::kDeathCloudRadius, 0);
}

// Collects the targets before any is hurt, so damage cannot disturb the walk over the hits. Each
// walker appears once, in the order the cast first reported it, and the fume goes through to all
// of them rather than stopping at the first.
std::vector<eng::GameObject*> FumeShroom::fumeTargets() {
    std::vector<eng::GameObject*> out;
    eng::Vec2 from = gameObject().position();
    // Without an EndPoint the line shrinks to the plant's own position.
    eng::Vec2 to = EndPoint ? EndPoint->position() : from;
    uint32_t mask = eng::layerMask({"Zombie"});
    for (const eng::RayHit& hit : world().physics().linecastAll(from, to, mask)) {
        auto* zombie = hit.collider->gameObject().getComponent<Zombie>();
        if (!zombie || zombie->debuff.魅惑 || zombie->pos_row != row) continue;
        // A walker with several boxes is still one walker.
        if (std::find(out.begin(), out.end(), &zombie->gameObject()) == out.end())
            out.push_back(&zombie->gameObject());
    }
    return out;
}

void FumeShroom::puffCloud() {
    AudioManager::PlaySoundEffect(Sfx::FumeFire);
    // A missing template costs only the picture: the sound has played and the callers still deal
    // their damage.
    if (Fume.empty()) return;
    eng::Vec2 at = Shoot ? Shoot->position() : gameObject().position();
    world().spawn(Fume, at, 0);
}

void FumeShroom::fireEvent() {
    puffCloud();
    for (eng::GameObject* obj : fumeTargets())
        if (auto* zombie = obj->getComponent<Zombie>())
            zombie->beAttacked(kFumeDamage, kFumeDamageKind, kNoHitSound);
}

void ForestFumeShroom::fireEvent() {
    puffCloud();
    for (eng::GameObject* obj : fumeTargets())
        if (auto* zombie = obj->getComponent<Zombie>()) {
            // Poison goes on before the hit, so the layers are already applied when beAttacked
            // runs.
            zombie->附加中毒(kForestFumeLayers);
            zombie->beAttacked(kFumeDamage, kFumeDamageKind, kNoHitSound);
        }
}

void ForestFumeShroom::AfterDestroy() {
    // The 1 makes this cloud also call 引爆毒伤 after adding its layers, unlike the ForestSmallPuff
    // one, which passes 0.
    shooters::deathCloud(*this, Smoke, shooters::kDeathCloudRadius, 1);
}

LAWN_COMPONENT(Shroom)
LAWN_COMPONENT(SmallPuff)
LAWN_COMPONENT(ForestSmallPuff)
LAWN_COMPONENT(FumeShroom)
LAWN_COMPONENT(ForestFumeShroom)
