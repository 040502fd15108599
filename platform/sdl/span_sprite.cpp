#include "platform/sdl/span_sprite.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::sdl {
namespace {

constexpr uint32_t kLo = 0x00ff00ffu;
// Short opaque stretches and transparent gaps between edge pixels stay inside a blended run:
// blending them is exact, and fewer runs cost less than a memcpy call each.
constexpr int kMinOpaqueRun = 8;
constexpr int kMinGap = 4;
constexpr int kPrefetchRows = 4;

// x / 255 rounded, for x in 0..255 * 255.
inline uint32_t div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

uint32_t premultiply(uint32_t s) {
    uint32_t a = s >> 24;
    if (a == 255) return s;
    if (a == 0) return 0;
    return a << 24 | div255((s >> 16 & 255) * a) << 16 | div255((s >> 8 & 255) * a) << 8 |
           div255((s & 255) * a);
}

// p over d, both premultiplied: d * (255 - alpha of p) / 255 per channel, two channels at once.
inline uint32_t over(uint32_t p, uint32_t d) {
    uint32_t ia = 255 - (p >> 24);
    uint32_t rb = (d & kLo) * ia + 0x00800080u;
    rb = (rb + (rb >> 8 & kLo)) >> 8 & kLo;
    uint32_t ag = (d >> 8 & kLo) * ia + 0x00800080u;
    ag = (ag + (ag >> 8 & kLo)) & ~kLo;
    return p + rb + ag;
}

#if defined(__SSE2__)
// over() for four pixels.
inline __m128i over4(__m128i p, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i c255 = _mm_set1_epi16(255);
    const __m128i c128 = _mm_set1_epi16(128);
    __m128i a = _mm_srli_epi32(p, 24);
    a = _mm_sub_epi16(c255, _mm_or_si128(a, _mm_slli_epi32(a, 16)));
    __m128i aLo = _mm_unpacklo_epi32(a, a), aHi = _mm_unpackhi_epi32(a, a);
    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), aLo), c128);
    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), aHi), c128);
    lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
    hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
    return _mm_add_epi8(p, _mm_packus_epi16(lo, hi));
}
#endif

// Blends n source pixels over d, d[0], d[step], d[2 * step], ...
template <int Step>
void blendRun(uint32_t* d, const uint32_t* s, int n) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if constexpr (Step > 0) {
            auto* at = reinterpret_cast<__m128i*>(d + i);
            _mm_storeu_si128(at, over4(p, _mm_loadu_si128(at)));
        } else {
            // The four destination pixels d[-i-3] .. d[-i], in reverse order.
            auto* at = reinterpret_cast<__m128i*>(d - i - 3);
            p = _mm_shuffle_epi32(p, _MM_SHUFFLE(0, 1, 2, 3));
            _mm_storeu_si128(at, over4(p, _mm_loadu_si128(at)));
        }
    }
#endif
    for (; i < n; ++i) d[i * Step] = over(s[i], d[i * Step]);
}

template <int Step>
void copyRun(uint32_t* d, const uint32_t* s, int n) {
    if constexpr (Step > 0) {
        std::memcpy(d, s, size_t(n) * 4);
    } else {
        for (int i = 0; i < n; ++i) d[-i] = s[i];
    }
}

// Colour and alpha factors in 16.16, the colour ones with the alpha factor folded in (the pixels
// are premultiplied).
struct Factors {
    uint32_t r, g, b, a;
    explicit Factors(Modulation m)
        : r((uint32_t(m.r) * m.a * 65536u + 32512u) / 65025u),
          g((uint32_t(m.g) * m.a * 65536u + 32512u) / 65025u),
          b((uint32_t(m.b) * m.a * 65536u + 32512u) / 65025u),
          a((uint32_t(m.a) * 65536u + 127u) / 255u) {}
    uint32_t apply(uint32_t p) const {
        auto ch = [](uint32_t c, uint32_t k) { return (c * k + 32768u) >> 16; };
        return ch(p >> 24, a) << 24 | ch(p >> 16 & 255, r) << 16 | ch(p >> 8 & 255, g) << 8 |
               ch(p & 255, b);
    }
};

template <int Step>
void modulatedRun(uint32_t* d, const uint32_t* s, int n, const Factors& f) {
    for (int i = 0; i < n; ++i) {
        if (s[i] == 0) continue;
        d[i * Step] = over(f.apply(s[i]), d[i * Step]);
    }
}

