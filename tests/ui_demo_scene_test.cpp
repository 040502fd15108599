// The widget showcase: it loads, every widget answers the pointer, and a software-rendered frame
// shows the widgets where their rectangles say.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>

#include "platform/display.h"
#include "platform/log.h"
#include "ui_support.h"

using namespace eng;

namespace {

// Drives the widget showcase both inside the test process and as a separate run of the program.
// The fixture loads the scene on a headless display, turns object paths into pixel rectangles and
// feeds pointer events at points inside them. The tests then read widget state back, or render a
// frame and measure how much of a rectangle has an expected colour. The last two tests start the
// program through the shell and judge it by its exit status and the screenshot it writes.
class DemoScene : public testing_support::WorldTest {
  protected:
    // The base call comes first because it creates the world used below. A failed ASSERT here
    // keeps the test body from running, so tests can use canvasObj and canvas unchecked.
    void SetUp() override {
        WorldTest::SetUp();
        // The showcase changes the process's display; each test gets a fresh one.
        setDisplay(createHeadlessDisplay({1280, 720}));
        world->input().setScreenSize({1280, 720});
        ASSERT_TRUE(world->loadSceneNow("WidgetDemo"));
        frames(2);
        canvasObj = world->find("Canvas");
        ASSERT_TRUE(canvasObj);
        canvas = canvasObj->getComponent<Canvas>();
    }
    // The display outlives the world, so a test that left it fullscreen or at another resolution
    // must not pass that on.
    void TearDown() override {
        WorldTest::TearDown();
        setDisplay(createHeadlessDisplay({1280, 720}));
    }
    // A missing path fails the test without stopping it and returns null, so a caller that
    // dereferences the result needs a path the scene has.
    GameObject* at(const char* path) {
        GameObject* o = canvasObj->find(path);
        EXPECT_TRUE(o) << path;
        return o;
    }
    // A missing object yields an empty rectangle, for which share() returns 0.
    Rect pxOf(const char* path) {
        GameObject* o = at(path);
        return o ? o->getComponent<RectTransform>()->pixelRect() : Rect{};
    }
    // fx and fy are fractions of the rectangle, measured from its left and top edges in pixels:
    // 0.5, 0.15 is centred and near the top.
    void clickOn(const char* path, float fx = 0.5f, float fy = 0.5f) {
        Rect r = pxOf(path);
        Vec2 p{r.x + r.w * fx, r.y + r.h * fy};
        for (auto k : {InputEvent::Kind::PointerMove, InputEvent::Kind::PointerDown}) {
            InputEvent e;
            e.kind = k;
            e.screen = p;
            world->input().feed(e);
        }
        // Press and release go into separate frames, so the widget sees the button held before it
        // is let go.
        frames(1);
        InputEvent up;
        up.kind = InputEvent::Kind::PointerUp;
        up.screen = p;
        world->input().feed(up);
        frames(1);
    }
    std::string status() { return at("Status/Text")->getComponent<Label>()->text; }

    // Fraction of the pixels in a pixel rectangle for which `test` holds.
    double share(SoftwareCanvas& c, Rect r, const std::function<bool(Color)>& test) {
        // Skips a 2-pixel border and samples every second pixel each way. A 20x10 rectangle at the
        // origin gives x 2..16 and y 2..6, so 24 samples; one 4 pixels wide gives none and the
        // result is 0.
        int n = 0, hit = 0;
        for (int y = int(r.y) + 2; y < int(r.y + r.h) - 2; y += 2)
            for (int x = int(r.x) + 2; x < int(r.x + r.w) - 2; x += 2, ++n)
                hit += test(c.pixel(x, y));
        return n ? double(hit) / n : 0;
    }
    // Draws the world as it stands, without advancing a frame. The result may be null after a
    // recorded failure, so callers assert on it before use.
    std::unique_ptr<SoftwareCanvas> render() {
        auto c = createSoftwareCanvas(1280, 720);
        EXPECT_TRUE(c);
        if (c) {
            drawWorld(*world, c->painter());
            c->finish();
        }
        return c;
    }

    // Both point into the world and are valid only until TearDown.
    GameObject* canvasObj = nullptr;
    Canvas* canvas = nullptr;
};

// Channels run from 0 to 1. In bytes this means red from 230, green from 217 and blue from 179.
bool cream(Color c) { return c.r > 0.9f && c.g > 0.85f && c.b > 0.7f; }
// Compares channels with each other instead of with fixed levels, so light and shaded greens both
// count.
bool green(Color c) { return c.g > c.r + 0.1f && c.g > c.b + 0.1f; }
bool woodBrown(Color c) { return c.r > c.g + 0.1f && c.g > c.b; }
// An average below 0.4 per channel, whatever the hue.
bool dark(Color c) { return c.r + c.g + c.b < 1.2f; }

}  // namespace

