/*
 * Runs the sunflower's production loop and supplies the helpers that the other sun producers
 * share. start() schedules createToTruth, whose glow routine calls createSun at its peak, and
 * createSun schedules the next createToTruth, so each round sets up the one after it. The status
 * methods meet this loop only through createSunSpeed, which is read when a wait is scheduled, so a
 * wait already running keeps its length. The forest sunflower extends createSun with Medic, which
 * treats nearby plants and chooses its suns by the current sun total.
 */
#include "plants/producers/sun_flower.h"
#include "environments/forest_slider.h"
#include "platform/log.h"

#include <algorithm>

#include "battle/game_management.h"
#include "platform/physics.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "sun/sun_base.h"
#include "sun/sun_number.h"

namespace producers {

eng::Ref<eng::GameObject> sunContainer() {
    if (auto* gm = GameManagement::instance.get()) return gm->sunManagement;
    return {};
}

int currentSun() {
    auto* counter = SunNumber::current();
    return counter ? counter->nowSun : 0;
}

eng::GameObject* spawnSun(Plant& plant, const std::string& tmpl, eng::Vec2 at,
                          const eng::Ref<eng::GameObject>& parent) {
    // An unset template makes no sun and no error, so callers must accept a null result.
    if (tmpl.empty()) return nullptr;
    return plant.world().spawn(tmpl, at, 0, parent.get());
}

// The calling plant is not filtered out: it is in the list whenever its own tagged collider
// overlaps the circle.
std::vector<Plant*> plantsWithin(Plant& plant, eng::Vec2 at, float radius) {
    std::vector<Plant*> out;
    for (eng::Collider* c : plant.world().physics().overlapCircleAll(at, radius)) {
        auto& obj = c->gameObject();
        if (!obj.compareTag("Plant")) continue;
        auto* p = obj.getComponent<Plant>();
        // A plant with several colliders is treated once; a tagged object without plant
        // behaviour is only skipped, so one odd collider cannot cut the scan short.
        if (!p || p->deathHandled() || std::find(out.begin(), out.end(), p) != out.end()) continue;
        out.push_back(p);
    }
    return out;
}

// Runs for two phases of kGlowPhase, so onPeak comes after about one second and the end after
// about two. The callback is taken by value so that it lives in the routine across frames. Colours
// are computed from the stored start, so a change made elsewhere meanwhile is overwritten.
eng::Routine glow(Plant& plant, std::function<void()> onPeak) {
    // Refs are kept because a renderer may go away between frames. Entry i of start belongs to
    // entry i of renderers, so the two must grow together.
    std::vector<eng::Ref<eng::SpriteRenderer>> renderers;
    std::vector<eng::Color> start;
    for (auto& r : plant.allRenderers)
        if (auto* sr = r.get();
            sr && sr->gameObject().name() != "Shadow" && sr->gameObject().name() != "Glow") {
            renderers.push_back(r);
            start.push_back(sr->materialColor);
        }
    // The "Glow" child, when the template has one, lights up around the plant as it glows.
    eng::GameObject* glowObj = plant.gameObject().find("Glow");
    eng::Ref<eng::SpriteRenderer> halo(glowObj ? glowObj->getComponent<eng::SpriteRenderer>()
                                               : nullptr);
    auto apply = [&](float t, bool back) {
        if (auto* h = halo.get()) h->color.a = back ? 1 - t : t;
        for (size_t i = 0; i < renderers.size(); ++i)
            if (auto* sr = renderers[i].get()) {
                // The weight u rises from 0 to 1 and then falls back. A white sprite at u = 0.5
                // has its blue at 1 - 0.365 * 0.5, about 0.82, with red and green still at 1.
                float u = back ? 1 - t : t;
                const eng::Color& a = start[i];
                sr->materialColor = {a.r + (kGlowColor.r - a.r) * u, a.g + (kGlowColor.g - a.g) * u,
                                     a.b + (kGlowColor.b - a.b) * u,
                                     a.a + (kGlowColor.a - a.a) * u};
            }
    };
    auto& clock = plant.world().clock();
    for (bool back : {false, true}) {
        double t0 = clock.time();
        for (;;) {
            // The clamp makes a late frame land on exactly 1, so the peak and the end are reached
            // in full whatever the frame rate.
            float t = static_cast<float>(
                std::clamp((clock.time() - t0) / SunFlower::kGlowPhase, 0.0, 1.0));
            apply(t, back);
            // Tested after apply, so the final value is set before the phase ends.
            if (t >= 1) break;
            co_await eng::nextFrame();
        }
        if (!back && onPeak) onPeak();
    }
    for (size_t i = 0; i < renderers.size(); ++i)
        if (auto* sr = renderers[i].get()) sr->materialColor = start[i];
    if (auto* h = halo.get()) h->color.a = 0;
}

}  // namespace producers

