#pragma once
// Scroll views.
#include "platform/core/ui/selectables.h"
#include "platform/world.h"

namespace eng {

// A viewport over larger content that scrolls by dragging and by the wheel.
class ScrollView : public Selectable {
  public:
    Ref<GameObject> content;  // moved inside this object's rectangle
    bool horizontal = false;
    bool vertical = true;
    float scrollSensitivity = 60;  // canvas units per wheel notch
    Event<Vec2> onValueChanged;    // normalized position

    ScrollView() { transition = Transition::None; }

    // 0..1 per axis: horizontal 0 = left edge shown; vertical 1 = top shown (as scroll bars).
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setVerticalNormalizedPosition(float v);
    void scrollToTop() { setVerticalNormalizedPosition(1); }
    Vec2 contentSize() const;
    Vec2 viewportSize() const;
    void scrollBy(Vec2 canvasUnits);  // positive y shows lower content

    void uiPointerDown(Vec2 p) override;
    void uiDrag(Vec2 p) override;
    void wheel(float notches);
    bool passesDragsToScroll() const override { return false; }

    template <class B>
    static void describe(B& b) {
        Selectable::describe(b);
        b.field("content", &ScrollView::content)
            .field("horizontal", &ScrollView::horizontal)
            .field("vertical", &ScrollView::vertical)
            .field("scrollSensitivity", &ScrollView::scrollSensitivity);
    }

  private:
    // Moves the content so that its edges stay inside the overflow range.
    void place(Vec2 offset);
    Vec2 offset() const;  // how far the content is scrolled from its start (canvas units)
    Vec2 dragStart_{}, offsetAtDrag_{};
};

}  // namespace eng
