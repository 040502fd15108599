/*
 * Times the glove's pause: 启动冷却 raises the flag and the mask, update() counts down and shrinks the
 * mask, and 重置冷却 clears both.
 */
#include "lawn/glove_ui_countdown.h"

#include <algorithm>

#include "battle/game_management.h"
#include "platform/templates.h"
#include "platform/world.h"

void GloveUI倒计时::awake() {
    if (auto* mask = 倒计时遮罩.get())
        倒计时遮罩RectTransform =
            eng::Ref<eng::RectTransform>(mask->getComponent<eng::RectTransform>());
}

void GloveUI倒计时::启动冷却() {
    if (GameManagement::levelData && GameManagement::levelData->GloveHaveNoCD) return;
    if (冷却中) return;
    冷却中 = true;
    剩余倒计时 = 倒计时时长;
    if (auto* mask = 倒计时遮罩.get()) mask->setActive(true);
    if (auto* sign = 能否使用.get()) sign->setActive(true);
    if (auto* rect = 倒计时遮罩RectTransform.get()) rect->setHeight(maskHeight);
}

void GloveUI倒计时::重置冷却() {
    if (auto* mask = 倒计时遮罩.get()) mask->setActive(false);
    if (auto* sign = 能否使用.get()) sign->setActive(false);
    冷却中 = false;
}

void GloveUI倒计时::update() {
    if (!冷却中) return;
    // Tested before the subtraction, so the mask is drawn at zero height for one frame before it
    // is hidden.
    if (剩余倒计时 <= 0) {
        重置冷却();
        return;
    }
    剩余倒计时 -= static_cast<float>(world().clock().deltaTime());
    if (auto* rect = 倒计时遮罩RectTransform.get()) {
        // With 2 of 5 seconds left the share is 0.4 and a 60-unit mask stands 24 high.
        float share = 倒计时时长 > 0 ? std::clamp(剩余倒计时 / 倒计时时长, 0.0f, 1.0f) : 0.0f;
        rect->setHeight(maskHeight * share);
    }
}

LAWN_COMPONENT(GloveUI倒计时)
