/*
 * Holds four independent components that react to the player or to the frame clock.
 * ResolutionSwitcher steps through a fixed list and then shows the size the display reports, not
 * the one it asked for. FullscreenToggle flips the mode at most once per frame, however many
 * instances hear the key. MotionPanel waits for startMove and then slides its bar to rest at y =
 * 0, and PicoButton tests the sprite's alpha under the pointer.
 */
#pragma once
// Display controls: the resolution switcher, the full-screen key, the sliding HUD bars and a
// push button that only takes presses on its drawn shape.
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/objects.h"
#include "platform/ui.h"

class ResolutionSwitcher : public eng::Component {
  public:
    std::vector<eng::Resolution> resolutions{{7680, 4320}, {5120, 2880}, {3840, 2160}, {3200, 1800},
                                             {2560, 1440}, {2560, 1080}, {2048, 1152}, {1920, 1080},
                                             {1600, 900},  {1440, 810},  {1366, 768},  {1280, 720},
                                             {1024, 576},  {960, 540}};
    // start replaces this when the current size is in the list. Otherwise it stays, and since
    // ChangeResolution advances before applying, the first press from 2 picks entry 3, 3200x1800.
    int currentResolutionIndex = 2;
    eng::Ref<eng::GameObject> resolutionText;    // Label
    eng::Ref<eng::GameObject> resolutionButton;  // Button

    void start() override;
    void update() override;
    void ChangeResolution();
    void SetResolution(int index);
    void UpdateResolutionText();
    const std::string& shownText() const { return shown_; }

    template <class B>
    static void describe(B& b) {
        b.field("currentResolutionIndex", &ResolutionSwitcher::currentResolutionIndex)
            .field("resolutionText", &ResolutionSwitcher::resolutionText)
            .field("resolutionButton", &ResolutionSwitcher::resolutionButton)
            .op("ChangeResolution", &ResolutionSwitcher::ChangeResolution)
            .op("UpdateResolutionText", &ResolutionSwitcher::UpdateResolutionText);
    }

  private:
    eng::Resolution lastShown_{};
    std::string shown_;
};

class FullscreenToggle : public eng::Component {
  public:
    void update() override;
    void ToggleFullscreen();
    template <class B>
    static void describe(B& b) {
        b.op("ToggleFullscreen", &FullscreenToggle::ToggleFullscreen);
    }
};

class MotionPanel : public eng::Component {
  public:
    // Up rises from a negative y and Down sinks from a positive one; a bar already at or past 0
    // for its direction snaps there on its first step.
    enum class Direction { Up = 0, Down = 1 };
    bool moving = false;
    Direction direction = Direction::Down;

    void update() override;
    void startMove() { moving = true; }
    bool done() const { return done_; }

    template <class B>
    static void describe(B& b) {
        b.field("moving", &MotionPanel::moving)
            .field("direction", &MotionPanel::direction)
            .op("startMove", &MotionPanel::startMove);
    }

  private:
    // Set on reaching 0 and not cleared again, so a panel slides once and a later startMove has no
    // effect.
    bool done_ = false;
};

class PicoButton : public eng::Button {
  public:
    // Alpha must be above this, not equal to it. A button without a sprite or with an empty
    // rectangle accepts every point.
    float alphaThreshold = 0.8f;

    void awake() override;
    void uiPointerEnter() override;
    void uiPointerExit() override;
    bool acceptsPoint(eng::Vec2 point, const eng::Rect& rect) const override;

    template <class B>
    static void describe(B& b) {
        eng::Button::describe(b);
        b.field("alphaThreshold", &PicoButton::alphaThreshold);
    }
};