template <int Step>
void drawRun(uint32_t* d, const uint32_t* s, int n, bool opaque, const Factors* f) {
    if (f)
        modulatedRun<Step>(d, s, n, *f);
    else if (opaque)
        copyRun<Step>(d, s, n);
    else
        blendRun<Step>(d, s, n);
}

}  // namespace

SpanSprite::SpanSprite(const uint32_t* argb, int w, int h, int pitchPx) : w_(w), h_(h) {
    rowStart_.reserve(size_t(h) + 1);
    std::vector<uint32_t> row(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        rowStart_.push_back(uint32_t(runs_.size()));
        const uint32_t* src = argb + size_t(y) * pitchPx;
        for (int x = 0; x < w; ++x) row[x] = premultiply(src[x]);
        bool blending = false;  // the last run is a blended one still open
        auto add = [&](int x0, int x1, bool opaque) {
            if (!opaque && blending) {
                runs_.back().len = uint16_t(x1 - runs_.back().x);
            } else {
                runs_.push_back({uint16_t(x0), uint16_t(x1 - x0), opaque, uint32_t(px_.size())});
            }
            px_.insert(px_.end(), row.begin() + x0, row.begin() + x1);
            blending = !opaque;
        };
        for (int x = 0; x < w;) {
            uint32_t a = row[x] >> 24;
            int e = x + 1;
            if (a == 0) {
                while (e < w && row[e] == 0) ++e;
                // A short gap inside a blended run is cheaper blended (exactly: it adds nothing).
                if (blending && e < w && e - x < kMinGap)
                    add(x, e, false);
                else
                    blending = false;
            } else if (a == 255) {
                while (e < w && row[e] >> 24 == 255) ++e;
                add(x, e, e - x >= kMinOpaqueRun ? true : false);
            } else {
                while (e < w && (row[e] >> 24) - 1u < 254u) ++e;
                add(x, e, false);
            }
            x = e;
        }
    }
    rowStart_.push_back(uint32_t(runs_.size()));
    px_.shrink_to_fit();
    runs_.shrink_to_fit();
}

size_t SpanSprite::bytes() const {
    return px_.size() * 4 + runs_.size() * sizeof(Run) + rowStart_.size() * 4;
}

void SpanSprite::blit(const PixelTarget& t, int x, int y, Modulation m, bool flipX,
                      bool flipY) const {
    if (m.a == 0) return;
    Factors factors(m);
    const Factors* f = m.identity() ? nullptr : &factors;
    // Sprite rows that land inside the clip; a mirrored row sy goes to y + h - 1 - sy.
    int sy0 = flipY ? y + h_ - t.clipY1 : t.clipY0 - y;
    int sy1 = flipY ? y + h_ - t.clipY0 : t.clipY1 - y;
    sy0 = std::max(sy0, 0);
    sy1 = std::min(sy1, h_);
    for (int sy = sy0; sy < sy1; ++sy) {
        int dy = flipY ? y + h_ - 1 - sy : y + sy;
        uint32_t* row = t.pixels + size_t(dy) * t.pitch;
#if defined(__SSE2__)
        // Sprites land anywhere on a frame bigger than the cache: fetch a later row's pixels now.
        if (sy + kPrefetchRows < sy1) {
            int py = flipY ? dy - kPrefetchRows : dy + kPrefetchRows;
            const char* p = reinterpret_cast<const char*>(t.pixels + size_t(py) * t.pitch);
            int px0 = std::max(x, t.clipX0), px1 = std::min(x + w_, t.clipX1);
            for (int px = px0 & ~15; px < px1; px += 16)
                _mm_prefetch(p + size_t(px) * 4, _MM_HINT_T0);
        }
#endif
        for (uint32_t i = rowStart_[sy]; i < rowStart_[sy + 1]; ++i) {
            const Run& r = runs_[i];
            const uint32_t* s = px_.data() + r.at;
            if (!flipX) {
                int d0 = x + r.x;
                int j0 = std::max(0, t.clipX0 - d0), j1 = std::min(int(r.len), t.clipX1 - d0);
                if (j0 < j1) drawRun<1>(row + d0 + j0, s + j0, j1 - j0, r.opaque, f);
            } else {
                // Pixel j of the run goes to base - j.
                int base = x + w_ - 1 - r.x;
                int j0 = std::max(0, base + 1 - t.clipX1),
                    j1 = std::min(int(r.len), base + 1 - t.clipX0);
                if (j0 < j1) drawRun<-1>(row + base - j0, s + j0, j1 - j0, r.opaque, f);
            }
        }
    }
}

}  // namespace eng::sdl
