#include "platform/sdl/span_sprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Eight pixels at a time where the processor has AVX2, chosen when the program runs; the build
// itself assumes no more than SSE2.
#if defined(__SSE2__) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LAWN_WIDE_BLENDS 1
#include <immintrin.h>
#endif

namespace eng::sdl {
namespace {

// Short opaque stretches and transparent gaps between edge pixels stay inside a blended run:
// the blend copies and skips those pixels exactly, and fewer runs cost less than a memcpy each.
constexpr int kMinOpaqueRun = 8;
constexpr int kMinGap = 4;
[[maybe_unused]] constexpr int kPrefetchRows = 4;  // the SIMD paths read ahead

// The formulas are SDL's own blend loops, so a frame comes out the same as through the renderer.
// Unmodulated: d + (s - d) * a / 256, two channels at a time in one word (carries and all), and
// alpha a + da * (255 - a) / 256; opaque pixels are copied and clear ones left alone.
inline uint32_t blendPixel(uint32_t s, uint32_t d) {
    uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    uint32_t s1 = s & 0xff00ffu, d1 = d & 0xff00ffu;
    d1 = (d1 + ((s1 - d1) * a >> 8)) & 0xff00ffu;
    uint32_t s2 = s & 0xff00u, d2 = d & 0xff00u;
    d2 = (d2 + ((s2 - d2) * a >> 8)) & 0xff00u;
    uint32_t da = a + ((d >> 24) * (a ^ 0xffu) >> 8);
    return d1 | d2 | da << 24;
}

// The same-format rounding: each channel s * a / 256 + d * (255 - a) / 256, alpha taken as 255
// on the source side.
inline uint32_t blendSamePixel(uint32_t s, uint32_t d) {
    uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    const uint32_t ia = 255 - a, full = s | 0xff000000u;
    uint32_t out = 0;
    for (int sh = 0; sh < 32; sh += 8)
        out |= (((full >> sh & 255) * a >> 8) + ((d >> sh & 255) * ia >> 8)) << sh;
    return out;
}

#if defined(__SSE2__)
// x * f for 32-bit lanes, f < 2^16 in both halves of each lane.
inline __m128i mul32(__m128i x, __m128i f) {
    return _mm_add_epi32(_mm_mullo_epi16(x, f), _mm_slli_epi32(_mm_mulhi_epu16(x, f), 16));
}

// blendPixel() for four pixels.
inline __m128i blend4(__m128i s, __m128i d) {
    const __m128i rb = _mm_set1_epi32(0xff00ff), g = _mm_set1_epi32(0xff00);
    __m128i a = _mm_srli_epi32(s, 24);
    __m128i a2 = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    __m128i d1 = _mm_and_si128(d, rb), d2 = _mm_and_si128(d, g);
    __m128i x1 = mul32(_mm_sub_epi32(_mm_and_si128(s, rb), d1), a2);
    __m128i x2 = mul32(_mm_sub_epi32(_mm_and_si128(s, g), d2), a2);
    d1 = _mm_and_si128(_mm_add_epi32(d1, _mm_srli_epi32(x1, 8)), rb);
    d2 = _mm_and_si128(_mm_add_epi32(d2, _mm_srli_epi32(x2, 8)), g);
    __m128i ia = _mm_xor_si128(a, _mm_set1_epi32(0xff));
    __m128i da = _mm_add_epi32(a, _mm_srli_epi32(_mm_mullo_epi16(_mm_srli_epi32(d, 24), ia), 8));
    __m128i out = _mm_or_si128(_mm_or_si128(d1, d2), _mm_slli_epi32(da, 24));
    __m128i opaque = _mm_cmpeq_epi32(a, _mm_set1_epi32(255));
    __m128i clear = _mm_cmpeq_epi32(a, _mm_setzero_si128());
    out = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, out));
    return _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out));
}
#endif

