/*
 * Runs two countdown meters on one shared base. Callers change a meter through the smooth setters,
 * which clamp a target and either land on it at once or start a routine that closes the gap frame
 * by frame. Both ways end in arrive, which pins the exact value and, at 0, calls the subclass hook
 * that shows a leaf wave and refills the meter. value_ is what the bar shows, target_ is where it
 * is heading, and currentMove holds the running glide, which has to be stopped before another
 * begins.
 */
#include "environments/forest_slider.h"

#include <algorithm>
#include <cmath>

#include "battle/game_management.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace {
// The glide covers a fraction of the remaining gap each frame and so would creep towards its goal;
// within this distance it ends and arrive sets the exact value.
constexpr float kSnapDistance = 0.08f;
constexpr float kStartValue = 20;

bool forestLevel() {
    const auto& data = GameManagement::levelData;
    return data && data->levelEnviornment == "Forest";
}

int32_t truncated(float v) { return static_cast<int32_t>(std::trunc(v)); }
}  // namespace

// Decided in the first frame, once every start of the scene has run: the battle controller
// builds the level record in its own start.
void ForestMeter::update() {
    if (decided_) return;
    decided_ = true;
    // The bar lives on the HUD canvas; it shows exactly while its meter is in use.
    if (auto* bar = slider.get()) bar->setActive(forestLevel());
    if (!forestLevel()) {
        gameObject().setActive(false);
        return;
    }
    if (auto* s = slider ? slider->getComponent<eng::Slider>() : nullptr)
        s->setRange(0, static_cast<float>(maxValue));
    setValueNow(kStartValue);
}

// Stops a running glide first, since its next frame would move the value away from v again. It
// neither clamps v nor calls reachedZero, so the reachedZero hooks can refill through it without
// setting off another wave.
void ForestMeter::setValueNow(float v) {
    if (currentMove) stopRoutine(currentMove);
    currentMove = {};
    value_ = v;
    target_ = truncated(v);
    showValue();
}

void ForestMeter::showValue() {
    if (auto* s = slider ? slider->getComponent<eng::Slider>() : nullptr) {
        if (s->maxValue() < static_cast<float>(maxValue))
            s->setRange(0, static_cast<float>(maxValue));
        s->setValueWithoutNotify(value_);
    }
}

void ForestMeter::SetSliderValueSmooth(int32_t newValue) {
    // A meter that update has switched off ignores changes.
    if (!usable()) return;
    target_ = std::clamp(newValue, 0, maxValue);
    if (currentMove) stopRoutine(currentMove);
    currentMove = {};
    if (std::fabs(static_cast<float>(target_) - value_) <= kSnapDistance)
        arrive(target_);
    else
        currentMove = startRoutine(move(target_));
}

void ForestMeter::IncreaseSliderValueSmooth(int32_t increment) {
    // Counts from the value shown, not from the target: at 33.7 on the way to 40, an increment of
    // 5 heads for 38, not 45.
    SetSliderValueSmooth(truncated(value_) + increment);
}

eng::Routine ForestMeter::move(int32_t target) {
    const float goal = static_cast<float>(target);
    while (std::fabs(goal - value_) > kSnapDistance) {
        co_await eng::nextFrame();
        // The share of the gap closed this frame: 0.1 s at speed 1 takes 20 to 19 when the goal is
        // 10. The cap of 1 keeps a long frame from overshooting.
        float k =
            std::clamp(static_cast<float>(world().clock().deltaTime()) * smoothSpeed, 0.f, 1.f);
        value_ += (goal - value_) * k;
        showValue();
    }
    // Cleared before arrive, because at 0 the hook calls setValueNow, which would otherwise stop
    // the very routine that is running it.
    currentMove = {};
    arrive(target);
}

void ForestMeter::arrive(int32_t target) {
    value_ = static_cast<float>(target);
    showValue();
    if (target == 0) reachedZero();
}

void ForestMeter::show(eng::GameObject* wave, eng::GameObject* sign) {
    if (wave) wave->setActive(true);
    if (sign) sign->setActive(true);
}

// ---------------------------------------------------------------- forest value

void ForestSlider::DecreaseSliderValueSmooth(int32_t decrement) {
    const float d = GameManagement::GameDifficult;
    // A higher difficulty makes the step smaller: a decrement of 3 at difficulty 4 gives 1.5, cut
    // to 1. Difficulty 0 gives no step instead of a division by zero.
    const int32_t step = d == 0 ? 0 : truncated(2.f * static_cast<float>(decrement) / d);
    SetSliderValueSmooth(truncated(value()) - step);
}

void ForestSlider::plantBuff() {
    if (forestLevel()) show(goodLeafs.get(), goodLeafsSign.get());
}

void ForestSlider::woodDreamBuff() { show(goodLeafs.get(), goodLeafsSign.get()); }

void ForestSlider::reachedZero() {
    plantBuff();
    setValueNow(static_cast<float>(initialValue));
}

ForestSlider* ForestSlider::of(eng::GameObject* meter) {
    if (meter)
        if (auto* s = meter->getComponent<ForestSlider>()) return s;
    return current();
}

ForestSlider* ForestSlider::current() {
    auto* gm = GameManagement::instance.get();
    auto* o = gm ? gm->forestSlider.get() : nullptr;
    return o ? o->getComponent<ForestSlider>() : nullptr;
}

// ---------------------------------------------------------------- polluted value

void ZombieForestSlider::DecreaseSliderValueSmooth(int32_t decrement) {
    const int32_t half = decrement / 2;  // integer division, toward zero
    // Here a higher difficulty makes the step larger: a decrement of 5 halves to 2 and at
    // difficulty 3 becomes 6. A decrement of 1 halves to 0 and takes nothing off.
    const int32_t step = truncated(GameManagement::GameDifficult * static_cast<float>(half));
    SetSliderValueSmooth(truncated(value()) - step);
}

void ZombieForestSlider::zombieBuff() {
    if (forestLevel()) show(badLeafs.get(), badLeafsSign.get());
}

void ZombieForestSlider::reachedZero() {
    zombieBuff();
    setValueNow(static_cast<float>(maxValue));
}

ZombieForestSlider* ZombieForestSlider::of(eng::GameObject* meter) {
    if (meter)
        if (auto* s = meter->getComponent<ZombieForestSlider>()) return s;
    return current();
}

ZombieForestSlider* ZombieForestSlider::current() {
    auto* gm = GameManagement::instance.get();
    auto* o = gm ? gm->zombieForestSlider.get() : nullptr;
    return o ? o->getComponent<ZombieForestSlider>() : nullptr;
}

LAWN_COMPONENT(ForestSlider)
LAWN_COMPONENT(ZombieForestSlider)
