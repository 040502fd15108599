#pragma once
// The Painter over an SDL_Renderer: SVG sprites rasterised at the size drawn and cached as
// textures, text through SDL2_ttf, rectangles and clipping. The window and the software canvas
// both use it; on the software canvas upright sprites at their own size are blitted straight into
// the target surface (span_sprite.h), which is several times faster than SDL's blend loop.
#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/richtext.h"
#include "platform/render.h"
#include "platform/sdl/band_blits.h"
#include "platform/sdl/span_sprite.h"
#include "platform/sdl/sprite_batch.h"
#include "platform/sdl/turned_cache.h"

namespace eng::sdl {

// The game font's file and face, found through fontconfig once; empty path when none.
struct FontFile {
    std::string path;
    int index = 0;
};
const FontFile& gameFont();

class SdlPainter : public Painter, private richtext::Metrics {
  public:
    // target: the surface a software renderer r draws into (ARGB8888), for the direct blits.
    explicit SdlPainter(SDL_Renderer* r, SDL_Surface* target = nullptr);
    ~SdlPainter() override;
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    Vec2 size() const override;
    void drawSprite(std::string_view key, Vec2 centerPx, Vec2 sizePx, float rotationDeg, Color tint,
                    bool flipX, bool flipY) override;
    void drawSpritePart(std::string_view key, Rect srcFrac, Rect dstPx, Color tint) override;
    bool spriteCoversFrame(std::string_view key, Vec2 centerPx, Vec2 sizePx, float rotationDeg,
                           Color tint, bool flipX, bool flipY) override;
    void fillRect(Rect px, Color c) override;
    void drawText(std::string_view utf8, const TextStyle& style, Rect boxPx) override;
    Vec2 measureText(std::string_view utf8, const TextStyle& style, float wrapWidthPx) override;
    void pushClip(Rect px) override;
    void popClip() override;
    void blurRegion(Rect px, float sigmaPx) override;  // sdl_blur.cpp

    // The surface a software renderer draws into now (a window's changes with its size); null
    // leaves every drawing to the renderer.
    void setTarget(SDL_Surface* target);
    // Sends whatever the painter still holds to the renderer: before a present or a read-back.
    void flush();
    // Software canvas: the threads that draw a frame's blits, in bands, the caller included; 1
    // draws each as it comes. The default follows the cores (BandBlits::threadsFor), or
    // LAWN_DRAW_THREADS.
    void setDrawThreads(int threads);
    int drawThreads() const { return bands_.threads(); }
    const BandBlits& bandBlits() const { return bands_; }

    // Texture memory kept for sprites and texts (bytes); older entries go first.
    void setBudget(size_t spriteBytes, size_t textBytes);
    size_t spriteCacheBytes() const { return sprites_.bytes; }
    size_t spriteCacheEntries() const { return sprites_.map.size(); }
    // Sprites drawn by the direct blit rather than through the renderer, since creation.
    size_t directBlits() const { return directBlits_; }
    // SVG rasterisations, since creation: a steady frame makes none.
    size_t rasterisations() const { return rasterisations_; }
    // The clock (ms) that tells a zoom from sizes that change now and then; tests pass their
    // own so that what they see does not hang on how fast the machine draws.
    void setClock(uint64_t (*nowMs)()) { nowMs_ = nowMs ? nowMs : &SDL_GetTicks64; }
    // Turned sprites on the software canvas: copies kept per angle step (see TurnedCache), up to
    // this many bytes; zero samples every turn at its exact angle.
    void setTurnedBudget(size_t bytes);
    const TurnedCache& turnedCache() const { return turned_; }

    // A sprite as a frame draws it.
    struct SpriteUse {
        std::string key;
        Vec2 sizePx;
    };
    // Rasterises the sprites of these drawings that are not kept yet, several at once on a few
    // threads: the first frame of a scene needs dozens. Returns how many were rasterised.
    size_t prepareSprites(const std::vector<SpriteUse>& uses);

