/*
 * Runs the damage, healing and crack stages of the wall-nut family. A hit passes through the
 * beAttackedMoment hook, then armour, then the hit points, and afterDamage picks death or a crack
 * stage. Healing ends in heal(), and the variants change only the amount they pass to it. The
 * crack thresholds come from the hit points at start, so they must be set before the first hit.
 */
#include "plants/contact/wall_nut.h"

#include <algorithm>

#include "battle/game_management.h"
#include "environments/forest_slider.h"
#include "lawn/plant_grid.h"
#include "plants/projectiles/straight_bullet.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "zombies/zombie.h"

void WallNut::start() {
    Plant::start();
    setThresholds();
}

void WallNut::setThresholds() {
    // Integer division rounds down: 4000 hit points give thresholds of 2666 and 1333. Raising the
    // maximum later does not move them.
    crackedPoint1 = static_cast<float>((2 * 血量) / 3);
    crackedPoint2 = static_cast<float>(血量 / 3);
}

int32_t WallNut::beAttacked(int32_t hurt, PlantReason form, eng::GameObject* zombieObject) {
    // The hook gets the full hit, before any reduction, so a steel nut's counterstrike is based on
    // the unreduced value.
    beAttackedMoment(hurt, form, zombieObject);
    TriggerHighlight();
    // The fraction is cut off: a hit of 50 becomes 37, and only then does armour take its share.
    if (intensified) hurt = static_cast<int32_t>(hurt * 0.75f);
    hurt = armourTakes(hurt);
    if (hurt > 0) {
        血量 -= hurt;
        afterDamage(form);
    }
    加载血量文本();
    return 血量;
}

void WallNut::afterDamage(const PlantReason& form) {
    if (血量 <= 0) {
        die(form, &gameObject());
        return;
    }
    if (!animator) return;
    // The lower threshold is tested first because hit points below it are below the upper one too.
    // A single hit that passes both sets only Cracked2 here.
    const char* stage = 血量 <= crackedPoint2   ? "Cracked2"
                        : 血量 <= crackedPoint1 ? "Cracked1"
                                                : nullptr;
    if (!stage) return;
    if (!animator->getBool(stage))
        eng::log::info(fmt::format("{0} in row {1}: {2}", gameObject().name(), row, stage));
    animator->setBool(stage, true);
}

void WallNut::followCracks() {
    if (!animator) return;
    // Clearing comes before setting, so hit points exactly on a threshold end up cracked.
    if (血量 >= crackedPoint2) animator->setBool("Cracked2", false);
    if (血量 >= crackedPoint1) animator->setBool("Cracked1", false);
    if (血量 <= crackedPoint2) animator->setBool("Cracked2", true);
    if (血量 <= crackedPoint1) animator->setBool("Cracked1", true);
}

void WallNut::heal(int32_t value) {
    血量 = std::min(血量 + value, 最大血量);
    followCracks();
    加载血量文本();
}

void WallNut::recover(int32_t value) { heal(value); }

void WallNut::increaseMaxHP(int32_t value) {
    // Adding in 64 bits keeps a huge value from wrapping before the cap applies. Current hit
    // points stay as they are.
    最大血量 = static_cast<int32_t>(std::min<int64_t>(int64_t(最大血量) + value, kMaxHpCap));
    加载血量文本();
    followCracks();
}

// ---------------------------------------------------------------- forest

void ForestWallNut::start() {
    WallNut::start();
    加载血量文本();
    invokeRepeating("RecoverItself", 0, kSelfHealEvery, [this] { RecoverItself(); });
}

// Going through recover() doubles the amount, so each tick restores 10 hit points, up to the
// maximum.
void ForestWallNut::RecoverItself() { recover(kSelfHeal); }

// Every heal counts double on the moss.
void ForestWallNut::recover(int32_t value) { heal(2 * value); }

void ForestWallNut::beAttackedMoment(int32_t, const PlantReason&, eng::GameObject* zombieObject) {
    if (auto* z = zombieObject ? zombieObject->getComponent<Zombie>() : nullptr) z->附加中毒(1);
}

// ---------------------------------------------------------------- wood shell

int32_t WoodWallNut::beAttacked(int32_t hurt, PlantReason form, eng::GameObject* zombieObject) {
    beAttackedMoment(hurt, form, zombieObject);
    TriggerHighlight();
    hurt = armourTakes(hurt);
    if (hurt > 0) {
        血量 -= hurt;
        // Armour is added after the hit has been paid for, so it helps only against later hits.
        计算坚韧();
        afterDamage(form);
    }
    // Every bite bursts the shell, the last one too: the spines outlive it.
    fireSpines();
    加载血量文本();
    return 血量;
}

// Adds to Armor on each call, so the gain piles up: with 3 layers every damaging hit brings 60, or
// 150 in the Forest environment.
void WoodWallNut::计算坚韧() {
    const auto& level = GameManagement::levelData;
    if (level && level->levelEnviornment == "Forest") {
        Armor += 坚韧层数 * kForestArmourPerLayer;
        加载血量文本();
        if (auto* meter = ForestSlider::of(forestSlider.get())) meter->IncreaseSliderValueSmooth(2);
    } else {
        Armor += 坚韧层数 * kArmourPerLayer;
    }
}

void WoodWallNut::fireSpines() {
    if (SpineBullet.empty()) return;
    static constexpr eng::Vec2 kWays[] = {{1, 0},  {1, 1},   {0, 1},  {-1, 1},
                                          {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    eng::Vec2 at = gameObject().position();
    for (eng::Vec2 way : kWays) {
        eng::GameObject* spine = world().spawn(SpineBullet, at, 0);
        // One failed spawn ends the volley, as the other directions use the same prefab.
        if (!spine) return;
        if (auto* b = spine->getComponent<SpecialStraightBullet>()) {
            b->TheWay = way;
            b->row = row;
        }
    }
}

// Only a fifth arrives, rounded down: 25 heals 5, and 4 heals nothing.
void WoodWallNut::recover(int32_t value) { heal(value / 5); }

// ---------------------------------------------------------------- steel

void SteelWallNut::beAttackedMoment(int32_t hurt, const PlantReason&,
                                    eng::GameObject* zombieObject) {
    auto* z = zombieObject ? zombieObject->getComponent<Zombie>() : nullptr;
    if (!z) return;
    zombieObject->translate({kPush, 0});
    // Half the bite goes back, up to the limit: 50 returns 25, while 500 returns 100 rather than
    // 250.
    z->beAttacked(std::min(hurt / 2, kMaxStrike), 1, 1);
}

void SteelWallNut::AfterDestroy() {
    // The replacement is planted even when the effect is skipped.
    if (auto* cell = myGrid.get()) cell->plantByGod(kBecomes, false);
    if (!GameManagement::isPerformance && !showEffect.empty())
        world().spawn(showEffect, gameObject().position(), 0);
}

LAWN_COMPONENT(WallNut)
LAWN_COMPONENT(ForestWallNut)
LAWN_COMPONENT(WoodWallNut)
LAWN_COMPONENT(SteelWallNut)