#if defined(__SSE2__)
// blendSamePixel() for four pixels, in 16-bit lanes.
inline __m128i blendSame4(__m128i s, __m128i d) {
    const __m128i z = _mm_setzero_si128(), c255 = _mm_set1_epi16(255);
    __m128i a = _mm_srli_epi32(s, 24);
    __m128i a2 = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    __m128i alo = _mm_unpacklo_epi32(a2, a2), ahi = _mm_unpackhi_epi32(a2, a2);
    __m128i full = _mm_or_si128(s, _mm_set1_epi32(int(0xff000000u)));
    auto half = [&](__m128i sv, __m128i dv, __m128i av) {
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sv, av), 8),
                             _mm_srli_epi16(_mm_mullo_epi16(dv, _mm_sub_epi16(c255, av)), 8));
    };
    __m128i lo = half(_mm_unpacklo_epi8(full, z), _mm_unpacklo_epi8(d, z), alo);
    __m128i hi = half(_mm_unpackhi_epi8(full, z), _mm_unpackhi_epi8(d, z), ahi);
    __m128i out = _mm_packus_epi16(lo, hi);
    __m128i opaque = _mm_cmpeq_epi32(a, _mm_set1_epi32(255));
    __m128i clear = _mm_cmpeq_epi32(a, z);
    out = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, out));
    return _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out));
}
#endif

// Blends n source pixels over d[0], d[step], d[2 * step], ...
#if defined(LAWN_WIDE_BLENDS)
#define LAWN_AVX2 __attribute__((target("avx2")))
const bool g_hasWide = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
bool g_wide = g_hasWide;
LAWN_AVX2 int blendWide(uint32_t* d, const uint32_t* s, int n);
#endif

#if defined(__SSE2__)
// Blends four pixels at a time by B4 from pixel i on; returns the first pixel left.
template <int Step, __m128i (*B4)(__m128i, __m128i)>
int blendFours(uint32_t* d, const uint32_t* s, int i, int n) {
    for (; i + 4 <= n; i += 4) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if constexpr (Step > 0) {
            auto* at = reinterpret_cast<__m128i*>(d + i);
            _mm_storeu_si128(at, B4(p, _mm_loadu_si128(at)));
        } else {
            // The four destination pixels d[-i-3] .. d[-i], in reverse order.
            auto* at = reinterpret_cast<__m128i*>(d - i - 3);
            p = _mm_shuffle_epi32(p, _MM_SHUFFLE(0, 1, 2, 3));
            _mm_storeu_si128(at, B4(p, _mm_loadu_si128(at)));
        }
    }
    return i;
}
#endif

template <int Step>
void blendRun(uint32_t* d, const uint32_t* s, int n) {
    int i = 0;
#if defined(LAWN_WIDE_BLENDS)
    if constexpr (Step > 0)
        if (g_wide && n >= 8) i = blendWide(d, s, n);
#endif
#if defined(__SSE2__)
    i = blendFours<Step, blend4>(d, s, i, n);
#endif
    for (; i < n; ++i) d[i * Step] = blendPixel(s[i], d[i * Step]);
}

template <int Step>
void blendSameRun(uint32_t* d, const uint32_t* s, int n) {
    int i = 0;
#if defined(__SSE2__)
    i = blendFours<Step, blendSame4>(d, s, i, n);
#endif
    for (; i < n; ++i) d[i * Step] = blendSamePixel(s[i], d[i * Step]);
}

template <int Step>
void copyRun(uint32_t* d, const uint32_t* s, int n) {
    if constexpr (Step > 0) {
        std::memcpy(d, s, size_t(n) * 4);
    } else {
        for (int i = 0; i < n; ++i) d[-i] = s[i];
    }
}

// Modulated (SDL's generic loop): colour and alpha scaled, the colour premultiplied, then
// s + d * (255 - a) / 255, every division rounding down.
struct Modulated {
    uint32_t r, g, b, a;
    bool colour, alpha;
    explicit Modulated(Modulation m)
        : r(m.r), g(m.g), b(m.b), a(m.a), colour((m.r & m.g & m.b) != 255), alpha(m.a != 255) {}
    uint32_t over(uint32_t s, uint32_t d) const {
        uint32_t sa = s >> 24, sr = s >> 16 & 255, sg = s >> 8 & 255, sb = s & 255;
        if (colour) {
            sr = sr * r / 255;
            sg = sg * g / 255;
            sb = sb * b / 255;
        }
        if (alpha) sa = sa * a / 255;
        if (sa < 255) {
            sr = sr * sa / 255;
            sg = sg * sa / 255;
            sb = sb * sa / 255;
        }
        uint32_t ia = 255 - sa;
        return (sa + ia * (d >> 24) / 255) << 24 | (sr + ia * (d >> 16 & 255) / 255) << 16 |
               (sg + ia * (d >> 8 & 255) / 255) << 8 | (sb + ia * (d & 255) / 255);
    }
};

