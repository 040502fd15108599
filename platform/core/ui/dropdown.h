#pragma once
// Drop-down lists.
#include <string>
#include <vector>

#include "platform/core/ui/graphics.h"
#include "platform/core/ui/selectables.h"

namespace eng {

// A caption with the selected option; a press opens the list of options below it.
class Dropdown : public Selectable {
  public:
    Ref<GameObject> captionText;  // a Label showing the selected option
    Event<int> onValueChanged;
    float itemHeight = 56;
    float fontSize = 30;
    std::string listSprite = "Sprites/UI/DropdownList";
    Color textColor{0.29f, 0.18f, 0.08f, 1};
    Color highlightColor{0.56f, 0.80f, 0.31f, 0.9f};

    const std::vector<std::string>& options() const { return options_; }
    void setOptions(std::vector<std::string> options);  // keeps the value in range, no notify
    void addOptions(const std::vector<std::string>& more);
    void clearOptions();
    int value() const { return value_; }  // -1 when there are no options
    void setValue(int index);             // clamped; raises onValueChanged when it changed
    void setValueWithoutNotify(int index);
    std::string selectedText() const;

    bool expanded() const { return expanded_; }
    void show();
    void hide();
    // The open list, canvas units: the whole list and the rectangle of item i.
    Rect listRect() const;
    Rect itemRect(int i) const;
    int hoveredItem() const { return hoveredItem_; }

    void awake() override;
    void onDisable() override;
    void uiPointerUp(Vec2, bool over) override;
    void uiKey(const InputEvent& e) override;
    void uiBlur() override { hide(); }
    // The open list's own pointer handling; true when it took the press.
    bool listPointer(Vec2 p, bool moved, bool down, bool up);
    void paintList(const UiPaint& p);

    template <class B>
    static void describe(B& b) {
        Selectable::describe(b);
        b.field("options", &Dropdown::options_)
            .field("value", &Dropdown::value_)
            .field("captionText", &Dropdown::captionText)
            .field("itemHeight", &Dropdown::itemHeight)
            .field("fontSize", &Dropdown::fontSize)
            .field("listSprite", &Dropdown::listSprite)
            .field("textColor", &Dropdown::textColor)
            .field("highlightColor", &Dropdown::highlightColor);
    }

  private:
    void refreshCaption();
    std::vector<std::string> options_;
    int value_ = 0;
    bool expanded_ = false;
    int hoveredItem_ = -1;
    int pressedItem_ = -1;
};

}  // namespace eng
