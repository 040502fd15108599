// Sorting layers, the view, cameras and the frame's drawing order.
#include "platform/render.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "platform/world.h"

namespace eng {

namespace detail {
uint64_t nextDrawSerial() {
    static uint64_t n = 0;
    return ++n;
}
}  // namespace detail

void drawTextOutline(Painter& p, std::string_view utf8, TextStyle style, Rect boxPx, Color outline,
                     float alpha) {
    if (outline.a <= 0 || alpha <= 0) return;
    outline.a *= alpha;
    style.color = outline;
    style.rich = false;  // tag colours would paint the rim in colour
    const float d = std::max(1.0f, std::round(style.sizePx * 0.06f));
    for (const Vec2 o : {Vec2{-d, 0}, Vec2{d, 0}, Vec2{0, -d}, Vec2{0, d}, Vec2{-d, -d},
                         Vec2{d, -d}, Vec2{-d, d}, Vec2{d, d}})
        p.drawText(utf8, style, {boxPx.x + o.x, boxPx.y + o.y, boxPx.w, boxPx.h});
}

namespace sorting {
namespace {
std::vector<std::string>& names() {
    // "PlantBullet" is a plant in the air (a jumping squash): over the walkers, under shots.
    static std::vector<std::string> v{"Background", "Default", "Plant", "Zombie",   "PlantBullet",
                                      "Bullet",     "Effect",  "UI",    "BottomUI", "TopUI"};
    return v;
}
}  // namespace

void setLayers(std::vector<std::string> namesInOrder) { names() = std::move(namesInOrder); }

const std::vector<std::string>& layers() { return names(); }

int layerIndex(std::string_view name) {
    auto& v = names();
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] == name) return int(i);
    static std::set<std::string, std::less<>> reported;
    if (!reported.contains(name)) {
        reported.emplace(name);
        log::warn(fmt::format("Unknown sorting layer \"{0}\", drawn as Default", name));
    }
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] == "Default") return int(i);
    return 0;
}
}  // namespace sorting

View View::forScreen(Vec2 cameraPos, float halfHeight, Vec2 screenPx) {
    View v;
    v.cameraPos = cameraPos;
    v.halfHeight = halfHeight;
    constexpr float kAspect = 16.f / 9.f;
    float w = std::max(screenPx.x, 1.f), h = std::max(screenPx.y, 1.f);
    if (w / h >= kAspect) {
        v.viewportPx = {0, 0, w, h};  // wider: the view widens
    } else {
        float vh = w / kAspect;  // narrower: bars above and below
        v.viewportPx = {0, (h - vh) / 2, w, vh};
    }
    return v;
}

Vec2 View::worldToScreen(Vec2 w) const {
    float ppu = pixelsPerUnit();
    return {viewportPx.x + viewportPx.w / 2 + (w.x - cameraPos.x) * ppu,
            viewportPx.y + viewportPx.h / 2 - (w.y - cameraPos.y) * ppu};
}

Vec2 View::screenToWorld(Vec2 s) const {
    float ppu = pixelsPerUnit();
    return {cameraPos.x + (s.x - viewportPx.x - viewportPx.w / 2) / ppu,
            cameraPos.y - (s.y - viewportPx.y - viewportPx.h / 2) / ppu};
}

namespace {
size_t g_lastDrawn = 0;
const Drawable* g_lastCover = nullptr;
}  // namespace

Camera::Camera() { detail::instances<Camera>().push_back(this); }
Camera::~Camera() { std::erase(detail::instances<Camera>(), this); }

Camera* Camera::main() {
    World* w = World::current();
    return w ? mainOf(*w) : nullptr;
}

Camera* Camera::mainOf(const World& w) {
    // Asked many times a frame: with one candidate (the usual case) no hierarchy walk is needed;
    // with several, the first in hierarchy order wins.
    Camera* only = nullptr;
    int count = 0;
    for (Camera* c : detail::instances<Camera>())
        if (c->findableAndEnabled(w)) {
            only = c;
            if (++count > 1) break;
        }
    if (count <= 1) return only;
    for (auto* c : w.findObjectsOfType<Camera>())
        if (c->enabled()) return c;
    return nullptr;
}

View Camera::view(Vec2 screenPx) const {
    return View::forScreen(gameObject().position(), orthographicSize, screenPx);
}

