/*
 * Runs a bush as a stationary zombie that hides others, releases new ones on a timer and pays out
 * suns when it dies. Trigger contacts keep hidden_ up to date: staying inside adds a walker and
 * sets its 隐匿 flag, leaving undoes both. die() releases everyone still listed, so no walker stays
 * hidden after the bush is gone.
 */
#include "environments/bushes.h"

#include <algorithm>

#include "battle/game_management.h"
#include "environments/forest_slider.h"
#include "plants/projectiles/straight_bullet.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "zombies/forest_zombie.h"

namespace {
constexpr int32_t kDeathPollution = -20;

void setShake(Zombie& bush, bool on) {
    if (auto* a = bush.myAnimator.get(); a && a->hasParameter("Shake")) a->setBool("Shake", on);
}
}  // namespace

void Bushes::start() {
    Zombie::start();
    invoke("CreateZombie", double(eng::rng().range(100, 150)), [this] { CreateZombie(); });
    leaveHeadCount();
    // Over the walkers of its row, so one inside it is covered.
    if (auto* g = getComponent<eng::SortingGroup>()) {
        g->sortingLayer = "Zombie";
        // Each row has a band of 1000 orders, with the bush at 900 in it: row 2 gives 2900, still
        // below row 3's band, which starts at 3000.
        g->sortingOrder = pos_row * 1000 + 900;
    }
    变更血量显示(false);
}

void Bushes::update() {
    // A bush stands on its cell; it only keeps its box switched on.
    if (auto* c = collider(); c && !c->enabled() && alive) c->setEnabled(true);
}

void Bushes::onTriggerEnter(eng::Collider& other) {
    auto& obj = other.gameObject();
    auto* pea = obj.getComponent<DiamonPea>();
    if (!pea || pea->row != pos_row || !alive) return;
    eng::log::info("被打");
    beAttacked(pea->hurt, 1, 1);
    world().destroy(&obj);
}

void Bushes::onTriggerStay(eng::Collider& other) {
    auto& obj = other.gameObject();
    if (!obj.compareTag("Zombie")) return;
    auto* z = obj.getComponent<Zombie>();
    if (!z || z == this || !z->alive || z->pos_row != pos_row) return;
    z->buff.隐匿 = true;
    setShake(*this, true);
    // Contact is reported repeatedly while a walker stays inside, so it is listed only once;
    // onTriggerExit() erases a single entry.
    if (std::find(hidden_.begin(), hidden_.end(), z) == hidden_.end()) hidden_.emplace_back(z);
}

void Bushes::onTriggerExit(eng::Collider& other) {
    auto* z = other.gameObject().getComponent<Zombie>();
    if (!z || z == this) return;
    auto it = std::find(hidden_.begin(), hidden_.end(), z);
    if (it == hidden_.end()) return;
    hidden_.erase(it);
    // If another walker is still inside, its next onTriggerStay() turns the shaking on again.
    setShake(*this, false);
    z->buff.隐匿 = false;
}

void Bushes::CreateZombie() {
    if (!alive) return;
    forest::summonFromLevel(gameObject().position().x, pos_row);
    // Each call books the next one, 30 to 50 seconds ahead. The chain ends at the first call that
    // finds the bush dead.
    invoke("CreateZombie", double(eng::rng().range(30, 50)), [this] { CreateZombie(); });
}

void Bushes::die() {
    // Dying twice would lower the slider and pay the suns again.
    if (died_) return;
    died_ = true;
    if (auto* m = ZombieForestSlider::current()) m->DecreaseSliderValueSmooth(kDeathPollution);
    alive = false;
    if (auto* a = myAnimator.get(); a && a->hasParameter("Die")) a->setBool("Die", true);
    if (auto* c = collider()) c->setEnabled(false);
    // Whoever was hiding in it stands in the open again.
    for (auto& z : hidden_)
        if (z) z->buff.隐匿 = false;
    hidden_.clear();
    eng::Vec2 at = gameObject().position();
    if (Sun.empty()) {
        eng::log::warn("bush without a sun template");
        return;
    }
    for (int i = 0; i < kSuns; ++i)
        if (!world().spawn(Sun, at + eng::Vec2{0.15f * (i - 1.5f), 0.1f})) {
            eng::log::warn("bush sun template missing: " + Sun);
            break;
        }
}

LAWN_COMPONENT(Bushes)