#if defined(__SSE2__)
// v / 255 rounded down, exact for v <= 255 * 255, in 16-bit lanes.
inline __m128i div255(__m128i v) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, _mm_set1_epi16(1)), _mm_srli_epi16(v, 8)),
                          8);
}

// Modulated::over() for two pixels in 16-bit lanes. Without its branches it is the same: a
// factor of 255 scales exactly, and a clear pixel leaves d as it was.
inline __m128i over2(__m128i s, __m128i d, __m128i mod) {
    __m128i t = div255(_mm_mullo_epi16(s, mod));
    __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, _MM_SHUFFLE(3, 3, 3, 3)),
                                     _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    __m128i f = _mm_or_si128(_mm_andnot_si128(alphaLanes, sa),
                             _mm_and_si128(alphaLanes, _mm_set1_epi16(255)));
    __m128i c = div255(_mm_mullo_epi16(t, f));
    __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), sa);
    return _mm_add_epi16(c, div255(_mm_mullo_epi16(ia, d)));
}

inline __m128i over4(__m128i s, __m128i d, __m128i mod) {
    const __m128i z = _mm_setzero_si128();
    __m128i lo = over2(_mm_unpacklo_epi8(s, z), _mm_unpacklo_epi8(d, z), mod);
    __m128i hi = over2(_mm_unpackhi_epi8(s, z), _mm_unpackhi_epi8(d, z), mod);
    return _mm_packus_epi16(lo, hi);
}
#endif

#if defined(LAWN_WIDE_BLENDS)
LAWN_AVX2 inline __m256i mul32x8(__m256i x, __m256i f) {
    return _mm256_add_epi32(_mm256_mullo_epi16(x, f),
                            _mm256_slli_epi32(_mm256_mulhi_epu16(x, f), 16));
}

// blend4() for eight pixels.
LAWN_AVX2 inline __m256i blend8(__m256i s, __m256i d) {
    const __m256i rb = _mm256_set1_epi32(0xff00ff), g = _mm256_set1_epi32(0xff00);
    __m256i a = _mm256_srli_epi32(s, 24);
    __m256i a2 = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
    __m256i d1 = _mm256_and_si256(d, rb), d2 = _mm256_and_si256(d, g);
    __m256i x1 = mul32x8(_mm256_sub_epi32(_mm256_and_si256(s, rb), d1), a2);
    __m256i x2 = mul32x8(_mm256_sub_epi32(_mm256_and_si256(s, g), d2), a2);
    d1 = _mm256_and_si256(_mm256_add_epi32(d1, _mm256_srli_epi32(x1, 8)), rb);
    d2 = _mm256_and_si256(_mm256_add_epi32(d2, _mm256_srli_epi32(x2, 8)), g);
    __m256i ia = _mm256_xor_si256(a, _mm256_set1_epi32(0xff));
    __m256i da =
        _mm256_add_epi32(a, _mm256_srli_epi32(_mm256_mullo_epi16(_mm256_srli_epi32(d, 24), ia), 8));
    __m256i out = _mm256_or_si256(_mm256_or_si256(d1, d2), _mm256_slli_epi32(da, 24));
    __m256i opaque = _mm256_cmpeq_epi32(a, _mm256_set1_epi32(255));
    __m256i clear = _mm256_cmpeq_epi32(a, _mm256_setzero_si256());
    out = _mm256_blendv_epi8(out, s, opaque);
    return _mm256_blendv_epi8(out, d, clear);
}

// Forward runs only; returns the pixels done, a multiple of eight.
LAWN_AVX2 int blendWide(uint32_t* d, const uint32_t* s, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        auto* at = reinterpret_cast<__m256i*>(d + i);
        __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        _mm256_storeu_si256(at, blend8(p, _mm256_loadu_si256(at)));
    }
    return i;
}

LAWN_AVX2 inline __m256i div255x16(__m256i v) {
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(v, _mm256_set1_epi16(1)), _mm256_srli_epi16(v, 8)), 8);
}

