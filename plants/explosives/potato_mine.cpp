/*
 * Runs a mine through three stages: buried, risen and exploded. A timer from start sets rise, a
 * touching walker then triggers Explode, and a second timer removes the plant. The rise and
 * explode flags gate the trigger callback, so contacts count only between those two moments.
 */
#include "plants/explosives/potato_mine.h"

#include <algorithm>
#include <vector>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"
#include "presentation/camera_shake.h"
#include "zombies/zombie.h"

namespace {
constexpr int32_t kDamageKind = 2;  // from below: doors do not shield
constexpr int32_t kHitSound = 1;
}  // namespace

void PotatoMine::start() {
    Plant::start();
    TimetoRise = eng::rng().range(13, 17);
    invoke("Rise", TimetoRise, [this] { Rise(); });
    if (animator) {
        animator->setBool("rise", false);
        animator->setBool("flash", false);
    }
}

void PotatoMine::initialize(PlantGrid* grid, const std::string& sortingLayer, int sortingOrder) {
    Plant::initialize(grid, sortingLayer, sortingOrder);
    // The shift is relative to the current position, so each further call would sink the mine
    // deeper.
    gameObject().translate({0, -kSinks});
}

void PotatoMine::Rise() {
    if (animator) {
        animator->setBool("rise", true);
        animator->setBool("flash", true);
    }
    rise = true;
}

// Runs on continued contact, so a walker already standing on the mine when it rises sets it off
// too.
void PotatoMine::onTriggerStay(eng::Collider& other) {
    if (!rise || explode) return;
    auto& obj = other.gameObject();
    if (!obj.compareTag("Zombie")) return;
    auto* z = obj.getComponent<Zombie>();
    if (!z || z->pos_row != row) return;
    Explode();
}

void PotatoMine::Explode() {
    // Set first, since contacts go on during the half second before DelayDie and must not blast
    // again.
    explode = true;
    blast();
    invoke("DelayDie", 0.5, [this] { DelayDie(); });
}

void PotatoMine::blast() {
    AudioManager::PlaySoundEffect(kSound);
    CameraShake::Shake(0.2f, 0.06f);
    eng::Vec2 at = gameObject().position();
    std::vector<eng::Ref<Zombie>> hit;
    for (eng::Collider* c : world().physics().overlapCircleAll(at, kBlastRadius)) {
        auto& obj = c->gameObject();
        if (!obj.compareTag("Zombie")) continue;
        auto* z = obj.getComponent<Zombie>();
        // A walker with several colliders in the circle is listed once, so it takes Attack once.
        if (!z || z->pos_row != row ||
            std::any_of(hit.begin(), hit.end(), [&](auto& r) { return r.get() == z; }))
            continue;
        hit.emplace_back(z);
    }
    eng::log::info(fmt::format("Potato mine went off in row {0}: {1} walkers", row, hit.size()));
    // Hits come after the search, and each reference is checked again in case an earlier hit
    // removed that walker.
    for (auto& r : hit)
        if (auto* z = r.get()) z->beAttacked(Attack, kDamageKind, kHitSound);
    if (!PotatoExplosion.empty())
        if (auto* fx = world().spawn(PotatoExplosion, at, 0)) world().destroy(fx, 1.0);
}

void PotatoMine::DelayDie() { die(std::nullopt, &gameObject()); }

LAWN_COMPONENT(PotatoMine)
