// How sprites, world text and rectangles turn their transforms into painter calls.
#include <algorithm>
#include <cmath>

#include "platform/render.h"

namespace eng {
namespace {
bool offScreen(Vec2 center, Vec2 sizePx, float rotationDeg, Vec2 screen) {
    // A rotated box fits in the circle around it; good enough for culling.
    float r = rotationDeg == 0 ? 0 : 0.5f * sizePx.length();
    float hx = rotationDeg == 0 ? sizePx.x / 2 : r, hy = rotationDeg == 0 ? sizePx.y / 2 : r;
    return center.x + hx < 0 || center.y + hy < 0 || center.x - hx > screen.x ||
           center.y - hy > screen.y;
}
}  // namespace

Vec2 SpriteRenderer::worldSize() const {
    Vec2 base = size;
    if (base.x == 0 && base.y == 0) base = spriteNaturalSize(sprite) / kSvgUnitsPerWorldUnit;
    Vec2 s = gameObject().lossyScale();
    return {std::fabs(base.x * s.x), std::fabs(base.y * s.y)};
}

// The painter call a sprite renderer makes: false when it draws nothing (or only reports a
// missing sprite, in `missing`).
bool SpriteRenderer::placement(Painter& p, const View& v, Placed& out, bool& missing) const {
    missing = false;
    if (sprite.empty()) return false;
    out.color = finalColor();
    if (out.color.a <= 0) return false;
    Vec2 base = size;
    if (base.x == 0 && base.y == 0) base = spriteNaturalSize(sprite) / kSvgUnitsPerWorldUnit;
    if (base.x <= 0 || base.y <= 0) {
        missing = true;
        return false;
    }
    auto& go = gameObject();
    Vec2 scale = go.lossyScale();
    out.rotation = go.rotation();
    // The pivot sits at the object's position; the painter wants the centre.
    Vec2 offset{(0.5f - pivot.x) * base.x * scale.x, (0.5f - pivot.y) * base.y * scale.y};
    out.center = v.worldToScreen(go.position() + offset.rotated(out.rotation));
    float ppu = v.pixelsPerUnit();
    out.size = {std::fabs(base.x * scale.x) * ppu, std::fabs(base.y * scale.y) * ppu};
    if (out.size.x < 0.5f || out.size.y < 0.5f) return false;
    if (offScreen(out.center, out.size, out.rotation, p.size())) return false;
    out.flipX = flipX != (scale.x < 0);
    out.flipY = flipY != (scale.y < 0);
    return true;
}

void SpriteRenderer::draw(Painter& p, const View& v) {
    Placed at;
    bool missing = false;
    if (placement(p, v, at, missing)) {
        p.drawSprite(sprite, at.center, at.size, at.rotation, at.color, at.flipX, at.flipY);
    } else if (missing) {
        // Unknown size (missing file): let the painter report the missing sprite once.
        p.drawSprite(sprite, {}, {0, 0}, 0, at.color);
    }
}

bool SpriteRenderer::coversFrame(Painter& p, const View& v) {
    Placed at;
    bool missing = false;
    return placement(p, v, at, missing) &&
           p.spriteCoversFrame(sprite, at.center, at.size, at.rotation, at.color, at.flipX,
                               at.flipY);
}

void TextRenderer::draw(Painter& p, const View& v) {
    if (text.empty()) return;
    Color c = finalColor();
    if (c.a <= 0) return;
    auto& go = gameObject();
    Vec2 scale = go.lossyScale();
    float ppu = v.pixelsPerUnit();
    Vec2 box{std::fabs(boxSize.x * scale.x) * ppu, std::fabs(boxSize.y * scale.y) * ppu};
    Vec2 center = v.worldToScreen(go.position());
    TextStyle style;
    style.sizePx = fontSize * std::fabs(scale.y) * ppu;
    if (style.sizePx < 1) return;
    // <size=N> counts hundredths of a world unit, like SVG units per world unit.
    style.tagSizeScale = std::fabs(scale.y) * ppu / kSvgUnitsPerWorldUnit;
    style.color = c;
    style.align = align;
    style.valign = TextStyle::VAlign::Middle;
    style.bold = bold;
    const Rect at{center.x - box.x / 2, center.y - box.y / 2, box.x, box.y};
    drawTextOutline(p, text, style, at, outline, c.a);
    p.drawText(text, style, at);
}

void RectRenderer::draw(Painter& p, const View& v) {
    Color c = finalColor();
    if (c.a <= 0) return;
    auto& go = gameObject();
    Vec2 scale = go.lossyScale();
    float ppu = v.pixelsPerUnit();
    Vec2 px{std::fabs(size.x * scale.x) * ppu, std::fabs(size.y * scale.y) * ppu};
    Vec2 center = v.worldToScreen(go.position());
    p.fillRect({center.x - px.x / 2, center.y - px.y / 2, px.x, px.y}, c);
}

}  // namespace eng