TEST_F(DemoScene, LoadsWithoutComplaintsAndEveryWidgetAnswers) {
    // WorldTest::SetUp cleared the log before the scene was loaded, so messages from loading are
    // included and those of earlier tests are not.
    EXPECT_FALSE(log::contains("expected", LogLevel::Warning));
    EXPECT_FALSE(log::contains("no object at path", LogLevel::Warning));

    clickOn("Left/Play");
    EXPECT_NE(status().find("开始游戏"), std::string::npos);
    // A press on the disabled button must leave this text exactly as it was.
    std::string before = status();
    clickOn("Left/Disabled");
    EXPECT_EQ(status(), before);

    clickOn("Left/Fullscreen/Box");
    EXPECT_TRUE(display().fullscreen());
    clickOn("Left/Fullscreen/Box");
    EXPECT_FALSE(display().fullscreen());

    clickOn("Left/Difficulty", 1, 0.5f);  // the far end: the top difficulty
    EXPECT_FLOAT_EQ(at("Left/Difficulty")->getComponent<Slider>()->value(), 5);
    EXPECT_EQ(at("Left/DifficultyValue")->getComponent<Label>()->text, "5");

    auto* dd = at("Right/Resolution")->getComponent<Dropdown>();
    ASSERT_GE(dd->options().size(), 2u);
    clickOn("Right/Resolution");
    ASSERT_TRUE(dd->expanded());
    // itemRect() is in canvas units while pointer events carry pixels, hence the conversion. Index
    // 1 is the second entry, which the size check above guarantees.
    Rect item = canvas->canvasToScreen(dd->itemRect(1));
    InputEvent e;
    e.screen = {item.x + item.w / 2, item.y + item.h / 2};
    for (auto k : {InputEvent::Kind::PointerMove, InputEvent::Kind::PointerDown}) {
        e.kind = k;
        world->input().feed(e);
    }
    frames(1);
    e.kind = InputEvent::Kind::PointerUp;
    world->input().feed(e);
    frames(1);
    EXPECT_EQ(dd->value(), 1);
    EXPECT_EQ(display().current(), display().resolutions()[1]);
    world->input().setScreenSize({1280, 720});  // keep the test's layout

    clickOn("Right/Code");
    InputEvent t;
    t.kind = InputEvent::Kind::Text;
    t.text = "春天😀";
    world->input().feed(t);
    frames(1);
    EXPECT_EQ(at("Right/Code")->getComponent<TextInput>()->text(), "春天😀");
    // The count matches UTF-16 units: one for each of the two Chinese characters and two for the
    // emoji make 4, where counting code points would give 3.
    EXPECT_EQ(at("Right/CodeCount")->getComponent<Label>()->text, "4/10");

    auto* saves = at("Right/Saves")->getComponent<ScrollView>();
    // Content taller than the viewport means there is something to scroll.
    EXPECT_GT(saves->contentSize().y, saves->viewportSize().y);
    clickOn("Right/Saves", 0.5f, 0.15f);
    EXPECT_NE(status().find("存档 1"), std::string::npos);

    clickOn("Left/OpenDialog");
    EXPECT_TRUE(at("Dialog")->activeSelf());
    // Read again because the clicks since the first reading have changed the status line.
    before = status();
    clickOn("Left/Play");  // under the modal dialog
    EXPECT_EQ(status(), before);
    clickOn("Dialog/Box/Ok");
    EXPECT_FALSE(at("Dialog")->activeSelf());
}

TEST_F(DemoScene, ScreenshotShowsTheWidgetsWhereTheyAre) {
    auto shot = render();
    ASSERT_TRUE(shot);
    EXPECT_GT(share(*shot, pxOf("Left"), cream), 0.3);  // the cream panels
    EXPECT_GT(share(*shot, pxOf("Right"), cream), 0.3);
    EXPECT_GT(share(*shot, pxOf("Left/Play"), green), 0.5);  // the green wooden button
    EXPECT_GT(share(*shot, pxOf("Left/OpenDialog"), woodBrown), 0.5);
    // Letter strokes cover little of their rectangle, so a small share is enough to prove that
    // text was drawn.
    EXPECT_GT(share(*shot, pxOf("Left/Header"), dark), 0.03);  // text is drawn
    EXPECT_GT(share(*shot, pxOf("Left/Play/Text"), cream), 0.03);
    EXPECT_GT(share(*shot, pxOf("Right/Code"), cream), 0.6);  // an empty input field

    // The volume slider at 80 %: filled green on the left, bare track on the right.
    Rect track = pxOf("Left/Volume");
    // The two samples stay clear of the point where the fill ends. On a 300-pixel track the fill
    // ends at 240, this one covers 0..180 and the bare one 270..300.
    Rect filled{track.x, track.y, track.w * 0.6f, track.h};
    Rect bare{track.x + track.w * 0.9f, track.y + track.h * 0.25f, track.w * 0.1f, track.h * 0.5f};
    EXPECT_GT(share(*shot, filled, green), 0.4);
    EXPECT_LT(share(*shot, bare, green), 0.1);

    // The file itself: a PNG of the window's size with plenty of distinct colours.
    auto path = dataDir / "demo.png";
    ASSERT_TRUE(shot->savePng(path.string()));
    SDL_Surface* png = IMG_Load(path.string().c_str());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->w, 1280);
    EXPECT_EQ(png->h, 720);
    SDL_FreeSurface(png);
    std::set<uint32_t> colours;
    for (int y = 0; y < 720; y += 7)
        for (int x = 0; x < 1280; x += 7) {
            Color c = shot->pixel(x, y);
            // Keeps 5 bits per channel so that tiny shade differences do not count as new colours.
            // For example (1, 0.5, 0) becomes 31, 15 and 0, packed as 32224.
            colours.insert(uint32_t(c.r * 31) << 10 | uint32_t(c.g * 31) << 5 | uint32_t(c.b * 31));
        }
    EXPECT_GT(colours.size(), 60u);

    // With the modal dialog open, its backdrop dims what lies beneath.
    at("Dialog")->setActive(true);
    frames(1);
    auto dimmed = render();
    ASSERT_TRUE(dimmed);
    Rect left = pxOf("Left");
    left.w *= 0.4f;  // clear of the dialog box itself
    // The same narrowed rectangle is measured in both frames, so the drop in cream comes from the
    // backdrop and not from the smaller area.
    EXPECT_GT(share(*shot, left, cream), 0.3);
    EXPECT_LT(share(*dimmed, left, cream), 0.02);
    EXPECT_GT(share(*dimmed, pxOf("Dialog/Box"), cream), 0.3);
}

