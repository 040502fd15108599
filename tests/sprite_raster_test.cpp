// The software canvas keeps rasterised sprites as runs only; whatever it needs the pixels for
// later (a texture, a turned copy) rebuilds them, and must get the rasteriser's very pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/render.h"
#include "platform/resources.h"
#include "platform/sdl/sdl_painter.h"
#include "platform/sdl/span_sprite.h"
#include "platform/sdl/sprite_raster.h"

using namespace eng;

namespace {

std::string readFile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// First pixel where the rebuilt image differs from the rasteriser's, or -1.
long firstDifference(const std::string& svg, bool wide, int side, std::string& what) {
    SDL_Surface* raw = sdl::rasteriseSvg(svg, wide, side);
    if (!raw) {
        what = "not rasterised";
        return 0;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    const int w = argb->w, h = argb->h, pitch = argb->pitch / 4;
    const auto* want = static_cast<const uint32_t*>(argb->pixels);
    sdl::SpanSprite spans(want, w, h, pitch);
    std::vector<uint32_t> got(size_t(w) * size_t(h), 0u);
    spans.unpack(got.data(), w);
    sdl::restoreClearEdges(got.data(), w, h, w);
    long at = -1;
    for (int y = 0; y < h && at < 0; ++y)
        for (int x = 0; x < w; ++x)
            if (got[size_t(y) * w + x] != want[size_t(y) * pitch + x]) {
                std::ostringstream o;
                o << w << "x" << h << " at " << x << "," << y << std::hex << ": "
                  << got[size_t(y) * w + x] << " for " << want[size_t(y) * pitch + x];
                what = o.str();
                at = long(y) * w + x;
                break;
            }
    SDL_FreeSurface(argb);
    return at;
}

}  // namespace

TEST(SpriteRaster, RunsGiveBackTheRasterisersPixels) {
    // Every sprite of the game, at a size near the one it is drawn at and at a tiny one, where
    // the edges are most of the image.
    size_t checked = 0;
    for (const auto& root : resources::roots()) {
        const auto dir = root / "Sprites";
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& f : std::filesystem::recursive_directory_iterator(dir)) {
            if (f.path().extension() != ".svg") continue;
            const std::string svg = readFile(f.path());
            const Vec2 nat = svgNaturalSize(svg, f.path().string());
            if (nat.x <= 0 || nat.y <= 0) continue;
            const bool wide = nat.x >= nat.y;
            const float longSide = wide ? nat.x : nat.y;
            for (int side : {std::clamp(int(longSide * 0.6f), 3, 320), 5}) {
                std::string what;
                EXPECT_LT(firstDifference(svg, wide, side, what), 0)
                    << f.path() << " at " << side << ": " << what;
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 0u) << "no sprites found under the resource roots";
}

TEST(SpriteRaster, PreparedSpritesDrawAsRasterisedOnDemand) {
    // Several sizes and shapes at once, one asked twice and one missing: prepared on a few
    // threads, they draw the same frame without another rasterisation.
    const std::vector<sdl::SdlPainter::SpriteUse> uses = {
        {"Sprites/Plants/SunFlower", {90, 90}}, {"Sprites/Plants/WallNut", {70, 80}},
        {"Sprites/Plants/SunFlower", {90, 90}}, {"Sprites/Title/Logo", {300, 92}},
        {"Sprites/UI/ButtonWood", {216, 65}},   {"Sprites/Plants/Squash", {40, 40}},
        {"Sprites/Nowhere/Missing", {50, 50}},  {"Sprites/Plants/CherryBomb", {64.4f, 55.2f}},
    };
    auto draw = [&](Painter& p) {
        float x = 20;
        for (const auto& u : uses) {
            p.drawSprite(u.key, {x + u.sizePx.x / 2, 60}, u.sizePx, 0, Color::white(), false,
                         false);
            x += u.sizePx.x * 0.6f;
        }
    };
    auto pixels = [](SoftwareCanvas& c) {
        std::vector<uint32_t> out;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 640; ++x) {
                Color k = c.pixel(x, y);
                out.push_back(uint32_t(k.r * 255) << 16 | uint32_t(k.g * 255) << 8 |
                              uint32_t(k.b * 255));
            }
        return out;
    };
    auto plain = createSoftwareCanvas(640, 120), prepared = createSoftwareCanvas(640, 120);
    auto* p = dynamic_cast<sdl::SdlPainter*>(&prepared->painter());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->prepareSprites(uses), 6u);  // the distinct ones that exist
    EXPECT_EQ(p->rasterisations(), 6u);
    EXPECT_EQ(p->prepareSprites(uses), 0u);  // all kept now
    draw(plain->painter());
    draw(*p);
    plain->finish();
    prepared->finish();
    EXPECT_EQ(p->rasterisations(), 6u);
    const auto a = pixels(*plain), b = pixels(*prepared);
    EXPECT_EQ(a, b);
    EXPECT_GT(std::count_if(a.begin(), a.end(), [](uint32_t v) { return v != 0; }), 640 * 30);
}

TEST(SpriteRaster, MenuBackdropsHideWhatLiesBehindThemInAWideWindow) {
    // The menus draw a larger dimmed copy of their backdrop behind it for other window shapes.
    // Where the backdrop fills the frame it must be opaque to the last row, or that copy (over
    // twice the window's pixels) is rasterised and drawn under it for nothing.
    for (const char* key : {"Sprites/Title/Background", "Sprites/Shop/Background"})
        for (int w : {1280, 1366, 1600, 1920, 2560}) {
            const int h = w * 9 / 16;
            auto canvas = createSoftwareCanvas(w, h);
            const Vec2 nat = spriteNaturalSize(key);
            ASSERT_GT(nat.x, 0) << key;
            const Vec2 size{float(w), float(w) * nat.y / nat.x};
            EXPECT_TRUE(canvas->painter().spriteCoversFrame(key, {w / 2.f, h / 2.f}, size, 0,
                                                            Color::white(), false, false))
                << key << " at " << w << "x" << h;
        }
}
