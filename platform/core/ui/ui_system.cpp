// Pointer, focus and keyboard routing for every canvas of a world. Runs before the world's
// pointer reports, so a press the UI takes never reaches a collision area below it.
#include <algorithm>
#include <tuple>

#include "platform/core/ui/canvas.h"
#include "platform/core/ui/dropdown.h"
#include "platform/core/ui/scroll_view.h"
#include "platform/core/ui/selectables.h"
#include "platform/core/ui/text_input.h"
#include "platform/core/ui/ui_system.h"
#include "platform/input.h"

namespace eng {
namespace {
// A press becomes a scroll once it moved this far (canvas units).
constexpr float kDragThreshold = 12;

// Nearest T on `o` or above it, up to and including the first object with a Canvas. T is tested
// before the canvas, so one on the canvas object itself is found.
template <class T>
T* inParentWithinCanvas(GameObject* o) {
    for (; o; o = o->parent()) {
        if (auto* t = o->getComponent<T>()) return t;
        if (o->getComponent<Canvas>()) break;
    }
    return nullptr;
}

// A screen point in the canvas that holds `c`, else `fallback`.
Vec2 canvasPointFor(Component* c, Vec2 screen, Vec2 fallback) {
    Canvas* canvas = c ? c->gameObject().getComponentInParent<Canvas>() : nullptr;
    return canvas ? canvas->screenToCanvas(screen) : fallback;
}
}  // namespace

void UiSystem::sortCanvases(World& w) {
    // From the list of live canvases rather than a walk of the hierarchy: the sort key decides
    // the whole order, so the order they are found in does not matter.
    // Each key is made once: the layer is found by its name.
    // Most frames nothing about the canvases changed: the last order holds.
    const auto& live = detail::instances<Canvas>();
    const size_t layerCount = sorting::layers().size();
    size_t same = 0;
    bool unchanged = layerCount == sortedLayers_;
    for (Canvas* c : live) {
        if (!unchanged) break;
        if (!c->findableAndEnabled(w)) continue;
        const SortedCanvas* s = same < sortedFrom_.size() ? &sortedFrom_[same] : nullptr;
        // The serial is compared besides the pointer because a new canvas may be created at the
        // address of a destroyed one.
        unchanged = s && s->canvas == c && s->serial == c->creationSerial() &&
                    s->order == c->sortingOrder && s->layer == c->sortingLayer;
        ++same;
    }
    // The count catches canvases missing at the end: if A, B, C were sorted and A, B remain, both
    // match but 2 is not 3.
    if (unchanged && same == sortedFrom_.size()) return;
    sortedLayers_ = layerCount;
    sortedFrom_.clear();
    using Key = std::tuple<int, int, uint64_t>;
    std::vector<std::pair<Key, Canvas*>> keyed;
    for (Canvas* c : live)
        if (c->findableAndEnabled(w)) {
            // Kept in the order of the live list, not in sorted order, because the check above
            // walks that list.
            sortedFrom_.push_back({c, c->creationSerial(), c->sortingLayer, c->sortingOrder});
            keyed.push_back(
                {Key(sorting::layerIndex(c->sortingLayer), c->sortingOrder, c->creationSerial()),
                 c});
        }
    // Descending, so canvases_ starts with the topmost. On equal layer and order the later created
    // canvas comes first.
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    canvases_.clear();
    for (auto& [key, c] : keyed) canvases_.push_back(c);
}

UiSystem::Hit UiSystem::find(World&, Vec2 screenPx) {
    for (Canvas* c : canvases_) {
        Vec2 p = c->screenToCanvas(screenPx);
        auto& nodes = c->nodes();
        auto& graphics = c->graphics();
        // Later nodes lie on top, so the walk runs backwards and the first hit is the visible one.
        for (int i = int(nodes.size()) - 1; i >= 0; --i) {
            const UiNode& n = nodes[i];
            if (n.blocksRaycasts && n.rect.contains(p) && n.clip.contains(p)) {
                // acceptsPoint is asked just at the widget's own node; a child that belongs to the
                // widget is judged by its own graphics.
                bool refused = n.selectable && &n.selectable->gameObject() == n.object &&
                               !n.selectable->acceptsPoint(p, n.rect);
                // A node without graphics takes no pointer, whatever its rectangle.
                for (int g = 0; g < n.graphicCount && !refused; ++g)
                    if (graphics[n.firstGraphic + g]->hitTest(p, n.rect)) return {c, i, false};
            }
            // Nothing on or above the modal panel was hit: everything under it is blocked.
            if (n.modal) return {c, -1, true};
        }
    }
    return {};
}

GameObject* UiSystem::raycast(World& w, Vec2 screenPx, bool* blocked) {
    // Sorted and laid out here as well, so that a query made outside beforeUpdate does not read
    // stale rectangles.
    sortCanvases(w);
    for (Canvas* c : canvases_) c->layoutIfChanged(w.input().screenSize());
    Hit h = find(w, screenPx);
    if (blocked) *blocked = h.blocked;
    // A modal block has a canvas but node -1, so it returns null and differs from a plain miss by
    // `blocked`.
    return h.canvas && h.node >= 0 ? h.canvas->nodes()[h.node].object : nullptr;
}

void UiSystem::setFocus(Selectable* s) {
    Selectable* old = focused_.get();
    if (old == s) return;
    // Replaced before the callbacks run, so that uiBlur already finds the new focus in place.
    focused_ = Ref<Selectable>(s);
    if (old) {
        old->focused_ = old->focusShown_ = false;
        old->uiBlur();
        old->refreshLook();
    }
    if (s) {
        // The keyboard belongs either to a widget or to a text field, so focusing one releases the
        // other.
        if (focusedInput_) focusInput(nullptr);
        s->focused_ = true;
        s->uiFocus();
        s->refreshLook();
    }
}

void UiSystem::focusInput(TextInput* t) {
    TextInput* old = focusedInput_.get();
    if (old == t) return;
    // Must precede old->blur(): blur() compares itself with the focused input, and would otherwise
    // call back in here and clear the new field.
    focusedInput_ = Ref<TextInput>(t);
    if (old) {
        old->blur();
        textinput::stop();
    }
    if (t) {
        // focusedInput_ is already `t`, and setFocus(nullptr) leaves text fields alone, so the two
        // functions do not undo each other.
        setFocus(nullptr);
        t->focused_ = true;
        t->caretBlink_ = t->world().clock().unscaledTime();
        t->lastCaret_ = {-1, -1, 0, 0};
        textinput::start();
    }
}

void UiSystem::layOut(Vec2 screen) {
    for (Canvas* c : canvases_) c->layoutIfChanged(screen);
    // Looks follow interactivity set by code or groups.
    for (Canvas* c : canvases_)
        for (auto& n : c->nodes())
            if (n.selectable && &n.selectable->gameObject() == n.object)
                n.selectable->applyLook(n.interactable && n.selectable->interactable &&
                                        n.selectable->enabled());
}

void UiSystem::setHover(Selectable* s) {
    Selectable* old = hovered_.get();
    if (old == s) return;
    hovered_ = Ref<Selectable>(s);
    if (old) {
        old->hovered_ = false;
        old->uiPointerExit();
        old->refreshLook();
    }
    if (s) {
        s->hovered_ = true;
        s->uiPointerEnter();
        s->refreshLook();
    }
}

Dropdown* UiSystem::expandedList() {
    // A list that was closed, disabled or destroyed is forgotten here, and normal routing resumes.
    Dropdown* d = openDropdown_.get();
    if (d && d->expanded() && d->isActiveAndEnabled()) return d;
    openDropdown_.reset();
    return nullptr;
}

void UiSystem::routeToList(Dropdown& d, Input& in, Vec2 ptr) {
    const bool down = in.pointerDown(PointerButton::Left);
    const bool up = in.pointerUp(PointerButton::Left);
    // Nothing beneath the open list may stay highlighted.
    setHover(nullptr);
    if (down) listTookPress_ = true;
    // The list gets a release only if it also got the press; one that began before it opened is
    // not reported as its own.
    d.listPointer(canvasPointFor(&d, ptr, ptr), in.pointerMoved(), down, up && listTookPress_);
    if (up) listTookPress_ = false;
}

void UiSystem::press(const UiNode* node, Selectable* over, Vec2 ptr, Vec2 cp) {
    // Start point for the drag threshold, and for the scroll if the press turns into one.
    pressAt_ = cp;
    TextInput* field =
        node && node->interactable ? inParentWithinCanvas<TextInput>(node->object) : nullptr;
    if (field && field->interactable) {
        focusInput(field);
        field->setCaretFromPoint(canvasPointFor(field, ptr, cp));
    } else if (focusedInput_) {
        // A press outside any usable field ends the editing.
        focusInput(nullptr);
    }
    if (over) {
        pressed_ = Ref<Selectable>(over);
        over->pressed_ = true;
        setFocus(over);
        over->uiPointerDown(cp);
        over->refreshLook();
    } else if (!field) {
        // For a press on a field this is not needed, as focusInput has already dropped the widget
        // focus.
        setFocus(nullptr);
    }
}

void UiSystem::dragPressed(Selectable& p, Input& in, Vec2 ptr, Vec2 cp) {
    Vec2 pp = canvasPointFor(&p, ptr, cp);
    if (p.passesDragsToScroll() && !dragScroll_) {
        ScrollView* sv = inParentWithinCanvas<ScrollView>(p.gameObject().parent());
        // The distance counts in all directions: a move of (9, 9) is about 12.7 and starts the
        // scroll, while (12, 0) does not yet exceed 12.
        if (sv && sv->isInteractable() && (sv->horizontal || sv->vertical) &&
            (pp - pressAt_).length() > kDragThreshold) {
            // The list scrolls instead: the button under the finger is not pressed.
            p.pressed_ = false;
            p.refreshLook();
            // With pressed_ empty, release() sends no uiPointerUp, so the button under the finger
            // is not clicked.
            pressed_.reset();
            dragScroll_ = Ref<ScrollView>(sv);
            // Begins at the original press point rather than the present one, so the distance
            // already moved counts.
            sv->uiPointerDown(pressAt_);
        }
    }
    // pressed_ is read again because the scroll above may have taken the press away.
    if (pressed_ && in.pointerMoved()) pressed_->uiDrag(pp);
}

void UiSystem::release(Selectable* over, Vec2 ptr, Vec2 cp) {
    if (Selectable* p = pressed_.get()) {
        // The callback may destroy the widget, as when a button closes its own panel; the look is
        // refreshed only if it still exists.
        Ref<Selectable> keep(p);
        pressed_.reset();
        p->pressed_ = false;
        // It counts as a click only when the pointer is let go over the widget that was pressed.
        p->uiPointerUp(canvasPointFor(p, ptr, cp), over == p);
        if (keep) p->refreshLook();
    }
    dragScroll_.reset();
}

void UiSystem::routePointer(World& w, Input& in, Vec2 ptr) {
    const bool down = in.pointerDown(PointerButton::Left);
    const bool up = in.pointerUp(PointerButton::Left);
    const bool held = in.pointerHeld(PointerButton::Left);
    Hit hit = find(w, ptr);
    // A modal block also has a canvas, so the pointer counts as over the UI there too.
    if (hit.canvas) in.setPointerOverUi(true);
    const UiNode* node = hit.node >= 0 ? &hit.canvas->nodes()[hit.node] : nullptr;
    Vec2 cp = hit.canvas ? hit.canvas->screenToCanvas(ptr)
                         : (canvases_.empty() ? ptr : canvases_.front()->screenToCanvas(ptr));
    Selectable* over = node && node->interactable ? node->selectable : nullptr;
    // The node's flag dates from the layout; this asks the widget for its present state.
    if (over && !over->isInteractable()) over = nullptr;
    setHover(over);

    // Press, drag and release are handled in this order, so a press and release within one frame
    // still make a click.
    if (down) press(node, over, ptr, cp);
    if (Selectable* p = pressed_.get(); p && held && !down) dragPressed(*p, in, ptr, cp);
    // Comes after dragPressed, so a scroll that has just begun gets its first movement in the same
    // frame.
    if (ScrollView* sv = dragScroll_.get(); sv && held && in.pointerMoved())
        sv->uiDrag(canvasPointFor(sv, ptr, cp));
    if (up) release(over, ptr, cp);

    if (in.wheel() != 0 && node && node->interactable)
        if (ScrollView* sv = inParentWithinCanvas<ScrollView>(node->object)) sv->wheel(in.wheel());
}

void UiSystem::beforeUpdate(World& w) {
    Input& in = w.input();
    // Routing reads canvases_ and their nodes, so sorting and then layout must come first.
    sortCanvases(w);
    layOut(in.screenSize());
    const Vec2 ptr = in.pointerScreen();
    // An open drop-down list sits over everything and takes every press until it closes.
    if (Dropdown* d = expandedList()) {
        in.setPointerOverUi(true);
        routeToList(*d, in, ptr);
        keyboard(w, in);
        return;
    }
    // The release of the press that closed a list belongs to nobody.
    if (listTookPress_) {
        // Until the button is up, neither pointer nor keyboard is routed.
        in.setPointerOverUi(true);
        if (in.pointerUp(PointerButton::Left)) listTookPress_ = false;
        return;
    }
    routePointer(w, in, ptr);
    keyboard(w, in);
}

void UiSystem::keyboard(World&, Input& in) {
    const bool shift = in.key(Key::LeftShift) || in.key(Key::RightShift);
    const bool ctrl = in.key(Key::LeftCtrl) || in.key(Key::RightCtrl);
    auto tab = [&](const InputEvent& e) {
        return e.kind == InputEvent::Kind::KeyDown && e.key == Key::Tab;
    };
    // Tab walks the focusable widgets in drawing order (inside the top modal panel, if any).
    auto focusNext = [&] {
        std::vector<Component*> order;
        // canvases_ runs from top to bottom, so it is walked in reverse to get drawing order.
        for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
            auto& nodes = (*it)->nodes();
            int from = 0, to = int(nodes.size());
            for (int i = 0; i < int(nodes.size()); ++i)
                if (nodes[i].modal) from = i, to = nodes[i].end, order.clear();
            for (int i = from; i < to; ++i) {
                const UiNode& n = nodes[i];
                if (!n.interactable) continue;
                if (auto* t = n.object->getComponent<TextInput>(); t && t->interactable)
                    order.push_back(t);
                else if (n.selectable && &n.selectable->gameObject() == n.object &&
                         !dynamic_cast<ScrollView*>(n.selectable) && n.selectable->isInteractable())
                    order.push_back(n.selectable);
            }
        }
        if (order.empty()) return;
        Component* cur = focusedInput_ ? static_cast<Component*>(focusedInput_.get())
                                       : static_cast<Component*>(focused_.get());
        auto at = std::find(order.begin(), order.end(), cur);
        // If nothing in the list has the focus, Tab takes the first entry. Otherwise it wraps:
        // with three entries, Shift+Tab from 0 gives (0 + 3 - 1) % 3 = 2.
        size_t i = at == order.end() ? 0 : size_t(at - order.begin());
        if (at != order.end())
            i = shift ? (i + order.size() - 1) % order.size() : (i + 1) % order.size();
        if (auto* t = dynamic_cast<TextInput*>(order[i]))
            focusInput(t);
        else if (auto* s = static_cast<Selectable*>(order[i])) {
            setFocus(s);
            // Set after setFocus, as focus by pointer does not show the highlight.
            s->focusShown_ = true;
            s->refreshLook();
        }
    };

    if (TextInput* t = focusedInput_.get()) {
        if (!t->focused() || !t->isActiveAndEnabled()) {
            focusInput(nullptr);
            return;
        }
        // Handling an event may destroy or blur the field, so both are tested before each one.
        Ref<TextInput> alive(t);
        for (const auto& e : in.events()) {
            if (!alive || !t->focused()) break;
            if (tab(e)) {
                focusNext();
                // The rest of this frame's events is dropped, so they do not reach the field that
                // was left.
                break;
            }
            t->handleEvent(e, shift, ctrl);
        }
        return;
    }
    for (const auto& e : in.events()) {
        if (e.kind != InputEvent::Kind::KeyDown) continue;
        if (tab(e)) {
            focusNext();
            continue;
        }
        // Read anew for each event, since Tab or a key handler may have moved the focus.
        Selectable* s = focused_.get();
        if (!s) continue;
        if (!s->isActiveAndEnabled()) {
            setFocus(nullptr);
            continue;
        }
        s->uiKey(e);
    }
}

}  // namespace eng
