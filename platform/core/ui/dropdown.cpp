// Drop-down lists: a caption, and a list of options that opens below (or above) it.
#include <algorithm>

#include "platform/core/ui/canvas.h"
#include "platform/core/ui/dropdown.h"
#include "platform/core/ui/graphics.h"
#include "platform/core/ui/selectables.h"
#include "platform/core/ui/ui_system.h"
#include "platform/input.h"
#include "platform/templates.h"

namespace eng {
namespace {
// Keeps a list of options with one selected, and opens, steers and paints the list. setOptions and
// setValueWithoutNotify hold value_ inside the list, or at -1 when it is empty, and refresh the
// caption; setValue adds the event. show and hide keep expanded_ in step with the UiSystem's
// open-dropdown slot, while listPointer and uiKey choose a row by calling hide and then setValue.
// Hit tests and paintList share itemRect, so rows are clicked where they are drawn.
constexpr float kListPadding = 10;
}

// Options and value can be filled in through describe(), which bypasses setOptions, so they are
// passed through it here to clamp the value and write the caption.
void Dropdown::awake() {
    Selectable::awake();
    setOptions(std::move(options_));
}

void Dropdown::onDisable() {
    hide();
    Selectable::onDisable();
}

void Dropdown::setOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    // A value of 4 with three new options becomes 2. An empty list gives -1, and the next
    // non-empty list brings that back to 0.
    value_ = options_.empty() ? -1 : std::clamp(value_, 0, int(options_.size()) - 1);
    if (options_.empty()) hide();
    refreshCaption();
}

void Dropdown::addOptions(const std::vector<std::string>& more) {
    auto all = options_;
    all.insert(all.end(), more.begin(), more.end());
    setOptions(std::move(all));
}

void Dropdown::clearOptions() { setOptions({}); }

void Dropdown::setValueWithoutNotify(int index) {
    if (options_.empty()) return;
    value_ = std::clamp(index, 0, int(options_.size()) - 1);
    refreshCaption();
}

// Compares after clamping, so asking for 9 when the last of three options is already selected
// raises no event.
void Dropdown::setValue(int index) {
    if (options_.empty()) return;
    int before = value_;
    setValueWithoutNotify(index);
    if (value_ != before) onValueChanged(value_);
}

std::string Dropdown::selectedText() const {
    return value_ >= 0 && value_ < int(options_.size()) ? options_[value_] : std::string();
}

void Dropdown::refreshCaption() {
    if (GameObject* c = captionText.get())
        if (auto* l = c->getComponent<Label>()) l->text = selectedText();
}

void Dropdown::show() {
    if (options_.empty() || !isInteractable()) return;
    expanded_ = true;
    hoveredItem_ = value_;
    pressedItem_ = -1;
    world().system<UiSystem>().setOpenDropdown(this);
}

void Dropdown::hide() {
    expanded_ = false;
    pressedItem_ = -1;
    auto& sys = world().system<UiSystem>();
    // hide also runs on blur and disable, when another dropdown may hold the slot, so the slot is
    // cleared only if it is this one's.
    if (sys.openDropdown() == this) sys.setOpenDropdown(nullptr);
}

Rect Dropdown::listRect() const {
    auto* rt = getComponent<RectTransform>();
    if (!rt) return {};
    Rect r = rt->rect();
    // Three options 56 high need 3 * 56 + 20 = 188 units. With y up, a dropdown whose bottom is at
    // 100 would put the list at -88, so it opens upwards instead.
    float h = float(options_.size()) * itemHeight + 2 * kListPadding;
    Rect list{r.x, r.y - h, r.w, h};
    // No room below: open upwards.
    if (list.y < 0) list.y = r.y + r.h;
    return list;
}

Rect Dropdown::itemRect(int i) const {
    Rect l = listRect();
    float top = l.y + l.h - kListPadding;
    return {l.x + kListPadding, top - float(i + 1) * itemHeight, l.w - 2 * kListPadding,
            itemHeight};
}

