#pragma once
// Widgets that take the pointer and the keyboard: the selectable base, buttons, toggles and
// sliders.
#include <string>

#include "platform/core/ui/canvas.h"
#include "platform/input.h"
#include "platform/world.h"

namespace eng {

class Graphic;

class Selectable : public Component {
  public:
    enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2 };
    enum class State { Normal, Highlighted, Pressed, Disabled };
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<GameObject> targetGraphic;  // default: this object's Image
    Color normalColor = Color::white();
    Color highlightedColor{1.08f, 1.08f, 1.0f, 1};
    Color pressedColor{0.78f, 0.78f, 0.74f, 1};
    Color disabledColor{0.62f, 0.62f, 0.62f, 0.6f};
    std::string highlightedSprite, pressedSprite, disabledSprite;

    // Whether it takes input: its own flag and every group above it.
    bool isInteractable() const;
    State state() const { return state_; }
    bool hovered() const { return hovered_; }
    bool pressed() const { return pressed_; }
    bool focused() const { return focused_; }

    // Pointer and keyboard, called by the UI routing. Points are canvas units.
    virtual void uiPointerEnter() {}
    virtual void uiPointerExit() {}
    virtual void uiPointerDown(Vec2) {}
    virtual void uiDrag(Vec2) {}
    virtual void uiPointerUp(Vec2, bool over) { (void)over; }
    virtual void uiKey(const InputEvent&) {}
    virtual void uiFocus() {}
    virtual void uiBlur() {}
    // Scroll views take over a drag that starts on these (buttons in a list).
    virtual bool passesDragsToScroll() const { return true; }
    // A widget with an odd shape may refuse points of its rectangle (canvas units); the press
    // then goes to whatever lies below.
    virtual bool acceptsPoint(Vec2, const Rect&) const { return true; }

    void awake() override;
    void onDisable() override;
    // Applies the look for the current state to the target graphic.
    void refreshLook() { applyLook(isInteractable()); }
    // The same, with interactivity already known (the routing has it from the layout).
    void applyLook(bool interactableNow);

    template <class B>
    static void describe(B& b) {
        b.field("interactable", &Selectable::interactable)
            .field("transition", &Selectable::transition)
            .field("targetGraphic", &Selectable::targetGraphic)
            .field("normalColor", &Selectable::normalColor)
            .field("highlightedColor", &Selectable::highlightedColor)
            .field("pressedColor", &Selectable::pressedColor)
            .field("disabledColor", &Selectable::disabledColor)
            .field("highlightedSprite", &Selectable::highlightedSprite)
            .field("pressedSprite", &Selectable::pressedSprite)
            .field("disabledSprite", &Selectable::disabledSprite);
    }

  protected:
    Graphic* target() const;
    RectTransform* rectTransform() const { return getComponent<RectTransform>(); }

  private:
    friend class UiSystem;
    State state_ = State::Normal;
    // The target as last looked up, until components change or targetGraphic is set anew.
    mutable Graphic* target_ = nullptr;
    mutable const GameObject* targetFrom_ = nullptr;
    mutable uint64_t targetFor_ = UINT64_MAX;
    bool hovered_ = false, pressed_ = false, focused_ = false;
    bool focusShown_ = false;  // focus came from the keyboard: show it as highlighted
};

class Button : public Selectable {
  public:
    Event<> onClick;
    // Raises onClick as a click would (if interactable).
    void press();
    void uiPointerUp(Vec2, bool over) override;
    void uiKey(const InputEvent& e) override;
    template <class B>
    static void describe(B& b) {
        Selectable::describe(b);
        b.op("press", &Button::press);
    }
};

class Toggle : public Selectable {
  public:
    Ref<GameObject> graphic;  // shown while on (the check mark)
    Event<bool> onValueChanged;
    bool isOn() const { return on_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    void awake() override;
    void uiPointerUp(Vec2, bool over) override;
    void uiKey(const InputEvent& e) override;
    template <class B>
    static void describe(B& b) {
        Selectable::describe(b);
        b.field("isOn", &Toggle::on_).field("graphic", &Toggle::graphic);
    }

  private:
    void showGraphic();
    bool on_ = false;
};

class Slider : public Selectable {
  public:
    Ref<GameObject> fillRect;    // its anchorMax.x follows the value
    Ref<GameObject> handleRect;  // its anchors follow the value
    bool vertical = false;
    Event<float> onValueChanged;

    float value() const { return value_; }
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    float normalizedValue() const;
    // Values are clamped to the range (and rounded with wholeNumbers); NaN becomes the minimum.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    void setNormalizedValue(float t);
    // Bounds given in either order; the value is clamped again (and notified if it moved).
    void setRange(float lo, float hi);
    void setWholeNumbers(bool on);

    void awake() override;
    void uiPointerDown(Vec2 p) override;
    void uiDrag(Vec2 p) override;
    void uiKey(const InputEvent& e) override;
    bool passesDragsToScroll() const override { return false; }

    template <class B>
    static void describe(B& b) {
        Selectable::describe(b);
        b.field("minValue", &Slider::min_)
            .field("maxValue", &Slider::max_)
            .field("wholeNumbers", &Slider::whole_)
            .field("value", &Slider::value_)
            .field("fillRect", &Slider::fillRect)
            .field("handleRect", &Slider::handleRect)
            .field("vertical", &Slider::vertical);
    }

  private:
    float clampValue(float v) const;
    void set(float v, bool notify);
    void updateVisuals();
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

}  // namespace eng