// over2() for two pixels in each 128-bit half.
LAWN_AVX2 inline __m256i over2x2(__m256i s, __m256i d, __m256i mod) {
    __m256i t = div255x16(_mm256_mullo_epi16(s, mod));
    __m256i sa = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(t, _MM_SHUFFLE(3, 3, 3, 3)),
                                        _MM_SHUFFLE(3, 3, 3, 3));
    const __m256i alphaLanes = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
    __m256i f = _mm256_or_si256(_mm256_andnot_si256(alphaLanes, sa),
                                _mm256_and_si256(alphaLanes, _mm256_set1_epi16(255)));
    __m256i c = div255x16(_mm256_mullo_epi16(t, f));
    __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), sa);
    return _mm256_add_epi16(c, div255x16(_mm256_mullo_epi16(ia, d)));
}

LAWN_AVX2 int modulatedWide(uint32_t* d, const uint32_t* s, int n, const Modulated& m) {
    const __m256i mod =
        _mm256_set_epi16(short(m.a), short(m.r), short(m.g), short(m.b), short(m.a), short(m.r),
                         short(m.g), short(m.b), short(m.a), short(m.r), short(m.g), short(m.b),
                         short(m.a), short(m.r), short(m.g), short(m.b));
    const __m256i z = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        auto* at = reinterpret_cast<__m256i*>(d + i);
        __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        __m256i q = _mm256_loadu_si256(at);
        // Unpacking and packing stay within each half, so the pixels keep their order.
        __m256i lo = over2x2(_mm256_unpacklo_epi8(p, z), _mm256_unpacklo_epi8(q, z), mod);
        __m256i hi = over2x2(_mm256_unpackhi_epi8(p, z), _mm256_unpackhi_epi8(q, z), mod);
        _mm256_storeu_si256(at, _mm256_packus_epi16(lo, hi));
    }
    return i;
}
#endif

template <int Step>
void modulatedRun(uint32_t* d, const uint32_t* s, int n, const Modulated& m) {
    int i = 0;
#if defined(LAWN_WIDE_BLENDS)
    if constexpr (Step > 0)
        if (g_wide && n >= 8) i = modulatedWide(d, s, n, m);
#endif
#if defined(__SSE2__)
    const __m128i mod = _mm_set_epi16(short(m.a), short(m.r), short(m.g), short(m.b), short(m.a),
                                      short(m.r), short(m.g), short(m.b));
    for (; i + 4 <= n; i += 4) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if constexpr (Step > 0) {
            auto* at = reinterpret_cast<__m128i*>(d + i);
            _mm_storeu_si128(at, over4(p, _mm_loadu_si128(at), mod));
        } else {
            auto* at = reinterpret_cast<__m128i*>(d - i - 3);
            p = _mm_shuffle_epi32(p, _MM_SHUFFLE(0, 1, 2, 3));
            _mm_storeu_si128(at, over4(p, _mm_loadu_si128(at), mod));
        }
    }
#endif
    for (; i < n; ++i)
        if (s[i] >> 24) d[i * Step] = m.over(s[i], d[i * Step]);
}

template <int Step>
void drawRun(uint32_t* d, const uint32_t* s, int n, bool opaque, const Modulated* m, bool same) {
    if (m)
        modulatedRun<Step>(d, s, n, *m);
    else if (opaque)
        copyRun<Step>(d, s, n);
    else if (same)
        blendSameRun<Step>(d, s, n);
    else
        blendRun<Step>(d, s, n);
}

}  // namespace

bool setWideBlends(bool on) {
#if defined(LAWN_WIDE_BLENDS)
    g_wide = on && g_hasWide;
    return g_wide;
#else
    (void)on;
    return false;
#endif
}

