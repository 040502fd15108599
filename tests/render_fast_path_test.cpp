// The software canvas's own sprite blits against SDL's renderer, which drew these frames before,
// and the run encoding against a plain per-pixel blend.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "platform/render.h"
#include "platform/resources.h"
#include "platform/sdl/sdl_painter.h"
#include "platform/sdl/span_sprite.h"
#include "test_support.h"

using namespace eng;

namespace {

// Asymmetric, with a fading gradient, soft shadow, opaque shapes, thin strokes and holes.
constexpr const char* kSprite =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="60">
  <defs><linearGradient id="g" x1="0%" y1="0%" x2="100%" y2="0%">
    <stop offset="0%" stop-color="#ff0000" stop-opacity="0"/>
    <stop offset="100%" stop-color="#ffee00" stop-opacity="1"/></linearGradient></defs>
  <rect x="2" y="4" width="60" height="20" fill="url(#g)"/>
  <ellipse cx="30" cy="45" rx="25" ry="9" fill="#000" fill-opacity="0.35"/>
  <circle cx="70" cy="35" r="22" fill="#2080ff" stroke="#103060" stroke-width="3"/>
  <circle cx="70" cy="35" r="6" fill="#000" fill-opacity="0"/>
  <rect x="10" y="28" width="3" height="3" fill="#fff"/>
  <path d="M5 55 L20 30 L35 55 Z" fill="#40c040" fill-opacity="0.8"/>
</svg>)svg";

