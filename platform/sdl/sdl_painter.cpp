#include "platform/sdl/sdl_painter.h"

#ifndef LAWN_FONT_FILE
#include <fontconfig/fontconfig.h>
#endif
#ifdef LAWN_FONT_FALLBACK_FILE
#include <emscripten/fetch.h>

#include <atomic>
#include <cstring>
#include <fstream>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/sdl/sprite_raster.h"

namespace eng::sdl {
namespace {

constexpr const char* kFontFamily = "WenQuanYi Micro Hei";
constexpr const char* kFontFallback = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Marks runs without a colour tag in cached layouts.
constexpr Color kBaseColor{-1, -1, -1, -1};

#ifndef __EMSCRIPTEN__
// Helpers that rasterise a new scene's sprites beside the drawing thread (the browser has none).
constexpr size_t kPrepareThreads = 3;
#endif

// A crowd of a hundred walkers at 1080p keeps about 11 MB of turned rig parts; a whole forest
// battle at 720p made 60 MB of them, most drawn only for a moment.
constexpr size_t kTurnedBudget = size_t(32) << 20;

Uint8 byte(float v) { return Uint8(std::lround(clamp01(v) * 255.f)); }

FontFile lookUpFont() {
    FontFile out;
#ifdef LAWN_FONT_FILE
    // The browser build ships its own copy of the font beside the other data.
    out = {LAWN_FONT_FILE, 0};
#else
    if (FcConfig* cfg = FcInitLoadConfigAndFonts()) {
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(kFontFamily));
        FcConfigSubstitute(cfg, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res;
        if (FcPattern* match = FcFontMatch(cfg, pat, &res)) {
            FcChar8* family = nullptr;
            FcChar8* file = nullptr;
            int index = 0;
            // fontconfig always answers with something; only take it if it is the family asked.
            if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                std::string(reinterpret_cast<char*>(family)) == kFontFamily) {
                out.path = reinterpret_cast<char*>(file);
                if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
                    out.index = index;
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
        FcConfigDestroy(cfg);
    }
#endif
    std::error_code ec;
    if (out.path.empty() && std::filesystem::exists(kFontFallback, ec)) out = {kFontFallback, 0};
    return out;
}

// Sprites this long or longer (backdrops, panels) are rasterised at the size drawn on every
// renderer and drawn on whole pixels: crisp, and opaque to their edges where the art is.
constexpr float kExactSidePx = 1024;

// Rasters smaller than this never cover a frame in practice; they keep no opacity rows.
constexpr int kOpaqueRowsMinPixels = 256 * 144;

// Each row's longest run of fully opaque pixels, for a 32-bit surface with alpha.
std::vector<std::pair<int, int>> opaqueRowsOf(SDL_Surface* s) {
    std::vector<std::pair<int, int>> rows;
    if (!s || s->format->BytesPerPixel != 4 || !s->format->Amask || SDL_LockSurface(s) != 0)
        return rows;
    const Uint32 amask = s->format->Amask;
    rows.resize(size_t(s->h));
    for (int y = 0; y < s->h; ++y) {
        const auto* px = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                         size_t(y) * size_t(s->pitch));
        int best0 = 0, best1 = 0;
        for (int x = 0; x < s->w;) {
            if ((px[x] & amask) != amask) {
                ++x;
                continue;
            }
            int x0 = x;
            while (x < s->w && (px[x] & amask) == amask) ++x;
            if (x - x0 > best1 - best0) best0 = x0, best1 = x;
        }
        rows[size_t(y)] = {best0, best1};
    }
    SDL_UnlockSurface(s);
    return rows;
}

// The drawn pixels' bounds with a clear border of this many pixels: smooth sampling reads one
// texel beyond a drawn one (the clear neighbour carries its colour), and the clamp at the new
// edge then repeats a clear texel, as the old edge did.
constexpr int kCropBorder = 2;

bool allOpaque(SDL_Surface* s) {
    if (!s || s->format->BytesPerPixel != 4 || !s->format->Amask || SDL_MUSTLOCK(s)) return false;
    const Uint32 amask = s->format->Amask;
    for (int y = 0; y < s->h; ++y) {
        const auto* px = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                         size_t(y) * size_t(s->pitch));
        for (int x = 0; x < s->w; ++x)
            if ((px[x] & amask) != amask) return false;
    }
    return true;
}

// A copy of s's part without its clear margins, when they are worth the copy; null otherwise.
SDL_Surface* croppedCopy(SDL_Surface* s, SDL_Rect& crop) {
    if (!s || s->format->BytesPerPixel != 4 || !s->format->Amask || SDL_MUSTLOCK(s)) return nullptr;
    const Uint32 amask = s->format->Amask;
    int x0 = s->w, x1 = -1, y0 = s->h, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        const auto* px = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                         size_t(y) * size_t(s->pitch));
        int a = 0;
        while (a < s->w && !(px[a] & amask)) ++a;
        if (a == s->w) continue;
        int b = s->w - 1;
        while (!(px[b] & amask)) --b;
        x0 = std::min(x0, a);
        x1 = std::max(x1, b);
        y0 = std::min(y0, y);
        y1 = y;
    }
    if (x1 < 0) return nullptr;  // all clear: drawn as it is, nothing to gain
    x0 = std::max(0, x0 - kCropBorder);
    y0 = std::max(0, y0 - kCropBorder);
    x1 = std::min(s->w, x1 + 1 + kCropBorder);
    y1 = std::min(s->h, y1 + 1 + kCropBorder);
    // Under a tenth saved is not worth a second texture layout.
    if (int64_t(x1 - x0) * (y1 - y0) * 10 > int64_t(s->w) * s->h * 9) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, x1 - x0, y1 - y0, 32, s->format->format);
    if (!out) return nullptr;
    for (int y = y0; y < y1; ++y)
        std::memcpy(
            static_cast<Uint8*>(out->pixels) + size_t(y - y0) * size_t(out->pitch),
            static_cast<const Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch) + size_t(x0) * 4,
            size_t(x1 - x0) * 4);
    crop = {x0, y0, x1 - x0, y1 - y0};
    return out;
}

}  // namespace