  private:
    struct Entry {
        SDL_Texture* tex = nullptr;  // on the software canvas made on first use only
        // Software canvas: the rasterised pixels as runs (shared with the blits still to draw).
        std::shared_ptr<const SpanSprite> spans;
        SDL_Surface* argb = nullptr;  // software canvas: ARGB8888, once drawn turned
        // Accelerated renderer, large sprites: each row's longest run of opaque pixels [x0, x1),
        // to tell whether the sprite hides the whole frame.
        std::vector<std::pair<int, int>> opaqueRows;
        int w = 0, h = 0;
        // Accelerated renderer: the part of the raster its texture holds (the drawn pixels and
        // a clear border), so that no pixel is shaded for clear ones; empty when all of it.
        SDL_Rect crop{};
        Uint32 format = 0;        // the pixels' format, which textures keep
        bool rasterised = false;  // the SVG rasteriser's own pixels (not a resample)
        // Accelerated renderer: every pixel opaque, so that drawn unfaded it needs no blend
        // (the driver then never reads the frame below), and whether its texture blends now.
        bool opaque = false;
        bool blending = true;
        uint64_t serial = 0;  // never the same for two rasterisations
        std::list<std::string>::iterator lru;
        size_t bytes() const;
        void release();
    };
    struct Cache {
        std::unordered_map<std::string, Entry> map;
        std::list<std::string> order;  // most recent first
        size_t bytes = 0, budget = 0;
        uint64_t drops = 0;            // entries let go, since creation
        SpriteBatch* batch = nullptr;  // sent before any texture it may hold goes
        Entry* get(const std::string& k);
        Entry* put(const std::string& k, Entry e);
        void trim();
        void clear();
    };

    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Which raster of a sprite a drawing at sizePx takes, and its cache key.
    struct RasterPlan {
        const std::string* svg = nullptr;
        bool wide = true;
        int side = 0;
        std::string cacheKey;
    };
    // What one rasterisation gives; made on any thread.
    struct Raster {
        SDL_Surface* surface = nullptr;     // for a texture, on the accelerated renderer
        std::unique_ptr<SpanSprite> spans;  // on the software canvas
        int w = 0, h = 0;
        SDL_Rect crop{};
        Uint32 format = 0;
        bool opaque = false;
        std::vector<std::pair<int, int>> opaqueRows;
    };
    bool planRaster(std::string_view key, Vec2 sizePx, RasterPlan& plan);  // false: missing
    static Raster rasterise(const RasterPlan& plan, bool asRuns, bool crop);
    Entry* addRaster(std::string_view key, const std::string& cacheKey, Raster r);
    Entry* spriteEntry(std::string_view key, Vec2 sizePx);
    // spriteEntry() through a small table of the sprites last drawn at the same size: a crowd
    // draws the same few hundred every frame, and each lookup there hashes the key three times.
    // sizePx comes back as the size to draw at, which differs for a zoom (zoomed set).
    Entry* recentEntry(std::string_view key, Vec2& sizePx, bool& zoomed);
    struct Recent {
        std::string key;
        float w = 0, h = 0;
        Entry* entry = nullptr;
        uint64_t drops = 0;  // the cache's count when it was kept
        Vec2 drawAt;
        bool zoomed = false;
    };
    // Software canvas: a sprite rasterised at several new sizes within a short while (a
    // caption's zoom, the moon's pulsing glow) is drawn at sizes snapped to steps of about one
    // per cent for a while, so that its zoom rasterises a dozen sizes, not one each frame.
    struct ZoomWatch {
        uint64_t sinceMs = 0;  // the window the new sizes are counted in, or of the zoom
        int newSizes = 0;
    };
    std::unordered_map<std::string, ZoomWatch, KeyHash, std::equal_to<>> zoomWatch_;
    uint64_t (*nowMs_)() = &SDL_GetTicks64;
    Vec2 zoomStep(std::string_view key, Vec2 sizePx, bool& zoomed);
    void noteNewSize(std::string_view key);
    std::array<Recent, 512> recent_{};
    SDL_Texture* spriteTexture(std::string_view key, Entry& e);
    // Software canvas: a sprite drawn out of its aspect (a plant's idle squash) as a raster of
    // its own at the size drawn, resampled from `base`, so that it takes the run blits.
    Entry* stretchedEntry(std::string_view key, const Entry& base, Vec2 sizePx);
    // The pixels of a software canvas entry, rebuilt from its runs into a new
    // ARGB8888 surface (the caller frees it); null without runs or memory.
    static SDL_Surface* pixelsOf(const Entry& e);
    // Software canvas: part s of a sprite into d by the run blits, where that is what the
    // renderer would draw; false leaves it to the renderer.
    bool blitPart(const Entry& e, const SDL_Rect& s, const SDL_FRect& d, Color tint);
    PixelTarget pixelTarget() const;
    // A run blit into the software canvas: kept for the banded drawing, or drawn now on one
    // thread. settle() draws what is kept; anything else that touches the pixels comes after it.
    void blitRuns(const std::shared_ptr<const SpanSprite>& s, const PixelTarget& t, int x, int y,
                  Modulation m, bool flipX, bool flipY);
    void settle();
    // Where the accelerated renderer draws a sprite: whole pixels where it is at its own size.
    SDL_FRect textureDestination(const Entry& e, Vec2 centerPx, Vec2 sizePx) const;
    bool textureCoversFrame(std::string_view key, Vec2 centerPx, Vec2 sizePx, float rotationDeg,
                            Color tint, bool flipX, bool flipY);
    const std::string* svgData(std::string_view key);
    TTF_Font* font(float sizePx, bool bold);
    // A run of text rasterised white: as runs on the software canvas, else a texture.
    Entry* textEntry(const richtext::PlacedRun& run);
    SDL_Texture* textTexture(Entry& e);
    const richtext::Layout& layoutFor(std::string_view utf8, const TextStyle& style,
                                      float wrapWidth, float alignWidth);