struct Channels {
    int a, r, g, b;
};
Channels channels(uint32_t v) {
    return {int(v >> 24), int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255)};
}
int channelDiff(uint32_t x, uint32_t y) {
    Channels a = channels(x), b = channels(y);
    return std::max(
        {std::abs(a.a - b.a), std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// A painter over SDL's software renderer on its own ARGB8888 surface.
struct Frame {
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    std::unique_ptr<sdl::SdlPainter> painter;
    Frame(int w, int h, bool direct) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        painter = std::make_unique<sdl::SdlPainter>(renderer, direct ? surface : nullptr);
    }
    ~Frame() {
        painter.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    uint32_t at(int x, int y) const {
        return static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
    }
};

// How far apart two frames of the same size are.
struct Comparison {
    int worst = 0, differing = 0, touched = 0;  // touched: pixels drawn in the first frame
    int far = 0;                                // pixels more than a few steps apart
    std::string where;
};
Comparison compare(Frame& a, Frame& b) {
    a.painter->flush();  // the blits kept for the banded drawing land first
    b.painter->flush();
    Comparison c;
    for (int y = 0; y < a.surface->h; ++y)
        for (int x = 0; x < a.surface->w; ++x) {
            int d = channelDiff(a.at(x, y), b.at(x, y));
            c.differing += d > 0;
            c.far += d > 8;
            c.touched += a.at(x, y) != 0;
            if (d > c.worst) {
                c.worst = d;
                std::ostringstream o;
                o << "worst at " << x << "," << y << std::hex << ": " << a.at(x, y) << " vs "
                  << b.at(x, y);
                c.where = o.str();
            }
        }
    return c;
}

class FastSpritePath : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = testing_support::freshTempDir("fast-sprite-path");
        std::filesystem::create_directories(dir / "Sprites/Test");
        std::ofstream(dir / "Sprites/Test/Badge.svg") << kSprite;
        saved = resources::roots();
        resources::setRoots({dir});
    }
    void TearDown() override {
        resources::setRoots(saved);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::vector<std::filesystem::path> saved;
};

}  // namespace

TEST_F(FastSpritePath, DrawsWhatTheRendererDrew) {
    const std::string_view k = "Sprites/Test/Badge";
    const Vec2 size{80, 48};
    int fastDraws = 0;
    // Left half starts transparent, so the alpha channel's blend is compared too.
    auto scene = [&](Painter& p, bool count) {
        auto sprite = [&](Vec2 c, Vec2 sz, float rot, Color tint, bool fx, bool fy) {
            p.drawSprite(k, c, sz, rot, tint, fx, fy);
            fastDraws += count;
        };
        p.fillRect({160, 0, 160, 200}, {0.2f, 0.5f, 0.3f, 1});
        p.fillRect({200, 20, 60, 60}, {0.9f, 0.9f, 0.9f, 0.5f});
        sprite({60, 40}, size, 0, Color::white(), false, false);
        sprite({150.4f, 40.6f}, size, 0, Color::white(), false, false);  // over both halves
        sprite({230, 40}, size, 0, {1, 0.4f, 0.2f, 1}, false, false);    // tint
        sprite({290, 50}, size, 0, {1, 1, 1, 0.45f}, false, false);      // fading
        sprite({60, 100}, size, 0, {0.3f, 1, 0.8f, 0.7f}, true, false);  // tint, alpha, mirrors
        sprite({150, 100}, size, 0, Color::white(), false, true);
        sprite({230, 100}, size, 360, Color::white(), true, true);  // a whole turn is upright
        sprite({230.5f, 108}, {60, 36}, 0, {1, 1, 1, 0.8f}, false, false);  // overlapping
        // Off every edge of the frame.
        sprite({10, 150}, size, 0, Color::white(), false, false);
        sprite({315, 190}, size, 0, {0.5f, 0.5f, 1, 1}, true, true);
        sprite({160, -15}, size, 0, Color::white(), true, false);
        p.drawSprite(k, {1e9f, 50}, size, 0, Color::white(), false, false);  // far away
        p.drawSprite(k, {50, -1e9f}, size, 30, Color::white(), false, false);
        // Inside clips, one of them nested and one empty.
        p.pushClip({95.5f, 130, 70, 50});
        sprite({110, 160}, size, 0, Color::white(), false, false);
        sprite({160, 150}, size, 0, {1, 1, 1, 0.6f}, true, true);
        p.pushClip({130, 140, 100, 12});
        sprite({140, 150}, size, 0, Color::white(), true, false);
        p.pushClip({300, 0, 10, 10});
        sprite({305, 5}, size, 0, Color::white(), false, false);
        p.popClip();
        p.popClip();
        p.popClip();
        // The renderer's own paths (a quarter turn, a scaled part) between direct blits keep
        // their order.
        p.drawSprite(k, {270, 160}, size, 90, Color::white(), false, false);
        sprite({280, 170}, size, 0, {1, 1, 1, 0.5f}, false, false);
        p.drawSpritePart(k, {0.5f, 0, 0.5f, 1}, {180, 150, 30, 48}, Color::white());
        sprite({200, 180}, size, 0, Color::white(), false, true);
        // Parts at the sprite's own size are blitted too, cut to their rectangle and the clip.
        auto part = [&](Rect src, Rect dst, Color tint) {
            p.drawSpritePart(k, src, dst, tint);
            fastDraws += count;
        };
        part({0.5f, 0, 0.5f, 1}, {230.7f, 120.2f, 40, 48}, Color::white());
        part({0.25f, 0.5f, 0.5f, 0.5f}, {20, 150, 40, 24}, {1, 0.5f, 0.5f, 0.7f});
        part({0, 0, 1, 0.5f}, {290, -10, 80, 24}, Color::white());  // off two edges
        p.pushClip({100, 60, 30, 30});
        part({0, 0, 1, 1}, {90, 50, 80, 48}, Color::white());
        p.popClip();
    };
    // With the cache budget at nothing each drawing evicts the last: cached runs, surfaces and
    // textures made on demand are let go in the middle of a frame.
    for (size_t budget : {size_t(64) << 20, size_t(1)}) {
        SCOPED_TRACE(testing::Message() << "budget " << budget);
        Frame before(320, 200, false), after(320, 200, true);
        after.painter->setBudget(budget, budget);
        fastDraws = 0;
        scene(*before.painter, false);
        scene(*after.painter, true);
        SDL_RenderFlush(before.renderer);
        SDL_RenderFlush(after.renderer);
        EXPECT_EQ(before.painter->directBlits(), 0u);
        EXPECT_EQ(after.painter->directBlits(), size_t(fastDraws));

        Comparison c = compare(before, after);
        EXPECT_GT(c.touched, 320 * 200 / 2);  // the scene did draw
        // The blits use SDL's own blend formulas: the same picture, give or take a rounding step
        // in a few pixels should another SDL build pick other loops. A shifted or mirrored
        // sprite, a lost clip or tint differs by far more, over many pixels.
        EXPECT_LE(c.worst, 1) << c.where;
        EXPECT_LT(c.differing, 320 * 200 / 100) << c.where;
    }
}

// Texts on the software canvas are blitted by runs too: the same pixels SDL's copy of the
// white text texture with its colour and alpha modulation gave.
TEST_F(FastSpritePath, TextsDrawWhatTheRendererDrew) {
    auto scene = [&](Painter& p) {
        p.fillRect({160, 0, 160, 200}, {0.2f, 0.5f, 0.3f, 1});
        p.fillRect({40, 100, 200, 60}, {0.9f, 0.9f, 0.9f, 0.5f});
        TextStyle st;
        st.sizePx = 22;
        p.drawText("阳光 150", st, {5, 5, 300, 30});  // white, over both halves
        st.color = {1, 0.8f, 0.1f, 1};
        st.bold = true;
        p.drawText("最后一波", st, {130.4f, 30.6f, 200, 30});
        st.bold = false;
        st.color = {0.2f, 0.4f, 1, 0.55f};  // tinted and fading
        st.sizePx = 31;
        p.drawText("第 3 关 <color=red>红</color>字", st, {20, 60, 280, 40});
        // Outlined, and off the frame's edges.
        st.color = Color::white();
        st.sizePx = 26;
        drawTextOutline(p, "后院的小木屋", st, {-30, 110, 260, 40}, {0.1f, 0.1f, 0.1f, 1}, 0.8f);
        p.drawText("后院的小木屋", st, {-30, 110, 260, 40});
        p.drawText("底边", st, {250, 185, 100, 30});
        // Cut by a clip, between renderer fills that must stay under and over it.
        p.pushClip({60.5f, 150, 120, 14});
        p.drawText("被裁剪的文字", st, {50, 145, 200, 30});
        p.popClip();
        p.fillRect({100, 150, 20, 40}, {1, 0, 0, 0.5f});
    };
    for (size_t budget : {size_t(16) << 20, size_t(1)}) {
        SCOPED_TRACE(testing::Message() << "budget " << budget);
        Frame before(320, 200, false), after(320, 200, true);
        after.painter->setBudget(budget, budget);
        scene(*before.painter);
        scene(*after.painter);
        SDL_RenderFlush(before.renderer);
        SDL_RenderFlush(after.renderer);
        Comparison c = compare(before, after);
        Frame none(320, 200, false);
        none.painter->fillRect({160, 0, 160, 200}, {0.2f, 0.5f, 0.3f, 1});
        none.painter->fillRect({40, 100, 200, 60}, {0.9f, 0.9f, 0.9f, 0.5f});
        none.painter->fillRect({100, 150, 20, 40}, {1, 0, 0, 0.5f});
        SDL_RenderFlush(none.renderer);
        EXPECT_GT(compare(before, none).differing, 2000);  // the texts did draw
        EXPECT_LE(c.worst, 1) << c.where;
        EXPECT_LT(c.differing, 320 * 200 / 1000) << c.where;
    }
}

// A sprite drawn at a new size every frame (a caption's zoom, the moon's pulsing glow) is
// rasterised at a few exact sizes, then at sizes snapped to steps of about 1 %: each frame lands
// within 1 % of the box asked (plus the pixel the raster rounds to), turned ones included. What
// fills the frame keeps its exact size.
TEST_F(FastSpritePath, AZoomRasterisesAFewSizesAndLandsWithinOnePerCent) {
    const std::string_view k = "Sprites/Test/Badge";
    // The box of pixels a drawing changed, against a frame of nothing.
    auto box = [](Frame& f) {
        f.painter->flush();
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
        for (int y = 0; y < f.surface->h; ++y)
            for (int x = 0; x < f.surface->w; ++x)
                if (f.at(x, y) != 0) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y);
                    x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        return std::array<int, 4>{x0, y0, x1, y1};
    };
    // The zoom is told by time: one frame of a 60 Hz game per frame drawn, however slowly the
    // machine draws it (a sanitizer build on a busy machine takes seconds).
    static uint64_t nowMs = 0;
    for (float turn : {0.f, 25.f}) {
        SCOPED_TRACE(testing::Message() << "turned " << turn);
        Frame zoom(640, 400, true);
        zoom.painter->setClock([] { return nowMs; });
        const int frames = 60;
        for (int i = 0; i < frames; ++i) {
            nowMs += 16;
            // 300 x 180 growing by 10 %, a new size each frame.
            const float f = 1 + 0.1f * float(i) / frames;
            const Vec2 size{300 * f, 180 * f};
            std::fill_n(static_cast<uint32_t*>(zoom.surface->pixels), 640 * 400, 0u);
            Painter& p = *zoom.painter;
            p.drawSprite(k, {320, 200}, size, turn, Color::white());
            Frame exact(640, 400, true);
            Painter& q = *exact.painter;
            q.drawSprite(k, {320, 200}, size, turn, Color::white());
            const auto a = box(zoom), b = box(exact);
            for (int j = 0; j < 4; ++j)
                EXPECT_LE(std::abs(a[j] - b[j]), int(std::ceil(0.01f * 300 * f)) + 1)
                    << "frame " << i << " side " << j;
        }
        // A few exact sizes, then the steps of a 10 % zoom: about ten, not one a frame.
        EXPECT_LE(zoom.painter->rasterisations(), 4u + 12u);
    }
    Frame lawn(320, 200, true);
    Painter& p = *lawn.painter;
    for (int i = 0; i < 8; ++i)
        p.drawSprite(k, {160, 100}, {330 + float(i), 198 + 0.6f * float(i)}, 0, Color::white());
    EXPECT_EQ(lawn.painter->rasterisations(), 8u);
}

