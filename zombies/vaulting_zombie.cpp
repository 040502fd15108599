/*
 * Carries two kinds of walker over the first suitable plant in their row. They have different base
 * classes, so the shared steps are free functions that take the walker, and the classes forward to
 * them. The sensor starts the vault by raising animator flags and noting the plant; update then
 * moves the walker while the vault clip plays. Biting is switched off for the flight and on again
 * at landing, or earlier if a tall plant interrupts it.
 */
#include "zombies/vaulting_zombie.h"

#include "battle/game_management.h"
#include "environments/bushes.h"
#include "lawn/plant_grid.h"
#include "plants/plant.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"
#include "zombies/walker_parts.h"

using walker_parts::getBool;
using walker_parts::setBool;

void 撑杆跳子物体翻越判定::onTriggerEnter(eng::Collider& other) {
    // The flag allows one vault per sensor. It is set only after all the checks have passed, so a
    // plant that is turned down does not use up the vault.
    if (已经翻越 || !other.gameObject().compareTag("Plant")) return;
    auto* p = other.gameObject().getComponent<Plant>();
    if (!p || p->row != row || p->植物类型 == PlantType::地刺类植物) return;
    // The walker is looked for on the direct parent only, so the sensor object must sit right
    // beneath it.
    auto* owner = gameObject().parent() ? gameObject().parent()->getComponent<Zombie>() : nullptr;
    if (!owner || !owner->alive || owner->dying || owner->debuff.魅惑) return;
    plant = eng::Ref<Plant>(p);
    // The cell is kept as well as the plant, so that detectInterrupt can see what stands there
    // later.
    plantGrid = p->myGrid;
    owner->可以啃咬 = false;
    已经翻越 = true;
    setBool(*owner, "Fly", true);
    setBool(*owner, "Walk", true);
}

namespace vaulting {

// An assigned object is final: if it lacks the component the result is null, and the children are
// not searched.
撑杆跳子物体翻越判定* sensorOf(const Zombie& z, const eng::Ref<eng::GameObject>& sensor) {
    if (auto* o = sensor.get()) return o->getComponent<撑杆跳子物体翻越判定>();
    return z.gameObject().getComponentInChildren<撑杆跳子物体翻越判定>(true);
}

void start(Zombie& z, const eng::Ref<eng::GameObject>& sensor) {
    // Copied once, after the base start. The sensor compares plants with this copy and not with
    // the walker's current row.
    if (auto* s = sensorOf(z, sensor)) s->row = z.pos_row;
}

void update(Zombie& z) {
    auto* a = z.myAnimator.get();
    if (!z.alive || !a) return;
    const std::string& state = a->currentStateName();
    // The vault clip never moves the root: carry the walker over the plant it clears.
    if (state != "anim_vault" || getBool(z, "Interrupt")) return;
    // 1.5 over 1.2 seconds gives 1.25 units per second. The animator's speed scales it, so at
    // speed 2 the clip takes 0.6 seconds at 2.5 units and still covers 1.5. A negative speed
    // counts as 0, so the walker is not carried backwards.
    const float extra = kVaultDistance / kVaultSeconds;
    // An unmirrored walker heads towards negative x; a mirrored one goes the other way.
    float dir = z.gameObject().lossyScale().x < 0 ? 1.f : -1.f;
    z.gameObject().translate(
        {dir * extra * std::max(a->speed, 0.f) * static_cast<float>(z.world().clock().deltaTime()),
         0});
}

// Besides barring new bites, this forgets the current targets, so that the walker does not go on
// eating in flight.
void biteOff(Zombie& z) {
    z.可以啃咬 = false;
    setBool(z, "Walk", true);
    setBool(z, "Attack", false);
    z.isEating = false;
    z.attackPlant.reset();
    z.attackZombie.reset();
    z.正在啃咬目标.reset();
}

// Targets are cleared here too: after landing, the walker must find its food afresh.
void biteOn(Zombie& z) {
    z.可以啃咬 = true;
    setBool(z, "Walk", true);
    setBool(z, "Attack", false);
    z.isEating = false;
    z.attackPlant.reset();
    z.attackZombie.reset();
    z.正在啃咬目标.reset();
}

void detectInterrupt(Zombie& z, 撑杆跳子物体翻越判定* sensor) {
    if (!sensor) return;
    // What stands in the cell now (a plant set down outside a lawn has no cell: itself).
    auto* grid = sensor->plantGrid.get();
    // The cell's present plant decides, not the one first met. A tall plant set there since then
    // blocks the vault, and an emptied cell lets it through.
    auto* now = grid ? grid->nowPlant.get() : sensor->plant.get();
    if (now && now->tallPlant && !now->deathHandled()) {
        // This flag also stops the forward carry in update. Biting comes back at once through the
        // walker's own override, which renews its contacts as well.
        setBool(z, "Interrupt", true);
        z.开启碰撞箱();
        AudioManager::PlaySoundEffect(Sfx::PoleVault);
    }
}

// Emptying the reference makes a repeated call harmless.
void dropPole(Zombie&, eng::Ref<eng::GameObject>& pole) {
    if (auto* p = pole.get()) p->world().destroy(p);
    pole.reset();
}

// `done` belongs to the calling walker and makes this run once. Flag, sound and falling arm come
// even if no arm part is found by name; only the change of looks depends on that.
void dropArm(Zombie& z, bool& done) {
    if (done) return;
    done = true;
    z.armIsDrop = true;
    AudioManager::PlaySoundEffect(Sfx::LimbOff);
    if (auto* upper =
            walker_parts::find(z, {"Zombie_polevaulter_outerarm_upper", "ZOMBIE_OUTERARM_UPPER"})) {
        upper->setActive(true);
        walker_parts::setSprite(upper, z.brokenArm);
        walker_parts::showRenderer(
            walker_parts::find(z, {"Zombie_polevaulter_outerarm_lower", "ZOMBIE_OUTERARM_LOWER"}),
            false);
        walker_parts::showRenderer(
            walker_parts::find(z, {"Zombie_outerarm_hand", "ZOMBIE_OUTERARM_HAND"}), false);
        walker_parts::showRenderer(walker_parts::find(z, {"ZOMBIE_OUTERARM_HAND2"}), false);
    }
    auto* at = walker_parts::find(z, {"CreateDropArmPosition"});
    walker_parts::effect(z.zombieArmDrops, at ? at->position() : z.gameObject().position());
}

}  // namespace vaulting

