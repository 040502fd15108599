/*
 * Blurs images of 32-bit pixels with four 8-bit channels, imitating a Gaussian with three box
 * averages in a row. A wide blur takes a cheaper route: the picture is halved several times, the
 * small copy is blurred with a proportionally smaller sigma, and the result is stretched back over
 * the target. The in-place entry point at the end picks between the two routes, and the reduced
 * one can also be used in its separate halves. Channels are treated alike, so their order does not
 * matter. Pitch counts pixels, not bytes.
 */
#include "platform/core/blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng::blur {

// Picks three odd widths, wl or wl + 2, whose combined variance comes near sigma squared. For
// sigma 2, ideal is 4.12, so wl drops from 4 to 3; mIdeal is 1.5 and m is 2, giving 3, 3, 5.
void boxesForGauss(float sigma, int out[3]) {
    const float ideal = std::sqrt(12.f * sigma * sigma / 3.f + 1.f);
    int wl = int(std::floor(ideal));
    if (wl % 2 == 0) --wl;
    wl = std::max(wl, 1);
    const int wu = wl + 2;
    const float mIdeal =
        (12.f * sigma * sigma - 3.f * wl * wl - 12.f * wl - 9.f) / (-4.f * wl - 4.f);
    const int m = int(std::lround(mIdeal));
    for (int i = 0; i < 3; ++i) out[i] = i < m ? wl : wu;
}

namespace {
// A pixel's four channels in 16-bit lanes, so a running sum of up to 257 pixels adds and
// subtracts all four at once.
inline uint64_t spread(uint32_t v) {
    return uint64_t(v & 0xffu) | uint64_t(v & 0xff00u) << 8 | uint64_t(v & 0xff0000u) << 16 |
           uint64_t(v & 0xff000000u) << 24;
}

// One box pass of radius r (at most 128) along a line of n pixels spaced `step` apart.
void boxLine(uint32_t* line, int n, int step, int r, std::vector<uint64_t>& tmp) {
    // The line with its edge pixels repeated r + 1 times on either side.
    tmp.resize(size_t(n + 2 * r + 2));
    // The copy is what lets the pass write back into the line it reads.
    uint64_t* t = tmp.data();
    for (int i = 0; i <= r; ++i) t[i] = spread(line[0]);
    for (int i = 0; i < n; ++i) t[i + r + 1] = spread(line[i * step]);
    for (int i = 0; i <= r; ++i) t[n + r + 1 + i] = spread(line[(n - 1) * step]);
    const uint32_t width = uint32_t(2 * r + 1);
    const uint64_t inv = (uint64_t(1) << 32) / width + 1;  // x * inv >> 32 == x / width
    // The window for pixel i is t[i + 1] to t[i + 2r + 1], centred on its own copy at t[i + r +
    // 1].
    uint64_t sum = 0;
    for (int i = 1; i <= 2 * r + 1; ++i) sum += t[i];
    for (int i = 0; i < n; ++i) {
        uint32_t v = 0;
        for (int c = 0; c < 4; ++c) {
            const uint64_t lane = ((sum >> (16 * c)) & 0xffffu) + width / 2;  // rounded
            v |= uint32_t((lane * inv) >> 32) << (8 * c);
        }
        line[i * step] = v;
        // At width 257 this addition can briefly carry out of a lane; the subtraction that follows
        // cancels it exactly.
        sum += t[i + 2 * r + 2];
        sum -= t[i + 1];
    }
}
}  // namespace

void gaussian(uint32_t* pixels, int w, int h, int pitch, float sigma) {
    // Written as a negation so that a NaN sigma is turned away too.
    if (!pixels || w <= 0 || h <= 0 || !(sigma > 0.3f)) return;
    sigma = std::min(sigma, 200.f);
    int boxes[3];
    boxesForGauss(sigma, boxes);
    std::vector<uint64_t> tmp;
    for (int b : boxes) {
        // The cap keeps a lane's sum within 257 * 255 = 65535, the most 16 bits hold.
        const int r = std::min((b - 1) / 2, 128);
        // Small sigmas yield boxes of width 1, which change nothing; at 0.5 all three are skipped.
        if (r <= 0) continue;
        for (int y = 0; y < h; ++y) boxLine(pixels + size_t(y) * size_t(pitch), w, 1, r, tmp);
        for (int x = 0; x < w; ++x) boxLine(pixels + x, h, pitch, r, tmp);
    }
}

// Returns a power of two from 1 to 16. Sigma 12 gives 8, since 12 / 8 is exactly 1.5; anything
// below 3 gives 1.
int reductionFor(float sigma) {
    // Halvings while the reduced blur keeps a deviation of at least 1.5 reduced pixels.
    int f = 1;
    while (f < 16 && sigma / float(2 * f) >= 1.5f) f *= 2;
    return f;
}