Vec2 Camera::screenToWorld(Vec2 screenPx) const {
    return view(world().input().screenSize()).screenToWorld(screenPx);
}

Vec2 Camera::worldToScreen(Vec2 w) const {
    return view(world().input().screenSize()).worldToScreen(w);
}

std::vector<Drawable*> collectDrawables(World& w) {
    struct Item {
        bool screen;
        int layer, order;
        uint64_t unit;  // the group's serial, or the renderer's own when ungrouped
        int innerLayer, innerOrder;
        uint64_t serial;
        Drawable* d;
        auto key() const {
            return std::tie(screen, layer, order, unit, innerLayer, innerOrder, serial);
        }
    };
    std::vector<Item> items;
    for (auto* d : w.findObjectsOfType<Drawable>()) {
        if (!d->enabled()) continue;
        int layer = sorting::layerIndex(d->sortingLayer);
        Item it{!d->sortsWithWorld(), layer, d->sortingOrder, d->creationSerial(), 0, 0,
                d->creationSerial(),  d};
        auto* g = d->gameObject().getComponentInParent<SortingGroup>();
        if (g && g->enabled()) {
            it.layer = sorting::layerIndex(g->sortingLayer);
            it.order = g->sortingOrder;
            it.unit = g->creationSerial();
            it.innerLayer = layer;
            it.innerOrder = d->sortingOrder;
        }
        items.push_back(it);
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.key() < b.key(); });
    std::vector<Drawable*> out;
    out.reserve(items.size());
    for (auto& it : items) out.push_back(it.d);
    return out;
}

void drawWorld(World& w, Painter& p) {
    Vec2 screen = p.size();
    Camera* cam = Camera::mainOf(w);
    View view = cam ? cam->view(screen) : View::forScreen({}, 3, screen);
    auto drawables = collectDrawables(w);
    g_lastDrawn = drawables.size();
    // Whatever lies wholly under an opaque sprite that fills the frame (a battle's lawn in a
    // 16:9 window, over its larger backdrop) would be painted over pixel for pixel: skip it.
    // Last frame's cover is asked first: the search from the top asks every sprite of a crowd.
    size_t first = 0;
    if (g_lastCover) {
        auto it = std::find(drawables.begin(), drawables.end(), g_lastCover);
        if (it != drawables.end() && (*it)->coversFrame(p, view))
            first = size_t(it - drawables.begin()) + 1;
    }
    if (first == 0) {
        first = drawables.size();
        while (first > 0 && !drawables[first - 1]->coversFrame(p, view)) --first;
    }
    // Only compared with this frame's drawables, never followed.
    g_lastCover = first > 0 ? drawables[first - 1] : nullptr;
    if (first > 0) {
        --first;
    } else {
        p.fillRect({0, 0, screen.x, screen.y}, Color::black());
        // The world is drawn over the whole window, bands included, so that a scene's backdrop
        // (drawn larger than the view) fills them instead of bare bars.
        if (cam) p.fillRect({0, 0, screen.x, screen.y}, cam->background);
    }
    for (size_t i = first; i < drawables.size(); ++i) drawables[i]->draw(p, view);
}

size_t lastDrawnCount() { return g_lastDrawn; }

void drawOverlay(Painter& p, const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    // Readable at any window size, never more than a quarter of the height.
    const float size = std::clamp(p.size().y / 45.f, 12.f, 28.f);
    TextStyle style;
    style.sizePx = size;
    style.wrap = false;
    style.rich = false;
    float width = 0;
    for (auto& l : lines) width = std::max(width, p.measureText(l, style, 0).x);
    const float line = size * 1.25f;
    // At the right edge under the top bar's buttons: the seed bank and the sun counter take the
    // top left, the mowers and the house label the bottom left.
    const float left = p.size().x - width - size, top = p.size().y * 0.125f;
    p.fillRect({left, top, width + size, line * float(lines.size()) + size * 0.5f},
               {0, 0, 0, 0.6f});
    for (size_t i = 0; i < lines.size(); ++i)
        p.drawText(lines[i], style,
                   {left + size * 0.5f, top + size * 0.25f + line * float(i), width + size, line});
}

LAWN_COMPONENT(Camera)
LAWN_COMPONENT(SpriteRenderer)
LAWN_COMPONENT(TextRenderer)
LAWN_COMPONENT(RectRenderer)
LAWN_COMPONENT(SortingGroup)

}  // namespace eng
