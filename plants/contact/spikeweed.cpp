/*
 * Tracks the walkers standing on the plant and strikes them when the attack animation calls in.
 * Trigger events keep two records: a set of addresses saying who is inside, and a list of
 * references that holds arrival order and tells who still exists. The Attack flag goes up when a
 * walker of this row enters, and comes down on an exit or a strike that leaves the set empty.
 */
#include "plants/contact/spikeweed.h"

#include <algorithm>

#include "battle/game_management.h"
#include "environments/forest_slider.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "zombies/zombie.h"

namespace {
constexpr int32_t kDamageKind = 2;  // from below: doors do not help
constexpr int32_t kBodyHitSound = 2;
}  // namespace

// Compares addresses without following them, so it can be asked about an object that no longer
// exists.
eng::GameObject* Spikeweed::live(eng::GameObject* obj) const {
    for (auto& r : refs_)
        if (r.get() == obj) return obj;
    return nullptr;
}

void Spikeweed::setAttack(bool on) {
    if (animator) animator->setBool("Attack", on);
}

void Spikeweed::onTriggerEnter(eng::Collider& other) {
    auto& obj = other.gameObject();
    if (!obj.compareTag("Zombie")) return;
    auto* z = obj.getComponent<Zombie>();
    if (!z || z->pos_row != row || z->debuff.魅惑) return;
    if (zombiesInRange.insert(&obj).second) {
        refs_.emplace_back(&obj);
        eng::log::info(fmt::format("{0} in row {1}: a walker steps on", gameObject().name(), row));
    }
    setAttack(true);
}

void Spikeweed::onTriggerExit(eng::Collider& other) {
    auto* obj = &other.gameObject();
    if (zombiesInRange.erase(obj)) {
        std::erase_if(refs_, [&](auto& r) { return !r || r.get() == obj; });
        if (zombiesInRange.empty()) setAttack(false);
    }
}

void Spikeweed::DamageZombies() {
    auto* gm = GameManagement::instance.get();
    // In the order they stepped on: an order by address would differ from run to run.
    std::vector<eng::GameObject*> copy;
    for (auto& r : refs_)
        if (auto* obj = r.get(); obj && zombiesInRange.count(obj)) copy.push_back(obj);
    // Entries whose reference has died are appended too, so that the loop below can drop them from
    // the set.
    for (eng::GameObject* obj : zombiesInRange)
        if (std::find(copy.begin(), copy.end(), obj) == copy.end()) copy.push_back(obj);
    // Walking the copy keeps the iteration valid while entries are erased from the set.
    for (eng::GameObject* obj : copy) {
        // A walker destroyed since it stepped on leaves only its address behind.
        if (!live(obj)) {
            zombiesInRange.erase(obj);
            continue;
        }
        auto* z = obj->getComponent<Zombie>();
        if (!z) continue;
        z->beAttacked(hurt, kDamageKind, kBodyHitSound);
        if (是森林地刺) {
            if (auto* meter = ForestSlider::of(gm ? gm->forestSlider.get() : nullptr))
                meter->DecreaseSliderValueSmooth(1);
            z->引爆毒伤(1);
        }
    }
    std::erase_if(refs_, [](auto& r) { return !r; });
    // If the last walkers were destroyed without an exit event, the attack stops here.
    if (zombiesInRange.empty()) setAttack(false);
}

void Spikeweed::重新计算攻击碰撞箱() {
    Plant::重新计算攻击碰撞箱();
    for (auto it = zombiesInRange.begin(); it != zombiesInRange.end();) {
        auto* z = live(*it) ? (*it)->getComponent<Zombie>() : nullptr;
        if (!z || z->pos_row != row) {
            // The reference goes first because the lambda still reads *it, which the next erase
            // invalidates.
            std::erase_if(refs_, [&](auto& r) { return !r || r.get() == *it; });
            it = zombiesInRange.erase(it);
        } else {
            ++it;
        }
    }
}

LAWN_COMPONENT(Spikeweed)
