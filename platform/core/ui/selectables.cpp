// Selectables and their looks, buttons, toggles and sliders.
#include <algorithm>
#include <cmath>

#include "platform/core/ui/canvas.h"
#include "platform/core/ui/graphics.h"
#include "platform/core/ui/selectables.h"
#include "platform/input.h"
#include "platform/templates.h"

namespace eng {

// --- Selectable ---

bool Selectable::isInteractable() const {
    // A CanvasGroup counts while it is enabled, and one such group with interactable off anywhere
    // on the path is enough to refuse input.
    if (!interactable || !isActiveAndEnabled()) return false;
    for (GameObject* o = &gameObject(); o; o = o->parent()) {
        if (auto* g = o->getComponent<CanvasGroup>(); g && g->enabled() && !g->interactable)
            return false;
        // The walk ends at the nearest object with a Canvas, after that object's own group was
        // checked; groups above the canvas have no say.
        if (o->getComponent<Canvas>()) break;
    }
    return true;
}

// The lookup is cached under two keys: the structure-change counter and the object that
// targetGraphic points to. A null result is cached too, so a widget without a graphic does not
// search again on each look change.
Graphic* Selectable::target() const {
    GameObject* t = targetGraphic.get();
    if (targetFor_ == detail::structureChanges && targetFrom_ == t) return target_;
    targetFrom_ = t;
    targetFor_ = detail::structureChanges;
    // A targetGraphic that is set but has no Graphic gives null; the fallback to this object's own
    // graphics applies when targetGraphic is empty.
    if (t)
        target_ = t->getComponent<Graphic>();
    else if (auto* img = getComponent<Image>())
        target_ = img;
    else
        target_ = getComponent<Graphic>();
    return target_;
}

void Selectable::awake() { refreshLook(); }

void Selectable::onDisable() {
    hovered_ = pressed_ = false;
    refreshLook();
}

// The first match wins. A press that has slid off the widget has pressed_ without hovered_, so it
// looks Normal, or Highlighted if the focus came from the keyboard.
void Selectable::applyLook(bool interactableNow) {
    State s = !interactableNow                        ? State::Disabled
              : pressed_ && hovered_                  ? State::Pressed
              : hovered_ || (focused_ && focusShown_) ? State::Highlighted
                                                      : State::Normal;
    // Stored before the target is looked up, so state() is right even for a widget with no graphic
    // or with Transition::None.
    state_ = s;
    Graphic* g = target();
    if (!g) return;
    if (transition == Transition::ColorTint) {
        g->stateTint = s == State::Disabled      ? disabledColor
                       : s == State::Pressed     ? pressedColor
                       : s == State::Highlighted ? highlightedColor
                                                 : normalColor;
    } else if (auto* img = dynamic_cast<Image*>(g); img && transition == Transition::SpriteSwap) {
        img->spriteOverride = s == State::Disabled      ? disabledSprite
                              : s == State::Pressed     ? pressedSprite
                              : s == State::Highlighted ? highlightedSprite
                                                        : std::string();
    }
}

// --- Button ---

void Button::press() {
    // Pointer, keyboard and direct calls all meet here, so this one test guards every click.
    if (isInteractable()) onClick();
}

void Button::uiPointerUp(Vec2, bool over) {
    if (over) press();
}

void Button::uiKey(const InputEvent& e) {
    if (e.kind == InputEvent::Kind::KeyDown && (e.key == Key::Enter || e.key == Key::Space))
        press();
}

// --- Toggle ---

void Toggle::awake() {
    // Loading a scene writes on_ directly, past the setters, so the check mark has to be brought
    // in line here.
    Selectable::awake();
    showGraphic();
}

void Toggle::showGraphic() {
    if (GameObject* g = graphic.get()) g->setActive(on_);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    on_ = on;
    showGraphic();
}

void Toggle::setIsOn(bool on) {
    if (on == on_) return;
    setIsOnWithoutNotify(on);
    // Raised last: listeners already see the new isOn() and the matching check mark.
    onValueChanged(on_);
}

void Toggle::uiPointerUp(Vec2, bool over) {
    if (over && isInteractable()) setIsOn(!on_);
}

void Toggle::uiKey(const InputEvent& e) {
    if (e.kind == InputEvent::Kind::KeyDown && (e.key == Key::Enter || e.key == Key::Space) &&
        isInteractable())
        setIsOn(!on_);
}

// --- Slider ---

float Slider::clampValue(float v) const {
    // std::clamp needs lo <= hi, while the bounds may be stored in either order.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    // NaN must go before the clamp, which would let it through because its comparisons with NaN
    // are false.
    if (std::isnan(v)) v = lo;
    if (whole_) v = std::round(v);
    return std::clamp(v, lo, hi);
}

float Slider::normalizedValue() const {
    // Equal bounds would divide by zero below.
    if (max_ == min_) return 0;
    // Measured from min_ towards max_, also when they are reversed: min 10, max 0 and value 8 give
    // -2 / -10 = 0.2.
    return clamp01((value_ - min_) / (max_ - min_));
}

void Slider::set(float v, bool notify) {
    float nv = clampValue(v);
    bool moved = nv != value_;
    value_ = nv;
    // Needed even when the value stays: value 5 keeps its place in the list of numbers when the
    // range grows from 0..10 to 0..20, but its handle moves from 0.5 to 0.25.
    updateVisuals();
    if (moved && notify) onValueChanged(value_);
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }
void Slider::setNormalizedValue(float t) { set(lerp(min_, max_, clamp01(t)), true); }

void Slider::setRange(float lo, float hi) {
    min_ = lo;
    max_ = hi;
    set(value_, true);
}

void Slider::setWholeNumbers(bool on) {
    whole_ = on;
    set(value_, true);
}

void Slider::awake() {
    Selectable::awake();
    // A scene may give a value outside its range: it is clamped before anyone listens.
    set(value_, false);
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    if (GameObject* f = fillRect.get())
        if (auto* rt = f->getComponent<RectTransform>()) {
            (vertical ? rt->anchorMin.y : rt->anchorMin.x) = 0;
            (vertical ? rt->anchorMax.y : rt->anchorMax.x) = t;
        }
    // Both anchors get t, so the handle sits at one point of the axis, while the fill above spans
    // 0 to t. The other axis is left as laid out.
    if (GameObject* h = handleRect.get())
        if (auto* rt = h->getComponent<RectTransform>()) {
            (vertical ? rt->anchorMin.y : rt->anchorMin.x) = t;
            (vertical ? rt->anchorMax.y : rt->anchorMax.x) = t;
        }
}

void Slider::uiPointerDown(Vec2 p) { uiDrag(p); }

void Slider::uiDrag(Vec2 p) {
    auto* rt = rectTransform();
    if (!rt || !isInteractable()) return;
    Rect r = rt->rect();
    // With r.x = 100 and r.w = 200, a pointer at x = 150 gives 0.25. Points beyond the ends are
    // clamped by setNormalizedValue, and a rectangle without size gives 0 instead of a division by
    // zero.
    float t = vertical ? (r.h > 0 ? (p.y - r.y) / r.h : 0) : (r.w > 0 ? (p.x - r.x) / r.w : 0);
    setNormalizedValue(t);
}

void Slider::uiKey(const InputEvent& e) {
    if (e.kind != InputEvent::Kind::KeyDown || !isInteractable()) return;
    float step = whole_ ? 1.f : (max_ - min_) / 10.f;
    Key less = vertical ? Key::Down : Key::Left, more = vertical ? Key::Up : Key::Right;
    if (e.key == less) setValue(value_ - step);
    if (e.key == more) setValue(value_ + step);
}

LAWN_COMPONENT(Button)
LAWN_COMPONENT(Toggle)
LAWN_COMPONENT(Slider)

}  // namespace eng
