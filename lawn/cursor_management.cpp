/*
 * Shows one of two pointer pictures on a UI object that follows the pointer each late update,
 * while the system pointer stays hidden. The chosen index and the visibility are static, so
 * callers may change them with no instance alive; refresh() carries them to the image when there
 * is one.
 */
#include "lawn/cursor_management.h"

#include "platform/input.h"
#include "platform/log.h"
#include "platform/statics.h"
#include "platform/templates.h"
#include "platform/world.h"

void CursorManagement::awake() {
    // Set first, because 切换光标 reaches refresh() only through this reference.
    instance = eng::Ref<CursorManagement>(this);
    world().input().setSystemPointerHidden(true);
    光标 = {kDefault, kClick};
    切换光标(0);
}

void CursorManagement::onDestroy() {
    // A later instance may have taken over; its reference and the hidden system pointer must then
    // stay.
    if (instance.get() != this) return;
    instance.reset();
    world().input().setSystemPointerHidden(false);
}

void CursorManagement::切换光标(int i) {
    if (i < 0 || i >= static_cast<int>(光标.size())) {
        eng::log::warn("no cursor " + std::to_string(i));
        return;
    }
    current = i;
    if (auto* self = instance.get()) self->refresh();
}

void CursorManagement::setVisible(bool on) {
    visible = on;
    if (auto* self = instance.get()) self->refresh();
}

void CursorManagement::refresh() {
    auto* obj = image.get();
    if (!obj) return;
    if (auto* img = obj->getComponent<eng::Image>()) {
        img->sprite = 光标[current];
        img->raycastTarget = false;  // never in the way of a press
    }
    obj->setActive(visible && !world().input().touchDevice());
}

void CursorManagement::lateUpdate() {
    auto* obj = image.get();
    if (!obj || !obj->activeInHierarchy()) return;
    auto* rect = obj->getComponent<eng::RectTransform>();
    auto* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return;
    // The picture's top-left corner is the hot spot.
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0, 1};
    rect->anchoredPosition = canvas->screenToCanvas(world().input().pointerScreen());
}

LAWN_COMPONENT(CursorManagement)
LAWN_STATICS(CursorManagement)