// ---------------------------------------------------------------- lawn vaulter

void PolevaulterZombie::start() {
    Zombie::start();
    vaulting::start(*this, 子物体);
}

void PolevaulterZombie::update() {
    Zombie::update();
    vaulting::update(*this);
}

void PolevaulterZombie::关闭碰撞箱() {
    vaulting::biteOff(*this);
    eng::log::info("碰撞箱已经关闭");
}

void PolevaulterZombie::开启碰撞箱() {
    vaulting::biteOn(*this);
    eng::log::info("碰撞箱已开启");
    // Whatever it landed on is reported anew, so it starts eating there.
    if (auto* c = collider(); c && c->enabled()) {
        // Switching off and on is what renews the contacts. A collider that was already off stays
        // off.
        c->setEnabled(false);
        c->setEnabled(true);
    }
}

void PolevaulterZombie::DetectIfInterrupt() {
    vaulting::detectInterrupt(*this, vaulting::sensorOf(*this, 子物体));
}
void PolevaulterZombie::删除杆子() { vaulting::dropPole(*this, 杆子); }
void PolevaulterZombie::dropArm() { vaulting::dropArm(*this, armDone_); }

// ---------------------------------------------------------------- forest vaulter

void ForestPolevaulterZombie::start() {
    ForestZombie::start();
    vaulting::start(*this, 子物体);
}

void ForestPolevaulterZombie::update() {
    ForestZombie::update();
    vaulting::update(*this);
}

// A living walker that touches a bush in its own row is switched to its frenzied state first; the
// base handler then runs for every contact, this one included.
void ForestPolevaulterZombie::onTriggerEnter(eng::Collider& other) {
    auto& obj = other.gameObject();
    if (obj.compareTag("Tombstone"))
        if (auto* bush = obj.getComponent<Bushes>(); bush && bush->pos_row == pos_row && alive)
            切换狂暴状态(true);
    ForestZombie::onTriggerEnter(other);
}

void ForestPolevaulterZombie::关闭碰撞箱() { vaulting::biteOff(*this); }

void ForestPolevaulterZombie::开启碰撞箱() {
    vaulting::biteOn(*this);
    // Renews the contacts, as the lawn vaulter does, so that the plant it landed on is noticed.
    if (auto* c = collider(); c && c->enabled()) {
        c->setEnabled(false);
        c->setEnabled(true);
    }
}

void ForestPolevaulterZombie::DetectIfInterrupt() {
    vaulting::detectInterrupt(*this, vaulting::sensorOf(*this, 子物体));
}
void ForestPolevaulterZombie::删除杆子() { vaulting::dropPole(*this, 杆子); }
void ForestPolevaulterZombie::dropArm() { vaulting::dropArm(*this, armDone_); }

LAWN_COMPONENT(撑杆跳子物体翻越判定)
LAWN_COMPONENT(PolevaulterZombie)
LAWN_COMPONENT(ForestPolevaulterZombie)
