#pragma once
// Sprite drawing: drawable components sorted by sorting layer, order and group, drawn through a
// Painter that a backend provides (SDL on screen, a recorder headless).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/objects.h"

namespace eng {

// World units per sprite at scale 1: an SVG of 100 x 100 user units is one world unit square.
constexpr float kSvgUnitsPerWorldUnit = 100.f;

// Sorting layers in drawing order. Unknown names draw as "Default" (logged once).
namespace sorting {
void setLayers(std::vector<std::string> namesInOrder);
int layerIndex(std::string_view name);
const std::vector<std::string>& layers();
}  // namespace sorting

struct TextStyle {
    enum class Align { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };
    float sizePx = 24;
    Color color = Color::white();
    Align align = Align::Left;
    VAlign valign = VAlign::Top;
    bool wrap = true;
    bool bold = false;
    bool rich = true;  // <color=...>, <b>, <size=...> tags
    float lineSpacing = 1.0f;
    float tagSizeScale = 1;  // pixels per unit of <size=N>, so tags scale with the canvas
};

// Pixel space: origin top-left, y down.
class Painter {
  public:
    virtual ~Painter() = default;
    virtual Vec2 size() const = 0;
    // The sprite "Sprites/..." rasterised at sizePx, centred, rotated counter-clockwise.
    virtual void drawSprite(std::string_view key, Vec2 centerPx, Vec2 sizePx, float rotationDeg,
                            Color tint, bool flipX = false, bool flipY = false) = 0;
    // Part of a sprite: srcFrac is the visible fraction rectangle (0..1, top-left origin).
    virtual void drawSpritePart(std::string_view key, Rect srcFrac, Rect dstPx, Color tint) = 0;
    // True when drawSprite with these arguments would paint every pixel of the frame opaquely,
    // so that whatever was drawn before it cannot show. A painter that cannot tell says false.
    virtual bool spriteCoversFrame(std::string_view, Vec2, Vec2, float, Color, bool, bool) {
        return false;
    }
    virtual void fillRect(Rect px, Color c) = 0;  // px.x, px.y: top-left
    virtual void drawText(std::string_view utf8, const TextStyle& style, Rect boxPx) = 0;
    virtual Vec2 measureText(std::string_view utf8, const TextStyle& style, float wrapWidthPx) = 0;
    virtual void pushClip(Rect px) = 0;
    virtual void popClip() = 0;
    // Blurs what is already drawn inside px (Gaussian, deviation sigmaPx), within the clip:
    // the backdrop behind a panel. What is drawn afterwards lands on it sharp.
    virtual void blurRegion(Rect px, float sigmaPx) = 0;
};

// A thin rim of `outline` around plain text, drawn before the text itself so that it reads on
// bright or busy ground; nothing when the outline is clear. `alpha` fades it with the text.
void drawTextOutline(Painter& p, std::string_view utf8, TextStyle style, Rect boxPx, Color outline,
                     float alpha);

// No sprite is rasterised larger than this on either side.
inline constexpr int kMaxSpriteSide = 4096;

// Natural size of a sprite in SVG user units (from its width/height or viewBox); {0,0} if missing,
// or (with an error naming it) larger than kMaxSpriteSide.
Vec2 spriteNaturalSize(std::string_view key);
// The same read from the text of an SVG file; `source` names it in messages.
Vec2 svgNaturalSize(std::string_view text, std::string_view source);
// Pixels along the long side to rasterise a sprite drawn `longSidePx` long: 1..kMaxSpriteSide,
// exact or in coarse steps that keep the texture cache small.
int spriteRasterSide(float longSidePx, bool exact);

// How world units map to the output: a 16:9 view of half-height 3 around the camera, widened for
// wider windows and letterboxed for narrower ones.
struct View {
    Vec2 cameraPos{};
    float halfHeight = 3;
    Rect viewportPx{0, 0, 1280, 720};  // top-left origin
    float pixelsPerUnit() const { return viewportPx.h / (2 * halfHeight); }
    Vec2 worldToScreen(Vec2 w) const;
    Vec2 screenToWorld(Vec2 s) const;
    static View forScreen(Vec2 cameraPos, float halfHeight, Vec2 screenPx);
};

class Camera : public Component {
  public:
    Camera();
    ~Camera() override;
    float orthographicSize = 3;
    Color background{0.05f, 0.08f, 0.05f, 1};
    static Camera* main();  // first enabled camera of the current world
    static Camera* mainOf(const World& w);
    View view(Vec2 screenPx) const;
    Vec2 screenToWorld(Vec2 screenPx) const;  // for the world input's screen size
    Vec2 worldToScreen(Vec2 world) const;
    template <class B>
    static void describe(B& b) {
        b.field("orthographicSize", &Camera::orthographicSize)
            .field("background", &Camera::background);
    }
};

namespace detail {
// Ties in drawing order fall back to creation order.
uint64_t nextDrawSerial();
}  // namespace detail

class Drawable : public Component {
  public:
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    Color color = Color::white();          // tint
    Color materialColor = Color::white();  // the material's colour property, multiplied in
    virtual bool screenSpace() const { return false; }
    // Screen-space drawables normally come after the whole world; those that answer true
    // here take their place among world drawables by sorting layer and order instead.
    virtual bool sortsWithWorld() const { return !screenSpace(); }
    virtual void draw(Painter& p, const View& v) = 0;
    // Whether draw would hide the whole frame (everything drawn before it is then skipped).
    virtual bool coversFrame(Painter&, const View&) { return false; }
    Color finalColor() const { return color * materialColor; }
    uint64_t creationSerial() const { return serial_; }
    template <class B>
    static void describe(B& b) {
        b.field("sortingLayer", &Drawable::sortingLayer)
            .field("sortingOrder", &Drawable::sortingOrder)
            .field("color", &Drawable::color)
            .field("materialColor", &Drawable::materialColor);
    }

