#pragma once
// What a canvas draws: images, panels and text labels.
#include <string>
#include <string_view>

#include "platform/core/ui/canvas.h"
#include "platform/render.h"

namespace eng {

struct UiPaint {
    Painter& painter;
    const Canvas& canvas;
    float scale;  // pixels per canvas unit
    Rect rect;    // canvas units
    float alpha;  // groups' alpha
    Rect px(Rect canvasRect) const { return canvas.canvasToScreen(canvasRect); }
};

class Graphic : public Component {
  public:
    Color color = Color::white();
    bool raycastTarget = true;
    virtual void paint(const UiPaint& p) = 0;
    // Whether a point of the rectangle (canvas units) counts as on this graphic.
    virtual bool hitTest(Vec2, const Rect&) const { return raycastTarget; }
    // Set by a selectable's colour transition; multiplies color.
    Color stateTint = Color::white();
    Color drawColor(const UiPaint& p) const {
        Color c = color * stateTint;
        c.a *= p.alpha;
        return c;
    }
    template <class B>
    static void describe(B& b) {
        b.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
    }
};

// A sprite stretched, sliced or partly filled over the rectangle.
class Image : public Graphic {
  public:
    enum class Type { Simple = 0, Sliced = 1, Filled = 2 };
    enum class Fill { Horizontal = 0, Vertical = 1 };
    std::string sprite;  // "Sprites/..."; empty fills the rectangle with the colour
    Type type = Type::Simple;
    bool preserveAspect = false;
    // Sliced: corners of `border` sprite units stay whole, drawn at `sliceScale` canvas units
    // per sprite unit; the edges and the middle repeat.
    float border = 0;
    float sliceScale = 1;
    Fill fillMethod = Fill::Horizontal;
    int fillOrigin = 0;  // 0: left / bottom, 1: right / top
    float fillAmount = 1;
    // Points whose sprite alpha is below this miss (0: the whole rectangle hits).
    float alphaHitThreshold = 0;

    void paint(const UiPaint& p) override;
    bool hitTest(Vec2 point, const Rect& rect) const override;
    // The sprite shown now (a selectable's sprite swap may replace `sprite`).
    const std::string& shownSprite() const {
        return spriteOverride.empty() ? sprite : spriteOverride;
    }
    std::string spriteOverride;

    template <class B>
    static void describe(B& b) {
        Graphic::describe(b);
        b.field("sprite", &Image::sprite)
            .field("imageType", &Image::type)
            .field("preserveAspect", &Image::preserveAspect)
            .field("border", &Image::border)
            .field("sliceScale", &Image::sliceScale)
            .field("fillMethod", &Image::fillMethod)
            .field("fillOrigin", &Image::fillOrigin)
            .field("fillAmount", &Image::fillAmount)
            .field("alphaHitThreshold", &Image::alphaHitThreshold);
    }
};

// Alpha of a sprite at a point (fractions from its top-left); the SDL backend installs one.
// Without one, sprites count as opaque.
using SpriteAlphaSampler = float (*)(std::string_view key, Vec2 frac);
SpriteAlphaSampler setSpriteAlphaSampler(SpriteAlphaSampler s);  // gives back the one it replaces
float spriteAlphaAt(std::string_view key, Vec2 frac);

// A background image that may be modal: while active it blocks every widget drawn below it.
class Panel : public Image {
  public:
    bool modal = false;
    Panel() {
        sprite = "Sprites/UI/Panel";
        type = Type::Sliced;
        border = 40;
    }
    template <class B>
    static void describe(B& b) {
        Image::describe(b);
        b.field("modal", &Panel::modal);
    }
};

class Label : public Graphic {
  public:
    std::string text;
    float fontSize = 32;  // canvas units
    TextStyle::Align align = TextStyle::Align::Left;
    TextStyle::VAlign valign = TextStyle::VAlign::Middle;
    bool wrap = true;
    bool rich = true;
    bool bold = false;
    float lineSpacing = 1;
    // Auto-size: shrinks the font (down to minFontSize) until the text fits the rectangle.
    bool autoSize = false;
    float minFontSize = 10;
    // Measures the wrapped text's height when it is drawn (a scroll content follows it).
    bool measureHeight = false;
    // A rim around plain text, for labels over bright or busy ground; none when clear.
    Color outline{0, 0, 0, 0};

    Label() { raycastTarget = false; }
    void paint(const UiPaint& p) override;
    // The font size used by the last drawing (autoSize may have shrunk it).
    float shownFontSize() const { return shownSize_; }
    // Height of the text wrapped to the rectangle's width, canvas units, as last drawn with
    // measureHeight on; 0 before that.
    float preferredHeight() const { return preferredHeight_; }

    template <class B>
    static void describe(B& b) {
        Graphic::describe(b);
        b.field("text", &Label::text)
            .field("fontSize", &Label::fontSize)
            .field("align", &Label::align)
            .field("valign", &Label::valign)
            .field("wrap", &Label::wrap)
            .field("rich", &Label::rich)
            .field("bold", &Label::bold)
            .field("lineSpacing", &Label::lineSpacing)
            .field("autoSize", &Label::autoSize)
            .field("minFontSize", &Label::minFontSize)
            .field("measureHeight", &Label::measureHeight)
            .field("outline", &Label::outline);
    }

  private:
    float shownSize_ = 0;
    float preferredHeight_ = 0;
    std::string measuredText_;
    float measuredWidth_ = -1, measuredScale_ = 0;
    // Auto-size result for the last text and box, so it is not searched every frame.
    std::string fitText_;
    Vec2 fitBox_{};
    float fitFor_ = 0, fitSize_ = 0;
};

}  // namespace eng
