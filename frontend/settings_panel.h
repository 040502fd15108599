#pragma once
// The settings panel of the main menu and of the battle: difficulty, automatic sun collection,
// performance mode, both volumes and (in battle) the game speed. Opening it in battle pauses the
// battle; closing it applies the chosen speed.
#include "platform/objects.h"

class LoginUIManagement : public eng::Component {
  public:
    bool HasSpeedSlider = true;
    eng::Ref<eng::GameObject> gameSettings;
    eng::Ref<eng::GameObject> buttonShow, buttonHide;  // Buttons
    eng::Ref<eng::GameObject> speedSlider, difficultySlider, musicVolumeSlider, sfxVolumeSlider;
    eng::Ref<eng::GameObject> collectSunToggle;
    eng::Ref<eng::GameObject> GameDifficultyText, GameDifficultyText2;  // Labels
    eng::Ref<eng::GameObject> speedText;                                // Label, optional
    bool 可以设置性能优化模式 = true;
    eng::Ref<eng::GameObject> 性能优化按钮;  // Toggle
    eng::Ref<eng::GameObject> targetCanvas;
    bool isTopLayer = false;
    eng::Ref<eng::GameObject> restartButton;  // Button, optional

    void start() override;
    // In battle the menu button leaves once the battle is decided: closing the panel would set
    // a battle frozen under its loss screen running again.
    void update() override;
    void onDestroy() override;
    void ShowGameSettings();
    void HideGameSettings();
    void ToggleGameSettings();
    void OnDifficultyChanged(float value);
    void OnToggleValueChanged(bool isOn);
    void OnPerformanceValueChanged(bool isOn);
    void OnSpeedSliderValueChanged(float value);
    void RestartGame();
    void ToggleCanvasLayer();
    bool shown() const;

    template <class B>
    static void describe(B& b) {
        b.field("HasSpeedSlider", &LoginUIManagement::HasSpeedSlider)
            .field("gameSettings", &LoginUIManagement::gameSettings)
            .field("buttonShow", &LoginUIManagement::buttonShow)
            .field("buttonHide", &LoginUIManagement::buttonHide)
            .field("speedSlider", &LoginUIManagement::speedSlider)
            .field("difficultySlider", &LoginUIManagement::difficultySlider)
            .field("musicVolumeSlider", &LoginUIManagement::musicVolumeSlider)
            .field("sfxVolumeSlider", &LoginUIManagement::sfxVolumeSlider)
            .field("collectSunToggle", &LoginUIManagement::collectSunToggle)
            .field("GameDifficultyText", &LoginUIManagement::GameDifficultyText)
            .field("GameDifficultyText2", &LoginUIManagement::GameDifficultyText2)
            .field("speedText", &LoginUIManagement::speedText)
            .field("可以设置性能优化模式", &LoginUIManagement::可以设置性能优化模式)
            .field("性能优化按钮", &LoginUIManagement::性能优化按钮)
            .field("targetCanvas", &LoginUIManagement::targetCanvas)
            .field("restartButton", &LoginUIManagement::restartButton)
            .op("ShowGameSettings", &LoginUIManagement::ShowGameSettings)
            .op("HideGameSettings", &LoginUIManagement::HideGameSettings)
            .op("ToggleGameSettings", &LoginUIManagement::ToggleGameSettings)
            .op("RestartGame", &LoginUIManagement::RestartGame)
            .op("ToggleCanvasLayer", &LoginUIManagement::ToggleCanvasLayer);
    }

  private:
    void refresh();
    void showDifficulty(float value);
    void showSpeed(float value);
};
