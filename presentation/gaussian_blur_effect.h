#pragma once
// A full-rectangle blur of whatever is drawn behind it (the menu or lawn behind a panel), then a
// tint over it. Placed as the first child of a panel's backdrop. Performance mode skips the
// blur and keeps the tint, since the blur is the costly, purely cosmetic part.
#include "platform/ui.h"

class GaussianBlurEffect : public eng::Graphic {
  public:
    float blurSize = 6;  // the Gaussian's deviation, in canvas units
    GaussianBlurEffect() { color = {0.05f, 0.06f, 0.04f, 0.35f}; }
    void paint(const eng::UiPaint& p) override;
    template <class B>
    static void describe(B& b) {
        Graphic::describe(b);
        b.field("blurSize", &GaussianBlurEffect::blurSize);
    }
};
