#pragma once
// A Gaussian blur of 32-bit pixels, as three box passes per axis (close to a true Gaussian).
// Wide blurs run on a reduced copy, since a blurred picture holds no fine detail anyway; the
// reduced copy is scaled back up smoothly. Edges are clamped: a region blurs only from itself.
#include <cstdint>
#include <vector>

namespace eng::blur {

// The three box widths whose succession approximates a Gaussian of deviation `sigma`.
void boxesForGauss(float sigma, int out[3]);

// In place at full size; pixels: w x h, `pitch` pixels per row; every byte channel alike.
void gaussian(uint32_t* pixels, int w, int h, int pitch, float sigma);

struct Reduced {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
};
// How much a blur of `sigma` pixels may shrink its copy: a power of two, 1 for none.
int reductionFor(float sigma);
// The region halved (2x2 averages) while the factor allows, then blurred with the deviation
// left in reduced pixels. `factor` is rounded down to a power of two.
Reduced reducedBlur(const uint32_t* pixels, int w, int h, int pitch, float sigma, int factor);
// The reduced copy scaled back over w x h (bilinear).
void expandInto(const Reduced& r, uint32_t* pixels, int w, int h, int pitch);

// The whole blur in place: reducedBlur then expandInto.
void blurInPlace(uint32_t* pixels, int w, int h, int pitch, float sigma);

}  // namespace eng::blur