SpanSprite::SpanSprite(const uint32_t* argb, int w, int h, int pitchPx, PlainBlend plain)
    : w_(w), h_(h), plain_(plain) {
    rowStart_.reserve(size_t(h) + 1);
    std::vector<uint32_t> row(static_cast<size_t>(w));
    std::vector<Run> rr;
    uint32_t pixels = 0;
    for (int y = 0; y < h; ++y) {
        rowStart_.push_back(uint32_t(runs_.size()));
        const uint32_t* src = argb + size_t(y) * pitchPx;
        // Clear pixels all alike, so a gap is one value.
        for (int x = 0; x < w; ++x) row[x] = src[x] >> 24 ? src[x] : 0;
        rr.clear();
        bool blending = false;  // the last run is a blended one still open
        auto add = [&](int x0, int x1, bool opaque) {
            if (!opaque && blending)
                rr.back().len = uint16_t(x1 - rr.back().x);
            else
                rr.push_back({uint16_t(x0), uint16_t(x1 - x0), opaque, 0});
            blending = !opaque;
        };
        for (int x = 0; x < w;) {
            uint32_t a = row[x] >> 24;
            int e = x + 1;
            if (a == 0) {
                while (e < w && row[e] == 0) ++e;
                // A short gap inside a blended run is cheaper blended (it is left alone).
                if (blending && e < w && e - x < kMinGap)
                    add(x, e, false);
                else
                    blending = false;
            } else if (a == 255) {
                while (e < w && row[e] >> 24 == 255) ++e;
                add(x, e, e - x >= kMinOpaqueRun);
            } else {
                while (e < w && (row[e] >> 24) - 1u < 254u) ++e;
                add(x, e, false);
            }
            x = e;
        }
        // Blended runs grow to whole groups of four where the row allows, taking in what follows
        // (skipped or copied exactly by the blend), so no pixel takes the one-at-a-time loop.
        for (size_t i = 0; i < rr.size(); ++i) {
            if (rr[i].opaque) continue;
            int x0 = rr[i].x;
            int end = std::min(x0 + (rr[i].len + 3) / 4 * 4, w);
            while (i + 1 < rr.size() && rr[i + 1].x < end) {
                Run& next = rr[i + 1];
                if (!next.opaque || next.x + next.len <= end) {
                    end = std::max(end, int(next.x + next.len));
                    end = std::min(x0 + (end - x0 + 3) / 4 * 4, w);
                    rr.erase(rr.begin() + long(i) + 1);
                } else {
                    next.len = uint16_t(next.x + next.len - end);
                    next.x = uint16_t(end);
                }
            }
            rr[i].len = uint16_t(end - x0);
        }
        for (Run r : rr) {
            r.at = pixels;
            pixels += r.len;
            runs_.push_back(r);
        }
    }
    rowStart_.push_back(uint32_t(runs_.size()));
    runs_.shrink_to_fit();
    // Sized once: grown run by run, a large sprite's pixels took twice their size on the way.
    px_.resize(pixels);
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = argb + size_t(y) * pitchPx;
        for (uint32_t i = rowStart_[y]; i < rowStart_[y + 1]; ++i) {
            const Run& r = runs_[i];
            uint32_t* out = px_.data() + r.at;
            for (int x = 0; x < r.len; ++x) {
                const uint32_t v = src[r.x + x];
                out[x] = v >> 24 ? v : 0;
            }
        }
    }
}

bool SpanSprite::opaqueOver(int x0, int y0, int x1, int y1) const {
    if (x0 < 0 || y0 < 0 || x1 > w_ || y1 > h_ || x0 >= x1 || y0 >= y1) return false;
    for (int y = y0; y < y1; ++y) {
        int covered = x0;
        for (uint32_t i = rowStart_[y]; i < rowStart_[y + 1] && covered < x1; ++i) {
            const Run& r = runs_[i];
            if (r.x + r.len <= covered) continue;
            if (r.x > covered || !r.opaque) return false;
            covered = r.x + r.len;
        }
        if (covered < x1) return false;
    }
    return true;
}

void SpanSprite::unpack(uint32_t* argb, int pitchPx) const {
    for (int y = 0; y < h_; ++y)
        for (uint32_t i = rowStart_[y]; i < rowStart_[y + 1]; ++i) {
            const Run& r = runs_[i];
            std::memcpy(argb + size_t(y) * pitchPx + r.x, px_.data() + r.at, size_t(r.len) * 4);
        }
}

size_t SpanSprite::bytes() const {
    return px_.size() * 4 + runs_.size() * sizeof(Run) + rowStart_.size() * 4;
}