TEST_F(FastSpritePath, TurnsLikeTheRenderer) {
    const std::string_view k = "Sprites/Test/Badge";
    const Vec2 size{80, 48};
    struct Turn {
        Vec2 at, size;
        float deg;
        Color tint;
        bool fx, fy;
    };
    const Turn turns[] = {
        {{60, 40}, {81, 48.6f}, 17, Color::white(), false, false},
        {{150.3f, 45.7f}, size, -30, Color::white(), false, false},
        {{240, 40}, {75, 45}, 133.3f, {1, 0.4f, 0.2f, 1}, false, false},
        {{60, 120}, size, 250, {1, 1, 1, 0.5f}, true, false},
        {{150, 120}, {81, 48.6f}, -2.5f, Color::white(), false, true},
        {{240, 120}, {75, 45}, 45, {0.3f, 1, 0.8f, 0.7f}, true, true},
        {{10, 190}, size, 70, Color::white(), false, false},  // off the frame's edges
        {{310, 5}, {81, 48.6f}, -70, Color::white(), true, false},
        {{200, 170}, size, 400, Color::white(), false, false},  // more than a whole turn
    };
    auto scene = [&](Painter& p) {
        p.fillRect({160, 0, 160, 200}, {0.2f, 0.5f, 0.3f, 1});
        for (const Turn& t : turns) p.drawSprite(k, t.at, t.size, t.deg, t.tint, t.fx, t.fy);
        p.pushClip({100.5f, 140, 90, 40});
        p.drawSprite(k, {140, 160}, size, 33, Color::white(), true, true);
        p.popClip();
    };
    for (size_t budget : {size_t(64) << 20, size_t(1)}) {
        SCOPED_TRACE(testing::Message() << "budget " << budget);
        Frame before(320, 200, false), after(320, 200, true);
        after.painter->setBudget(budget, budget);
        after.painter->setTurnedBudget(0);  // every turn at its exact angle
        scene(*before.painter);
        scene(*after.painter);
        SDL_RenderFlush(before.renderer);
        SDL_RenderFlush(after.renderer);
        EXPECT_EQ(after.painter->directBlits(), std::size(turns) + 1);
        Comparison c = compare(before, after);
        EXPECT_GT(c.touched, 320 * 200 / 4);
        // SDL's own sampling and blend: a sample can land a rounding step apart now and then.
        EXPECT_LE(c.worst, 1) << c.where;
        EXPECT_LT(c.differing, 320 * 200 / 1000) << c.where;
    }
}

