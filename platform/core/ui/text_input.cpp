// One-line text fields: UTF-8 editing by whole characters, input-method composition, limits in
// UTF-16 units (what the game's name checks count).
#include <algorithm>
#include <cmath>

#include "platform/core/ui/canvas.h"
#include "platform/core/ui/graphics.h"
#include "platform/core/ui/text_input.h"
#include "platform/core/ui/ui_system.h"
#include "platform/core/ui/utf8.h"
#include "platform/input.h"
#include "platform/templates.h"

namespace eng {

// --- platform hooks ---

namespace textinput {
namespace {
// A function-local static is built on first use, so install() works even when called during static
// initialisation.
Hooks& hooks() {
    static Hooks h;
    return h;
}
bool& on() {
    static bool v = false;
    return v;
}
}  // namespace
void install(Hooks h) { hooks() = h; }
void start() {
    on() = true;
    // Hooks are optional: without them active() still follows start() and stop().
    if (hooks().start) hooks().start();
}
void stop() {
    on() = false;
    if (hooks().stop) hooks().stop();
}
void setCaretRect(Rect px) {
    if (hooks().setCaretRect) hooks().setCaretRect(px);
}
bool active() { return on(); }
}  // namespace textinput

// --- editing ---

namespace {
// Text fields hold one line: control characters (newlines, tabs) are dropped.
std::string cleanInput(std::string_view in) {
    std::string s = utf8::sanitize(in);
    // Bytes of multi-byte characters are all 0x80 or above, so this cannot cut one. The cast
    // matters: where char is signed those bytes would be negative and be erased as control
    // characters.
    std::erase_if(s, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
    return s;
}
}  // namespace

// The text may have been loaded straight into text_, so it goes through the same cleaning and
// limit as any other, without an event.
void TextInput::awake() { setTextWithoutNotify(text_); }

void TextInput::onDisable() { blur(); }

void TextInput::setTextWithoutNotify(std::string_view t) {
    // The cleaned copy is complete before text_ is replaced, so `t` may be a view of text_ itself,
    // as in awake().
    std::string s = cleanInput(t);
    if (characterLimit > 0) s = utf8::truncateUtf16(s, size_t(characterLimit));
    text_ = std::move(s);
    size_t n = utf8::length(text_);
    // Caret and anchor are pulled back into the new text: a caret at 5 becomes 3 when the text
    // becomes "abc".
    caret_ = std::min(caret_, n);
    anchor_ = std::min(anchor_, n);
}

void TextInput::setText(std::string_view t) {
    std::string before = text_;
    setTextWithoutNotify(t);
    // Compared after cleaning, so a new text that differs just by a dropped newline raises
    // nothing.
    if (text_ != before) onValueChanged(text_);
}

void TextInput::setCaret(size_t cp, bool extend) {
    // Callers may pass a position past the end; the Right key relies on that.
    caret_ = std::min(cp, utf8::length(text_));
    if (!extend) anchor_ = caret_;
    caretBlink_ = world().clock().unscaledTime();
}

void TextInput::selectAll() {
    anchor_ = 0;
    caret_ = utf8::length(text_);
}

void TextInput::changed() {
    caretBlink_ = world().clock().unscaledTime();
    onValueChanged(text_);
}

// Raises no event, so callers follow it with changed(). Positions are code points and must become
// byte offsets first: in "aéb" the selection 1..2 is bytes 1..3, two bytes to erase.
void TextInput::eraseSelection() {
    if (!hasSelection()) return;
    size_t lo = std::min(anchor_, caret_), hi = std::max(anchor_, caret_);
    size_t a = utf8::offsetOf(text_, lo), b = utf8::offsetOf(text_, hi);
    text_.erase(a, b - a);
    caret_ = anchor_ = lo;
}

void TextInput::insert(std::string_view in) {
    std::string s = cleanInput(in);
    bool hadSelection = hasSelection();
    // The selection goes before the room is counted, so replaced text makes space: with limit 5
    // and "ell" selected in "hello", 2 units are used and 3 are free.
    eraseSelection();
    if (characterLimit > 0) {
        size_t used = utf8::utf16Length(text_);
        // The comparison keeps the unsigned subtraction from wrapping when the text is already
        // longer than the limit, for instance after the limit was lowered.
        size_t room = used >= size_t(characterLimit) ? 0 : size_t(characterLimit) - used;
        s = utf8::truncateUtf16(s, room);
    }
    if (s.empty()) {
        // Even if nothing is left to insert, the selection is gone and listeners must hear of it.
        if (hadSelection) changed();
        return;
    }
    text_.insert(utf8::offsetOf(text_, caret_), s);
    // Counted in code points, not in the bytes that were inserted.
    caret_ += utf8::length(s);
    anchor_ = caret_;
    changed();
}

void TextInput::backspace() {
    if (hasSelection()) {
        eraseSelection();
        changed();
        return;
    }
    if (caret_ == 0) return;
    size_t a = utf8::offsetOf(text_, caret_ - 1), b = utf8::offsetOf(text_, caret_);
    text_.erase(a, b - a);
    // The anchor moves along with the caret; otherwise the deletion would leave a selection
    // behind.
    anchor_ = --caret_;
    changed();
}

void TextInput::deleteForward() {
    if (hasSelection()) {
        eraseSelection();
        changed();
        return;
    }
    if (caret_ >= utf8::length(text_)) return;
    size_t a = utf8::offsetOf(text_, caret_), b = utf8::offsetOf(text_, caret_ + 1);
    text_.erase(a, b - a);
    changed();
}

void TextInput::setCaretFromPoint(Vec2 p) {
    auto* rt = getComponent<RectTransform>();
    // caretXs_ holds one entry per caret position, so length + 1. Another size means that the text
    // was not drawn since it changed, and the end is used instead.
    if (!rt || caretXs_.size() != utf8::length(text_) + 1) {
        setCaret(utf8::length(text_));
        return;
    }
    // textStart_ already includes the padding and the scroll, so x counts from the start of the
    // text, like caretXs_.
    float x = p.x - rt->rect().x - textStart_;
    size_t best = 0;
    // With positions 0, 10 and 24, x = 18 is 8 away from the second and 6 from the third, so the
    // caret goes to index 2. A tie keeps the earlier position.
    for (size_t i = 1; i < caretXs_.size(); ++i)
        if (std::fabs(caretXs_[i] - x) < std::fabs(caretXs_[best] - x)) best = i;
    setCaret(best);
}

void TextInput::focus() {
    if (!interactable || !isActiveAndEnabled()) return;
    world().system<UiSystem>().focusInput(this);
}

void TextInput::blur() {
    if (!focused_) return;
    // Cleared before the system is told: focusInput(nullptr) calls blur() again, and that call
    // must stop at the test above, or onEndEdit would be raised twice.
    focused_ = false;
    composition_.clear();
    auto& sys = world().system<UiSystem>();
    // When the focus is moving to another field, the system already holds that one, and it must
    // not be cleared here.
    if (sys.focusedInput() == this) sys.focusInput(nullptr);
    onEndEdit(text_);
}

void TextInput::handleEvent(const InputEvent& e, bool shift, bool ctrl) {
    using K = InputEvent::Kind;
    if (e.kind == K::Text) {
        // Committed text takes the place of the composition that led to it.
        composition_.clear();
        insert(e.text);
        return;
    }
    if (e.kind == K::Composition) {
        composition_ = cleanInput(e.text);
        return;
    }
    if (e.kind != K::KeyDown) return;
    // While the input method composes, the keys are its own (SDL still reports them).
    if (!composition_.empty()) return;
    size_t n = utf8::length(text_);
    switch (e.key) {
        case Key::Backspace:
            backspace();
            break;
        case Key::Delete:
            deleteForward();
            break;
        case Key::Left:
            // A plain arrow collapses the selection to its near end instead of moving: with anchor
            // 2 and caret 5, Left goes to 2 and Right to 5.
            if (hasSelection() && !shift)
                setCaret(std::min(anchor_, caret_));
            else
                setCaret(caret_ > 0 ? caret_ - 1 : 0, shift);
            break;
        case Key::Right:
            if (hasSelection() && !shift)
                setCaret(std::max(anchor_, caret_));
            else
                setCaret(caret_ + 1, shift);
            break;
        case Key::Home:
            setCaret(0, shift);
            break;
        case Key::End:
            setCaret(n, shift);
            break;
        case Key::A:
            if (ctrl) selectAll();
            break;
        case Key::Enter: {
            // A submit listener may destroy this field, so the reference is tested before blur()
            // touches it.
            Ref<TextInput> self(this);
            onSubmit(text_);
            if (self) blur();
            break;
        }
        case Key::Escape:
            blur();
            break;
        default:
            break;
    }
}

// --- drawing ---

void TextInput::paint(const UiPaint& p) {
    Color bg = drawColor(p);
    Rect box = p.px(p.rect);
    if (bg.a > 0) p.painter.fillRect(box, bg);
    float pad = padding * p.scale;
    Rect area{box.x + pad, box.y, std::max(0.f, box.w - 2 * pad), box.h};
    TextStyle st;
    st.sizePx = fontSize * p.scale;
    st.valign = TextStyle::VAlign::Middle;
    st.wrap = false;
    st.rich = false;
    // Has to return before pushClip, which is paired with the popClip at the end.
    if (st.sizePx < 1) return;
    p.painter.pushClip(area);
    if (text_.empty() && composition_.empty()) {
        if (!placeholder.empty()) {
            st.color = placeholderColor;
            st.color.a *= p.alpha;
            p.painter.drawText(placeholder, st, area);
        }
    }
    // What is shown: the text with the composition at the caret.
    size_t caretByte = utf8::offsetOf(text_, caret_);
    // With text "ab", the caret at 1 and composition "x", "axb" is drawn and the caret stands
    // after the "x"; text_ itself is unchanged.
    std::string shown = text_;
    shown.insert(caretByte, composition_);
    auto widthTo = [&](size_t bytes) {
        return bytes == 0 ? 0.f : p.painter.measureText(shown.substr(0, bytes), st, 0).x;
    };
    float caretX = widthTo(caretByte + composition_.size());
    float lineH = st.sizePx * 1.25f;
    // Scrolls just far enough to leave 2 pixels for the caret: a caret at 150 in an area of 100
    // gives 52 and lands at 98. The next lines follow it to the left edge and drop the scroll once
    // the caret fits without any.
    if (caretX - scrollPx_ > area.w - 2) scrollPx_ = caretX - area.w + 2;
    if (caretX - scrollPx_ < 0) scrollPx_ = caretX;
    if (caretX <= area.w - 2) scrollPx_ = 0;
    float x0 = area.x - scrollPx_;
    // Where each caret position lies, for placing the caret where the pointer presses.
    if (composition_.empty() && (text_ != measuredText_ || p.scale != measuredScale_)) {
        // Every prefix is measured, which is costly, so it is done again just when the text or the
        // scale changes. During a composition it waits, as `shown` then holds characters that are
        // not in the text.
        measuredText_ = text_;
        measuredScale_ = p.scale;
        caretXs_.clear();
        size_t n = utf8::length(text_);
        for (size_t i = 0; i <= n; ++i)
            caretXs_.push_back(widthTo(utf8::offsetOf(text_, i)) / p.scale);
    }
    // Updated on each paint, unlike caretXs_, because the scroll can change while the text does
    // not.
    textStart_ = (x0 - box.x) / p.scale;
    float yTop = area.y + (area.h - lineH) / 2;
    if (focused_ && hasSelection()) {
        size_t lo = utf8::offsetOf(text_, std::min(anchor_, caret_));
        size_t hi = utf8::offsetOf(text_, std::max(anchor_, caret_));
        // Selections exist only without a composition, so `shown` equals the text here.
        float a = widthTo(lo), b = widthTo(hi);
        Color sc = selectionColor;
        sc.a *= p.alpha;
        p.painter.fillRect({x0 + a, yTop, b - a, lineH}, sc);
    }
    if (!shown.empty()) {
        st.color = textColor;
        st.color.a *= p.alpha;
        float full = widthTo(shown.size());
        p.painter.drawText(shown, st, {x0, area.y, full + st.sizePx, area.h});
    }
    if (focused_) {
        Color cc = caretColor;
        cc.a *= p.alpha;
        if (!composition_.empty()) {
            // The composition is underlined until the input method commits it.
            float a = widthTo(caretByte);
            p.painter.fillRect({x0 + a, yTop + lineH - 2, caretX - a, 2}, cc);
        }
        double t = world().clock().unscaledTime() - caretBlink_;
        // The caret shows for the first 0.6 of each second since caretBlink_, so an edit or a
        // caret move makes it visible at once.
        if (std::fmod(t, 1.0) < 0.6) {
            float w = std::max(2.f, p.scale * 3);
            p.painter.fillRect({x0 + caretX, yTop, w, lineH}, cc);
        }
        Rect caretRect{x0 + caretX, yTop, 1, lineH};
        // The platform is told when the caret moves, not on each frame. Gaining focus resets
        // lastCaret_ to -1, -1 so that the first paint reports.
        if (!(caretRect.x == lastCaret_.x && caretRect.y == lastCaret_.y)) {
            lastCaret_ = caretRect;
            textinput::setCaretRect(caretRect);
        }
    }
    p.painter.popClip();
}

LAWN_COMPONENT(TextInput)

}  // namespace eng