void SpanSprite::blit(const PixelTarget& t, int x, int y, Modulation m, bool flipX,
                      bool flipY) const {
    if (m.a == 0) return;
    Modulated modulated(m);
    const Modulated* f = m.identity() ? nullptr : &modulated;
    const bool same = plain_ == PlainBlend::SameFormat;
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
                if (j0 < j1) drawRun<1>(row + d0 + j0, s + j0, j1 - j0, r.opaque, f, same);
            } else {
                // Pixel j of the run goes to base - j.
                int base = x + w_ - 1 - r.x;
                int j0 = std::max(0, base + 1 - t.clipX1),
                    j1 = std::min(int(r.len), base + 1 - t.clipX0);
                if (j0 < j1) drawRun<-1>(row + base - j0, s + j0, j1 - j0, r.opaque, f, same);
            }
        }
    }
}

// Narrows [k0, k1) to the steps k with lo <= start + k * step < hi.
void stepsInside(int start, int step, int lo, int hi, int& k0, int& k1) {
    auto ceilDiv = [](int64_t a, int64_t b) {  // b > 0
        return a >= 0 ? (a + b - 1) / b : -(-a / b);
    };
    int64_t from, to;  // steps inside: [from, to)
    if (step > 0) {
        from = ceilDiv(int64_t(lo) - start, step);
        to = ceilDiv(int64_t(hi) - start, step);
    } else if (step < 0) {
        from = ceilDiv(int64_t(start) - hi + 1, -int64_t(step));
        to = ceilDiv(int64_t(start) - lo + 1, -int64_t(step));
    } else {
        bool in = start >= lo && start < hi;
        from = in ? k0 : k1;
        to = k1;
    }
    k0 = int(std::clamp<int64_t>(from, k0, k1));
    k1 = int(std::clamp<int64_t>(to, k0, k1));
}

