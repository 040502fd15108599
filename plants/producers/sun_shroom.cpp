/*
 * Drives the sun-shroom with the sunflower's glow and spawn helpers. start() sets two independent
 * timers: one begins the repeating glow and sun, the other calls grow() once, and they meet only
 * in the grew flag that createSun reads. The forest version adds extra suns after each ordinary
 * one and poisons walkers from AfterDestroy.
 */
#include "plants/producers/sun_shroom.h"
#include "environments/forest_slider.h"
#include "platform/log.h"

#include <algorithm>
#include <vector>

#include "battle/game_management.h"
#include "plants/producers/sun_flower.h"
#include "platform/physics.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"
#include "sun/sun_base.h"
#include "zombies/zombie.h"

void SunShroom::start() {
    Plant::start();
    if (auto c = producers::sunContainer()) sunManagement = c;
    invoke("createToTruth", SunFlower::kFirstGlow, [this] { createToTruth(); });
    // With the default wait the suns come at about 6, 31, 56 and 81 s, so the fourth is the first
    // big one.
    invoke("grow", kGrowAfter, [this] { grow(); });
}

void SunShroom::createToTruth() {
    startRoutine(producers::glow(*this, [this] { createSun(); }));
}

void SunShroom::createSun() {
    eng::log::info(fmt::format("{0} in row {1} makes a {2} sun", gameObject().name(), row,
                               grew ? "big" : "small"));
    producers::spawnSun(*this, grew ? BigSun : SmallSun, gameObject().position(), sunManagement);
    // The loop continues only through this call, so it is made even when the template is empty and
    // no sun appears.
    invoke("createToTruth", createSunSpeed, [this] { createToTruth(); });
}

void SunShroom::grow() {
    AudioManager::PlaySoundEffect(kGrowSound);
    if (animator) animator->setBool("grow", true);
    // Set even without an animator, because the sun's size depends on this flag and not on the
    // animation.
    grew = true;
}

void SunShroom::cold() {
    Plant::cold();
    createSunSpeed = SunFlower::kColdWait;
}
void SunShroom::warm() {
    Plant::warm();
    createSunSpeed = SunFlower::kNormalWait;
}
void SunShroom::normal() {
    Plant::normal();
    createSunSpeed = SunFlower::kNormalWait;
}
void SunShroom::intensify_specific() {
    setAnimationRate(1.5f);
    createSunSpeed = SunFlower::kIntensifiedWait;
}
void SunShroom::cancelIntensify_specific() {
    setAnimationRate(1);
    createSunSpeed = SunFlower::kNormalWait;
}

void ForestSunShroom::createSun() {
    // The base call comes first, so the next wait is already scheduled when normal() below resets
    // createSunSpeed.
    SunShroom::createSun();
    CreateEntraSun();
}

void ForestSunShroom::CreateEntraSun() {
    auto* gm = GameManagement::instance.get();
    eng::GameObject* meter = gm ? gm->forestSlider.get() : nullptr;
    for (Plant* p : producers::plantsWithin(*this, gameObject().position(), kExtraRadius)) {
        if (dynamic_cast<ForestSunShroom*>(p)) {
            if (auto* m = ForestSlider::of(meter)) m->DecreaseSliderValueSmooth(2);
            eng::GameObject* sun =
                producers::spawnSun(*this, ForestSun, p->gameObject().position(), sunManagement);
            // The value is lowered only while the shroom making the sun is still small; p's own
            // growth plays no part. Once grown, the sun keeps the number from its template.
            if (auto* s = sun ? sun->getComponent<SunBase>() : nullptr; s && !grew)
                s->sunNumber = kSmallExtraValue;
        }
        // Applies to each plant in range, not just to the luminous shrooms.
        p->normal();
    }
}

void ForestSunShroom::AfterDestroy() {
    eng::Vec2 at = gameObject().position();
    if (!Smoke.empty()) world().spawn(Smoke, at, 0);
    std::vector<Zombie*> poisoned;  // a walker with several boxes is poisoned once
    for (eng::Collider* c : world().physics().overlapCircleAll(at, kCloudRadius)) {
        auto& obj = c->gameObject();
        if (!obj.compareTag("Zombie")) continue;
        auto* z = obj.getComponent<Zombie>();
        // The circle ignores rows, so walkers of neighbouring rows have to be dropped here.
        if (!z || z->pos_row != row ||
            std::find(poisoned.begin(), poisoned.end(), z) != poisoned.end())
            continue;
        poisoned.push_back(z);
        z->附加中毒(kCloudLayers);
    }
}

LAWN_COMPONENT(SunShroom)
LAWN_COMPONENT(ForestSunShroom)
