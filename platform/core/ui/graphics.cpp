// Images (simple, sliced, filled), panels and text labels.
#include <algorithm>
#include <cmath>

#include "platform/templates.h"
#include "platform/ui.h"

namespace eng {
namespace {

SpriteAlphaSampler& sampler() {
    static SpriteAlphaSampler s = nullptr;
    return s;
}

// Splits [start, start+len) into tiles of `tile`; the last one may be cut short.
template <class F>
void tiles(float start, float len, float tile, F&& each) {
    if (len <= 0) return;
    if (tile <= 0.5f) tile = len;
    int count = 0;
    for (float at = 0; at < len - 0.01f && count < 256; at += tile, ++count) {
        float part = std::min(tile, len - at);
        each(start + at, part, part / tile);
    }
}

}  // namespace

void setSpriteAlphaSampler(SpriteAlphaSampler s) { sampler() = s; }

float spriteAlphaAt(std::string_view key, Vec2 frac) {
    return sampler() ? sampler()(key, frac) : 1.f;
}

// --- Image ---

void Image::paint(const UiPaint& p) {
    Color c = drawColor(p);
    if (c.a <= 0) return;
    Rect dst = p.px(p.rect);
    if (dst.w <= 0 || dst.h <= 0) return;
    const std::string& key = shownSprite();
    Vec2 nat = key.empty() ? Vec2{} : spriteNaturalSize(key);
    if (key.empty() || nat.x <= 0 || nat.y <= 0) {
        if (!key.empty()) {
            p.painter.drawSprite(key, {}, {0, 0}, 0, c);  // lets the painter report it once
            return;
        }
        if (type == Type::Filled) {
            float a = clamp01(fillAmount);
            if (fillMethod == Fill::Horizontal) {
                if (fillOrigin == 1) dst.x += dst.w * (1 - a);
                dst.w *= a;
            } else {
                if (fillOrigin == 0) dst.y += dst.h * (1 - a);
                dst.h *= a;
            }
        }
        p.painter.fillRect(dst, c);
        return;
    }
    if (type == Type::Filled) {
        float a = clamp01(fillAmount);
        if (a <= 0) return;
        Rect src{0, 0, 1, 1};
        if (fillMethod == Fill::Horizontal) {
            src.w = a;
            if (fillOrigin == 1) {
                src.x = 1 - a;
                dst.x += dst.w * (1 - a);
            }
            dst.w *= a;
        } else {
            src.h = a;
            if (fillOrigin == 0) {
                src.y = 1 - a;
                dst.y += dst.h * (1 - a);
            }
            dst.h *= a;
        }
        p.painter.drawSpritePart(key, src, dst, c);
        return;
    }
    if (type == Type::Sliced && border > 0 && 2 * border < std::min(nat.x, nat.y)) {
        // Corners stay whole at one raster scale; edges and middle repeat at that scale, so
        // the sprite is rasterised once whatever the rectangle's size.
        float corner = std::min({border * sliceScale * p.scale, dst.w / 2, dst.h / 2});
        float k = corner / border;  // pixels per sprite unit
        float fx = border / nat.x, fy = border / nat.y;
        float midW = dst.w - 2 * corner, midH = dst.h - 2 * corner;
        float tileW = (nat.x - 2 * border) * k, tileH = (nat.y - 2 * border) * k;
        float cols[3][2] = {
            {dst.x, corner}, {dst.x + corner, midW}, {dst.x + dst.w - corner, corner}};
        float rows[3][2] = {
            {dst.y, corner}, {dst.y + corner, midH}, {dst.y + dst.h - corner, corner}};
        float srcX[3][2] = {{0, fx}, {fx, 1 - 2 * fx}, {1 - fx, fx}};
        float srcY[3][2] = {{0, fy}, {fy, 1 - 2 * fy}, {1 - fy, fy}};
        for (int r = 0; r < 3; ++r) {
            for (int col = 0; col < 3; ++col) {
                auto piece = [&](float x, float w, float fracW, float y, float h, float fracH) {
                    Rect s{srcX[col][0], srcY[r][0], srcX[col][1] * fracW, srcY[r][1] * fracH};
                    p.painter.drawSpritePart(key, s, {x, y, w, h}, c);
                };
                float tw = col == 1 ? tileW : cols[col][1];
                float th = r == 1 ? tileH : rows[r][1];
                tiles(rows[r][0], rows[r][1], th, [&](float y, float h, float fh) {
                    tiles(cols[col][0], cols[col][1], tw,
                          [&](float x, float w, float fw) { piece(x, w, fw, y, h, fh); });
                });
            }
        }
        return;
    }
    Vec2 size{dst.w, dst.h};
    if (preserveAspect) {
        float s = std::min(dst.w / nat.x, dst.h / nat.y);
        size = nat * s;
    }
    p.painter.drawSprite(key, {dst.x + dst.w / 2, dst.y + dst.h / 2}, size, 0, c);
}

bool Image::hitTest(Vec2 pt, const Rect& r) const {
    if (!raycastTarget) return false;
    if (alphaHitThreshold <= 0 || shownSprite().empty() || r.w <= 0 || r.h <= 0) return true;
    Vec2 frac{(pt.x - r.x) / r.w, 1 - (pt.y - r.y) / r.h};
    return spriteAlphaAt(shownSprite(), frac) >= alphaHitThreshold;
}

// --- Label ---

void Label::paint(const UiPaint& p) {
    if (text.empty()) return;
    Color c = drawColor(p);
    if (c.a <= 0) return;
    Rect box = p.px(p.rect);
    TextStyle st;
    st.color = c;
    st.align = align;
    st.valign = valign;
    st.wrap = wrap;
    st.rich = rich;
    st.bold = bold;
    st.lineSpacing = lineSpacing;
    st.tagSizeScale = p.scale;
    float size = fontSize;
    if (autoSize && box.w > 0 && box.h > 0) {
        Vec2 boxKey{box.w, box.h};
        if (text != fitText_ || !(boxKey == fitBox_) || fitFor_ != fontSize) {
            auto fits = [&](float s) {
                st.sizePx = s * p.scale;
                Vec2 m = p.painter.measureText(text, st, wrap ? box.w : 0);
                return m.x <= box.w + 0.5f && m.y <= box.h + 0.5f;
            };
            float lo = std::min(minFontSize, fontSize), hi = fontSize;
            if (fits(hi)) {
                lo = hi;
            } else {
                // Largest size that fits, to a tenth of a unit.
                for (int i = 0; i < 12 && hi - lo > 0.1f; ++i) {
                    float mid = (lo + hi) / 2;
                    (fits(mid) ? lo : hi) = mid;
                }
            }
            fitText_ = text;
            fitBox_ = boxKey;
            fitFor_ = fontSize;
            fitSize_ = lo;
        }
        size = fitSize_;
    }
    shownSize_ = size;
    st.sizePx = size * p.scale;
    if (st.sizePx < 1) return;
    p.painter.drawText(text, st, box);
}

LAWN_COMPONENT(Image)
LAWN_COMPONENT(Panel)
LAWN_COMPONENT(Label)

}  // namespace eng
