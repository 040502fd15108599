#pragma once
// Canvases and the layout of their rectangles: anchors, groups, masks and the frame of nodes.
#include <vector>

#include "platform/objects.h"
#include "platform/render.h"

namespace eng {

class Canvas;
class Graphic;
class Panel;
class Selectable;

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
    // Laid out over the lawn's 16:9 view (centred in the window) instead of the whole window,
    // so a HUD stays on the lawn at any window shape.
    bool fitView = false;

    Canvas() {
        sortingLayer = "UI";
        detail::instances<Canvas>().push_back(this);
    }
    ~Canvas() override { std::erase(detail::instances<Canvas>(), this); }
    bool screenSpace() const override { return true; }
    bool sortsWithWorld() const override { return sortWithWorld; }
    void draw(Painter& p, const View& v) override;
    void awake() override;

    // Pixels per canvas unit for a window of `screenPx`.
    float scaleFor(Vec2 screenPx) const;
    // The part of a window of `screenPx` that the canvas covers (pixels, top-left origin).
    Rect areaFor(Vec2 screenPx) const;
    float scale() const;  // for the world's current screen size
    Vec2 size() const;    // canvas units
    Vec2 screenToCanvas(Vec2 px) const;
    Vec2 canvasToScreen(Vec2 c) const;
    Rect canvasToScreen(Rect c) const;  // top-left origin

    // Lays the subtree out for a window of `screenPx`; nodes() holds the result.
    void layout(Vec2 screenPx);
    // The same, skipped when nothing the last layout read has changed since. True when it ran.
    bool layoutIfChanged(Vec2 screenPx);
    // Children, activity or components changed at `o`: the canvases at and above it lay out
    // again. The object model calls this; fields of rectangles and groups are compared instead.
    static void hierarchyChanged(const GameObject& o);
    const std::vector<UiNode>& nodes() const { return nodes_; }
    const std::vector<Graphic*>& graphics() const { return graphics_; }

    template <class B>
    static void describe(B& b) {
        Drawable::describe(b);
        b.field("referenceResolution", &Canvas::referenceResolution)
            .field("screenMatch", &Canvas::screenMatch)
            .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
            .field("sortWithWorld", &Canvas::sortWithWorld)
            .field("fitView", &Canvas::fitView);
    }

  private:
    void build(GameObject& o, int parent, Rect parentRect, Rect clip, float alpha, bool inter,
               bool blocks, Selectable* sel);
    bool settingsChanged(Vec2 screenPx) const;
    bool relayoutMovedRects();
    std::vector<UiNode> nodes_;
    std::vector<Graphic*> graphics_;
    Vec2 layoutScreen_{};

    // What the last layout read from fields that code sets directly, to see whether it holds.
    struct SeenRect {
        const RectTransform* rt;
        int node;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    };
    struct SeenGroup {
        const CanvasGroup* group;
        float alpha;
        bool interactable, blocksRaycasts;
    };
    struct SeenPanel {
        const Panel* panel;
        bool modal;
    };
    std::vector<int> parentOf_;                 // per node; -1 for the canvas itself
    std::vector<const RectTransform*> rectOf_;  // per node: what places it, if anything
    std::vector<SeenRect> seenRects_;
    std::vector<SeenGroup> seenGroups_;
    std::vector<SeenPanel> seenPanels_;
    Vec2 seenReference_{};
    ScreenMatch seenMatch_ = ScreenMatch::MatchWidthOrHeight;
    float seenMatchWidthOrHeight_ = 0;
    bool seenFitView_ = false;
    bool hierarchyChanged_ = true;
};

}  // namespace eng
