#pragma once
// Retained UI on canvases: rectangles anchored to their parent, widgets that raise callback
// lists, pointer routing that keeps presses over the UI away from the world below.
//
// Layout. A Canvas object is the root; UI objects are its descendants, each with a
// RectTransform. Canvas units have their origin at the canvas's lower-left corner, y up; the
// canvas is `referenceResolution` scaled to the window (match width or height). Inside a
// canvas the objects' own transforms (local position, rotation, scale) are not used: a UI
// object is placed only by its RectTransform's anchors, pivot, anchoredPosition and sizeDelta.
//
// Drawing. The canvas is one screen-space drawable on its sorting layer; it draws its subtree
// in hierarchy order (parents first, later siblings on top). ScrollViews and RectMasks clip
// their children; an open drop-down list is drawn last. A canvas inside another canvas is drawn
// (and hit) on its own, over the whole window.
//
// Pointer. Before the world's pointer reports, the UI finds the topmost raycast target under
// the pointer across all canvases (highest sorting layer and order first). If there is one,
// the world does not see the pointer this frame (Input::pointerOverUi). The press goes to the
// nearest selectable at or above that target; an active modal Panel blocks everything drawn
// below it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"
#include "platform/objects.h"
#include "platform/render.h"
#include "platform/world.h"

namespace eng {

class Canvas;
class Selectable;

// --- UTF-8 helpers (text fields count and cut whole characters) ---
namespace utf8 {
// Code points; an invalid byte counts as one (it is shown as U+FFFD).
size_t length(std::string_view s);
// UTF-16 code units: 2 for characters beyond U+FFFF, 1 otherwise.
size_t utf16Length(std::string_view s);
// Byte offset of code point `index` (clamped to the end).
size_t offsetOf(std::string_view s, size_t index);
// The longest prefix that is at most `maxUnits` UTF-16 units, never cutting a character.
std::string truncateUtf16(std::string_view s, size_t maxUnits);
// Valid UTF-8: invalid or overlong sequences and surrogates become U+FFFD.
std::string sanitize(std::string_view s);
}  // namespace utf8
using utf8::utf16Length;

// --- Layout ---

class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};   // pivot relative to the anchors' reference point, canvas units
    Vec2 sizeDelta{100, 100};  // size minus the anchors' span

    // The rectangle in canvas units (lower-left corner, y up), computed from the parents now.
    Rect rect() const;
    Vec2 size() const {
        Rect r = rect();
        return {r.w, r.h};
    }
    // Sets the size along one axis keeping the anchors (sizeDelta absorbs the anchors' span).
    void setWidth(float w);
    void setHeight(float h);
    void setSize(Vec2 s) {
        setWidth(s.x);
        setHeight(s.y);
    }
    // Pixels, top-left origin, as drawn.
    Rect pixelRect() const;
    Canvas* canvas() const;

    // Layout of this rectangle inside a parent rectangle (canvas units).
    Rect layoutIn(Rect parent) const;

    template <class B>
    static void describe(B& b) {
        b.field("anchorMin", &RectTransform::anchorMin)
            .field("anchorMax", &RectTransform::anchorMax)
            .field("pivot", &RectTransform::pivot)
            .field("anchoredPosition", &RectTransform::anchoredPosition)
            .field("sizeDelta", &RectTransform::sizeDelta);
    }
};

// Alpha, interactivity and raycast blocking for a whole subtree (a whole canvas on its root).
class CanvasGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    template <class B>
    static void describe(B& b) {
        b.field("alpha", &CanvasGroup::alpha)
            .field("interactable", &CanvasGroup::interactable)
            .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    }
};

// Clips the children's drawing and hit tests to this rectangle (mask heights, card strips).
class RectMask : public Component {};

class Graphic;

// One object of a canvas's frame, in drawing order (parents before children).
struct UiNode {
    GameObject* object = nullptr;
    Rect rect;  // canvas units
    Rect clip;  // what of the canvas is visible here
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipsChildren = false;
    bool modal = false;
    int end = 0;  // one past this node's last descendant
    int firstGraphic = 0, graphicCount = 0;
    Selectable* selectable = nullptr;  // nearest at or above this node, inside the canvas
};