bool Dropdown::listPointer(Vec2 p, bool moved, bool down, bool up) {
    if (!expanded_) return false;
    // A still pointer leaves the keyboard's choice alone.
    if (moved || down || up) {
        hoveredItem_ = -1;
        for (int i = 0; i < int(options_.size()); ++i)
            if (itemRect(i).contains(p)) hoveredItem_ = i;
    }
    if (down) {
        // A press outside the list closes it and goes no further, as a click-away should.
        if (!listRect().contains(p)) {
            hide();
            return true;
        }
        // A press on the padding stores -1, so the release that follows chooses nothing.
        pressedItem_ = hoveredItem_;
    }
    if (up && pressedItem_ >= 0) {
        // Press and release must be on the same row; releasing on another one chooses nothing and
        // leaves the list open.
        int chosen = pressedItem_ == hoveredItem_ ? pressedItem_ : -1;
        pressedItem_ = -1;
        if (chosen >= 0) {
            // Closed first, so listeners of onValueChanged find the list already shut.
            hide();
            setValue(chosen);
        }
    }
    return true;
}

void Dropdown::uiPointerUp(Vec2, bool over) {
    if (!over) return;
    if (expanded_)
        hide();
    else
        show();
}

void Dropdown::uiKey(const InputEvent& e) {
    if (e.kind != InputEvent::Kind::KeyDown || options_.empty() || !isInteractable()) return;
    int n = int(options_.size());
    if (expanded_) {
        // With no row hovered (-1), Down and Up both land on row 0.
        if (e.key == Key::Down) hoveredItem_ = std::min(n - 1, hoveredItem_ + 1);
        if (e.key == Key::Up) hoveredItem_ = std::max(0, hoveredItem_ - 1);
        if (e.key == Key::Escape) hide();
        if (e.key == Key::Enter || e.key == Key::Space) {
            int chosen = hoveredItem_;
            hide();
            if (chosen >= 0) setValue(chosen);
        }
        return;
    }
    if (e.key == Key::Down) setValue(value_ + 1);
    if (e.key == Key::Up) setValue(value_ - 1);
    if (e.key == Key::Enter || e.key == Key::Space) show();
}

void Dropdown::paintList(const UiPaint& p) {
    if (!expanded_ || options_.empty()) return;
    Rect lr = listRect();
    Vec2 nat = spriteNaturalSize(listSprite);
    Rect px = p.px(lr);
    if (nat.x > 0) {
        // The list's frame is a sliced image like a panel's.
        Image look;
        look.sprite = listSprite;
        look.type = Image::Type::Sliced;
        look.border = 24;
        look.sliceScale = 0.6f;
        UiPaint lp{p.painter, p.canvas, p.scale, lr, p.alpha};
        look.paint(lp);
    } else {
        p.painter.fillRect(px, {0.99f, 0.95f, 0.84f, p.alpha});
    }
    TextStyle st;
    st.sizePx = fontSize * p.scale;
    st.valign = TextStyle::VAlign::Middle;
    st.wrap = false;
    st.rich = false;
    for (int i = 0; i < int(options_.size()); ++i) {
        Rect ir = itemRect(i);
        Rect ipx = p.px(ir);
        if (i == hoveredItem_) {
            Color h = highlightColor;
            h.a *= p.alpha;
            p.painter.fillRect(ipx, h);
        }
        if (i == value_) {
            // A leaf-green mark beside the chosen option.
            float s = ipx.h * 0.28f;
            p.painter.fillRect({ipx.x + ipx.h * 0.25f, ipx.y + (ipx.h - s) / 2, s, s},
                               {0.30f, 0.60f, 0.16f, p.alpha});
        }
        st.color = textColor;
        st.color.a *= p.alpha;
        st.bold = i == value_;
        // In a row 56 pixels high the mark spans about 14 to 30 pixels from the left and the text
        // starts at 44.8, clear of it.
        Rect textBox{ipx.x + ipx.h * 0.8f, ipx.y, ipx.w - ipx.h * 0.8f, ipx.h};
        p.painter.pushClip(ipx);
        p.painter.drawText(options_[i], st, textBox);
        p.painter.popClip();
    }
}

LAWN_COMPONENT(Dropdown)

}  // namespace eng
