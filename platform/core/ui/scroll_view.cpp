// Scroll views: the content moves inside the view's rectangle, never past its edges.
#include <algorithm>

#include "platform/core/ui/canvas.h"
#include "platform/core/ui/scroll_view.h"
#include "platform/templates.h"

namespace eng {
namespace {
// Scrolls by moving the content's anchoredPosition, with offset() measuring how far it has gone
// from the view's top-left corner. Dragging, the wheel and the normalized setters work out a
// target offset and hand it to place(), which clamps it, moves the content and reports a change.
// The current position is not stored but read from the two rectangles each time, and if either is
// missing place() does nothing.
RectTransform* rectOf(const Ref<GameObject>& o) {
    return o ? o->getComponent<RectTransform>() : nullptr;
}
}  // namespace

Vec2 ScrollView::contentSize() const {
    auto* c = rectOf(content);
    return c ? c->size() : Vec2{};
}

Vec2 ScrollView::viewportSize() const {
    auto* v = rectTransform();
    return v ? v->size() : Vec2{};
}

Vec2 ScrollView::offset() const {
    auto* c = rectOf(content);
    auto* v = rectTransform();
    if (!c || !v) return {};
    Rect cr = c->rect(), vr = v->rect();
    // x: how far the content's left edge is left of the view's; y: how far its top is above.
    return {vr.x - cr.x, (cr.y + cr.h) - (vr.y + vr.h)};
}

Vec2 ScrollView::normalizedPosition() const {
    Vec2 over = contentSize() - viewportSize();
    Vec2 off = offset();
    float x = over.x > 0 ? clamp01(off.x / over.x) : 0.f;
    // Position 1 is the top: content 600 units taller than the view and scrolled down by 150 gives
    // 0.75. Content that fits counts as being at the top.
    float y = over.y > 0 ? clamp01(1 - off.y / over.y) : 1.f;
    return {x, y};
}

void ScrollView::place(Vec2 target) {
    auto* c = rectOf(content);
    auto* v = rectTransform();
    if (!c || !v) return;
    Vec2 over = contentSize() - viewportSize();
    Vec2 now = offset();
    Vec2 want{std::clamp(target.x, 0.f, std::max(0.f, over.x)),
              std::clamp(target.y, 0.f, std::max(0.f, over.y))};
    Vec2 before = normalizedPosition();
    // A larger x offset moves the content left and a larger y offset moves it up, hence the
    // opposite signs.
    c->anchoredPosition.x -= want.x - now.x;
    c->anchoredPosition.y += want.y - now.y;
    Vec2 after = normalizedPosition();
    if (!(after == before)) onValueChanged(after);
}

void ScrollView::setNormalizedPosition(Vec2 p) {
    Vec2 over = contentSize() - viewportSize();
    over.x = std::max(0.f, over.x);
    over.y = std::max(0.f, over.y);
    place({clamp01(p.x) * over.x, (1 - clamp01(p.y)) * over.y});
}

void ScrollView::setVerticalNormalizedPosition(float y) {
    Vec2 over = contentSize() - viewportSize();
    Vec2 now = offset();
    place({now.x, (1 - clamp01(y)) * std::max(0.f, over.y)});
}

void ScrollView::scrollBy(Vec2 d) {
    Vec2 now = offset();
    place({horizontal ? now.x + d.x : now.x, vertical ? now.y + d.y : now.y});
}

void ScrollView::uiPointerDown(Vec2 p) {
    dragStart_ = p;
    // Drags are measured from the press, not from the last event, so bringing the pointer back to
    // its start restores this offset even after pulling past an edge.
    offsetAtDrag_ = offset();
}

void ScrollView::uiDrag(Vec2 p) {
    if (!isInteractable()) return;
    Vec2 d = p - dragStart_;
    Vec2 now = offset();
    // Dragging up shows what is below; dragging left shows what is to the right.
    place({horizontal ? offsetAtDrag_.x - d.x : now.x, vertical ? offsetAtDrag_.y + d.y : now.y});
}

// The wheel moves the content sideways only when vertical scrolling is off.
void ScrollView::wheel(float notches) {
    if (!isInteractable()) return;
    if (vertical)
        scrollBy({0, -notches * scrollSensitivity});
    else if (horizontal)
        scrollBy({-notches * scrollSensitivity, 0});
}

LAWN_COMPONENT(ScrollView)

}  // namespace eng
