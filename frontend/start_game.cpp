/*
 * Waits for two quick presses, then runs one coroutine that darkens the veil, loads nextScene and
 * clears the veil again. isTransitioning stays set, so further presses are ignored. Presses and
 * fades are timed by the unscaled clock, so a changed time scale doesn't affect them.
 */
#include "frontend/start_game.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/world.h"

void StartGame::update() {
    if (isTransitioning || !world().input().pointerDown(eng::PointerButton::Left)) return;
    const float t = static_cast<float>(world().clock().unscaledTime());
    // Presses at 5.0 and 5.2 s count as a pair; the initial -1000 keeps a first press from doing
    // so.
    if (t - lastTapTime <= doubleTapTime) {
        isTransitioning = true;
        startRoutine(Transition());
    }
    lastTapTime = t;
}

float StartGame::alpha() const {
    auto* img = fadeImage ? fadeImage->getComponent<eng::Image>() : nullptr;
    return img ? img->color.a : 0;
}

void StartGame::setAlpha(float a) {
    if (auto* img = fadeImage ? fadeImage->getComponent<eng::Image>() : nullptr) {
        img->color.a = a;
        img->raycastTarget = a > 0;  // the veil blocks presses while it is there
    }
}

eng::Routine StartGame::Fade(float target) {
    const float start = alpha();
    float elapsed = 0;
    // A fadeDuration of 0 skips the loop, and with it the division.
    while (elapsed < fadeDuration) {
        co_await eng::nextFrame();
        elapsed += static_cast<float>(world().clock().unscaledDeltaTime());
        setAlpha(start + (target - start) * std::clamp(elapsed / fadeDuration, 0.f, 1.f));
    }
    setAlpha(target);
}

eng::Routine StartGame::Transition() {
    // The veil outlives the title so that it can lift again over the menu.
    world().keepAcrossScenes(&gameObject());
    co_await Fade(1);
    world().loadScene(nextScene);
    co_await eng::nextFrame();
    co_await Fade(0);
    // Kept across scenes, the object has to remove itself.
    world().destroy(&gameObject());
}

LAWN_COMPONENT(StartGame)