class Canvas : public Drawable {
  public:
    enum class ScreenMatch { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
    Vec2 referenceResolution{1920, 1080};
    // Expand keeps the whole reference area visible (the canvas grows along the longer side);
    // Shrink fills the window with it (cutting the longer side).
    ScreenMatch screenMatch = ScreenMatch::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;  // 0: width decides the scale, 1: height
    // Sorted among world drawables by layer and order (so a world sprite on a higher layer,
    // such as an end screen, covers it); otherwise drawn over the whole world.
    bool sortWithWorld = false;

    Canvas() { sortingLayer = "UI"; }
    bool screenSpace() const override { return true; }
    bool sortsWithWorld() const override { return sortWithWorld; }
    void draw(Painter& p, const View& v) override;
    void awake() override;

    // Pixels per canvas unit for a window of `screenPx`.
    float scaleFor(Vec2 screenPx) const;
    float scale() const;  // for the world's current screen size
    Vec2 size() const;    // canvas units
    Vec2 screenToCanvas(Vec2 px) const;
    Vec2 canvasToScreen(Vec2 c) const;
    Rect canvasToScreen(Rect c) const;  // top-left origin

    // Lays the subtree out for a window of `screenPx`; nodes() holds the result.
    void layout(Vec2 screenPx);
    const std::vector<UiNode>& nodes() const { return nodes_; }
    const std::vector<Graphic*>& graphics() const { return graphics_; }

    template <class B>
    static void describe(B& b) {
        Drawable::describe(b);
        b.field("referenceResolution", &Canvas::referenceResolution)
            .field("screenMatch", &Canvas::screenMatch)
            .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
            .field("sortWithWorld", &Canvas::sortWithWorld);
    }

  private:
    void build(GameObject& o, int parent, Rect parentRect, Rect clip, float alpha, bool inter,
               bool blocks, Selectable* sel);
    std::vector<UiNode> nodes_;
    std::vector<Graphic*> graphics_;
    Vec2 layoutScreen_{};
};

// --- Graphics ---

struct UiPaint {
    Painter& painter;
    const Canvas& canvas;
    float scale;  // pixels per canvas unit
    Rect rect;    // canvas units
    float alpha;  // groups' alpha
    Rect px(Rect canvasRect) const { return canvas.canvasToScreen(canvasRect); }
};

class Graphic : public Component {
  public:
    Color color = Color::white();
    bool raycastTarget = true;
    virtual void paint(const UiPaint& p) = 0;
    // Whether a point of the rectangle (canvas units) counts as on this graphic.
    virtual bool hitTest(Vec2, const Rect&) const { return raycastTarget; }
    // Set by a selectable's colour transition; multiplies color.
    Color stateTint = Color::white();
    Color drawColor(const UiPaint& p) const {
        Color c = color * stateTint;
        c.a *= p.alpha;
        return c;
    }
    template <class B>
    static void describe(B& b) {
        b.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
    }
};

// A sprite stretched, sliced or partly filled over the rectangle.
class Image : public Graphic {
  public:
    enum class Type { Simple = 0, Sliced = 1, Filled = 2 };
    enum class Fill { Horizontal = 0, Vertical = 1 };
    std::string sprite;  // "Sprites/..."; empty fills the rectangle with the colour
    Type type = Type::Simple;
    bool preserveAspect = false;
    // Sliced: corners of `border` sprite units stay whole, drawn at `sliceScale` canvas units
    // per sprite unit; the edges and the middle repeat.
    float border = 0;
    float sliceScale = 1;
    Fill fillMethod = Fill::Horizontal;
    int fillOrigin = 0;  // 0: left / bottom, 1: right / top
    float fillAmount = 1;
    // Points whose sprite alpha is below this miss (0: the whole rectangle hits).
    float alphaHitThreshold = 0;

    void paint(const UiPaint& p) override;
    bool hitTest(Vec2 point, const Rect& rect) const override;
    // The sprite shown now (a selectable's sprite swap may replace `sprite`).
    const std::string& shownSprite() const {
        return spriteOverride.empty() ? sprite : spriteOverride;
    }
    std::string spriteOverride;