  private:
    uint64_t serial_ = detail::nextDrawSerial();
};

class SpriteRenderer : public Drawable {
  public:
    std::string sprite;  // resource key "Sprites/..."; empty draws nothing
    bool flipX = false, flipY = false;
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{0, 0};  // world size at scale 1; {0,0}: the sprite's natural size
    // Size in world units as drawn, the object's world scale included (always positive).
    Vec2 worldSize() const;
    void draw(Painter& p, const View& v) override;
    bool coversFrame(Painter& p, const View& v) override;

  private:
    struct Placed {
        Vec2 center, size;
        float rotation = 0;
        Color color;
        bool flipX = false, flipY = false;
    };
    bool placement(Painter& p, const View& v, Placed& out, bool& missing) const;

  public:
    template <class B>
    static void describe(B& b) {
        Drawable::describe(b);
        b.field("sprite", &SpriteRenderer::sprite)
            .field("flipX", &SpriteRenderer::flipX)
            .field("flipY", &SpriteRenderer::flipY)
            .field("pivot", &SpriteRenderer::pivot)
            .field("size", &SpriteRenderer::size);
    }
};

// World-space text (hit-point labels, floating numbers).
class TextRenderer : public Drawable {
  public:
    std::string text;
    float fontSize = 0.3f;  // world units
    TextStyle::Align align = TextStyle::Align::Center;
    Vec2 boxSize{3, 1};  // world units
    bool bold = false;
    Color outline{0, 0, 0, 0};  // rim around plain text; none when clear
    void draw(Painter& p, const View& v) override;
    template <class B>
    static void describe(B& b) {
        Drawable::describe(b);
        b.field("text", &TextRenderer::text)
            .field("fontSize", &TextRenderer::fontSize)
            .field("align", &TextRenderer::align)
            .field("boxSize", &TextRenderer::boxSize)
            .field("bold", &TextRenderer::bold)
            .field("outline", &TextRenderer::outline);
    }
};

// A filled rectangle in world units (fades, meters, debug areas).
class RectRenderer : public Drawable {
  public:
    Vec2 size{1, 1};
    void draw(Painter& p, const View& v) override;
    template <class B>
    static void describe(B& b) {
        Drawable::describe(b);
        b.field("size", &RectRenderer::size);
    }
};

// Renderers under a group sort together at the group's layer and order.
class SortingGroup : public Component {
  public:
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    uint64_t creationSerial() const { return serial_; }
    template <class B>
    static void describe(B& b) {
        b.field("sortingLayer", &SortingGroup::sortingLayer)
            .field("sortingOrder", &SortingGroup::sortingOrder);
    }

  private:
    uint64_t serial_ = detail::nextDrawSerial();
};

// Every enabled drawable of the world in drawing order: world ones first, then screen-space.
std::vector<Drawable*> collectDrawables(World& w);
// Draws a whole frame: camera background, world drawables, screen-space drawables.
void drawWorld(World& w, Painter& p);
// Drawables drawn by the last drawWorld (the overlay's sprite count).
size_t lastDrawnCount();
// Lines of text in a dark box at the top-left corner, over everything.
void drawOverlay(Painter& p, const std::vector<std::string>& lines);

// An off-screen frame drawn in software with the same painter as the window (screenshots,
// benchmarks). Needs no video driver.
class SoftwareCanvas {
  public:
    virtual ~SoftwareCanvas() = default;
    virtual Painter& painter() = 0;
    virtual void finish() = 0;              // runs the queued drawing
    virtual Color pixel(int x, int y) = 0;  // after finish()
    virtual bool savePng(const std::string& path) = 0;
};
std::unique_ptr<SoftwareCanvas> createSoftwareCanvas(int width, int height);

}  // namespace eng