// Turned copies kept per angle step against sampling each turn at its exact angle. On a step the
// copy is the same picture; between steps a point moves at most a quarter pixel, which shows as
// edge pixels a quarter covered more or less, never as a shifted, mirrored or seamed part.
TEST_F(FastSpritePath, TurnedCopiesMatchTheExactTurn) {
    const std::string_view k = "Sprites/Test/Badge";
    struct Turn {
        Vec2 at, size;
        float deg;
        Color tint;
        bool fx, fy;
    };
    // The painter draws a turn of rot degrees as the angle -rot on screen.
    auto onStep = [](float deg, Vec2 sz) {
        return -float(
            sdl::TurnedCache::stepAngle(-deg, int(std::lround(sz.x)), int(std::lround(sz.y))));
    };
    const Vec2 a{80, 48}, b{75, 45};
    const std::vector<Turn> turns = {
        {{60, 40}, a, 17, Color::white(), false, false},
        {{150.3f, 45.7f}, a, -30, Color::white(), false, false},
        {{240, 40}, b, 133.3f, {1, 0.4f, 0.2f, 1}, false, false},
        {{60, 120}, a, 250, {1, 1, 1, 0.5f}, true, false},
        {{150, 120}, b, -2.5f, Color::white(), false, true},
        {{240, 120}, b, 45, {0.3f, 1, 0.8f, 0.7f}, true, true},
        {{10, 190}, a, 70, Color::white(), false, false},  // off the frame's edges
        {{310, 5}, b, -70, Color::white(), true, false},
        {{200, 170}, a, 359.97f, Color::white(), false, false},  // rounds to upright
        {{110, 175}, a, 0.4f, Color::white(), true, true},
    };
    auto scene = [&](Painter& p, bool stepped) {
        p.fillRect({160, 0, 160, 200}, {0.2f, 0.5f, 0.3f, 1});
        for (const Turn& t : turns) {
            float deg = stepped ? onStep(t.deg, t.size) : t.deg;
            p.drawSprite(k, t.at, t.size, deg, t.tint, t.fx, t.fy);
        }
        p.pushClip({100.5f, 140, 90, 40});
        p.drawSprite(k, {140, 160}, a, stepped ? onStep(33, a) : 33, Color::white(), true, true);
        p.popClip();
    };
    for (bool stepped : {true, false}) {
        // A budget of nothing keeps only the copy being drawn.
        for (size_t budget : {size_t(16) << 20, size_t(1)}) {
            SCOPED_TRACE(testing::Message()
                         << (stepped ? "on steps" : "between steps") << ", budget " << budget);
            Frame exact(320, 200, true), cached(320, 200, true);
            exact.painter->setTurnedBudget(0);
            cached.painter->setTurnedBudget(budget);
            scene(*exact.painter, stepped);
            scene(*cached.painter, stepped);
            scene(*exact.painter, stepped);  // a second frame draws from the kept copies
            scene(*cached.painter, stepped);
            EXPECT_EQ(exact.painter->turnedCache().made(), 0u);
            // Kept copies are made once; with no room, once per drawing. Upright ones are not
            // turned at all.
            size_t drawn = 1;
            for (const Turn& t : turns) {
                float turnsDrawn = (stepped ? onStep(t.deg, t.size) : t.deg) / 360.f;
                drawn += turnsDrawn != std::floor(turnsDrawn);
            }
            EXPECT_EQ(cached.painter->turnedCache().made(), budget > 1 ? drawn : 2 * drawn);
            EXPECT_LE(cached.painter->turnedCache().bytes(), std::max<size_t>(budget, 64 << 10));
            Comparison c = compare(exact, cached);
            EXPECT_GT(c.touched, 320 * 200 / 4);
            if (stepped) {
                EXPECT_EQ(c.worst, 0) << c.where;
            } else {
                // A quarter of full coverage and a rounding step at worst, and only along the
                // outlines: inside, a smooth colour moves by a step or two.
                EXPECT_LE(c.worst, 255 / 4 + 2) << c.where;
                EXPECT_LT(c.far, c.touched / 40) << c.where;
            }
        }
    }
}

