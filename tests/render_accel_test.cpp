// The painter over an accelerated renderer (GL where SDL has it, Mesa's llvmpipe in CI) against
// the software canvas, the frame-cover test it uses to skip hidden drawing, and the byte budget
// of its texture cache.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/render.h"
#include "platform/resources.h"
#include "platform/sdl/sdl_painter.h"
#include "platform/sdl/sprite_raster.h"
#include "test_support.h"

using namespace eng;

namespace {

constexpr int kW = 640, kH = 360;

// Opaque to its edges, wider than 16:9 like a battle backdrop.
constexpr const char* kBackdrop =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="1600" height="800">
  <rect width="1600" height="800" fill="#3a7d2c"/>
  <rect x="0" y="0" width="1600" height="200" fill="#7ec8f0"/>
  <circle cx="800" cy="500" r="220" fill="#c8b040"/>
  <path d="M0 800 L400 350 L800 800 Z" fill="#245a1c"/>
</svg>)svg";

// A rig part: soft edges, holes, a gradient and thin strokes.
constexpr const char* kPart =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="60">
  <defs><linearGradient id="g" x1="0%" y1="0%" x2="100%" y2="0%">
    <stop offset="0%" stop-color="#ff0000" stop-opacity="0"/>
    <stop offset="100%" stop-color="#ffee00" stop-opacity="1"/></linearGradient></defs>
  <rect x="2" y="4" width="60" height="20" fill="url(#g)"/>
  <ellipse cx="30" cy="45" rx="25" ry="9" fill="#000" fill-opacity="0.35"/>
  <circle cx="70" cy="35" r="22" fill="#2080ff" stroke="#103060" stroke-width="3"/>
  <path d="M5 55 L20 30 L35 55 Z" fill="#40c040" fill-opacity="0.8"/>
</svg>)svg";

// A small mark in one corner of a wide clear canvas, lopsided so that a mirror shows.
constexpr const char* kCornerMark =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="120">
  <rect x="14" y="10" width="40" height="22" fill="#e03020"/>
  <circle cx="60" cy="38" r="12" fill="#2060e0" fill-opacity="0.7"/>
</svg>)svg";

// A hidden window's accelerated renderer, or the reason there is none.
class AccelWindow {
  public:
    AccelWindow() {
        const char* forced = std::getenv("SDL_RENDER_DRIVER");
        if (forced && !std::strcmp(forced, "software")) {
            why_ = "SDL_RENDER_DRIVER=software";
            return;
        }
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why_ = SDL_GetError();
            return;
        }
        video_ = true;
        window_ = SDL_CreateWindow("accel", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
        if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        SDL_RendererInfo info{};
        if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 ||
            (info.flags & SDL_RENDERER_SOFTWARE)) {
            why_ = std::string("no accelerated renderer: ") + SDL_GetError();
            return;
        }
        painter = std::make_unique<sdl::SdlPainter>(renderer_);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    ~AccelWindow() {
        painter.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    const std::string& why() const { return why_; }
    // The frame as drawn so far, ARGB8888.
    std::vector<uint32_t> read() {
        painter->flush();
        std::vector<uint32_t> px(size_t(kW) * kH);
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), kW * 4);
        return px;
    }
    std::unique_ptr<sdl::SdlPainter> painter;
    SDL_Renderer* renderer() const { return renderer_; }
    void clear() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }

  private:
    bool video_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string why_;
};

class AccelPainter : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        dir = testing_support::freshTempDir("accel-painter");
        std::filesystem::create_directories(dir / "Sprites/Test");
        std::ofstream(dir / "Sprites/Test/Backdrop.svg") << kBackdrop;
        std::ofstream(dir / "Sprites/Test/Part.svg") << kPart;
        std::ofstream(dir / "Sprites/Test/CornerMark.svg") << kCornerMark;
        saved = resources::roots();
        resources::setRoots({dir});
    }
    void TearDown() override {
        resources::setRoots(saved);
        std::filesystem::remove_all(dir);
        WorldTest::TearDown();
    }
    GameObject* sprite(const char* key, Vec2 at, float scale, float rot, int order,
                       Color tint = Color::white(), bool flipX = false) {
        auto* o = world->createObject(key);
        o->setPosition(at);
        o->setLocalScale({scale, scale});
        o->setLocalRotation(rot);
        auto* r = o->addComponent<SpriteRenderer>();
        r->sprite = key;
        r->sortingOrder = order;
        r->color = tint;
        r->flipX = flipX;
        return o;
    }
    std::filesystem::path dir;
    std::vector<std::filesystem::path> saved;
};

int channel(uint32_t v, int shift) { return int(v >> shift & 255); }

}  // namespace