    template <class B>
    static void describe(B& b) {
        Graphic::describe(b);
        b.field("sprite", &Image::sprite)
            .field("imageType", &Image::type)
            .field("preserveAspect", &Image::preserveAspect)
            .field("border", &Image::border)
            .field("sliceScale", &Image::sliceScale)
            .field("fillMethod", &Image::fillMethod)
            .field("fillOrigin", &Image::fillOrigin)
            .field("fillAmount", &Image::fillAmount)
            .field("alphaHitThreshold", &Image::alphaHitThreshold);
    }
};

// Alpha of a sprite at a point (fractions from its top-left); the SDL backend installs one.
// Without one, sprites count as opaque.
using SpriteAlphaSampler = float (*)(std::string_view key, Vec2 frac);
void setSpriteAlphaSampler(SpriteAlphaSampler s);
float spriteAlphaAt(std::string_view key, Vec2 frac);

// A background image that may be modal: while active it blocks every widget drawn below it.
class Panel : public Image {
  public:
    bool modal = false;
    Panel() {
        sprite = "Sprites/UI/Panel";
        type = Type::Sliced;
        border = 40;
    }
    template <class B>
    static void describe(B& b) {
        Image::describe(b);
        b.field("modal", &Panel::modal);
    }
};

class Label : public Graphic {
  public:
    std::string text;
    float fontSize = 32;  // canvas units
    TextStyle::Align align = TextStyle::Align::Left;
    TextStyle::VAlign valign = TextStyle::VAlign::Middle;
    bool wrap = true;
    bool rich = true;
    bool bold = false;
    float lineSpacing = 1;
    // Auto-size: shrinks the font (down to minFontSize) until the text fits the rectangle.
    bool autoSize = false;
    float minFontSize = 10;

    Label() { raycastTarget = false; }
    void paint(const UiPaint& p) override;
    // The font size used by the last drawing (autoSize may have shrunk it).
    float shownFontSize() const { return shownSize_; }

    template <class B>
    static void describe(B& b) {
        Graphic::describe(b);
        b.field("text", &Label::text)
            .field("fontSize", &Label::fontSize)
            .field("align", &Label::align)
            .field("valign", &Label::valign)
            .field("wrap", &Label::wrap)
            .field("rich", &Label::rich)
            .field("bold", &Label::bold)
            .field("lineSpacing", &Label::lineSpacing)
            .field("autoSize", &Label::autoSize)
            .field("minFontSize", &Label::minFontSize);
    }

  private:
    float shownSize_ = 0;
    // Auto-size result for the last text and box, so it is not searched every frame.
    std::string fitText_;
    Vec2 fitBox_{};
    float fitFor_ = 0, fitSize_ = 0;
};

// --- Selectables ---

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

// The routing of one world's UI: pointer, focus and keyboard. Made by the first canvas.
class UiSystem : public WorldSystem {
  public:
    void beforeUpdate(World& w) override;
    // The topmost UI object under a screen point, or null; `blocked` tells a modal panel ate it.
    GameObject* raycast(World& w, Vec2 screenPx, bool* blocked = nullptr);
    Selectable* hovered() const { return hovered_.get(); }
    Selectable* focused() const { return focused_.get(); }
    TextInput* focusedInput() const { return focusedInput_.get(); }
    void setFocus(Selectable* s);
    void focusInput(TextInput* t);
    Dropdown* openDropdown() const { return openDropdown_.get(); }
    void setOpenDropdown(Dropdown* d) { openDropdown_ = Ref<Dropdown>(d); }

  private:
    struct Hit {
        Canvas* canvas = nullptr;
        int node = -1;
        bool blocked = false;
    };
    Hit find(World& w, Vec2 screenPx);
    void sortCanvases(World& w);
    void keyboard(World& w, Input& in);
    std::vector<Canvas*> canvases_;  // topmost first
    Ref<Selectable> hovered_, pressed_, focused_;
    Ref<TextInput> focusedInput_, pressedInput_;
    Ref<ScrollView> dragScroll_;
    Ref<Dropdown> openDropdown_;
    Vec2 pressAt_{};
    bool listTookPress_ = false;
};

}  // namespace eng
