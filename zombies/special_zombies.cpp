/*
 * Changes single reactions of the common walker: how an ice shell cracks, what fire does, when a
 * walker is hidden and what happens when a ghost reaches the end line. The ice-shell walker runs
 * through stages driven by its armour points, and its burn and arm-loss code share that stage. The
 * two hiding walkers let the base update run first and then write the hidden flag, so their value
 * is the one left standing.
 */
#include "zombies/special_zombies.h"

#include "battle/battle_tally.h"
#include "battle/game_management.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"
#include "zombies/walker_parts.h"

using walker_parts::setSprite;

namespace {
constexpr float kGhostNear = 3, kGhostFar = 5;
}

// ---------------------------------------------------------------- ice shell

void IceBlockZombie::HandleLevel1ArmorDamage(int32_t) {
    const float M = static_cast<float>(level1ArmorMaxHealth);
    const float h = static_cast<float>(level1ArmorHealth);
    // The three tests are separate and run in this order, so one heavy hit can pass through
    // several stages. With a maximum of 100, falling from 80 to 0 matches all three and ends at
    // NoIce. Testing the stage as well makes each look change happen once.
    if (h <= 0.7f * M && iceState == IceBlockZombieState::IceComplete) {
        setSprite(hat.get(), look("Head", "IceIncomplete1"));
        iceState = IceBlockZombieState::IceIncomplete1;
    }
    if (h <= 0.4f * M && iceState == IceBlockZombieState::IceIncomplete1) {
        setSprite(hat.get(), look("Head", "IceIncomplete2"));
        iceState = IceBlockZombieState::IceIncomplete2;
    }
    if (h <= 0 && iceState == IceBlockZombieState::IceIncomplete2) {
        setSprite(hat.get(), look("Head", "NoIce"));
        for (auto* o : {outerarm_upper.get(), outerarm_lower.get(), outerarm_hand.get(), jaw.get()})
            if (o) o->setActive(true);
        iceState = IceBlockZombieState::NoIce;
        AudioManager::PlaySoundEffect(Sfx::IceBreak);
    }
}

// Fire always ends the slowing first. Without a shell it does a fixed 10, whatever `damage` is.
// With a shell it counts twentyfold: for a damage of 5, a shell of 90 points melts at once and the
// surplus 10 is lost, while one of 100 or more takes an ordinary hit of 100.
void IceBlockZombie::beBurned(int32_t damage) {
    解除减速状态();
    if (iceState == IceBlockZombieState::NoIce || iceState == IceBlockZombieState::NoArm) {
        beAttacked(10, 1, 1);
        return;
    }
    if (level1ArmorHealth < 20 * damage) {
        // The ice melts away; its look follows on the next hit.
        level1ArmorHealth = 0;
        return;
    }
    beAttacked(20 * damage, 1, 1);
}

void IceBlockZombie::dropArm() {
    if (armDone_) return;
    armDone_ = true;
    armIsDrop = true;
    AudioManager::PlaySoundEffect(Sfx::LimbOff);
    eng::GameObject* lower = outerarm_lower.get();
    eng::Vec2 at = lower ? lower->position() : gameObject().position();
    if (auto* o = outerarm_hand.get()) o->setActive(false);
    if (lower) lower->setActive(false);
    setSprite(outerarm_upper.get(), look("Arm", "Incomplete"));
    // No armour threshold matches NoArm, so the head's look no longer changes after this, and
    // beBurned treats the walker as having no shell.
    iceState = IceBlockZombieState::NoArm;
    walker_parts::effect(zombieArmDrops, at);
}

void IceBlockZombie::附加减速() {
    // The shell keeps the cold out: slowing takes hold only once the armour is used up.
    if (level1ArmorHealth <= 0) Zombie::附加减速();
}

// ---------------------------------------------------------------- yeti

void YetiZombie::beBurned(int32_t damage) {
    解除减速状态();
    beAttacked(2 * damage, 1, 1);
}

// ---------------------------------------------------------------- tree people

void TreePeopleZombie::update() {
    Zombie::update();
    buff.隐匿 = !isEating;
}

// ---------------------------------------------------------------- ghost

void Ghost::start() {
    Zombie::start();
    if (walker_parts::getBool(*this, "Idle")) return;  // a display piece stays where it stands
    AudioManager::PlaySoundEffect(Sfx::GhostEnter);
    eng::Vec2 p = gameObject().localPosition();
    // Only x is redrawn, between 3 and 5 in the parent's space. The height stays, which keeps the
    // ghost in its row.
    gameObject().setLocalPosition({eng::rng().range(kGhostNear, kGhostFar), p.y});
}

void Ghost::update() {
    Zombie::update();
    buff.隐匿 = true;
}

void Ghost::onTriggerEnter(eng::Collider& other) {
    // The base handler is not called, so contact with anything but the end line does nothing here.
    // A charmed ghost does not end the game.
    if (!other.gameObject().compareTag("GameOverLine") || debuff.魅惑) return;
    BattleTally::walkerBrokeThrough(gameObject().name());
    if (auto* gm = GameManagement::instance.get()) gm->gameOver();
}

LAWN_COMPONENT(IceBlockZombie)
LAWN_COMPONENT(YetiZombie)
LAWN_COMPONENT(SteelZombie)
LAWN_COMPONENT(TreePeopleZombie)
LAWN_COMPONENT(Ghost)
