#include "platform/core/blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng::blur {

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
// One box pass of radius r along a line of n pixels spaced `step` apart.
void boxLine(uint32_t* line, int n, int step, int r, std::vector<uint32_t>& tmp) {
    tmp.resize(size_t(n));
    for (int i = 0; i < n; ++i) tmp[size_t(i)] = line[i * step];
    const int width = 2 * r + 1;
    uint32_t sum[4] = {};
    auto at = [&](int i) { return tmp[size_t(std::clamp(i, 0, n - 1))]; };
    for (int i = -r; i <= r; ++i)
        for (int c = 0; c < 4; ++c) sum[c] += (at(i) >> (8 * c)) & 0xff;
    for (int i = 0; i < n; ++i) {
        uint32_t v = 0;
        for (int c = 0; c < 4; ++c)
            v |= ((sum[c] + uint32_t(width / 2)) / uint32_t(width)) << (8 * c);
        line[i * step] = v;
        const uint32_t out = at(i - r), in = at(i + r + 1);
        for (int c = 0; c < 4; ++c)
            sum[c] = sum[c] + ((in >> (8 * c)) & 0xff) - ((out >> (8 * c)) & 0xff);
    }
}
}  // namespace

void gaussian(uint32_t* pixels, int w, int h, int pitch, float sigma) {
    if (!pixels || w <= 0 || h <= 0 || !(sigma > 0.3f)) return;
    sigma = std::min(sigma, 200.f);
    int boxes[3];
    boxesForGauss(sigma, boxes);
    std::vector<uint32_t> tmp;
    for (int b : boxes) {
        const int r = (b - 1) / 2;
        if (r <= 0) continue;
        for (int y = 0; y < h; ++y) boxLine(pixels + size_t(y) * size_t(pitch), w, 1, r, tmp);
        for (int x = 0; x < w; ++x) boxLine(pixels + x, h, pitch, r, tmp);
    }
}

int reductionFor(float sigma) {
    // The reduced blur keeps a deviation of at least about 2 reduced pixels.
    return std::clamp(int(sigma / 2.5f), 1, 8);
}

Reduced reducedBlur(const uint32_t* pixels, int w, int h, int pitch, float sigma, int factor) {
    Reduced r;
    if (!pixels || w <= 0 || h <= 0) return r;
    factor = std::max(factor, 1);
    r.w = std::max(1, (w + factor - 1) / factor);
    r.h = std::max(1, (h + factor - 1) / factor);
    r.pixels.resize(size_t(r.w) * size_t(r.h));
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            uint32_t sum[4] = {};
            uint32_t n = 0;
            for (int sy = y * factor; sy < std::min(h, (y + 1) * factor); ++sy)
                for (int sx = x * factor; sx < std::min(w, (x + 1) * factor); ++sx, ++n) {
                    const uint32_t v = pixels[size_t(sy) * size_t(pitch) + size_t(sx)];
                    for (int c = 0; c < 4; ++c) sum[c] += (v >> (8 * c)) & 0xff;
                }
            uint32_t v = 0;
            for (int c = 0; c < 4; ++c) v |= ((sum[c] + n / 2) / n) << (8 * c);
            r.pixels[size_t(y) * size_t(r.w) + size_t(x)] = v;
        }
    gaussian(r.pixels.data(), r.w, r.h, r.w, sigma / float(factor));
    return r;
}

void expandInto(const Reduced& r, uint32_t* pixels, int w, int h, int pitch) {
    if (r.pixels.empty() || !pixels) return;
    const float fx = float(r.w) / float(w), fy = float(r.h) / float(h);
    for (int y = 0; y < h; ++y) {
        // Sample at the centre of each target pixel, in reduced pixel units.
        const float sy = std::clamp((float(y) + 0.5f) * fy - 0.5f, 0.f, float(r.h - 1));
        const int y0 = int(sy), y1 = std::min(y0 + 1, r.h - 1);
        const uint32_t ty = uint32_t((sy - float(y0)) * 256.f);
        for (int x = 0; x < w; ++x) {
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
    expandInto(reducedBlur(pixels, w, h, pitch, sigma, f), pixels, w, h, pitch);
}

}  // namespace eng::blur
