/*
 * Connects the settings sliders and the pause button to the world clock and to
 * GameManagement::GameDifficult. Each start() registers listeners and keeps their handles, which
 * onDestroy() needs to remove them again.
 */
#include "battle/settings_widgets.h"

#include "battle/game_management.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace {
constexpr double kNearPauseScale = 0.1;

eng::Slider* sliderOf(const eng::Ref<eng::GameObject>& o) {
    return o ? o->getComponent<eng::Slider>() : nullptr;
}
}  // namespace

void GameSpeedManagement::start() {
    if (auto* s = sliderOf(speedSlider)) {
        // Set before the listener is added, so this first value does not reach the clock through
        // it.
        s->setValue(defaultTimeScale);
        eng::Ref<GameSpeedManagement> self(this);
        sliderListener_ = s->onValueChanged.add([self](float v) {
            // The reference is checked because the slider may outlive this component.
            if (self) self->world().clock().setTimeScale(v);
        });
    }
    if (Button)
        if (auto* b = Button->getComponent<eng::Button>()) {
            eng::Ref<GameSpeedManagement> self(this);
            buttonListener_ = b->onClick.add([self] {
                if (self) self->toggleTimeout();
            });
        }
}

float GameSpeedManagement::sliderValue() const {
    auto* s = sliderOf(speedSlider);
    return s ? s->value() : defaultTimeScale;
}

void GameSpeedManagement::toggleTimeout() {
    if (!IsTimeout) {
        world().clock().setTimeScale(kNearPauseScale);
        IsTimeout = true;
    } else {
        // Speed is read from the slider on leaving the slow state, so no earlier scale has to be
        // stored.
        world().clock().setTimeScale(sliderValue());
        IsTimeout = false;
    }
}

void GameSpeedManagement::onDestroy() {
    if (auto* s = sliderOf(speedSlider)) s->onValueChanged.remove(sliderListener_);
    if (Button)
        if (auto* b = Button->getComponent<eng::Button>()) b->onClick.remove(buttonListener_);
}

void GameDifficultyManagement::start() {
    auto* s = sliderOf(difficultySlider);
    if (!s) return;
    // Registered before setValue, so any change that call reports is written back to
    // GameDifficult.
    sliderListener_ = s->onValueChanged.add([](float v) { GameManagement::GameDifficult = v; });
    s->setValue(GameManagement::GameDifficult);
}

void GameDifficultyManagement::onDestroy() {
    if (auto* s = sliderOf(difficultySlider)) s->onValueChanged.remove(sliderListener_);
}

LAWN_COMPONENT(GameSpeedManagement)
LAWN_COMPONENT(GameDifficultyManagement)