namespace {
// Share of cream pixels in a pixel rectangle of a PNG.
double creamShare(const std::filesystem::path& png, Rect r) {
    SDL_Surface* raw = IMG_Load(png.string().c_str());
    if (!raw) return -1;
    // A fixed 32-bit format lets the loop read each pixel as one Uint32, whatever layout the PNG
    // was decoded to. The conversion makes a new surface, so the raw one can be freed at once.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return -1;
    int n = 0, hit = 0;
    // Coordinates are not clamped, so the rectangle must lie inside the image.
    for (int y = int(r.y); y < int(r.y + r.h); y += 2)
        for (int x = int(r.x); x < int(r.x + r.w); x += 2, ++n) {
            Uint8 cr, cg, cb;
            // The pitch is the row length in bytes and may include padding, so the row step is
            // pitch / 4 rather than the width.
            SDL_GetRGB(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &cr, &cg,
                       &cb);
            hit += cream(Color{cr / 255.f, cg / 255.f, cb / 255.f});
        }
    SDL_FreeSurface(s);
    return n ? double(hit) / n : 0;
}
}  // namespace

TEST(DemoSceneApp, ScriptedClickInCanvasUnitsOpensTheDialog) {
    auto dir = testing_support::freshTempDir("ui-demo-script");
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the program reads it. At 1280x720 the canvas point 280, 300 is about pixel 187, 520.
    std::ofstream(dir / "open.txt")
        << "# the 打开对话框 button, in canvas units\n0.2 click-ui 280 300\n";
    // Both runs share the scene, frame count and data folder, and differ only in the input script
    // and picture name, so a difference between the pictures is the script's doing.
    auto run = [&](const std::string& extra, const std::filesystem::path& png) {
        std::string cmd = std::string(LAWN_BINARY) + " --headless --scene WidgetDemo --frames 30 " +
                          extra + " --data-dir " + dir.string() + " --screenshot " + png.string() +
                          " > " + (dir / "out.txt").string() + " 2>&1";
        return std::system(cmd.c_str());
    };
    ASSERT_EQ(run("", dir / "plain.png"), 0);
    ASSERT_EQ(run("--input " + (dir / "open.txt").string(), dir / "dialog.png"), 0);
    // Canvas 80..400 x 600..800 (the left panel's upper left) is pixels 53..267 x 187..320.
    Rect panel{60, 190, 200, 120};
    Rect box{400, 330, 480, 60};  // the dialog box's lower middle
    EXPECT_GT(creamShare(dir / "plain.png", panel), 0.3);
    EXPECT_LT(creamShare(dir / "dialog.png", panel), 0.02);
    EXPECT_GT(creamShare(dir / "dialog.png", box), 0.3);
    std::filesystem::remove_all(dir);
}

TEST(DemoSceneApp, RunsHeadlessAndWritesAScreenshot) {
    auto dir = testing_support::freshTempDir("ui-demo-app");
    auto png = dir / "demo.png";
    std::string cmd = std::string(LAWN_BINARY) +
                      " --headless --scene WidgetDemo --frames 10 --data-dir " + dir.string() +
                      " --screenshot " + png.string() + " > " + (dir / "out.txt").string() +
                      " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    SDL_Surface* s = IMG_Load(png.string().c_str());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, 1280);
    EXPECT_EQ(s->h, 720);
    // Not one flat colour: the middle row crosses panels, widgets and text.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    ASSERT_TRUE(argb);
    // Collects every pixel of row 360; a blank picture would give a single value.
    std::set<uint32_t> row;
    for (int x = 0; x < argb->w; ++x)
        row.insert(static_cast<uint32_t*>(argb->pixels)[(argb->h / 2) * (argb->pitch / 4) + x]);
    EXPECT_GT(row.size(), 20u);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(s);
    // A failed ASSERT returns before this and leaves the folder, with the program's output in
    // out.txt.
    std::filesystem::remove_all(dir);
}