const FontFile& gameFont() {
    static const FontFile f = lookUpFont();
    return f;
}

// --- texture cache ---

size_t SdlPainter::Entry::bytes() const {
    const size_t texels = crop.w > 0 ? size_t(crop.w) * size_t(crop.h) : size_t(w) * size_t(h);
    return (tex ? texels * 4 : 0) + (argb ? size_t(argb->pitch) * h : 0) +
           (spans ? spans->bytes() : 0) + opaqueRows.capacity() * sizeof(opaqueRows[0]);
}

void SdlPainter::Entry::release() {
    if (tex) SDL_DestroyTexture(tex);
    if (argb) SDL_FreeSurface(argb);
    tex = nullptr;
    argb = nullptr;
    spans.reset();
    opaqueRows = {};
}

SdlPainter::Entry* SdlPainter::Cache::get(const std::string& k) {
    auto it = map.find(k);
    if (it == map.end()) return nullptr;
    order.splice(order.begin(), order, it->second.lru);
    return &it->second;
}

SdlPainter::Entry* SdlPainter::Cache::put(const std::string& k, Entry e) {
    order.push_front(k);
    e.lru = order.begin();
    Entry& in = map[k] = std::move(e);
    bytes += in.bytes();
    trim();
    return &in;  // trim keeps the newest entry
}

void SdlPainter::Cache::trim() {
    if (batch && bytes > budget && order.size() > 1) batch->flush();
    // The newest entry stays even when it alone is over budget: it is about to be drawn.
    while (bytes > budget && order.size() > 1) {
        ++drops;
        auto it = map.find(order.back());
        bytes -= it->second.bytes();
        it->second.release();
        map.erase(it);
        order.pop_back();
    }
}

void SdlPainter::Cache::clear() {
    if (batch) batch->flush();
    ++drops;
    for (auto& [k, e] : map) e.release();
    map.clear();
    order.clear();
    bytes = 0;
}

// --- painter ---

SdlPainter::SdlPainter(SDL_Renderer* r, SDL_Surface* target) : r_(r) {
    SDL_RendererInfo info;
    exactSizes_ = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    // LAWN_NO_GEOMETRY sends each sprite by itself, to compare the two.
    batching_ = !exactSizes_ && !std::getenv("LAWN_NO_GEOMETRY");
    sprites_.batch = texts_.batch = &batch_;
    // The crowd benchmark at 1080p draws under 32 MB of sprites from frame to frame (the
    // software canvas holds each as runs, a GL driver as one texture); beyond that a battle
    // keeps mostly captions rasterised at each size of their zoom.
    sprites_.budget = 64u << 20;
    texts_.budget = 16u << 20;
    turned_.setBudget(kTurnedBudget);
    setTarget(target);
    int threads = BandBlits::threadsFor(std::thread::hardware_concurrency());
    if (const char* env = std::getenv("LAWN_DRAW_THREADS")) threads = std::atoi(env);
#ifdef __EMSCRIPTEN__
    threads = 1;  // the browser build has no threads
#endif
    bands_.setThreads(threads);
    ttf_ = TTF_Init() == 0;
    if (!ttf_) log::error(fmt::format("Text output unavailable: {0}", TTF_GetError()));
}

SdlPainter::~SdlPainter() {
    batch_.flush();
    sprites_.clear();
    texts_.clear();
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
#ifdef LAWN_FONT_FALLBACK_FILE
    for (auto& [k, f] : fallbackFonts_)
        if (f) TTF_CloseFont(f);
#endif
    if (ttf_) TTF_Quit();
}

void SdlPainter::setTarget(SDL_Surface* target) {
    settle();  // into the surface they were meant for
    // A window's framebuffer is often XRGB: the blends write a fourth byte nobody reads.
    const bool argb = target && (target->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                                 target->format->format == SDL_PIXELFORMAT_RGB888);
    target_ = exactSizes_ && argb && !SDL_MUSTLOCK(target) ? target : nullptr;
}

void SdlPainter::setTurnedBudget(size_t bytes) {
    turned_.setBudget(bytes);
    if (bytes == 0) turned_.clear();
}

void SdlPainter::setBudget(size_t spriteBytes, size_t textBytes) {
    sprites_.budget = spriteBytes;
    texts_.budget = textBytes;
    sprites_.trim();
    texts_.trim();
}

void SdlPainter::flush() {
    settle();
    batch_.flush();
    SDL_RenderFlush(r_);
}

void SdlPainter::setDrawThreads(int threads) {
    settle();
    bands_.setThreads(threads);
}

void SdlPainter::settle() {
    if (!bands_.empty() && target_)
        bands_.draw(static_cast<uint32_t*>(target_->pixels), target_->pitch / 4, target_->h);
}

void SdlPainter::blitRuns(const std::shared_ptr<const SpanSprite>& s, const PixelTarget& t, int x,
                          int y, Modulation m, bool flipX, bool flipY) {
    // Whatever the renderer still holds goes below. While blits are kept, the renderer has been
    // handed nothing since the first of them (every other drawing settles them first).
    if (bands_.empty()) SDL_RenderFlush(r_);
    if (bands_.threads() > 1)
        bands_.add(s, t, x, y, m, flipX, flipY);
    else
        s->blit(t, x, y, m, flipX, flipY);
}

Vec2 SdlPainter::size() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    return {float(w), float(h)};
}

