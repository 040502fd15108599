// Canvas scaling, rectangle layout and the canvas's frame: one flat list of its objects in
// drawing order, shared by drawing and pointer routing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/core/ui/canvas.h"
#include "platform/core/ui/graphics.h"
#include "platform/core/ui/scroll_view.h"
#include "platform/core/ui/selectables.h"
#include "platform/core/ui/ui_system.h"
#include "platform/input.h"
#include "platform/templates.h"

namespace eng {
namespace {

// Rectangles that do not overlap give zero width or height, never a negative size.
Rect intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

Vec2 worldScreen(const Component& c) { return c.world().input().screenSize(); }

// memcpy, not std::bit_cast: the browser build's library lacks it.
uint64_t bits(Vec2 v) {
    static_assert(sizeof(Vec2) == sizeof(uint64_t));
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

}  // namespace

// --- RectTransform ---

Rect RectTransform::layoutIn(Rect p) const {
    // The anchors pick a part of the parent, sizeDelta is added to its size, and the pivot fixes
    // the point that anchoredPosition moves. In a 100 by 50 parent with anchors and pivot at 0.5
    // and sizeDelta 20 by 10, the result is x 40, y 20, 20 by 10. With x anchors 0 and 1, a
    // sizeDelta.x of -10 gives width 90.
    Vec2 aMin{p.x + anchorMin.x * p.w, p.y + anchorMin.y * p.h};
    Vec2 aMax{p.x + anchorMax.x * p.w, p.y + anchorMax.y * p.h};
    Vec2 size = (aMax - aMin) + sizeDelta;
    Vec2 pivotAt{aMin.x + (aMax.x - aMin.x) * pivot.x + anchoredPosition.x,
                 aMin.y + (aMax.y - aMin.y) * pivot.y + anchoredPosition.y};
    return {pivotAt.x - pivot.x * size.x, pivotAt.y - pivot.y * size.y, size.x, size.y};
}

Canvas* RectTransform::canvas() const {
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* c = o->getComponent<Canvas>()) return c;
    return nullptr;
}

namespace {
// The rectangle of an object inside its canvas; objects without a RectTransform fill their
// parent.
Rect rectOf(const GameObject& o) {
    // The climb ends at the nearest canvas, whose rectangle starts at 0, 0 in its own units,
    // whatever lies above it.
    if (auto* c = o.getComponent<Canvas>()) {
        Vec2 s = c->size();
        return {0, 0, s.x, s.y};
    }
    Rect parent = o.parent() ? rectOf(*o.parent()) : Rect{};
    auto* rt = o.getComponent<RectTransform>();
    return rt ? rt->layoutIn(parent) : parent;
}
Rect parentRect(const GameObject& o) { return o.parent() ? rectOf(*o.parent()) : Rect{}; }
}  // namespace

// On the canvas object itself the anchors are ignored and the canvas size is returned.
Rect RectTransform::rect() const {
    if (gameObject().getComponent<Canvas>()) return rectOf(gameObject());
    return layoutIn(parentRect(gameObject()));
}

// Solves layoutIn() for sizeDelta. With x anchors 0 and 1 in a parent 300 wide, asking for 200
// stores -100; a later change of the parent's width changes this one too.
void RectTransform::setWidth(float w) {
    Rect p = parentRect(gameObject());
    sizeDelta.x = w - (anchorMax.x - anchorMin.x) * p.w;
}

void RectTransform::setHeight(float h) {
    Rect p = parentRect(gameObject());
    sizeDelta.y = h - (anchorMax.y - anchorMin.y) * p.h;
}

Rect RectTransform::pixelRect() const {
    Canvas* c = canvas();
    return c ? c->canvasToScreen(rect()) : Rect{};
}

// --- Canvas ---

void Canvas::awake() { world().system<UiSystem>(); }

// The sizes are held at 1 or more to keep the divisions and logarithms defined. For a 1000 by 500
// reference on a 2000 by 500 screen, Expand gives 1, Shrink 2 and an even blend about 1.41.
float Canvas::scaleFor(Vec2 screen) const {
    float rw = std::max(referenceResolution.x, 1.f), rh = std::max(referenceResolution.y, 1.f);
    float w = std::max(screen.x, 1.f), h = std::max(screen.y, 1.f);
    if (screenMatch == ScreenMatch::Expand) return std::min(w / rw, h / rh);
    if (screenMatch == ScreenMatch::Shrink) return std::max(w / rw, h / rh);
    // Blend in log space, so a window twice as wide and half as high keeps scale 1.
    float t = clamp01(matchWidthOrHeight);
    return std::exp2(lerp(std::log2(w / rw), std::log2(h / rh), t));
}

// With fitView this is the largest centred 16:9 box. A 2000 by 900 screen gives 1600 by 900
// starting at x 200.
Rect Canvas::areaFor(Vec2 screen) const {
    float w = std::max(screen.x, 1.f), h = std::max(screen.y, 1.f);
    if (!fitView) return {0, 0, w, h};
    constexpr float kAspect = 16.f / 9.f;
    const float aw = std::min(w, h * kAspect), ah = aw / kAspect;
    return {(w - aw) / 2, (h - ah) / 2, aw, ah};
}

float Canvas::scale() const {
    Rect a = areaFor(worldScreen(*this));
    return scaleFor({a.w, a.h});
}

Vec2 Canvas::size() const {
    Rect a = areaFor(worldScreen(*this));
    float k = scaleFor({a.w, a.h});
    return {a.w / k, a.h / k};
}

// Canvas y grows upwards and screen y downwards, hence the flip. With an 800 by 600 area at scale
// 2, pixel 100, 100 becomes 50, 250, and canvasToScreen() turns that back.
Vec2 Canvas::screenToCanvas(Vec2 px) const {
    Rect a = areaFor(worldScreen(*this));
    float k = scaleFor({a.w, a.h});
    return {(px.x - a.x) / k, (a.y + a.h - px.y) / k};
}

Vec2 Canvas::canvasToScreen(Vec2 c) const {
    Rect a = areaFor(worldScreen(*this));
    float k = scaleFor({a.w, a.h});
    return {a.x + c.x * k, a.y + a.h - c.y * k};
}

Rect Canvas::canvasToScreen(Rect c) const {
    // After a layout its screen size is used, so the rectangles match the nodes placed for that
    // size.
    Rect a = areaFor(layoutScreen_.x > 0 ? layoutScreen_ : worldScreen(*this));
    float k = scaleFor({a.w, a.h});
    // The flip turns the upper edge, c.y + c.h, into the y of the screen rectangle.
    return {a.x + c.x * k, a.y + a.h - (c.y + c.h) * k, c.w * k, c.h * k};
}

// Rebuilds the node list from nothing and notes each setting it used; settingsChanged() compares
// against these notes, so a new setting that affects layout has to be noted here too.
void Canvas::layout(Vec2 screenPx) {
    layoutScreen_ = screenPx;
    nodes_.clear();
    graphics_.clear();
    parentOf_.clear();
    rectOf_.clear();
    seenRects_.clear();
    seenGroups_.clear();
    seenPanels_.clear();
    seenReference_ = referenceResolution;
    seenMatch_ = screenMatch;
    seenMatchWidthOrHeight_ = matchWidthOrHeight;
    seenFitView_ = fitView;
    hierarchyChanged_ = false;
    Rect area = areaFor(screenPx);
    float k = scaleFor({area.w, area.h});
    Rect root{0, 0, area.w / k, area.h / k};
    GameObject& self = gameObject();
    float alpha = 1;
    bool inter = true, blocks = true;
    // Handled here because build() skips the group on the root; applying it in both places would
    // multiply its alpha twice.
    if (auto* g = self.getComponent<CanvasGroup>(); g && g->enabled()) {
        alpha = g->alpha;
        inter = g->interactable;
        blocks = g->blocksRaycasts;
        seenGroups_.push_back({g, g->alpha, g->interactable, g->blocksRaycasts});
    }
    // The canvas object itself is node 0 (a group or graphic on it applies to everything).
    build(self, -1, root, root, alpha, inter, blocks, nullptr);
}

// A changed group needs a full layout because its values are already folded into the nodes of its
// whole subtree.
bool Canvas::settingsChanged(Vec2 screenPx) const {
    if (screenPx != layoutScreen_ || referenceResolution != seenReference_ ||
        screenMatch != seenMatch_ || matchWidthOrHeight != seenMatchWidthOrHeight_ ||
        fitView != seenFitView_)
        return true;
    for (const SeenGroup& s : seenGroups_)
        if (s.group->alpha != s.alpha || s.group->interactable != s.interactable ||
            s.group->blocksRaycasts != s.blocksRaycasts)
            return true;
    for (const SeenPanel& s : seenPanels_)
        if (s.panel->modal != s.modal) return true;
    return false;
}

// Depends on build() numbering nodes depth first: seenRects_ is in node order and a subtree is the
// unbroken run from its node up to end.
bool Canvas::relayoutMovedRects() {
    bool any = false;
    int doneTo = 0;  // nodes before this were laid out again already
    for (SeenRect& s : seenRects_) {
        const RectTransform& rt = *s.rt;
        // Bit for bit and without branches: most frames nothing moved.
        if (((bits(rt.anchorMin) ^ bits(s.anchorMin)) | (bits(rt.anchorMax) ^ bits(s.anchorMax)) |
             (bits(rt.pivot) ^ bits(s.pivot)) |
             (bits(rt.anchoredPosition) ^ bits(s.anchoredPosition)) |
             (bits(rt.sizeDelta) ^ bits(s.sizeDelta))) == 0)
            continue;
        // Noted even if the node was already placed below, otherwise it would count as moved again
        // next time.
        s = {s.rt, s.node, rt.anchorMin, rt.anchorMax, rt.pivot, rt.anchoredPosition, rt.sizeDelta};
        any = true;
        // If nodes 3 (end 8) and 5 both moved, the pass for 3 already placed 5 from its current
        // values.
        if (s.node < doneTo) continue;
        // The moved rectangle and everything under it, as build() places them.
        const int end = nodes_[size_t(s.node)].end;
        for (int j = s.node; j < end; ++j) {
            UiNode& n = nodes_[size_t(j)];
            // The root is not in seenRects_, so j has a parent, and a parent's lower index means
            // its rectangle is already up to date.
            const UiNode& up = nodes_[size_t(parentOf_[size_t(j)])];
            n.rect = rectOf_[size_t(j)] ? rectOf_[size_t(j)]->layoutIn(up.rect) : up.rect;
            if (j > s.node) n.clip = up.clipsChildren ? intersect(up.clip, up.rect) : up.clip;
        }
        doneTo = end;
    }
    return any;
}

bool Canvas::layoutIfChanged(Vec2 screenPx) {
    // A changed hierarchy is checked first: the pointers seen may be gone then.
    if (hierarchyChanged_ || settingsChanged(screenPx)) {
        layout(screenPx);
        return true;
    }
    return relayoutMovedRects();
}

// Only sets a flag, so many changes in one frame cost a single layout. Walks right to the top, so
// outer canvases are marked as well.
void Canvas::hierarchyChanged(const GameObject& o) {
    if (detail::instances<Canvas>().empty()) return;
    for (const GameObject* p = &o; p; p = p->parent())
        for (auto& c : p->components())
            if (auto* canvas = c->as<Canvas>()) canvas->hierarchyChanged_ = true;
}

// Adds o and then its subtree, depth first. Alpha, interactable, blocking and the selectable are
// passed by value, so what one branch changes does not reach its siblings.
void Canvas::build(GameObject& o, int parent, Rect parentRect, Rect clip, float alpha, bool inter,
                   bool blocks, Selectable* sel) {
    int index = int(nodes_.size());
    // Takes the slot before the children take theirs. It is filled later by index, because a
    // reference would dangle once the recursion grows the vector.
    nodes_.emplace_back();
    parentOf_.push_back(parent);
    rectOf_.push_back(nullptr);
    UiNode n;
    n.object = &o;
    n.rect = parentRect;
    bool isRoot = parent < 0;
    n.firstGraphic = int(graphics_.size());
    for (auto& up : o.components()) {
        Component* c = up.get();
        if (auto* rt = c->as<RectTransform>()) {
            if (!isRoot) {
                n.rect = rt->layoutIn(parentRect);  // placement holds even if disabled
                rectOf_[size_t(index)] = rt;
                seenRects_.push_back({rt, index, rt->anchorMin, rt->anchorMax, rt->pivot,
                                      rt->anchoredPosition, rt->sizeDelta});
            }
            continue;
        }
        if (!c->enabled()) continue;
        if (auto* g = c->as<CanvasGroup>(); g && !isRoot) {
            alpha *= g->alpha;
            inter = inter && g->interactable;
            blocks = blocks && g->blocksRaycasts;
            seenGroups_.push_back({g, g->alpha, g->interactable, g->blocksRaycasts});
        } else if (auto* gr = c->as<Graphic>()) {
            graphics_.push_back(gr);
            if (auto* p = gr->as<Panel>()) {
                if (p->modal) n.modal = true;
                seenPanels_.push_back({p, p->modal});
            }
        } else if (auto* s = c->as<Selectable>()) {
            // Replaces the inherited one, so a node answers to the nearest selectable on itself or
            // above it.
            sel = s;
            if (s->as<ScrollView>()) n.clipsChildren = true;
        } else if (c->as<RectMask>()) {
            n.clipsChildren = true;
        }
    }
    n.graphicCount = int(graphics_.size()) - n.firstGraphic;
    n.clip = clip;
    n.alpha = alpha;
    n.interactable = inter;
    n.blocksRaycasts = blocks;
    n.selectable = sel;
    // A mask cuts its children, not its own graphics: n.clip stays the one inherited.
    Rect childClip = n.clipsChildren ? intersect(clip, n.rect) : clip;
    Rect childParent = n.rect;
    nodes_[index] = n;
    for (size_t i = 0; i < o.childCount(); ++i) {
        GameObject* ch = o.child(i);
        // Inactive objects and nested canvases (drawn on their own) are left out.
        if (!ch->activeInHierarchy() || ch->destroyed() || ch->getComponent<Canvas>()) continue;
        build(*ch, index, childParent, childClip, alpha, inter, blocks, sel);
    }
    // One past the last descendant; a leaf gets its own index + 1.
    nodes_[index].end = int(nodes_.size());
}

void Canvas::draw(Painter& p, const View&) {
    Vec2 screen = p.size();
    // Has to run before nodes_ is read, as it may rebuild the list.
    layoutIfChanged(screen);
    const Rect area = areaFor(screen);
    float k = scaleFor({area.w, area.h});
    // Clip stack: the node index where each pushed clip ends.
    int clipEnds[64];
    int depth = 0;
    for (int i = 0; i < int(nodes_.size()); ++i) {
        // Subtrees nest, so the top clip is the first to end and looking at it is enough. A mask
        // at node 2 with end 6 is popped before node 6 is drawn.
        while (depth > 0 && clipEnds[depth - 1] <= i) {
            p.popClip();
            --depth;
        }
        const UiNode& n = nodes_[i];
        if (n.alpha > 0) {
            for (int g = 0; g < n.graphicCount; ++g) {
                UiPaint paint{p, *this, k, n.rect, n.alpha};
                graphics_[n.firstGraphic + g]->paint(paint);
            }
        }
        // Pushed after the node's own graphics, so these are not cut. Nodes without descendants
        // need no clip, and the depth test keeps clipEnds in bounds.
        if (n.clipsChildren && n.end > i + 1 && depth < 64) {
            p.pushClip(canvasToScreen(n.rect));
            clipEnds[depth++] = n.end;
        }
    }
    while (depth-- > 0) p.popClip();
    // The open drop-down list of this canvas goes over everything else on it.
    if (auto* d = world().system<UiSystem>().openDropdown()) {
        // Drawn once all clips are popped, so masks around the drop-down do not cut its list; it
        // still takes the alpha of the drop-down's node.
        if (d->expanded() && d->gameObject().getComponentInParent<Canvas>() == this) {
            float alpha = 1;
            for (auto& n : nodes_)
                if (n.object == &d->gameObject()) alpha = n.alpha;
            UiPaint paint{p, *this, k, d->listRect(), alpha};
            d->paintList(paint);
        }
    }
}

LAWN_COMPONENT(RectTransform)
LAWN_COMPONENT(CanvasGroup)
LAWN_COMPONENT(RectMask)
LAWN_COMPONENT(Canvas)

}  // namespace eng