// Sprites drawn out of their aspect (a plant's idle squash) are resampled to a raster of their
// own and blitted, where SDL stretched the sprite's raster through temporary surfaces. The two
// filters differ, a little, along edges; a misplaced, mirrored or unstretched sprite does not
// pass.
TEST_F(FastSpritePath, StretchedSpritesMatchTheScaledCopy) {
    const std::string_view k = "Sprites/Test/Badge";
    struct Stretch {
        Vec2 at, size;
        float deg;
        Color tint;
        bool fx, fy;
    };
    const Stretch stretches[] = {
        {{60, 40}, {80, 50}, 0, Color::white(), false, false},  // an idle squash of 4 %
        {{160.4f, 40.6f}, {66, 48}, 0, {1, 0.4f, 0.2f, 0.8f}, true, false},
        {{260, 50}, {90, 24}, 0, Color::white(), false, true},  // flattened
        {{60, 130}, {40, 70}, 0, Color::white(), false, false},
        {{170, 140}, {110, 40}, 0, {1, 1, 1, 0.5f}, false, false},
        {{300, 190}, {80, 52}, 0, Color::white(), true, true},  // off the frame's edges
    };
    auto scene = [&](Painter& p) {
        p.fillRect({160, 0, 160, 200}, {0.2f, 0.5f, 0.3f, 1});
        for (const Stretch& s : stretches) p.drawSprite(k, s.at, s.size, s.deg, s.tint, s.fx, s.fy);
        p.pushClip({100.5f, 150, 60, 30});
        p.drawSprite(k, {130, 165}, {84, 48}, 0, Color::white(), false, false);
        p.popClip();
    };
    for (size_t budget : {size_t(64) << 20, size_t(1)}) {
        SCOPED_TRACE(testing::Message() << "budget " << budget);
        Frame before(320, 200, false), after(320, 200, true);
        after.painter->setBudget(budget, budget);
        scene(*before.painter);
        scene(*after.painter);
        scene(*after.painter);  // and again, from what the first frame kept
        SDL_RenderFlush(before.renderer);
        SDL_RenderFlush(after.renderer);
        EXPECT_EQ(after.painter->directBlits(), 2 * (std::size(stretches) + 1));
        // Drawn twice over itself, a blended pixel is darker than once: compare a fresh frame.
        Frame once(320, 200, true);
        once.painter->setBudget(budget, budget);
        scene(*once.painter);
        Comparison c = compare(before, once);
        EXPECT_GT(c.touched, 320 * 200 / 4);
        EXPECT_LE(c.worst, 96) << c.where;
        EXPECT_LT(c.far, c.touched / 20) << c.where;
    }
}