void SunFlower::start() {
    Plant::start();
    if (auto c = producers::sunContainer()) sunManagement = c;
    // The first sun comes about 6 s after the start: 5 s of waiting and 1 s of glow to the peak.
    // At the normal wait later ones are about 24 + 1 = 25 s apart.
    invoke("createToTruth", kFirstGlow, [this] { createToTruth(); });
}

void SunFlower::createToTruth() {
    // createSun is virtual, so a subclass changes what happens at the peak without touching the
    // loop.
    startRoutine(producers::glow(*this, [this] { createSun(); }));
}

void SunFlower::createSun() {
    eng::log::info(fmt::format("{0} in row {1} makes a sun", gameObject().name(), row));
    producers::spawnSun(*this, flowersunTemplate, gameObject().position(), sunManagement);
    // Scheduled whether or not a sun was spawned, because this call alone keeps the loop going.
    scheduleNextGlow();
}

void SunFlower::scheduleNextGlow() {
    invoke("createToTruth", createSunSpeed, [this] { createToTruth(); });
}

// The wait follows the temperature even when the base refuses the change.
void SunFlower::cold() {
    Plant::cold();
    createSunSpeed = kColdWait;
}
void SunFlower::warm() {
    Plant::warm();
    createSunSpeed = kNormalWait;
}
void SunFlower::normal() {
    Plant::normal();
    createSunSpeed = kNormalWait;
}
// The wait shrinks in step with the animation: 24 / 1.5 = 16.
void SunFlower::intensify_specific() {
    setAnimationRate(1.5f);
    createSunSpeed = kIntensifiedWait;
}
void SunFlower::cancelIntensify_specific() {
    setAnimationRate(1);
    createSunSpeed = kNormalWait;
}

void ForestSunFlower::createSun() {
    // The base call makes the sun and schedules the next glow before Medic can change
    // createSunSpeed through normal(), so that change first counts one round later.
    SunFlower::createSun();
    Medic();
}

void ForestSunFlower::Medic() {
    auto* gm = GameManagement::instance.get();
    ForestSlider* meter = ForestSlider::of(gm ? gm->forestSlider.get() : nullptr);
    ZombieForestSlider* polluted =
        ZombieForestSlider::of(gm ? gm->zombieForestSlider.get() : nullptr);
    for (Plant* p : producers::plantsWithin(*this, gameObject().position(), kMedicRadius)) {
        eng::Vec2 at = p->gameObject().position();
        bool forestFlower = dynamic_cast<ForestSunFlower*>(p) != nullptr;
        // A total of exactly 1000 still takes this branch. The total is read again for each plant.
        if (producers::currentSun() <= kRichAbove) {
            if (forestFlower) {
                if (meter) meter->DecreaseSliderValueSmooth(2);
                producers::spawnSun(*this, forestflowersunTemplate, at, sunManagement);
            }
            p->normal();
            p->recover(AttackPower);
        } else {
            if (forestFlower) {
                if (polluted) polluted->DecreaseSliderValueSmooth(-3);
                if (meter) meter->DecreaseSliderValueSmooth(2);
            }
            // Above the limit each plant in range brings a sun, while below it only the forest
            // sunflowers do.
            producers::spawnSun(*this, redflowersunTemplate, at, sunManagement);
            p->normal();
            // With 血量 at 300 and AttackPower at 20 this passes 300 / 20 + 2 * 20 = 55, against 20
            // in the branch above.
            p->recover(p->血量 / 20 + 2 * AttackPower);
        }
    }
}

LAWN_COMPONENT(SunFlower)
LAWN_COMPONENT(ForestSunFlower)