const std::string* SdlPainter::svgData(std::string_view key) {
    auto it = svg_.find(key);
    if (it != svg_.end()) return it->second.get();
    std::unique_ptr<std::string> data;
    if (auto path = resources::find(key, ".svg")) {
        std::ifstream f(*path, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        data = std::make_unique<std::string>(ss.str());
    }
    return svg_.emplace(std::string(key), std::move(data)).first->second.get();
}

bool SdlPainter::planRaster(std::string_view key, Vec2 sizePx, RasterPlan& plan) {
    Vec2 nat = spriteNaturalSize(key);
    plan.svg = nat.x > 0 && nat.y > 0 ? svgData(key) : nullptr;
    if (!plan.svg) {
        if (reported_.emplace(key).second) log::warn(fmt::format("Missing sprite {0}", key));
        return false;
    }
    // Rasterise along the longer side; the other side follows the sprite's aspect.
    float scale = std::max(sizePx.x / nat.x, sizePx.y / nat.y);
    plan.wide = nat.x >= nat.y;
    float longSide = (plan.wide ? nat.x : nat.y) * scale;
    plan.side = spriteRasterSide(longSide, exactSizes_ || longSide >= kExactSidePx);
    std::string& k = plan.cacheKey;
    k.assign(key);
    k += plan.wide ? "@w" : "@h";
    char digits[12];
    k.append(digits, size_t(std::snprintf(digits, sizeof digits, "%d", plan.side)));
    return true;
}

SdlPainter::Raster SdlPainter::rasterise(const RasterPlan& plan, bool asRuns, bool crop) {
    Raster r;
    SDL_Surface* s = rasteriseSvg(*plan.svg, plan.wide, plan.side);
    if (!s) return r;
    r.w = s->w;
    r.h = s->h;
    r.format = s->format->format;
    if (asRuns) {
        // Kept as runs alone: a texture or a turned copy, when a drawing needs one, is made
        // from the rasteriser's pixels rebuilt from them (pixelsOf), which would otherwise be
        // a second copy of every sprite.
        if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)) {
            r.spans = std::make_unique<SpanSprite>(static_cast<const uint32_t*>(argb->pixels),
                                                   argb->w, argb->h, argb->pitch / 4);
            SDL_FreeSurface(argb);
        }
        SDL_FreeSurface(s);
    } else {
        if (s->w * s->h >= kOpaqueRowsMinPixels) r.opaqueRows = opaqueRowsOf(s);
        r.opaque = crop && allOpaque(s);
        if (SDL_Surface* part = crop && !r.opaque ? croppedCopy(s, r.crop) : nullptr) {
            SDL_FreeSurface(s);
            s = part;
        }
        r.surface = s;
    }
    return r;
}

SdlPainter::Entry* SdlPainter::addRaster(std::string_view key, const std::string& cacheKey,
                                         Raster r) {
    ++rasterisations_;
    Entry e;
    e.serial = ++serials_;
    e.w = r.w;
    e.h = r.h;
    e.format = r.format;
    e.crop = r.crop;
    e.opaque = r.opaque;
    e.rasterised = true;
    e.spans = std::move(r.spans);
    e.opaqueRows = std::move(r.opaqueRows);
    if (r.surface) {
        e.tex = SDL_CreateTextureFromSurface(r_, r.surface);
        SDL_FreeSurface(r.surface);
    }
    if (!e.tex && !e.spans) {
        if (reported_.emplace(key).second)
            log::warn(fmt::format("Sprite {0} could not be drawn: {1}", key, SDL_GetError()));
        e.release();
        return nullptr;
    }
    if (e.tex) {
        SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.tex, SDL_ScaleModeLinear);
    }
    return sprites_.put(cacheKey, std::move(e));
}

SdlPainter::Entry* SdlPainter::spriteEntry(std::string_view key, Vec2 sizePx) {
    RasterPlan& plan = plan_;
    if (!planRaster(key, sizePx, plan)) return nullptr;
    if (Entry* e = sprites_.get(plan.cacheKey)) return e;
    return addRaster(key, plan.cacheKey, rasterise(plan, target_ != nullptr, !exactSizes_));
}

size_t SdlPainter::prepareSprites(const std::vector<SpriteUse>& uses) {
    struct Job {
        std::string_view key;
        RasterPlan plan;
        Raster raster;
    };
    std::vector<Job> jobs;
    std::unordered_set<std::string> planned;
    for (const SpriteUse& u : uses) {
        Job j{u.key, {}, {}};
        if (u.sizePx.x <= 0 || u.sizePx.y <= 0 || !planRaster(u.key, u.sizePx, j.plan)) continue;
        if (sprites_.map.count(j.plan.cacheKey) || !planned.insert(j.plan.cacheKey).second)
            continue;
        jobs.push_back(std::move(j));
    }
    // Largest first, so that the longest rasterisation is never the last one started.
    std::stable_sort(jobs.begin(), jobs.end(),
                     [](const Job& a, const Job& b) { return a.plan.side > b.plan.side; });
    const bool asRuns = target_ != nullptr;
    // The rasteriser keeps no state between calls; each job touches only its own. The one thing
    // its surfaces share is SDL's pixel format of each kind, made for the first and freed with
    // the last under SDL's own lock: held here, the helpers only ever find them made.
    const std::array<SDL_PixelFormat*, 2> formats{SDL_AllocFormat(SDL_PIXELFORMAT_ABGR8888),
                                                  SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888)};
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < jobs.size();)
            jobs[i].raster = rasterise(jobs[i].plan, asRuns, !exactSizes_);
    };
#ifdef __EMSCRIPTEN__
    work();
#else
    const size_t helpers =
        std::min<size_t>({kPrepareThreads, std::max(1u, std::thread::hardware_concurrency()) - 1,
                          jobs.size() - std::min<size_t>(jobs.size(), 1)});
    std::vector<std::thread> threads;
    for (size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
#endif
    for (SDL_PixelFormat* f : formats)
        if (f) SDL_FreeFormat(f);
    for (Job& j : jobs) addRaster(j.key, j.plan.cacheKey, std::move(j.raster));
    return jobs.size();
}