// A frame drawn in bands on several threads against the same frame drawn on one: every kind of
// blit (upright, mirrored, turned, stretched, parts, texts, in clips), with the renderer's own
// drawings and a blur in between, over a backdrop, bit for bit. Band edges fall inside sprites.
TEST_F(FastSpritePath, BandsOnSeveralThreadsDrawTheFrameOneThreadDraws) {
    const std::string_view k = "Sprites/Test/Badge";
    const int W = 640, H = 390;
    auto scene = [&](Painter& p, int frame) {
        const float f = float(frame);
        p.drawSprite(k, {W / 2.f, H / 2.f}, {650, 390}, 0, Color::white(), false, false);
        TextStyle st;
        st.sizePx = 20;
        for (int i = 0; i < 40; ++i) {
            const float x = float((i * 97) % W), y = float((i * 53) % H) + f * 3;
            const Color tint{1, 0.3f + 0.015f * float(i), 0.8f, i % 5 ? 1.f : 0.55f};
            p.drawSprite(k, {x, y}, {80, 48}, float(i * 23) + f * 7, tint, i % 2, i % 3 == 0);
            p.drawSprite(k, {x + 20, y + 9}, {80, 48}, 0, Color::white(), i % 4 == 1, i % 7 == 2);
            p.drawSprite(k, {x - 15, y - 20}, {70 + float(i % 9), 52}, 0, tint, false, false);
            if (i % 6 == 0) p.drawText("阳光 150", st, {x, y, 200, 30});
            if (i % 8 == 3) p.fillRect({x, y, 60, 30}, {0.2f, 0.4f, 0.9f, 0.5f});
            if (i % 10 == 4) {
                p.pushClip({x - 50.5f, y - 30, 90, 41});
                p.drawSprite(k, {x, y}, {160, 96}, 0, Color::white(), true, false);
                p.drawSpritePart(k, {0.2f, 0.1f, 0.5f, 0.8f}, {x - 40, y - 20, 40, 38.4f},
                                 {1, 1, 1, 0.7f});
                p.popClip();
            }
        }
        p.blurRegion({100, 200, 300, 80}, 4);
        p.drawSprite(k, {W / 2.f, 250}, {400, 240}, 12 + f, {1, 1, 1, 0.8f}, false, false);
        p.drawText("暂停", st, {300, 300, 100, 40});
    };
    struct Case {
        int threads;
        size_t turnedBudget;  // 0: every turn sampled at its exact angle, between the bands
    };
    for (const Case& c : {Case{2, 16u << 20}, Case{3, 16u << 20}, Case{8, 16u << 20}, Case{5, 0}}) {
        SCOPED_TRACE(testing::Message()
                     << c.threads << " threads, turned budget " << c.turnedBudget);
        Frame one(W, H, true), banded(W, H, true);
        one.painter->setDrawThreads(1);
        banded.painter->setDrawThreads(c.threads);
        for (Frame* fr : {&one, &banded}) fr->painter->setTurnedBudget(c.turnedBudget);
        // Several frames: the threads take batch after batch, and kept copies are drawn again.
        for (int frame = 0; frame < 3; ++frame) {
            scene(*one.painter, frame);
            scene(*banded.painter, frame);
            Comparison d = compare(one, banded);
            EXPECT_GT(d.touched, W * H / 2);
            EXPECT_EQ(d.differing, 0) << d.where;
        }
        EXPECT_EQ(one.painter->bandBlits().banded(), 0u);
        // Each frame is cut into batches by the fills, the blur and exact turns; the backdrop's
        // is big enough to band in every frame.
        EXPECT_GE(banded.painter->bandBlits().banded(), 3u);
    }
}