namespace {

// Where a turned copy goes: its box's offset from the image's top-left corner, and its size.
struct TurnGeometry {
    int rdx = 0, rdy = 0, rdw = 0, rdh = 0;
    int icos = 0, isin = 0, cx = 0, cy = 0;
    float cxf = 0, cyf = 0;
};

TurnGeometry turnGeometry(const PixelImage& img, double angleDeg) {
    TurnGeometry g;
    g.cxf = img.w / 2.0f;
    g.cyf = img.h / 2.0f;
    const double rad = angleDeg * (std::numbers::pi / 180.0);
    const double sn = std::sin(rad), cs = std::cos(rad);
    // The turned box: corners about the centre, rounded out to whole pixels.
    double minx = 1e9, maxx = -1e9, miny = 1e9, maxy = -1e9;
    for (double px : {-double(g.cxf), img.w - double(g.cxf)})
        for (double py : {-double(g.cyf), img.h - double(g.cyf)}) {
            double rx = px * cs - py * sn, ry = px * sn + py * cs;
            minx = std::min(minx, rx);
            maxx = std::max(maxx, rx);
            miny = std::min(miny, ry);
            maxy = std::max(maxy, ry);
        }
    g.rdx = int(std::floor(minx + g.cxf));
    g.rdy = int(std::floor(miny + g.cyf));
    g.rdw = int(std::ceil(maxx + g.cxf)) - g.rdx;
    g.rdh = int(std::ceil(maxy + g.cyf)) - g.rdy;
    g.icos = int(cs * 65536.0);
    g.isin = int(-sn * 65536.0);
    g.cx = int(g.cxf * 65536.0);
    g.cy = int(g.cyf * 65536.0);
    return g;
}

// SDL's sampling, to the bit: 16.16 steps from each row's start, bilinear on straight alpha
// (values in 0..255 wrap as in SDL), the image's last row and column only ever a neighbour.
// Each sample that is not clear goes to put(row, rx, sample); the turned box's top-left pixel
// is row 0 of t at column ox.
template <class Put>
void sampleTurned(const PixelTarget& t, const PixelImage& img, const TurnGeometry& g, int ox,
                  int oy, bool flipX, bool flipY, Put&& put) {
    constexpr int kHalf = 1 << 15;
    const int sw = img.w - 1, sh = img.h - 1;
    const int icos = g.icos, isin = g.isin;
    int x0 = std::max(0, t.clipX0 - ox), x1 = std::min(g.rdw, t.clipX1 - ox);
    int y0 = std::max(0, t.clipY0 - oy), y1 = std::min(g.rdh, t.clipY1 - oy);
    if (x0 >= x1) return;
    for (int ry = y0; ry < y1; ++ry) {
        double srcX = g.rdx + 0.5 - g.cxf, srcY = g.rdy + ry + 0.5 - g.cyf;
        int sdx = int((icos * srcX - isin * srcY) + g.cx - kHalf);
        int sdy = int((icos * srcY + isin * srcX) + g.cy - kHalf);
        // Only the stretch of the row whose samples fall inside the image.
        int r0 = x0, r1 = x1;
        stepsInside(sdx, icos, flipX ? 65536 : 0, (flipX ? sw + 1 : sw) * 65536, r0, r1);
        stepsInside(sdy, isin, flipY ? 65536 : 0, (flipY ? sh + 1 : sh) * 65536, r0, r1);
        if (r0 >= r1) continue;
        sdx += icos * r0;
        sdy += isin * r0;
        uint32_t* row = t.pixels + size_t(oy + ry) * t.pitch + ox;
#if defined(__SSE2__)
        if (ry + kPrefetchRows < y1) {
            const char* p = reinterpret_cast<const char*>(row + size_t(kPrefetchRows) * t.pitch);
            for (int px = x0 & ~15; px < x1; px += 16)
                _mm_prefetch(p + size_t(px) * 4, _MM_HINT_T0);
        }
#endif
        for (int rx = r0; rx < r1; ++rx, sdx += icos, sdy += isin) {
            int dx = sdx >> 16, dy = sdy >> 16;
            if (flipX) dx = sw - dx;
            if (flipY) dy = sh - dy;
            if (dx <= -1 || dy <= -1 || dx >= sw || dy >= sh) continue;
            const uint32_t* sp = img.pixels + size_t(dy) * img.pitch + dx;
            uint32_t c00 = sp[0], c01 = sp[1], c10 = sp[img.pitch], c11 = sp[img.pitch + 1];
            if (flipX) {
                std::swap(c00, c01);
                std::swap(c10, c11);
            }
            if (flipY) {
                std::swap(c00, c10);
                std::swap(c01, c11);
            }
            // Four clear neighbours give a clear sample, four equal ones their colour.
            if ((c00 | c01 | c10 | c11) >> 24 == 0) continue;
            if (c00 == c01 && c00 == c10 && c00 == c11) {
                put(row, rx, c00);
                continue;
            }
            const int ex = sdx & 0xffff, ey = sdy & 0xffff;
            auto lerp = [&](int shift) {
                int a = int(c00 >> shift & 255), b = int(c01 >> shift & 255);
                int c = int(c10 >> shift & 255), d = int(c11 >> shift & 255);
                int t1 = ((((b - a) * ex) >> 16) + a) & 0xff;
                int t2 = ((((d - c) * ex) >> 16) + c) & 0xff;
                return uint32_t(((((t2 - t1) * ey) >> 16) + t1) & 0xff) << shift;
            };
            uint32_t out = lerp(24);
            if (out == 0) continue;
            out |= lerp(16) | lerp(8) | lerp(0);
            put(row, rx, out);
        }
    }
}

}  // namespace

namespace {

// The taps of a tent filter taking n source samples to m: for each output sample its first
// source index and weights, renormalised over the samples that exist.
struct Taps {
    std::vector<int> first, count;
    std::vector<float> weights;  // count[i] of them for output i, one after another
    std::vector<size_t> at;
};
Taps tentTaps(int n, int m) {
    Taps t;
    const double scale = double(n) / m, radius = std::max(1.0, scale);
    for (int i = 0; i < m; ++i) {
        const double c = (i + 0.5) * scale - 0.5;
        int j0 = std::max(0, int(std::floor(c - radius)) + 1);
        int j1 = std::min(n - 1, int(std::ceil(c + radius)) - 1);
        t.at.push_back(t.weights.size());
        double sum = 0;
        for (int j = j0; j <= j1; ++j) sum += std::max(0.0, 1 - std::fabs(j - c) / radius);
        if (sum <= 0) {  // between two samples of an upscale at the very edge
            j0 = j1 = std::clamp(int(std::lround(c)), 0, n - 1);
            sum = 1;
            t.weights.push_back(1);
        } else {
            for (int j = j0; j <= j1; ++j)
                t.weights.push_back(float(std::max(0.0, 1 - std::fabs(j - c) / radius) / sum));
        }
        t.first.push_back(j0);
        t.count.push_back(j1 - j0 + 1);
    }
    return t;
}

}  // namespace

