// Images (simple, sliced, filled), panels and text labels.
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/ui/graphics.h"
#include "platform/templates.h"

namespace eng {
namespace {

// Paints images and labels in window pixels and answers hit tests on images. Both paint methods
// work from drawColor and the rectangle turned into pixels, and give up early when nothing would
// show. Image::paint then picks a flat fill, part of a sprite, a sliced sprite built with tiles,
// or one whole sprite; Label::paint settles the font size before it measures and draws. The alpha
// sampler is a single function pointer shared by all images and held in this function, while each
// label caches its own fit and height.
SpriteAlphaSampler& sampler() {
    static SpriteAlphaSampler s = nullptr;
    return s;
}

// Splits the pixel span [a, b) into tiles of `tile` pixels on whole-pixel edges, so neighbouring
// pieces meet without gaps; the last one may be cut short. Calls each(x, w, fraction of a tile).
template <class F>
void tiles(float a, float b, float tile, F&& each) {
    // Edges are computed from the start each time, so rounding errors do not add up. A span of 0
    // to 10 with a tile of 2.5 gives edges 3, 5, 8 and 10; the first piece is 3 wide, a fraction
    // of 1.2, which is why Image::paint caps the fraction at 1.
    float start = std::round(a), end = std::round(b);
    if (end <= start) return;
    if (tile < 1) tile = end - start;
    int count = 0;
    for (float at = start; at < end && count < 256; ++count) {
        float next = std::min(end, std::round(start + tile * float(count + 1)));
        if (next <= at) next = std::min(end, at + 1);
        each(at, next - at, (next - at) / tile);
        at = next;
    }
}

}  // namespace

SpriteAlphaSampler setSpriteAlphaSampler(SpriteAlphaSampler s) {
    return std::exchange(sampler(), s);
}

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
                // Pixel y grows downwards, so a fill from the bottom moves the top edge: at 100
                // pixels high and 0.25 filled, dst starts 75 lower and is 25 high.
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
        // The same fraction is cut from the sprite and from the rectangle, so a partial fill
        // reveals the picture instead of squeezing it. Filled to 0.25 from the right, src starts
        // at 0.75 and is 0.25 wide.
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
    // The borders must leave a middle strip to repeat; otherwise the sprite falls through to the
    // plain draw below.
    if (type == Type::Sliced && border > 0 && 2 * border < std::min(nat.x, nat.y)) {
        // Corners stay whole at one raster scale; edges and middle repeat at that scale, so
        // the sprite is rasterised once whatever the rectangle's size.
        float corner = std::min({border * sliceScale * p.scale, dst.w / 2, dst.h / 2});
        // A border of 24 at sliceScale 0.6 and scale 1 gives corners of 14.4 pixels and k = 0.6. A
        // rectangle 20 pixels wide caps them at 10, and k shrinks with them so the tiles keep the
        // corners' scale.
        float k = corner / border;  // pixels per sprite unit
        float fx = border / nat.x, fy = border / nat.y;
        float tileW = (nat.x - 2 * border) * k, tileH = (nat.y - 2 * border) * k;
        // Pixel spans of the three columns and rows (rows top to bottom).
        float cols[4] = {dst.x, dst.x + corner, dst.x + dst.w - corner, dst.x + dst.w};
        float rows[4] = {dst.y, dst.y + corner, dst.y + dst.h - corner, dst.y + dst.h};
        float srcX[3][2] = {{0, fx}, {fx, 1 - 2 * fx}, {1 - fx, fx}};
        float srcY[3][2] = {{0, fy}, {fy, 1 - 2 * fy}, {1 - fy, fy}};
        for (int r = 0; r < 3; ++r) {
            float th = r == 1 ? tileH : 0;  // 0: one piece over the whole span
            tiles(rows[r], rows[r + 1], th, [&](float y, float h, float fh) {
                for (int col = 0; col < 3; ++col) {
                    float tw = col == 1 ? tileW : 0;
                    tiles(cols[col], cols[col + 1], tw, [&](float x, float w, float fw) {
                        Rect src{srcX[col][0], srcY[r][0], srcX[col][1] * std::min(1.f, fw),
                                 srcY[r][1] * std::min(1.f, fh)};
                        p.painter.drawSpritePart(key, src, {x, y, w, h}, c);
                    });
                }
            });
        }
        return;
    }
    Vec2 size{dst.w, dst.h};
    if (preserveAspect) {
        // The smaller ratio keeps the sprite inside: 100 by 50 in a box of 200 by 200 is drawn 200
        // by 100, centred.
        float s = std::min(dst.w / nat.x, dst.h / nat.y);
        size = nat * s;
    }
    p.painter.drawSprite(key, {dst.x + dst.w / 2, dst.y + dst.h / 2}, size, 0, c);
}

bool Image::hitTest(Vec2 pt, const Rect& r) const {
    if (!raycastTarget) return false;
    if (alphaHitThreshold <= 0 || shownSprite().empty() || r.w <= 0 || r.h <= 0) return true;
    // The rectangle has y up while the sampler counts from the sprite's top, so y is flipped.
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
            // The starting lo is not tested, so text too long even for the minimum size is still
            // drawn at it. From 10 to 32, eight halvings bring the range under 0.1.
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
    if (measureHeight &&
        (text != measuredText_ || box.w != measuredWidth_ || p.scale != measuredScale_)) {
        measuredText_ = text;
        measuredWidth_ = box.w;
        measuredScale_ = p.scale;
        // Divided by the scale to turn pixels back into canvas units.
        preferredHeight_ = p.painter.measureText(text, st, wrap ? box.w : 0).y / p.scale;
    }
    drawTextOutline(p.painter, text, st, box, outline, c.a);
    p.painter.drawText(text, st, box);
}

LAWN_COMPONENT(Image)
LAWN_COMPONENT(Panel)
LAWN_COMPONENT(Label)

}  // namespace eng
