/*
 * Makes suns on a plain repeating timer, without a glow, while update() counts thawTime down and
 * kills the plant at zero. The death leads to AfterDestroy, which plants the ordinary sunflower.
 */
#include "plants/producers/winter_sun_flower.h"

#include "battle/game_management.h"
#include "lawn/plant_grid.h"
#include "plants/producers/sun_flower.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "progress/set_achievement.h"

void WinterSunFlower::start() {
    Plant::start();
    if (auto c = producers::sunContainer()) sunManagement = c;
    invoke("createSun", 1.0, [this] { createSun(); });
}

void WinterSunFlower::createSun() {
    producers::spawnSun(*this, flowersunTemplate, gameObject().position(), sunManagement);
    invoke("createSun", createSunSpeed, [this] { createSun(); });
}

void WinterSunFlower::update() {
    // Without this check die() would be called again on each frame that the dying plant is still
    // updated.
    if (deathHandled()) return;
    thawTime -= static_cast<float>(world().clock().deltaTime());
    if (thawTime <= 0) die(std::string(), &gameObject());
}

void WinterSunFlower::cold() {
    Plant::cold();
    createSunSpeed = SunFlower::kColdWait;
}
void WinterSunFlower::warm() {
    Plant::warm();
    createSunSpeed = SunFlower::kNormalWait;
}
void WinterSunFlower::normal() {
    Plant::normal();
    createSunSpeed = SunFlower::kNormalWait;
}

void WinterSunFlower::AfterDestroy() { createNormalSunFlower(); }

void WinterSunFlower::createNormalSunFlower() {
    SetAchievement::SetAchievementCompleted(kAchievement);
    // A plant whose cell is gone leaves no sunflower behind, but the achievement is still set.
    if (auto* cell = myGrid.get()) cell->plantByGod(kThawedInto, false);
    // The effect is only decoration, so performance mode leaves it out.
    if (!GameManagement::isPerformance && !thawEffect.empty())
        world().spawn(thawEffect, gameObject().position(), 0);
}

LAWN_COMPONENT(WinterSunFlower)