SdlPainter::Entry* SdlPainter::recentEntry(std::string_view key, Vec2& sz, bool& zoomed) {
    uint32_t wb, hb;
    std::memcpy(&wb, &sz.x, 4);
    std::memcpy(&hb, &sz.y, 4);
    const size_t h = std::hash<std::string_view>{}(key) ^ (size_t(wb) * 0x9e3779b97f4a7c15u) ^
                     (size_t(hb) * 0xc2b2ae3d27d4eb4fu);
    Recent& r = recent_[(h ^ h >> 29) % recent_.size()];
    if (r.entry && r.drops == sprites_.drops && r.w == sz.x && r.h == sz.y && r.key == key) {
        sprites_.order.splice(sprites_.order.begin(), sprites_.order, r.entry->lru);
        sz = r.drawAt;
        zoomed = r.zoomed;
        return r.entry;
    }
    const Vec2 asked = sz;
    zoomed = false;
    // Only a zoom in the sprite's own proportions: a squash takes the resampled rasters.
    const Vec2 nat = target_ ? spriteNaturalSize(key) : Vec2{};
    const bool own = nat.x > 0 && nat.y > 0 && sz.x > 0 && sz.y > 0 &&
                     std::fabs(sz.x * nat.y - sz.y * nat.x) < 0.005f * sz.x * nat.y;
    if (own) sz = zoomStep(key, sz, zoomed);
    const size_t before = rasterisations_;
    Entry* e = spriteEntry(key, sz);
    if (own && !zoomed && rasterisations_ != before) noteNewSize(key);
    if (e) {
        r.key.assign(key);
        r.w = asked.x;
        r.h = asked.y;
        r.entry = e;
        r.drops = sprites_.drops;
        r.drawAt = sz;
        r.zoomed = zoomed;
    }
    return e;
}

namespace {
// New sizes within this long make a zoom, and a zoom lasts this long before sizes are exact again.
constexpr int kZoomSizes = 4;
constexpr uint64_t kZoomWindowMs = 2000, kZoomHoldMs = 3000;
constexpr double kZoomStep = 1.01;
}  // namespace

void SdlPainter::noteNewSize(std::string_view key) {
    auto it = zoomWatch_.find(key);
    if (it == zoomWatch_.end()) it = zoomWatch_.emplace(std::string(key), ZoomWatch{}).first;
    ZoomWatch& w = it->second;
    const uint64_t now = nowMs_();
    if (w.newSizes < kZoomSizes && now - w.sinceMs > kZoomWindowMs) {
        w.sinceMs = now;
        w.newSizes = 0;
    }
    if (++w.newSizes == kZoomSizes) w.sinceMs = now;  // the zoom starts
}

Vec2 SdlPainter::zoomStep(std::string_view key, Vec2 sz, bool& zoomed) {
    auto it = zoomWatch_.find(key);
    if (it == zoomWatch_.end() || it->second.newSizes < kZoomSizes) return sz;
    if (nowMs_() - it->second.sinceMs > kZoomHoldMs) {
        zoomWatch_.erase(it);
        return sz;
    }
    // Never what covers or fills the frame (a backdrop while a window is resized): it must
    // land on its edges.
    const float side = std::max(sz.x, sz.y);
    if (!(side > 8) || sz.x >= float(target_->w) || sz.y >= float(target_->h)) return sz;
    zoomed = true;
    const double k = std::round(std::log(double(side)) / std::log(kZoomStep));
    const float f = float(std::pow(kZoomStep, k)) / side;
    return {sz.x * f, sz.y * f};
}

SDL_FRect SdlPainter::textureDestination(const Entry& e, Vec2 c, Vec2 sz) const {
    if (std::max(e.w, e.h) >= int(kExactSidePx) && std::fabs(e.w - sz.x) < 1.5f &&
        std::fabs(e.h - sz.y) < 1.5f)
        return {std::round(c.x - e.w / 2.f), std::round(c.y - e.h / 2.f), float(e.w), float(e.h)};
    return {c.x - sz.x / 2, c.y - sz.y / 2, sz.x, sz.y};
}

SDL_Surface* SdlPainter::pixelsOf(const Entry& e) {
    if (!e.spans) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, e.w, e.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto* px = static_cast<uint32_t*>(s->pixels);
    const int pitch = s->pitch / 4;
    for (int y = 0; y < e.h; ++y) std::fill_n(px + size_t(y) * size_t(pitch), e.w, 0u);
    e.spans->unpack(px, pitch);
    if (e.rasterised) restoreClearEdges(px, e.w, e.h, pitch);
    return s;
}

SDL_Texture* SdlPainter::spriteTexture(std::string_view key, Entry& e) {
    if (e.tex || !e.spans) return e.tex;
    if (SDL_Surface* s = pixelsOf(e)) {
        // In the rasteriser's own format: the renderer's scaling takes other paths, and rounds
        // otherwise, for others.
        SDL_Surface* own =
            e.format != s->format->format ? SDL_ConvertSurfaceFormat(s, e.format, 0) : nullptr;
        e.tex = SDL_CreateTextureFromSurface(r_, own ? own : s);
        if (own) SDL_FreeSurface(own);
        SDL_FreeSurface(s);
    }
    if (!e.tex) {
        if (reported_.emplace(key).second)
            log::warn(fmt::format("Sprite {0} could not be drawn: {1}", key, SDL_GetError()));
        return nullptr;
    }
    SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.tex, SDL_ScaleModeLinear);
    sprites_.bytes += size_t(e.w) * e.h * 4;
    sprites_.trim();  // e is the newest entry and stays
    return e.tex;
}

SdlPainter::Entry* SdlPainter::stretchedEntry(std::string_view key, const Entry& base, Vec2 sz) {
    // Whole pixels as the software renderer cut its scaled copies.
    const long w = long(sz.x), h = long(sz.y);
    // Beyond this a resample costs more than the scaled copy it saves.
    constexpr long kMaxPixels = 1024 * 1024;
    if (!base.spans || w < 1 || h < 1 || w > kMaxSpriteSide || h > kMaxSpriteSide ||
        w * h > kMaxPixels)
        return nullptr;
    std::string& k = stretchKey_;
    k.assign(key);
    char digits[32];
    k.append(digits, size_t(std::snprintf(digits, sizeof digits, "@s%ldx%ld", w, h)));
    if (Entry* e = sprites_.get(k)) return e;
    SDL_Surface* argb = pixelsOf(base);
    if (!argb) return nullptr;
    std::vector<uint32_t> px = resampleImage(
        {static_cast<const uint32_t*>(argb->pixels), argb->w, argb->h, argb->pitch / 4}, int(w),
        int(h));
    SDL_FreeSurface(argb);
    if (px.empty()) return nullptr;
    Entry e;
    e.serial = ++serials_;
    e.w = int(w);
    e.h = int(h);
    e.format = SDL_PIXELFORMAT_ARGB8888;
    e.spans = std::make_unique<SpanSprite>(px.data(), int(w), int(h), int(w));
    return sprites_.put(k, std::move(e));
}

