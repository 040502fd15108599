/*
 * Draws one rectangle in two passes, blur before tint, so the tint itself stays sharp.
 */
#include "presentation/gaussian_blur_effect.h"

#include "battle/game_management.h"
#include "platform/templates.h"

void GaussianBlurEffect::paint(const eng::UiPaint& p) {
    eng::Rect dst = p.px(p.rect);
    // An empty rectangle leaves nothing to draw.
    if (dst.w <= 0 || dst.h <= 0) return;
    if (!GameManagement::isPerformance && blurSize > 0)
        p.painter.blurRegion(dst, blurSize * p.scale);
    eng::Color c = drawColor(p);
    if (c.a > 0) p.painter.fillRect(dst, c);
}

LAWN_COMPONENT(GaussianBlurEffect)