TEST(ResampleImage, KeepsWhatTheFilterMustKeep) {
    // Opaque red on the left half, clear black on the right, in 8 x 6 pixels.
    const int w = 8, h = 6;
    std::vector<uint32_t> src(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) src[y * w + x] = x < w / 2 ? 0xffff0000u : 0u;
    const sdl::PixelImage img{src.data(), w, h, w};
    struct Case {
        int w, h;
    };
    for (Case c : {Case{8, 6}, Case{8, 5}, Case{8, 9}, Case{5, 6}, Case{3, 2}, Case{13, 4}}) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        std::vector<uint32_t> out = sdl::resampleImage(img, c.w, c.h);
        ASSERT_EQ(out.size(), size_t(c.w * c.h));
        bool sawEdge = false;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const uint32_t v = out[y * c.w + x];
                // A clear neighbour fades the edge and never darkens its colour.
                if (v >> 24) {
                    EXPECT_EQ(v & 0xffffffu, 0xff0000u) << x << "," << y;
                }
                sawEdge |= (v >> 24) > 0 && (v >> 24) < 255;
                // The left quarter stays opaque, the right quarter clear.
                if (x * 4 < c.w - 1) {
                    EXPECT_EQ(v >> 24, 255u) << x << "," << y;
                }
                if (x * 4 > 3 * c.w) {
                    EXPECT_EQ(v, 0u) << x << "," << y;
                }
            }
        // An axis kept at its own size is copied as it is.
        if (c.w == w) {
            EXPECT_FALSE(sawEdge);
        }
    }
    // The same size both ways is the image itself, whatever its pixels.
    std::vector<uint32_t> noise(w * h);
    std::mt19937 rnd(3);
    for (auto& v : noise) v = rnd();
    EXPECT_EQ(sdl::resampleImage({noise.data(), w, h, w}, w, h), noise);
}

TEST(SpanSprite, BlendsLikeThePlainFormula) {
    // Random pixels with long transparent and opaque stretches, short gaps and edge pixels.
    const int w = 37, h = 23;
    std::mt19937 rnd(5);
    std::vector<uint32_t> src(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w;) {
            int len = 1 + int(rnd() % 12), kind = int(rnd() % 3);
            for (; len-- > 0 && x < w; ++x) {
                uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : 1 + rnd() % 254;
                src[y * w + x] = a << 24 | (rnd() & 0xffffff);
            }
        }
    sdl::SpanSprite sprite(src.data(), w, h, w);

    struct Case {
        sdl::Modulation mod;
        bool flipX, flipY;
        int x, y;                // where the sprite goes on the 64 x 48 target
        int cx0, cy0, cx1, cy1;  // clip
    };
    const Case cases[] = {
        {{}, false, false, 10, 8, 0, 0, 64, 48},
        {{}, true, false, 10, 8, 0, 0, 64, 48},
        {{}, false, true, 10, 8, 0, 0, 64, 48},
        {{}, true, true, -9, -5, 0, 0, 64, 48},
        {{}, false, false, 40, 30, 0, 0, 64, 48},  // cut by the target's edge
        {{}, true, true, 5, 5, 12, 9, 30, 20},     // cut by a clip on all sides
        {{}, false, false, 5, 5, 12, 9, 30, 20},
        {{200, 90, 30, 255}, false, false, 3, 4, 0, 0, 64, 48},   // colour only
        {{255, 255, 255, 100}, true, false, 3, 4, 0, 0, 64, 48},  // alpha only
        {{20, 250, 128, 180}, true, true, 20, -4, 22, 0, 50, 40},
        {{255, 255, 255, 0}, false, false, 3, 4, 0, 0, 64, 48},  // invisible
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mod " << int(c.mod.r) << "," << int(c.mod.g) << ","
                                        << int(c.mod.b) << "," << int(c.mod.a) << " flip "
                                        << c.flipX << c.flipY << " at " << c.x << "," << c.y);
        const int tw = 64, th = 48;
        std::vector<uint32_t> dst(tw * th);
        for (auto& v : dst) v = rnd();
        std::vector<uint32_t> want = dst;
        // Straight alpha, as SDL modulates: colour and alpha scaled, then "over".
        for (int sy = 0; sy < h; ++sy)
            for (int sx = 0; sx < w; ++sx) {
                int dx = c.x + (c.flipX ? w - 1 - sx : sx), dy = c.y + (c.flipY ? h - 1 - sy : sy);
                if (dx < c.cx0 || dy < c.cy0 || dx >= c.cx1 || dy >= c.cy1) continue;
                Channels s = channels(src[sy * w + sx]), d = channels(want[dy * tw + dx]);
                double a = s.a / 255.0 * c.mod.a / 255.0;
                auto mix = [&](int sc, int m, int dc) {
                    return uint32_t(std::lround(sc * m / 255.0 * a + dc * (1 - a)));
                };
                want[dy * tw + dx] = uint32_t(std::lround((a + d.a / 255.0 * (1 - a)) * 255))
                                         << 24 |
                                     mix(s.r, c.mod.r, d.r) << 16 | mix(s.g, c.mod.g, d.g) << 8 |
                                     mix(s.b, c.mod.b, d.b);
            }
        // Four and eight pixels at a time give the same pixels.
        std::vector<uint32_t> narrow = dst;
        sdl::setWideBlends(false);
        sprite.blit({narrow.data(), tw, c.cx0, c.cy0, c.cx1, c.cy1}, c.x, c.y, c.mod, c.flipX,
                    c.flipY);
        sdl::setWideBlends(true);
        sdl::PixelTarget t{dst.data(), tw, c.cx0, c.cy0, c.cx1, c.cy1};
        sprite.blit(t, c.x, c.y, c.mod, c.flipX, c.flipY);
        EXPECT_EQ(narrow, dst);
        int worst = 0, at = 0;
        for (int i = 0; i < tw * th; ++i)
            if (int d = channelDiff(want[i], dst[i]); d > worst) {
                worst = d;
                at = i;
            }
        // Each of SDL's divisions rounds down: up to three steps below the exact blend.
        EXPECT_LE(worst, 3) << "at " << at % tw << "," << at / tw;
    }
}