PixelTarget SdlPainter::pixelTarget() const {
    PixelTarget t;
    t.pixels = static_cast<uint32_t*>(target_->pixels);
    t.pitch = target_->pitch / 4;
    t.clipX1 = target_->w;
    t.clipY1 = target_->h;
    if (!clips_.empty()) {
        const SDL_Rect& c = clips_.back();
        t.clipX0 = std::clamp(c.x, 0, target_->w);
        t.clipY0 = std::clamp(c.y, 0, target_->h);
        t.clipX1 = std::clamp(c.x + c.w, t.clipX0, target_->w);
        t.clipY1 = std::clamp(c.y + c.h, t.clipY0, target_->h);
    }
    return t;
}

void SdlPainter::drawSprite(std::string_view key, Vec2 c, Vec2 sz, float rot, Color tint,
                            bool flipX, bool flipY) {
    bool zoomed = false;
    Entry* e = recentEntry(key, sz, zoomed);
    if (!e || sz.x <= 0 || sz.y <= 0) return;
    bool ownSize = exactSizes_ && std::fabs(e->w - sz.x) < 1.5f && std::fabs(e->h - sz.y) < 1.5f;
    bool stretched = false;
    if (!ownSize && target_ && c.x > -1e6f && c.x < 1e6f && c.y > -1e6f && c.y < 1e6f)
        if (Entry* s = stretchedEntry(key, *e, sz)) {
            e = s;
            ownSize = stretched = true;
        }
    int tw = e->w, th = e->h;
    Modulation mod{byte(tint.r), byte(tint.g), byte(tint.b), byte(tint.a)};
    SDL_FRect dst{c.x - sz.x / 2, c.y - sz.y / 2, sz.x, sz.y};
    if (stretched) {
        // Where the software renderer put its scaled copy: it cuts the corner to whole pixels.
        dst = {float(int(dst.x)), float(int(dst.y)), float(tw), float(th)};
    } else if (ownSize) {
        // Whole pixels at the texture's own size: the software renderer blits without scaling.
        dst = {std::round(c.x - tw / 2.f), std::round(c.y - th / 2.f), float(tw), float(th)};
    } else if (!exactSizes_) {
        dst = textureDestination(*e, c, sz);
    }
    float turns = rot / 360.f;
    bool upright = turns == std::floor(turns);
    if (ownSize && target_) {
        // Wholly outside (or not a number): nothing to draw, and no int conversion to overflow.
        float margin = upright ? 0.f : float(tw + th);
        bool near = dst.x < target_->w + margin && dst.x + tw > -margin &&
                    dst.y < target_->h + margin && dst.y + th > -margin;
        if (!near) return;
    }
    if (ownSize && upright && e->spans) {
        blitRuns(e->spans, pixelTarget(), int(dst.x), int(dst.y), mod, flipX, flipY);
        ++directBlits_;
        return;
    }
    // Quarter turns take another path inside SDL; they are rare enough to leave to it.
    bool quarter = rot / 90.f == std::floor(rot / 90.f);
    // A zoom turned as it grows (the moon's glow) would keep turned copies of every size: each
    // of its frames is sampled at its own angle instead.
    if (ownSize && !quarter && e->spans && turned_.budget() > 0 && !zoomed) {
        // Screen y points down, so counter-clockwise is a negative SDL angle.
        const TurnedSprite* ts = turned_.find(e->serial, e->w, e->h, -rot, flipX, flipY);
        if (!ts) {
            // From a passing copy of the pixels: kept, it would be a second copy of every turned
            // sprite.
            if (SDL_Surface* argb = pixelsOf(*e)) {
                PixelImage img{static_cast<const uint32_t*>(argb->pixels), argb->w, argb->h,
                               argb->pitch / 4};
                ts = &turned_.make(e->serial, img, -rot, flipX, flipY);
                SDL_FreeSurface(argb);
            }
        }
        if (ts) {
            if (ts->sprite)
                blitRuns(ts->sprite, pixelTarget(), int(dst.x) + ts->dx, int(dst.y) + ts->dy, mod,
                         false, false);
            ++directBlits_;
            return;
        }
    }
    if (ownSize && !quarter && e->spans && (turned_.budget() == 0 || zoomed)) {
        if (!e->argb) {
            e->argb = pixelsOf(*e);
            if (e->argb) sprites_.bytes += size_t(e->argb->pitch) * e->h;
        }
        if (e->argb) {
            settle();
            SDL_RenderFlush(r_);
            PixelImage img{static_cast<const uint32_t*>(e->argb->pixels), e->argb->w, e->argb->h,
                           e->argb->pitch / 4};
            blitRotated(pixelTarget(), img, int(dst.x), int(dst.y), -rot, mod, flipX, flipY);
            ++directBlits_;
            sprites_.trim();
            return;
        }
    }
    SDL_Texture* t = spriteTexture(key, *e);
    if (!t) return;
    settle();
    if (batching_) {
        SDL_FRect part{0, 0, 1, 1};
        if (e->crop.w > 0)
            part = {float(e->crop.x) / float(tw), float(e->crop.y) / float(th),
                    float(e->crop.w) / float(tw), float(e->crop.h) / float(th)};
        // Blended, an opaque texel at full alpha gives itself: the same pixels either way.
        const bool blend = !e->opaque || mod.a != 255;
        if (blend != e->blending) {
            batch_.flush();
            SDL_SetTextureBlendMode(t, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            e->blending = blend;
        }
        batch_.add(t, part, dst, upright ? 0.0 : -double(rot), flipX, flipY,
                   {mod.r, mod.g, mod.b, mod.a});
        return;
    }
    SDL_SetTextureColorMod(t, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(t, mod.a);
    if (!flipX && !flipY && upright) {
        SDL_RenderCopyF(r_, t, nullptr, &dst);
        return;
    }
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    // Screen y points down, so counter-clockwise is a negative SDL angle.
    SDL_RenderCopyExF(r_, t, nullptr, &dst, -rot, nullptr, SDL_RendererFlip(flip));
}

bool SdlPainter::spriteCoversFrame(std::string_view key, Vec2 c, Vec2 sz, float rot, Color tint,
                                   bool flipX, bool flipY) {
    if (!target_) return textureCoversFrame(key, c, sz, rot, tint, flipX, flipY);
    // Only the direct blit of opaque runs without modulation copies its pixels as they are.
    const Modulation mod{byte(tint.r), byte(tint.g), byte(tint.b), byte(tint.a)};
    if (!target_ || !clips_.empty() || flipX || flipY || !mod.identity()) return false;
    float turns = rot / 360.f;
    if (turns != std::floor(turns)) return false;
    const float w = float(target_->w), h = float(target_->h);
    if (c.x - sz.x / 2 > 1 || c.y - sz.y / 2 > 1 || c.x + sz.x / 2 < w - 1 ||
        c.y + sz.y / 2 < h - 1)
        return false;
    Entry* e = spriteEntry(key, sz);
    if (!e || !e->spans || std::fabs(e->w - sz.x) >= 1.5f || std::fabs(e->h - sz.y) >= 1.5f)
        return false;
    // Where drawSprite puts it.
    const int x = int(std::round(c.x - e->w / 2.f)), y = int(std::round(c.y - e->h / 2.f));
    // Asked every frame of the same backdrop: the last answer is kept.
    const std::array<int64_t, 5> asked{int64_t(e->serial), x, y, target_->w, target_->h};
    if (asked != coverAsked_) {
        coverAsked_ = asked;
        coverAnswer_ = e->spans->opaqueOver(-x, -y, target_->w - x, target_->h - y);
    }
    return coverAnswer_;
}

bool SdlPainter::textureCoversFrame(std::string_view key, Vec2 c, Vec2 sz, float rot, Color tint,
                                    bool flipX, bool flipY) {
    // The renderer's colour modulation changes what is drawn, not what it hides; alpha does.
    if (exactSizes_ || !clips_.empty() || flipX || flipY || byte(tint.a) != 255) return false;
    float turns = rot / 360.f;
    if (turns != std::floor(turns)) return false;
    const Vec2 frame = size();
    if (c.x - sz.x / 2 > 1 || c.y - sz.y / 2 > 1 || c.x + sz.x / 2 < frame.x - 1 ||
        c.y + sz.y / 2 < frame.y - 1)
        return false;
    Entry* e = spriteEntry(key, sz);
    if (!e || e->opaqueRows.size() != size_t(e->h)) return false;
    const SDL_FRect d0 = textureDestination(*e, c, sz);
    if (d0.x > 0 || d0.y > 0 || d0.x + d0.w < frame.x || d0.y + d0.h < frame.y) return false;
    // Where drawSprite puts it, and the texels linear filtering reads for the frame's pixel
    // centres: the two around each sample.
    const SDL_FRect& d = d0;
    const float sx = float(e->w) / d.w, sy = float(e->h) / d.h;
    const int tx0 = std::max(0, int(std::floor((0.5f - d.x) * sx - 0.5f)));
    const int tx1 = std::min(e->w, int(std::floor((frame.x - 0.5f - d.x) * sx - 0.5f)) + 2);
    const int ty0 = std::max(0, int(std::floor((0.5f - d.y) * sy - 0.5f)));
    const int ty1 = std::min(e->h, int(std::floor((frame.y - 0.5f - d.y) * sy - 0.5f)) + 2);
    for (int y = ty0; y < ty1; ++y) {
        auto [r0, r1] = e->opaqueRows[size_t(y)];
        if (r0 > tx0 || r1 < tx1) return false;
    }
    return ty0 < ty1;
}

void SdlPainter::drawSpritePart(std::string_view key, Rect src, Rect dst, Color tint) {
    if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return;
    Entry* e = spriteEntry(key, {dst.w / src.w, dst.h / src.h});
    if (!e) return;
    int tw = e->w, th = e->h;
    SDL_Rect s{int(std::lround(src.x * tw)), int(std::lround(src.y * th)),
               std::max(1, int(std::lround(src.w * tw))),
               std::max(1, int(std::lround(src.h * th)))};
    SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
    if (blitPart(*e, s, d, tint)) return;
    SDL_Texture* t = spriteTexture(key, *e);
    if (!t) return;
    settle();
    if (e->crop.w > 0) {
        // The texture holds only the crop: the part outside it is clear, so it is left out.
        const SDL_Rect& c = e->crop;
        const int x0 = std::max(s.x, c.x), y0 = std::max(s.y, c.y);
        const int x1 = std::min(s.x + s.w, c.x + c.w), y1 = std::min(s.y + s.h, c.y + c.h);
        if (x1 <= x0 || y1 <= y0) return;
        const float kx = d.w / float(s.w), ky = d.h / float(s.h);
        d = {d.x + float(x0 - s.x) * kx, d.y + float(y0 - s.y) * ky, float(x1 - x0) * kx,
             float(y1 - y0) * ky};
        s = {x0 - c.x, y0 - c.y, x1 - x0, y1 - y0};
    }
    batch_.flush();
    if (!e->blending) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        e->blending = true;
    }
    SDL_SetTextureColorMod(t, byte(tint.r), byte(tint.g), byte(tint.b));
    SDL_SetTextureAlphaMod(t, byte(tint.a));
    SDL_RenderCopyF(r_, t, &s, &d);
}

bool SdlPainter::blitPart(const Entry& e, const SDL_Rect& s, const SDL_FRect& d, Color tint) {
    if (!target_ || !e.spans || !(std::fabs(d.x) < 1e6f && std::fabs(d.y) < 1e6f) ||
        !(d.w < 1e6f && d.h < 1e6f))
        return false;
    // The software renderer cuts its destination to whole pixels, and copies a part drawn at
    // its own size unscaled: the runs give the same pixels.
    const int dx = int(d.x), dy = int(d.y), dw = int(d.w), dh = int(d.h);
    if (dw != s.w || dh != s.h || s.x < 0 || s.y < 0 || s.x + s.w > e.w || s.y + s.h > e.h)
        return false;
    PixelTarget t = pixelTarget();
    t.clipX0 = std::max(t.clipX0, dx);
    t.clipY0 = std::max(t.clipY0, dy);
    t.clipX1 = std::min<int64_t>(t.clipX1, int64_t(dx) + dw);
    t.clipY1 = std::min<int64_t>(t.clipY1, int64_t(dy) + dh);
    if (t.clipX0 < t.clipX1 && t.clipY0 < t.clipY1)
        blitRuns(e.spans, t, dx - s.x, dy - s.y,
                 {byte(tint.r), byte(tint.g), byte(tint.b), byte(tint.a)}, false, false);
    ++directBlits_;
    return true;
}

void SdlPainter::fillRect(Rect px, Color c) {
    if (c.a <= 0 || px.w <= 0 || px.h <= 0) return;
    settle();
    batch_.flush();
    SDL_SetRenderDrawBlendMode(r_, c.a < 1 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    SDL_FRect f{px.x, px.y, px.w, px.h};
    SDL_RenderFillRectF(r_, &f);
}

void SdlPainter::pushClip(Rect px) {
    int x0 = int(std::floor(px.x)), y0 = int(std::floor(px.y));
    int x1 = int(std::ceil(px.x + px.w)), y1 = int(std::ceil(px.y + px.h));
    if (!clips_.empty()) {
        auto& t = clips_.back();
        x0 = std::max(x0, t.x);
        y0 = std::max(y0, t.y);
        x1 = std::min(x1, t.x + t.w);
        y1 = std::min(y1, t.y + t.h);
    }
    batch_.flush();
    clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    SDL_RenderSetClipRect(r_, &clips_.back());
}

void SdlPainter::popClip() {
    batch_.flush();
    if (!clips_.empty()) clips_.pop_back();
    SDL_RenderSetClipRect(r_, clips_.empty() ? nullptr : &clips_.back());
}

// --- text ---

TTF_Font* SdlPainter::font(float sizePx, bool bold) {
    if (!ttf_ || fontMissing_) return nullptr;
    int size = std::clamp(int(std::lround(sizePx)), 1, 512);
    auto k = std::make_pair(size, bold);
    if (auto it = fonts_.find(k); it != fonts_.end()) return it->second;
    const FontFile& file = gameFont();
    TTF_Font* f =
        file.path.empty() ? nullptr : TTF_OpenFontIndex(file.path.c_str(), size, file.index);
    if (!f) {
        fontMissing_ = true;
        log::error(fmt::format("Font {0} not found ({1}); texts are not drawn", kFontFamily,
                               file.path.empty() ? std::string("no file") : file.path));
        return nullptr;
    }
    if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    fonts_[k] = f;
    return f;
}

#ifdef LAWN_FONT_FALLBACK_FILE
namespace {
// Fetched from beside the page the first time a text needs it; never part of the first visit.
std::atomic<int> fallbackState{0};  // 0 not asked, 1 on its way, 2 here, 3 failed

bool allProvided(TTF_Font* f, std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        Uint32 cp = c;
        int n = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
        if (n > 1) cp = c & (0x7f >> n);
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3f);
        i += n;
        if (cp >= 0x20 && !TTF_GlyphIsProvided32(f, cp)) return false;
    }
    return true;
}
}  // namespace