    // Metrics for the layout.
    float width(std::string_view utf8, float sizePx, bool bold) override;
    float ascent(float sizePx) override;
    float lineHeight(float sizePx) override;

    SDL_Renderer* r_;
    // Accelerated renderer: sprites wait here for the next one on another texture.
    SpriteBatch batch_{r_};
    bool batching_ = false;
    SDL_Surface* target_ = nullptr;
    size_t directBlits_ = 0;
    uint64_t serials_ = 0;
    std::array<int64_t, 5> coverAsked_{};  // spriteCoversFrame's last question and answer
    bool coverAnswer_ = false;
    size_t rasterisations_ = 0;
    // Software renderers rasterise at the exact size drawn: any scaled copy there takes a path
    // through temporary surfaces that is many times slower than a plain blit.
    bool exactSizes_ = false;
    bool ttf_ = false;
    Cache sprites_, texts_;
    TurnedCache turned_;
    BandBlits bands_;
    std::unordered_map<std::string, std::unique_ptr<std::string>, KeyHash, std::equal_to<>>
        svg_;          // null: missing
    RasterPlan plan_;  // the sprite cache key, built without allocating each draw
    std::string stretchKey_;
    std::unordered_set<std::string> reported_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    bool fontMissing_ = false;
    // The font for a text: the game's own, or the full one for characters it lacks (typed
    // names) where the game ships a cut-down font (the browser).
    TTF_Font* fontFor(std::string_view utf8, float sizePx, bool bold);
#ifdef LAWN_FONT_FALLBACK_FILE
    TTF_Font* fallbackFont(float sizePx, bool bold);
    std::map<std::pair<int, bool>, TTF_Font*> fallbackFonts_;
    bool fallbackSeen_ = false;
#endif
    std::unordered_map<std::string, richtext::Layout> layouts_;
    std::vector<SDL_Rect> clips_;
    // Accelerated blur: the reduced copy, reused while its size fits.
    std::unique_ptr<SDL_Texture, void (*)(SDL_Texture*)> blurTex_{nullptr, SDL_DestroyTexture};
    int blurTexW_ = 0, blurTexH_ = 0;
    static constexpr Uint64 kBlurRefreshMs = 50;
    SDL_Rect blurLast_{}, blurPart_{};  // the region last read, and the part of the copy used
    float blurLastSigma_ = 0;
    Uint64 blurLastMs_ = 0;
};

}  // namespace eng::sdl