// A text texture has the canvas's own format, and SDL blends an unmodulated copy of it by
// another rounding than a sprite's: the runs give SDL's pixels exactly, mirrored too.
TEST(SpanSprite, BlendsASameFormatCopyAsSdlDoes) {
    const int w = 29, h = 11, tw = 48, th = 24;
    std::mt19937 rnd(9);
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* mirrored = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* sp = static_cast<uint32_t*>(src->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w;) {
            int len = 1 + int(rnd() % 9), kind = int(rnd() % 3);
            for (; len-- > 0 && x < w; ++x) {
                uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : 1 + rnd() % 254;
                sp[y * src->pitch / 4 + x] = a << 24 | (rnd() & 0xffffff);
            }
        }
    auto* mp = static_cast<uint32_t*>(mirrored->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            mp[y * mirrored->pitch / 4 + x] = sp[(h - 1 - y) * src->pitch / 4 + (w - 1 - x)];
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceBlendMode(mirrored, SDL_BLENDMODE_BLEND);
    const sdl::SpanSprite sprite(sp, w, h, src->pitch / 4, sdl::PlainBlend::SameFormat);
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888})
        for (bool flip : {false, true})
            for (bool wide : {true, false}) {
                SCOPED_TRACE(testing::Message() << "format " << SDL_GetPixelFormatName(format)
                                                << " flip " << flip << " wide " << wide);
                SDL_Surface* want = SDL_CreateRGBSurfaceWithFormat(0, tw, th, 32, format);
                auto* wp = static_cast<uint32_t*>(want->pixels);
                for (int i = 0; i < tw * th; ++i) wp[i] = rnd();
                std::vector<uint32_t> got(wp, wp + tw * th);
                SDL_Rect clip{3, 2, 40, 17}, at{-4, 5, w, h};
                SDL_SetClipRect(want, &clip);
                SDL_BlitSurface(flip ? mirrored : src, nullptr, want, &at);
                sdl::setWideBlends(wide);
                sprite.blit({got.data(), tw, clip.x, clip.y, clip.x + clip.w, clip.y + clip.h}, -4,
                            5, {}, flip, flip);
                sdl::setWideBlends(true);
                EXPECT_EQ(got, std::vector<uint32_t>(wp, wp + tw * th));
                SDL_FreeSurface(want);
            }
    SDL_FreeSurface(mirrored);
    SDL_FreeSurface(src);
}
