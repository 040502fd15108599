#pragma once
// Rich text: Unity-style tags parsed into styled runs, then laid out in lines with wrapping.
// Pure code; the painter supplies the font measurements.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/render.h"

namespace eng::richtext {

struct Run {
    std::string text;
    Color color = Color::white();
    float sizePx = 24;
    bool bold = false;
    bool italic = false;
    bool operator==(const Run&) const = default;
};

// Splits text into runs. With rich off, the whole text is one run. Unknown or unbalanced tags
// stay in the text as written. '\n' stays inside the runs.
std::vector<Run> parse(std::string_view utf8, const TextStyle& style);

// "red", "#rrggbb", "#rrggbbaa" (and "#rgb"); false when not a colour.
bool parseColor(std::string_view s, Color& out);

class Metrics {
  public:
    virtual ~Metrics() = default;
    virtual float width(std::string_view utf8, float sizePx, bool bold) = 0;
    virtual float ascent(float sizePx) = 0;
    virtual float lineHeight(float sizePx) = 0;
};

struct PlacedRun {
    std::string text;
    Vec2 pos;  // top-left, relative to the box's top-left
    float width = 0;
    float sizePx = 24;
    Color color = Color::white();
    bool bold = false, italic = false;
};

struct Layout {
    std::vector<PlacedRun> runs;
    Vec2 size;  // of the text block
    int lines = 0;
};

// Lines break at '\n' and, when wrapWidth > 0, where the next word or CJK character would pass
// wrapWidth. Lines are aligned horizontally inside alignWidth (0: left, no alignment).
Layout layout(const std::vector<Run>& runs, float wrapWidth, float alignWidth,
              TextStyle::Align align, float lineSpacing, Metrics& m);

// True for characters a line may break before and after (CJK ideographs, kana, hangul, CJK
// punctuation, full-width forms).
bool breaksAnywhere(char32_t c);

}  // namespace eng::richtext