TTF_Font* SdlPainter::fallbackFont(float sizePx, bool bold) {
    int state = fallbackState.load();
    if (state == 0) {
        fallbackState = 1;
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.onsuccess = [](emscripten_fetch_t* f) {
            std::ofstream out(LAWN_FONT_FALLBACK_FILE, std::ios::binary);
            out.write(f->data, std::streamsize(f->numBytes));
            fallbackState = out.good() ? 2 : 3;
            emscripten_fetch_close(f);
        };
        attr.onerror = [](emscripten_fetch_t* f) {
            fallbackState = 3;
            log::warn("The full font could not be fetched; some typed letters show as boxes");
            emscripten_fetch_close(f);
        };
        emscripten_fetch(&attr, LAWN_FONT_FALLBACK_URL);
        return nullptr;
    }
    if (state != 2) return nullptr;
    int size = std::clamp(int(std::lround(sizePx)), 1, 512);
    auto k = std::make_pair(size, bold);
    if (auto it = fallbackFonts_.find(k); it != fallbackFonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(LAWN_FONT_FALLBACK_FILE, size);
    if (!f) log::warn(fmt::format("The full font does not open: {0}", TTF_GetError()));
    if (f && bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    fallbackFonts_[k] = f;
    return f;
}
#endif

TTF_Font* SdlPainter::fontFor(std::string_view utf8, float sizePx, bool bold) {
    TTF_Font* f = font(sizePx, bold);
#ifdef LAWN_FONT_FALLBACK_FILE
    if (f && !allProvided(f, utf8))
        if (TTF_Font* full = fallbackFont(sizePx, bold)) return full;
#else
    (void)utf8;
#endif
    return f;
}

float SdlPainter::width(std::string_view utf8, float sizePx, bool bold) {
    if (TTF_Font* f = fontFor(utf8, sizePx, bold)) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, std::string(utf8).c_str(), &w, &h) == 0) return float(w);
    }
    // No font: a rough estimate keeps layouts sane.
    float w = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        unsigned char c = utf8[i];
        if ((c & 0xc0) == 0x80) continue;
        w += c >= 0xe0 ? sizePx : sizePx * 0.55f;
    }
    return w;
}

