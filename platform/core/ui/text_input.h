#pragma once
// One-line text fields.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ui/graphics.h"
#include "platform/input.h"
#include "platform/world.h"

namespace eng {

// One line of editable text. Takes UTF-8 from the platform's text events, so input methods
// work; their composition is shown at the caret until committed. The caret and selection count
// code points; the limit counts UTF-16 units, and no edit ever splits a character.
class TextInput : public Graphic {
  public:
    std::string placeholder;
    int characterLimit = 0;  // UTF-16 units; 0: none
    float fontSize = 32;
    Color textColor{0.29f, 0.18f, 0.08f, 1};
    Color placeholderColor{0.29f, 0.18f, 0.08f, 0.45f};
    Color selectionColor{0.56f, 0.80f, 0.31f, 0.55f};
    Color caretColor{0.29f, 0.18f, 0.08f, 1};
    float padding = 16;
    bool interactable = true;

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;  // when it loses focus (also after Enter)
    Event<const std::string&> onSubmit;   // Enter

    TextInput() { color = Color::clear(); }
    const std::string& text() const { return text_; }
    void setText(std::string_view t);  // sanitised and truncated; raises onValueChanged
    void setTextWithoutNotify(std::string_view t);
    size_t caret() const { return caret_; }  // code points
    size_t selectionAnchor() const { return anchor_; }
    bool hasSelection() const { return anchor_ != caret_; }
    void setCaret(size_t cp, bool extendSelection = false);
    // The caret position nearest to a point (canvas units), as last drawn; the end if never.
    void setCaretFromPoint(Vec2 canvasPoint);
    void selectAll();
    const std::string& composition() const { return composition_; }
    bool focused() const { return focused_; }
    void focus();
    void blur();

    // Edits as the keyboard makes them.
    void insert(std::string_view utf8);
    void backspace();
    void deleteForward();

    void paint(const UiPaint& p) override;
    void awake() override;
    void onDisable() override;
    // Called by the routing while focused, with this frame's events in order.
    void handleEvent(const InputEvent& e, bool shift, bool ctrl);

    template <class B>
    static void describe(B& b) {
        Graphic::describe(b);
        b.field("text", &TextInput::text_)
            .field("placeholder", &TextInput::placeholder)
            .field("characterLimit", &TextInput::characterLimit)
            .field("fontSize", &TextInput::fontSize)
            .field("textColor", &TextInput::textColor)
            .field("placeholderColor", &TextInput::placeholderColor)
            .field("padding", &TextInput::padding)
            .field("interactable", &TextInput::interactable);
    }

  private:
    friend class UiSystem;
    void eraseSelection();
    void changed();
    Rect lastCaret_{-1, -1, 0, 0};
    std::string text_, composition_;
    size_t caret_ = 0, anchor_ = 0;
    bool focused_ = false;
    float scrollPx_ = 0;          // how far the text is pushed left to keep the caret visible
    std::vector<float> caretXs_;  // canvas units from the text's start, per caret position
    std::string measuredText_;
    float measuredScale_ = 0;
    float textStart_ = 0;  // canvas units from the field's left edge
    double caretBlink_ = 0;
};

}  // namespace eng
