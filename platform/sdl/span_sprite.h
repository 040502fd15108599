#pragma once
// Sprites for the software canvas: pixels kept as runs per row, so a blit skips the transparent
// area, copies opaque runs and blends only the edges. Most of a rasterised SVG is either fully
// transparent or fully opaque.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace eng::sdl {

// Colour and alpha factors (0..255), as SDL's texture colour and alpha modulation.
struct Modulation {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool identity() const { return (r & g & b & a) == 255; }
};

// ARGB8888 pixels a blit writes to, with the clip rectangle (half-open, inside the pixels).
struct PixelTarget {
    uint32_t* pixels = nullptr;
    int pitch = 0;  // in pixels
    int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
};

// The blends eight pixels at a time, where the processor has them (on by default), or four:
// the same pixels either way. Returns whether they are on.
bool setWideBlends(bool on);

// SDL blends an unmodulated copy by one of two roundings: from a surface of another pixel format
// d + (s - d) * a / 256, from one of the target's own (s * a + d * (255 - a)) / 256, each half
// rounded down on its own. A sprite blends as the texture it stands for would.
enum class PlainBlend { OtherFormat, SameFormat };

class SpanSprite {
  public:
    // From straight-alpha ARGB8888 pixels.
    SpanSprite(const uint32_t* argb, int w, int h, int pitchPx,
               PlainBlend plain = PlainBlend::OtherFormat);

    int width() const { return w_; }
    int height() const { return h_; }
    size_t bytes() const;

    // Whether every pixel of the rectangle [x0, x1) x [y0, y1) of the sprite is copied as it is,
    // whatever lies below.
    bool opaqueOver(int x0, int y0, int x1, int y1) const;

    // Blended over the target with the top-left corner at (x, y), optionally mirrored.
    void blit(const PixelTarget& t, int x, int y, Modulation m, bool flipX, bool flipY) const;

    // Writes the pixels back into a w x h image that is all zero: every pixel that is not
    // clear comes back as it was given, clear ones stay zero.
    void unpack(uint32_t* argb, int pitchPx) const;

  private:
    struct Run {
        uint16_t x = 0, len = 0;
        bool opaque = false;
        uint32_t at = 0;  // index of the run's first pixel in px_
    };
    int w_ = 0, h_ = 0;
    PlainBlend plain_ = PlainBlend::OtherFormat;
    std::vector<uint32_t> px_;        // straight alpha, the pixels of the runs only
    std::vector<Run> runs_;           // row by row
    std::vector<uint32_t> rowStart_;  // h_ + 1 indices into runs_
};

// Straight-alpha ARGB8888 pixels.
struct PixelImage {
    const uint32_t* pixels = nullptr;
    int w = 0, h = 0, pitch = 0;  // pitch in pixels
};

// The image resampled to w x h (straight-alpha ARGB8888, w * h pixels, no padding): a tent filter
// on premultiplied colour, as wide as the shrink along each axis, so an axis kept at its own size
// is copied as it is and clear pixels never darken an edge.
std::vector<uint32_t> resampleImage(const PixelImage& img, int w, int h);

// What SDL's software renderer does for a turned copy at the image's own size, without its two
// temporary surfaces: the image with its top-left corner at (x, y), turned by angleDeg clockwise
// on screen about its centre, sampled smoothly, mirrored first by the flips, then blended.
void blitRotated(const PixelTarget& t, const PixelImage& img, int x, int y, double angleDeg,
                 Modulation m, bool flipX, bool flipY);

// The samples blitRotated() would blend, kept as runs: blitting the sprite unmirrored at
// (x + dx, y + dy) gives the same pixels as blitRotated() at (x, y) with the same modulation.
struct TurnedSprite {
    // Null when there is nothing to draw; shared with the blits of a frame still to be drawn.
    std::shared_ptr<const SpanSprite> sprite;
    int dx = 0, dy = 0;
};
TurnedSprite turnSprite(const PixelImage& img, double angleDeg, bool flipX, bool flipY);

}  // namespace eng::sdl
