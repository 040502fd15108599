/*
 * Connects the settings panel's widgets to the game's global settings. On start each widget takes
 * its present value and gets a listener; from then on most changes go straight to AudioManager or
 * GameManagement. Speed is the exception: with HasSpeedSlider set, opening the panel stops the
 * clock and closing it applies the slider's value. Opening and closing also keep
 * StaticThingsManagement::打开二级界面 in step with the panel, so both should go through the show and
 * hide methods.
 */
#include "frontend/settings_panel.h"

#include <cmath>

#include "battle/game_management.h"
#include "battle/static_things.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"
#include "progress/set_achievement.h"

namespace {
template <class W>
W* widget(const eng::Ref<eng::GameObject>& o) {
    // Gives null for an unset reference as well as for a missing component, so each widget of the
    // panel is optional.
    return o ? o->getComponent<W>() : nullptr;
}

void setLabel(const eng::Ref<eng::GameObject>& o, const std::string& text) {
    if (auto* l = widget<eng::Label>(o)) l->text = text;
}

// For example, 2.00001 is within the tolerance and gives "2", while 1.5 gives "1.5".
std::string number(float v) {
    // Whole values read as "2", others with one decimal.
    if (std::fabs(v - std::round(v)) < 1e-4f)
        return std::to_string(static_cast<int>(std::round(v)));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// Ties a member function to a value event through a reference, so the event does nothing once
// get() returns null.
template <class C, class V>
void listen(eng::Event<V>& e, C* self, void (C::*op)(V)) {
    eng::Ref<C> ref(self);
    e.add([ref, op](V v) {
        if (auto* s = ref.get()) (s->*op)(v);
    });
}
}  // namespace

void LoginUIManagement::start() {
    if (auto* m = widget<eng::Slider>(musicVolumeSlider)) {
        // Set without notifying, so that showing the present volume is not taken for a change by
        // the player.
        if (AudioManager::Instance) m->setValueWithoutNotify(AudioManager::Instance->musicVolume);
        m->onValueChanged.add([](float v) {
            if (AudioManager::Instance) AudioManager::Instance->SetMusicVolume(v);
        });
    }
    if (auto* s = widget<eng::Slider>(sfxVolumeSlider)) {
        if (AudioManager::Instance) s->setValueWithoutNotify(AudioManager::Instance->sfxVolume);
        s->onValueChanged.add([](float v) {
            if (AudioManager::Instance) AudioManager::Instance->SetSFXVolume(v);
        });
    }
    if (auto* p = widget<eng::Toggle>(性能优化按钮)) {
        if (可以设置性能优化模式) {
            listen(p->onValueChanged, this, &LoginUIManagement::OnPerformanceValueChanged);
            p->setIsOnWithoutNotify(GameManagement::isPerformance);
        } else {
            // Where the performance mode may not be set, its toggle is hidden and gets no
            // listener.
            p->gameObject().setActive(false);
        }
    }
    if (auto* t = widget<eng::Toggle>(collectSunToggle)) {
        listen(t->onValueChanged, this, &LoginUIManagement::OnToggleValueChanged);
        t->setIsOnWithoutNotify(GameManagement::CollectSun);
    }
    if (auto* d = widget<eng::Slider>(difficultySlider)) {
        listen(d->onValueChanged, this, &LoginUIManagement::OnDifficultyChanged);
        d->setValueWithoutNotify(GameManagement::GameDifficult);
    }
    showDifficulty(GameManagement::GameDifficult);
    if (auto* s = widget<eng::Slider>(speedSlider)) {
        if (HasSpeedSlider) {
            // The slider starts from the clock's present speed, and the label then reads the value
            // back from the slider.
            s->setValueWithoutNotify(static_cast<float>(world().clock().timeScale()));
            listen(s->onValueChanged, this, &LoginUIManagement::OnSpeedSliderValueChanged);
            showSpeed(s->value());
        }
    }
    if (gameSettings) gameSettings->setActive(false);
    eng::Ref<LoginUIManagement> self(this);
    if (auto* b = widget<eng::Button>(buttonShow))
        b->onClick.add([self] {
            if (auto* s = self.get()) s->ShowGameSettings();
        });
    if (auto* b = widget<eng::Button>(buttonHide))
        b->onClick.add([self] {
            if (auto* s = self.get()) s->HideGameSettings();
        });
    if (auto* b = widget<eng::Button>(restartButton))
        b->onClick.add([self] {
            if (auto* s = self.get()) s->RestartGame();
        });
}

void LoginUIManagement::update() {
    // Only a panel with the speed slider watches the battle. The opening button goes away once the
    // outcome is no longer Running, but not while the panel is open.
    if (!HasSpeedSlider || !buttonShow || !buttonShow->activeSelf() || shown()) return;
    auto* gm = GameManagement::instance.get();
    if (gm && gm->outcome() != GameManagement::Outcome::Running) buttonShow->setActive(false);
}

void LoginUIManagement::onDestroy() {
    // The panel closing with its scene must not leave the world thinking a panel is open.
    if (shown()) StaticThingsManagement::打开二级界面 = false;
}

bool LoginUIManagement::shown() const { return gameSettings && gameSettings->activeSelf(); }

// Picks up values changed elsewhere since the last opening. The speed slider is left alone, so it
// keeps the speed last chosen.
void LoginUIManagement::refresh() {
    if (auto* m = widget<eng::Slider>(musicVolumeSlider); m && AudioManager::Instance)
        m->setValueWithoutNotify(AudioManager::Instance->musicVolume);
    if (auto* s = widget<eng::Slider>(sfxVolumeSlider); s && AudioManager::Instance)
        s->setValueWithoutNotify(AudioManager::Instance->sfxVolume);
    if (auto* t = widget<eng::Toggle>(collectSunToggle))
        t->setIsOnWithoutNotify(GameManagement::CollectSun);
    if (auto* d = widget<eng::Slider>(difficultySlider))
        d->setValueWithoutNotify(GameManagement::GameDifficult);
    showDifficulty(GameManagement::GameDifficult);
}

void LoginUIManagement::ShowGameSettings() {
    // Stops the game clock while the panel is open; HideGameSettings starts it again.
    if (HasSpeedSlider) world().clock().setTimeScale(0);
    refresh();
    StaticThingsManagement::打开二级界面 = true;
    if (gameSettings) gameSettings->setActive(true);
}

void LoginUIManagement::HideGameSettings() {
    if (HasSpeedSlider) {
        auto* s = widget<eng::Slider>(speedSlider);
        // Without a slider the last stored battle speed is used. With the slider at 2, the clock
        // resumes at 2 and 2 is stored for later.
        const float speed = s ? s->value() : GameManagement::局内游戏速度;
        world().clock().setTimeScale(speed);
        GameManagement::局内游戏速度 = speed;
    }
    StaticThingsManagement::打开二级界面 = false;
    if (gameSettings) gameSettings->setActive(false);
}

void LoginUIManagement::ToggleGameSettings() {
    auto* b = widget<eng::Button>(buttonShow);
    // Toggling works only while the opening button is visible and enabled, so it has no effect
    // after update has hidden that button.
    if (!b || !b->gameObject().activeInHierarchy() || !b->enabled()) return;
    if (shown())
        HideGameSettings();
    else
        ShowGameSettings();
}

void LoginUIManagement::showDifficulty(float value) {
    setLabel(GameDifficultyText, "难度 " + number(value));
    setLabel(GameDifficultyText2, "难度" + number(value));
}

void LoginUIManagement::showSpeed(float value) { setLabel(speedText, "速度 ×" + number(value)); }

void LoginUIManagement::OnDifficultyChanged(float value) {
    GameManagement::GameDifficult = value;
    showDifficulty(value);
}

void LoginUIManagement::OnToggleValueChanged(bool isOn) { GameManagement::CollectSun = isOn; }

void LoginUIManagement::OnPerformanceValueChanged(bool isOn) {
    GameManagement::isPerformance = isOn;
    eng::log::info(fmt::format("isPerformance: {0}", isOn ? "true" : "false"));
}

void LoginUIManagement::OnSpeedSliderValueChanged(float value) {
    // The speed itself takes effect when the panel closes.
    showSpeed(value);
    // Reached only through the slider's change event; start sets the value without notifying and
    // before the listener is added, so opening a scene does not count.
    SetAchievement::SetAchievementCompleted("星槎远航（XCY）");
}

void LoginUIManagement::RestartGame() {
    StaticThingsManagement::打开二级界面 = false;
    world().loadScene(world().sceneName());
    // The open panel may have set the scale to 0, so it goes back to 1 for the reloaded scene.
    world().clock().setTimeScale(1);
}

void LoginUIManagement::ToggleCanvasLayer() {
    auto* c = widget<eng::Canvas>(targetCanvas);
    if (!c) return;
    // isTopLayer describes the state before the switch: when true, the canvas moves to BottomUI
    // and the flag becomes false.
    c->sortingLayer = isTopLayer ? "BottomUI" : "TopUI";
    isTopLayer = !isTopLayer;
}

LAWN_COMPONENT(LoginUIManagement)