namespace {
// One 2x2 box halving (odd edges repeat their last pixel), two channels per word at a time.
void halve(const uint32_t* src, int w, int h, int pitch, std::vector<uint32_t>& out, int& ow,
           int& oh) {
    ow = (w + 1) / 2;
    oh = (h + 1) / 2;
    out.resize(size_t(ow) * size_t(oh));
    constexpr uint32_t m = 0x00ff00ffu;
    for (int y = 0; y < oh; ++y) {
        const uint32_t* r0 = src + size_t(2 * y) * size_t(pitch);
        const uint32_t* r1 = src + size_t(std::min(2 * y + 1, h - 1)) * size_t(pitch);
        uint32_t* o = out.data() + size_t(y) * size_t(ow);
        for (int x = 0; x < ow; ++x) {
            const int x0 = 2 * x, x1 = std::min(2 * x + 1, w - 1);
            const uint32_t a = r0[x0], b = r0[x1], c = r1[x0], d = r1[x1];
            // Each 16-bit lane holds at most 4 * 255 + 2 = 1022, so lanes cannot spill; the 2
            // rounds the quarter to nearest.
            const uint32_t lo = (a & m) + (b & m) + (c & m) + (d & m) + 0x00020002u;
            const uint32_t hi =
                ((a >> 8) & m) + ((b >> 8) & m) + ((c >> 8) & m) + ((d >> 8) & m) + 0x00020002u;
            o[x] = ((lo >> 2) & m) | (((hi >> 2) & m) << 8);
        }
    }
}
}  // namespace

Reduced reducedBlur(const uint32_t* pixels, int w, int h, int pitch, float sigma, int factor) {
    Reduced r;
    if (!pixels || w <= 0 || h <= 0) return r;
    factor = std::clamp(factor, 1, 16);
    std::vector<uint32_t> next;
    const uint32_t* src = pixels;
    int sw = w, sh = h, sp = pitch, done = 1;
    // A factor that is not a power of two is rounded down, 6 acting as 4, and a 1x1 image stops
    // early. done therefore holds the real reduction, and sigma is divided by it below.
    while (done * 2 <= factor && (sw > 1 || sh > 1)) {
        halve(src, sw, sh, sp, next, sw, sh);
        // halve must not write into its source, so the two buffers trade places after each round.
        r.pixels.swap(next);
        src = r.pixels.data();
        sp = sw;
        done *= 2;
    }
    // Nothing was halved, so the result still needs its own copy, packed without the source's
    // pitch.
    if (done == 1) {
        r.pixels.resize(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y)
            std::copy_n(pixels + size_t(y) * size_t(pitch), w,
                        r.pixels.data() + size_t(y) * size_t(w));
    }
    r.w = sw;
    r.h = sh;
    gaussian(r.pixels.data(), r.w, r.h, r.w, sigma / float(done));
    return r;
}

void expandInto(const Reduced& r, uint32_t* pixels, int w, int h, int pitch) {
    if (r.pixels.empty() || !pixels) return;
    // Ratios come from the real sizes, as odd dimensions round up when halved: 5 pixels become 3,
    // a ratio of 0.6 rather than 0.5.
    const float fx = float(r.w) / float(w), fy = float(r.h) / float(h);
    for (int y = 0; y < h; ++y) {
        // Sample at the centre of each target pixel, in reduced pixel units.
        const float sy = std::clamp((float(y) + 0.5f) * fy - 0.5f, 0.f, float(r.h - 1));
        const int y0 = int(sy), y1 = std::min(y0 + 1, r.h - 1);
        const uint32_t ty = uint32_t((sy - float(y0)) * 256.f);
        for (int x = 0; x < w; ++x) {
            // Going from 4 pixels to 8, x = 1 samples at 0.25, so tx is 64; x = 0 would fall at
            // -0.25 and is clamped to the edge.
            const float sx = std::clamp((float(x) + 0.5f) * fx - 0.5f, 0.f, float(r.w - 1));
            const int x0 = int(sx), x1 = std::min(x0 + 1, r.w - 1);
            const uint32_t tx = uint32_t((sx - float(x0)) * 256.f);
            const uint32_t a = r.pixels[size_t(y0) * size_t(r.w) + size_t(x0)];
            const uint32_t b = r.pixels[size_t(y0) * size_t(r.w) + size_t(x1)];
            const uint32_t c = r.pixels[size_t(y1) * size_t(r.w) + size_t(x0)];
            const uint32_t d = r.pixels[size_t(y1) * size_t(r.w) + size_t(x1)];
            uint32_t v = 0;
            for (int k = 0; k < 4; ++k) {
                const uint32_t sh = uint32_t(8 * k);
                const uint32_t top = ((a >> sh) & 0xff) * (256 - tx) + ((b >> sh) & 0xff) * tx;
                const uint32_t bot = ((c >> sh) & 0xff) * (256 - tx) + ((d >> sh) & 0xff) * tx;
                // The four weights total 65536, hence the shift by 16 with half added for
                // rounding.
                v |= (((top * (256 - ty) + bot * ty) + (1u << 15)) >> 16) << sh;
            }
            pixels[size_t(y) * size_t(pitch) + size_t(x)] = v;
        }
    }
}

void blurInPlace(uint32_t* pixels, int w, int h, int pitch, float sigma) {
    if (!pixels || w <= 0 || h <= 0 || !(sigma > 0.3f)) return;
    const int f = reductionFor(sigma);
    if (f == 1) return gaussian(pixels, w, h, pitch, sigma);
    // The reduced copy is complete before the first target pixel is overwritten, so source and
    // target can be the same memory.
    expandInto(reducedBlur(pixels, w, h, pitch, sigma, f), pixels, w, h, pitch);
}

}  // namespace eng::blur