float SdlPainter::ascent(float sizePx) {
    if (TTF_Font* f = font(sizePx, false)) return float(TTF_FontAscent(f));
    return sizePx * 0.8f;
}

float SdlPainter::lineHeight(float sizePx) {
    if (TTF_Font* f = font(sizePx, false)) return float(TTF_FontLineSkip(f));
    return sizePx * 1.2f;
}

const richtext::Layout& SdlPainter::layoutFor(std::string_view utf8, const TextStyle& st,
                                              float wrapWidth, float alignWidth) {
    std::ostringstream k;
    k << utf8 << '\x1f' << st.sizePx << ',' << st.bold << st.rich << int(st.align) << ','
      << st.lineSpacing << ',' << st.tagSizeScale << ',' << wrapWidth << ',' << alignWidth;
    std::string key = k.str();
    if (auto it = layouts_.find(key); it != layouts_.end()) return it->second;
    if (layouts_.size() > 2048) layouts_.clear();
    // Laid out without the base colour, so fading or recoloured text keeps its cached layout.
    TextStyle plain = st;
    plain.color = kBaseColor;
    auto runs = richtext::parse(utf8, plain);
    return layouts_
        .emplace(std::move(key),
                 richtext::layout(runs, wrapWidth, alignWidth, st.align, st.lineSpacing, *this))
        .first->second;
}

