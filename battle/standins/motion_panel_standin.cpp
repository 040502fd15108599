/*
 * Slides a HUD bar vertically in game time until its anchored y reaches 0.
 */
#include "battle/standins/motion_panel_standin.h"

#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/world.h"

void MotionPanel::update() {
    if (!moving || done_) return;
    auto* rect = getComponent<eng::RectTransform>();
    if (!rect) return;
    const float dt = static_cast<float>(world().clock().deltaTime());
    float y = rect->anchoredPosition.y;
    if (direction == Direction::Up) {
        y += 400 * dt;
        done_ = y >= 0;
    } else {
        y -= 350 * dt;
        done_ = y <= 0;
    }
    // Overshoot is cut off: moving up from -3, a 0.02 s frame adds 8, and the resulting 5 is
    // stored as 0.
    rect->anchoredPosition = {0, done_ ? 0 : y};
}

LAWN_COMPONENT(MotionPanel)