std::vector<uint32_t> resampleImage(const PixelImage& img, int w, int h) {
    std::vector<uint32_t> out;
    if (img.w < 1 || img.h < 1 || w < 1 || h < 1) return out;
    // Premultiplied planes: a, then colour times a, per pixel.
    const size_t sw = size_t(img.w), sh = size_t(img.h);
    std::vector<float> pre(sw * sh * 4);
    for (size_t y = 0; y < sh; ++y)
        for (size_t x = 0; x < sw; ++x) {
            const uint32_t v = img.pixels[y * size_t(img.pitch) + x];
            const float a = float(v >> 24);
            float* p = &pre[(y * sw + x) * 4];
            p[0] = a;
            p[1] = float(v >> 16 & 255) * a;
            p[2] = float(v >> 8 & 255) * a;
            p[3] = float(v & 255) * a;
        }
    const Taps tx = tentTaps(img.w, w), ty = tentTaps(img.h, h);
    std::vector<float> mid(size_t(w) * sh * 4);
    for (size_t y = 0; y < sh; ++y)
        for (int x = 0; x < w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            const float* wt = &tx.weights[tx.at[size_t(x)]];
            for (int k = 0; k < tx.count[size_t(x)]; ++k) {
                const float* p = &pre[(y * sw + size_t(tx.first[size_t(x)] + k)) * 4];
                for (int c = 0; c < 4; ++c) acc[c] += wt[k] * p[c];
            }
            std::copy(acc, acc + 4, &mid[(y * size_t(w) + size_t(x)) * 4]);
        }
    out.assign(size_t(w) * size_t(h), 0u);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            const float* wt = &ty.weights[ty.at[size_t(y)]];
            for (int k = 0; k < ty.count[size_t(y)]; ++k) {
                const float* p =
                    &mid[(size_t(ty.first[size_t(y)] + k) * size_t(w) + size_t(x)) * 4];
                for (int c = 0; c < 4; ++c) acc[c] += wt[k] * p[c];
            }
            const uint32_t a = uint32_t(std::clamp(std::lround(acc[0]), 0L, 255L));
            if (a == 0) continue;
            auto channel = [&](float v) {
                return uint32_t(std::clamp(std::lround(v / acc[0]), 0L, 255L));
            };
            out[size_t(y) * size_t(w) + size_t(x)] =
                a << 24 | channel(acc[1]) << 16 | channel(acc[2]) << 8 | channel(acc[3]);
        }
    return out;
}

void blitRotated(const PixelTarget& t, const PixelImage& img, int x, int y, double angleDeg,
                 Modulation m, bool flipX, bool flipY) {
    if (m.a == 0 || img.w < 2 || img.h < 2) return;
    const TurnGeometry g = turnGeometry(img, angleDeg);
    Modulated modulated(m);
    if (m.identity())
        sampleTurned(t, img, g, x + g.rdx, y + g.rdy, flipX, flipY,
                     [](uint32_t* row, int rx, uint32_t s) { row[rx] = blendPixel(s, row[rx]); });
    else
        sampleTurned(
            t, img, g, x + g.rdx, y + g.rdy, flipX, flipY,
            [&](uint32_t* row, int rx, uint32_t s) { row[rx] = modulated.over(s, row[rx]); });
}

TurnedSprite turnSprite(const PixelImage& img, double angleDeg, bool flipX, bool flipY) {
    TurnedSprite out;
    if (img.w < 2 || img.h < 2) return out;
    const TurnGeometry g = turnGeometry(img, angleDeg);
    if (g.rdw <= 0 || g.rdh <= 0 || g.rdw > 0xffff) return out;
    std::vector<uint32_t> px(size_t(g.rdw) * size_t(g.rdh), 0u);
    PixelTarget t{px.data(), g.rdw, 0, 0, g.rdw, g.rdh};
    sampleTurned(t, img, g, 0, 0, flipX, flipY,
                 [](uint32_t* row, int rx, uint32_t s) { row[rx] = s; });
    out.dx = g.rdx;
    out.dy = g.rdy;
    out.sprite = std::make_unique<SpanSprite>(px.data(), g.rdw, g.rdh, g.rdw);
    return out;
}

}  // namespace eng::sdl