TEST_F(AccelPainter, DrawsTheFrameTheSoftwareCanvasDrawsWithinATolerance) {
    AccelWindow gpu;
    if (!gpu.painter) GTEST_SKIP() << gpu.why();
    world->createObject("cam")->addComponent<Camera>();
    // A red square under the opaque backdrop must stay hidden; a half-clear veil over the whole
    // frame must not hide the backdrop.
    sprite("Sprites/Test/Part", {0, 0}, 6, 0, -1, {1, 0, 0, 1});
    sprite("Sprites/Test/Backdrop", {0.3f, 0}, 0.9f, 0, 0);
    for (int i = 0; i < 24; ++i) {
        const float x = -4.5f + 0.4f * float(i), y = -2 + 0.17f * float(i % 7);
        Color tint = i % 5 == 0 ? Color{1, 0.6f, 0.6f, 0.7f} : Color::white();
        sprite("Sprites/Test/Part", {x, y}, 0.8f + 0.05f * float(i % 6), float(i * 17 % 90 - 45),
               1 + i, tint, i % 4 == 1);
    }
    sprite("Sprites/Test/Backdrop", {0, 0}, 1, 0, 100, {1, 1, 1, 0.2f});

    auto soft = createSoftwareCanvas(kW, kH);
    drawWorld(*world, soft->painter());
    soft->finish();
    drawWorld(*world, *gpu.painter);
    auto px = gpu.read();
    // Sprites are rasterised in coarse sizes and filtered on the accelerated renderer, at the
    // exact size on the software canvas, so edges move by a fraction of a pixel: compared in
    // 8 x 8 blocks, those differences average out. A sprite shifted, mirrored, untinted, left
    // out or drawn in the wrong order changes its blocks by far more.
    constexpr int kBlock = 8;
    int worst = 0;
    long total = 0;
    std::string where;
    for (int by = 0; by < kH / kBlock; ++by)
        for (int bx = 0; bx < kW / kBlock; ++bx) {
            double sums[2][3] = {};
            for (int y = by * kBlock; y < (by + 1) * kBlock; ++y)
                for (int x = bx * kBlock; x < (bx + 1) * kBlock; ++x) {
                    const Color s = soft->pixel(x, y);
                    const uint32_t g = px[size_t(y) * kW + size_t(x)];
                    sums[0][0] += s.r * 255, sums[0][1] += s.g * 255, sums[0][2] += s.b * 255;
                    for (int c = 0; c < 3; ++c) sums[1][c] += channel(g, 16 - 8 * c);
                }
            int d = 0;
            for (int c = 0; c < 3; ++c)
                d = std::max(
                    d, int(std::lround(std::fabs(sums[0][c] - sums[1][c]) / (kBlock * kBlock))));
            total += d;
            if (d > worst) {
                worst = d;
                where = std::to_string(bx * kBlock) + "," + std::to_string(by * kBlock);
            }
        }
    // Here: 30 at worst, 3 on average; one part mirrored, untinted or left out makes 110-190.
    EXPECT_LE(worst, 48) << "at " << where;
    EXPECT_LT(double(total) / ((kW / kBlock) * (kH / kBlock)), 6);
}