SdlPainter::Entry* SdlPainter::textEntry(const richtext::PlacedRun& run) {
    std::string k = run.text + '\x1f' + std::to_string(std::lround(run.sizePx)) +
                    (run.bold ? "b" : "") + (run.italic ? "i" : "");
    if (Entry* e = texts_.get(k)) return e;
    TTF_Font* f = fontFor(run.text, run.sizePx, run.bold);
    if (!f) return nullptr;
    // Rendered white; the run's colour is applied as a colour modulation.
    TTF_SetFontStyle(f, (run.bold ? TTF_STYLE_BOLD : 0) | (run.italic ? TTF_STYLE_ITALIC : 0));
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, run.text.c_str(), SDL_Color{255, 255, 255, 255});
    TTF_SetFontStyle(f, run.bold ? TTF_STYLE_BOLD : 0);
    if (!s) return nullptr;
    Entry e;
    e.w = s->w;
    e.h = s->h;
    e.format = s->format->format;
    if (target_) {
        // Blitted by runs on the software canvas, as sprites are: SDL's copy of a modulated
        // texture blends one pixel at a time, and outlined labels draw each run nine times.
        if (SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                                    ? s
                                    : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)) {
            // The texture would have kept the font's ARGB8888, whose colours lie where the
            // canvas's do (ARGB or XRGB): SDL blends those by its same-format rounding.
            e.spans = std::make_unique<SpanSprite>(
                static_cast<const uint32_t*>(argb->pixels), argb->w, argb->h, argb->pitch / 4,
                argb == s ? PlainBlend::SameFormat : PlainBlend::OtherFormat);
            if (argb != s) SDL_FreeSurface(argb);
        }
    } else {
        e.tex = SDL_CreateTextureFromSurface(r_, s);
        if (e.tex) SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
    }
    SDL_FreeSurface(s);
    if (!e.tex && !e.spans) return nullptr;
    return texts_.put(k, std::move(e));
}

SDL_Texture* SdlPainter::textTexture(Entry& e) {
    if (e.tex || !e.spans) return e.tex;
    // Drawn by runs until now: the renderer takes the rebuilt pixels (clear ones are never
    // blended, so their colour does not matter for a copy at its own size).
    SDL_Surface* s = pixelsOf(e);
    if (!s) return nullptr;
    e.tex = SDL_CreateTextureFromSurface(r_, s);
    SDL_FreeSurface(s);
    if (!e.tex) return nullptr;
    SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
    texts_.bytes += size_t(e.w) * e.h * 4;
    return e.tex;
}

void SdlPainter::drawText(std::string_view utf8, const TextStyle& st, Rect box) {
#ifdef LAWN_FONT_FALLBACK_FILE
    if (!fallbackSeen_ && fallbackState.load() == 2) {
        // Texts laid out while it was on its way were measured, and drawn, with boxes.
        fallbackSeen_ = true;
        log::info("The full font is here, for letters the game's own texts do not use");
        layouts_.clear();
        texts_.clear();
    }
#endif
    if (utf8.empty() || st.color.a <= 0) return;
    if (!font(st.sizePx, st.bold)) return;  // logged once by font()
    batch_.flush();
    const richtext::Layout& lay = layoutFor(utf8, st, st.wrap ? box.w : 0, box.w);
    float y = box.y;
    if (st.valign == TextStyle::VAlign::Middle) y += (box.h - lay.size.y) / 2;
    if (st.valign == TextStyle::VAlign::Bottom) y += box.h - lay.size.y;
    for (auto& run : lay.runs) {
        Entry* e = textEntry(run);
        if (!e) continue;
        Color c = run.color == kBaseColor
                      ? st.color
                      : Color{run.color.r, run.color.g, run.color.b, run.color.a * st.color.a};
        // Whole pixels keep glyph edges sharp.
        SDL_Rect dst{int(std::lround(box.x + run.pos.x)), int(std::lround(y + run.pos.y)), e->w,
                     e->h};
        if (target_ && e->spans) {
            blitRuns(e->spans, pixelTarget(), dst.x, dst.y,
                     {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}, false, false);
            continue;
        }
        SDL_Texture* t = textTexture(*e);
        if (!t) continue;
        settle();
        SDL_SetTextureColorMod(t, byte(c.r), byte(c.g), byte(c.b));
        SDL_SetTextureAlphaMod(t, byte(c.a));
        SDL_RenderCopy(r_, t, nullptr, &dst);
    }
}

Vec2 SdlPainter::measureText(std::string_view utf8, const TextStyle& st, float wrapWidthPx) {
    if (utf8.empty()) return {};
    return layoutFor(utf8, st, wrapWidthPx, 0).size;
}

}  // namespace eng::sdl