TEST_F(AccelPainter, CoversTheFrameOnlyWhereItsArtIsOpaqueAndNothingClipsOrFadesIt) {
    AccelWindow gpu;
    if (!gpu.painter) GTEST_SKIP() << gpu.why();
    auto& p = *gpu.painter;
    const char* kB = "Sprites/Test/Backdrop";
    const Vec2 mid{kW / 2.f, kH / 2.f}, over{760, 380};
    const Color white = Color::white();
    struct Case {
        const char* what;
        const char* key;
        Vec2 center, size;
        float rot;
        Color tint;
        bool flip, expected;
    };
    const Case cases[] = {
        {"opaque, larger than the frame", kB, mid, over, 0, white, false, true},
        {"a whole turn", kB, mid, over, 360, white, false, true},
        {"tinted, still opaque", kB, mid, over, 0, {0.5f, 0.2f, 1, 1}, false, true},
        {"faded", kB, mid, over, 0, {1, 1, 1, 0.5f}, false, false},
        {"turned", kB, mid, over, 10, white, false, false},
        {"mirrored", kB, mid, over, 0, white, true, false},
        {"short of the right edge", kB, {mid.x - 80, mid.y}, over, 0, white, false, false},
        {"smaller than the frame", kB, mid, {600, 300}, 0, white, false, false},
        {"art with clear pixels", "Sprites/Test/Part", mid, {900, 540}, 0, white, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p.spriteCoversFrame(c.key, c.center, c.size, c.rot, c.tint, c.flip, false),
                  c.expected)
            << c.what;
    p.pushClip({0, 0, kW / 2.f, kH});
    EXPECT_FALSE(p.spriteCoversFrame(kB, mid, over, 0, white, false, false)) << "clipped";
    p.popClip();
}

TEST_F(AccelPainter, SpriteCacheKeepsWithinItsByteBudgetOnEitherRenderer) {
    // Each size of the part is its own raster; a budget of a few of them lets the oldest go,
    // and a size drawn again after it went is rasterised again.
    AccelWindow gpu;
    auto soft = createSoftwareCanvas(kW, kH);
    std::vector<std::pair<const char*, sdl::SdlPainter*>> painters{
        {"software", dynamic_cast<sdl::SdlPainter*>(&soft->painter())}};
    if (gpu.painter) painters.push_back({"accelerated", gpu.painter.get()});
    for (auto [name, p] : painters) {
        SCOPED_TRACE(name);
        ASSERT_NE(p, nullptr);
        // Room for three of the largest size, in whatever form this painter keeps them.
        p->drawSprite("Sprites/Test/Part", {320, 180}, {280, 168}, 0, Color::white(), false, false);
        const size_t kBudget = 3 * p->spriteCacheBytes();
        ASSERT_GT(kBudget, 0u);
        p->setBudget(kBudget, kBudget);
        for (int i = 0; i < 12; ++i) {
            const float w = 60.f + 20.f * float(i);
            p->drawSprite("Sprites/Test/Part", {320, 180}, {w, w * 0.6f}, float(i % 2) * 20,
                          Color::white(), false, false);
            EXPECT_LE(p->spriteCacheBytes(), kBudget) << "size " << w;
            EXPECT_GE(p->spriteCacheEntries(), 1u);
        }
        // The smallest went long ago: drawn again, it is rasterised again, and then kept.
        const size_t before = p->rasterisations();
        for (int i = 0; i < 2; ++i)
            p->drawSprite("Sprites/Test/Part", {320, 180}, {60, 36}, 0, Color::white(), false,
                          false);
        EXPECT_EQ(p->rasterisations(), before + 1);
    }
}

TEST_F(AccelPainter, SpritesSentTogetherAndCutToTheirArtLookLikeSdlsOwnCopyOfTheWholeRaster) {
    // The painter keeps only the drawn corner of the mark and sends sprites as triangles; SDL's
    // own turned copy of the whole raster is the reference, for each mirror, turn and tint.
    AccelWindow gpu;
    if (!gpu.painter) GTEST_SKIP() << gpu.why();
    struct Case {
        const char* what;
        const char* name;
        Vec2 center, size;
        float rot;
        bool flipX, flipY;
        Color tint;
    };
    const Case cases[] = {
        {"upright", "CornerMark", {200, 150}, {300, 180}, 0, false, false, Color::white()},
        {"mirrored", "CornerMark", {320, 180}, {300, 180}, 0, true, false, Color::white()},
        {"upside down, tinted",
         "CornerMark",
         {300, 200},
         {250, 150},
         0,
         false,
         true,
         {0.4f, 1, 0.6f, 0.8f}},
        {"turned", "CornerMark", {320, 180}, {300, 180}, 37, false, false, Color::white()},
        {"turned and mirrored both ways",
         "CornerMark",
         {330, 170},
         {280, 168},
         -121,
         true,
         true,
         Color::white()},
        {"shrunk between raster sizes",
         "CornerMark",
         {120, 90},
         {133, 79.8f},
         12,
         true,
         false,
         Color::white()},
        // Opaque art goes without a blend unless it is faded.
        {"opaque", "Backdrop", {320, 180}, {500, 250}, 0, false, false, Color::white()},
        {"opaque, turned", "Backdrop", {320, 180}, {500, 250}, 20, false, false, Color::white()},
        {"opaque, faded", "Backdrop", {300, 170}, {500, 250}, 0, false, false, {1, 1, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string key = std::string("Sprites/Test/") + c.name;
        std::ifstream file(dir / "Sprites/Test" / (std::string(c.name) + ".svg"));
        const std::string svg((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
        gpu.clear();
        gpu.painter->drawSprite(key, c.center, c.size, c.rot, c.tint, c.flipX, c.flipY);
        const auto got = gpu.read();

        // The raster the painter drew from, whole, through SDL's own turned copy.
        const int side = spriteRasterSide(c.size.x, false);
        SDL_Surface* whole = sdl::rasteriseSvg(svg, true, side);
        ASSERT_NE(whole, nullptr);
        SDL_Texture* t = SDL_CreateTextureFromSurface(gpu.renderer(), whole);
        SDL_FreeSurface(whole);
        ASSERT_NE(t, nullptr);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        auto byte = [](float v) { return Uint8(std::lround(v * 255)); };
        SDL_SetTextureColorMod(t, byte(c.tint.r), byte(c.tint.g), byte(c.tint.b));
        SDL_SetTextureAlphaMod(t, byte(c.tint.a));
        gpu.clear();
        const SDL_FRect d{c.center.x - c.size.x / 2, c.center.y - c.size.y / 2, c.size.x, c.size.y};
        const int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(gpu.renderer(), t, nullptr, &d, -c.rot, nullptr, SDL_RendererFlip(flip));
        const auto want = gpu.read();
        SDL_DestroyTexture(t);

        int worst = 0, drawn = 0;
        for (size_t i = 0; i < want.size(); ++i) {
            if (want[i] != 0xff000000u) ++drawn;
            for (int sh : {0, 8, 16})
                worst = std::max(worst, std::abs(channel(want[i], sh) - channel(got[i], sh)));
        }
        EXPECT_GT(drawn, 500);
        // Triangles of the part against SDL's quad of the whole: the same texels, sampled at
        // positions that differ by rounding only. A part out of place differs by far more.
        EXPECT_LE(worst, 8);
    }
}
