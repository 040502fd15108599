// Drawing core: view math, drawing order, rich text, sprite sizes, headless audio and a software
// rendered frame checked pixel by pixel.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/core/richtext.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "test_support.h"

using namespace eng;

namespace {

std::filesystem::path renderData() { return std::filesystem::path(LAWN_TEST_DATA) / "render"; }

// Points resources at the render test data for the test's lifetime.
class RenderDataRoots {
  public:
    // The initialiser list copies the current roots into saved_ before the body replaces them, so
    // the destructor can put the earlier list back even when a test returns early on a failed
    // ASSERT.
    RenderDataRoots() : saved_(resources::roots()) { resources::setRoots({renderData()}); }
    ~RenderDataRoots() { resources::setRoots(saved_); }

  private:
    std::vector<std::filesystem::path> saved_;
};

// Compares each axis on its own against an absolute tolerance, so eps is in whatever unit the
// caller passes: pixels, world units or sprite pixels.
void expectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

}  // namespace

TEST(ViewMath, LetterboxesNarrowAndWidensWideScreens) {
    struct Case {
        Vec2 screen;
        Rect viewport;
        float halfWidth;  // visible world half-width at the vertical centre line
    };
    // Screens narrower than 16:9 keep the full width and get bars above and below. For 1024x768
    // the viewport is 1024 * 9 / 16 = 576 high, leaving (768 - 576) / 2 = 96 px at the top. Wider
    // screens keep the full height and show more world: 2560x1080 gives a half-width of 3 * 2560 /
    // 1080, about 7.11 instead of 5.33.
    const Case cases[] = {
        {{1280, 720}, {0, 0, 1280, 720}, 3 * 16.f / 9},
        {{1920, 1080}, {0, 0, 1920, 1080}, 3 * 16.f / 9},
        {{2560, 1080}, {0, 0, 2560, 1080}, 3 * 2560.f / 1080},  // wider: more lawn
        {{1024, 768}, {0, 96, 1024, 576}, 3 * 16.f / 9},        // narrower: bars
        {{720, 1280}, {0, 437.5f, 720, 405}, 3 * 16.f / 9},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        // The camera sits at the world origin here, so the expected positions need no camera
        // offset; the next test covers a moved one.
        View v = View::forScreen({0, 0}, 3, c.screen);
        EXPECT_NEAR(v.viewportPx.x, c.viewport.x, 1e-3);
        EXPECT_NEAR(v.viewportPx.y, c.viewport.y, 1e-3);
        EXPECT_NEAR(v.viewportPx.w, c.viewport.w, 1e-3);
        EXPECT_NEAR(v.viewportPx.h, c.viewport.h, 1e-3);
        // Half-height 3 always spans the viewport's height; world y is up.
        expectNear(v.worldToScreen({0, 3}), {c.screen.x / 2, c.viewport.y});
        expectNear(v.worldToScreen({0, -3}), {c.screen.x / 2, c.viewport.y + c.viewport.h});
        // The middle of the screen's right edge must land on the visible half-width at world y 0,
        // which also holds with bars because they are equal above and below.
        expectNear(v.screenToWorld({c.screen.x, c.screen.y / 2}), {c.halfWidth, 0});
    }
}

TEST(ViewMath, ScreenAndWorldRoundTripAroundAMovedCamera) {
    // One screen of exactly 16:9, one narrower that gets bars and one wider, so both branches of
    // the fitting are inverted.
    for (Vec2 screen : {Vec2{1280, 720}, Vec2{800, 800}, Vec2{3000, 900}}) {
        View v = View::forScreen({1.5f, -0.75f}, 3, screen);
        // The camera's own position maps to the centre of the whole screen, bars included.
        expectNear(v.worldToScreen({1.5f, -0.75f}), screen / 2);
        for (Vec2 w : {Vec2{-4.705f, 2.601f}, Vec2{6, -2.3f}, Vec2{0, 0}}) {
            expectNear(v.screenToWorld(v.worldToScreen(w)), w);
        }
    }
}

namespace {
// A canvas-like drawable: drawn after everything in the world whatever its layer.
class ScreenThing : public Drawable {
  public:
    // This flag alone puts the drawable last. The layer ordering test gives it the Background
    // layer, which would otherwise place it near the front of the list.
    bool screenSpace() const override { return true; }
    void draw(Painter&, const View&) override {}
};
}  // namespace

class DrawOrder : public testing_support::WorldTest {
  protected:
    // Creation order breaks ties, so the order in which a test calls this helper is part of what
    // it checks. Passing a group's object as parent makes the renderer sort inside that group.
    Drawable* sprite(const std::string& name, const std::string& layer, int order,
                     GameObject* parent = nullptr) {
        auto* o = world->createObject(name, parent);
        auto* r = o->addComponent<SpriteRenderer>();
        r->sortingLayer = layer;
        r->sortingOrder = order;
        return r;
    }
    // Returns the object rather than the component so that it can be handed to sprite() as the
    // parent.
    GameObject* group(const std::string& name, const std::string& layer, int order) {
        auto* o = world->createObject(name);
        auto* g = o->addComponent<SortingGroup>();
        g->sortingLayer = layer;
        g->sortingOrder = order;
        return o;
    }
    // Lists the owners' names in drawing order, back to front. Objects need distinct names for the
    // expected lists to be unambiguous.
    std::vector<std::string> order() {
        std::vector<std::string> names;
        for (auto* d : collectDrawables(*world)) names.push_back(d->gameObject().name());
        return names;
    }
};

TEST_F(DrawOrder, LayersThenOrdersThenCreationWithGroupsAndScreenSpaceLast) {
    world->createObject("hud")->addComponent<ScreenThing>()->sortingLayer = "Background";
    sprite("zombie", "Zombie", -100);
    sprite("plant5", "Plant", 5);
    sprite("plant1", "Plant", 1);
    sprite("odd", "NoSuchLayer", 0);  // counts as Default
    sprite("plant1later", "Plant", 1);
    // This renderer and the next are on the Background layer and would show up early in the list
    // if a disabled component or an inactive object were still collected.
    sprite("hidden", "Background", 0)->setEnabled(false);
    sprite("inactive", "Background", 0)->gameObject().setActive(false);
    // The group's own layer decides where its children go as a block. Both come before the Default
    // and Plant sprites although UI and Effect are higher layers, and those layers only order the
    // two against each other.
    auto* g = group("group", "Background", 0);
    sprite("inUi", "UI", 0, g);
    sprite("inEffect", "Effect", 9, g);  // Effect is below UI inside the group

    // The two Plant sprites of order 1 stay in creation order and precede order 5, and the
    // zombie's order of -100 does not pull it below Plant, because the layer is compared first.
    std::vector<std::string> want{"inEffect",    "inUi",   "odd",    "plant1",
                                  "plant1later", "plant5", "zombie", "hud"};
    EXPECT_EQ(order(), want);
    // Collects a second time so that the count below proves the unknown layer is reported once and
    // not on each collection.
    order();
    int warned = 0;
    for (auto& l : log::history()) warned += l.text.find("NoSuchLayer") != std::string::npos;
    EXPECT_EQ(warned, 1);
}

TEST_F(DrawOrder, ACanvasSortedWithTheWorldGoesBetweenWorldLayers) {
    // With withWorld false the canvas is drawn after the world whatever its layer; with true its
    // layer and order compete with those of the sprites.
    auto canvas = [&](const char* name, const char* layer, bool withWorld) {
        auto* c = world->createObject(name)->addComponent<Canvas>();
        c->sortingLayer = layer;
        c->sortWithWorld = withWorld;
    };
    canvas("cursor", "TopUI", false);
    sprite("endScreen", "TopUI", 10);
    canvas("seedBank", "UI", true);
    sprite("walker", "Zombie", 0);
    sprite("flyingSun", "UI", 21);
    // The seed bank and the sun share the UI layer, and the sun's order of 21 puts it on top. The
    // cursor was created first and shares TopUI with the end screen, yet comes last because it
    // does not sort with the world.
    std::vector<std::string> want{"walker", "seedBank", "flyingSun", "endScreen", "cursor"};
    EXPECT_EQ(order(), want);
}

TEST_F(DrawOrder, GroupsAtTheSameOrderDoNotInterleave) {
    auto* a = group("A", "Plant", 0);
    auto* b = group("B", "Plant", 0);
    sprite("a-back", "Background", 0, a);
    sprite("b-back", "Background", 0, b);
    sprite("a-front", "TopUI", 0, a);
    sprite("b-front", "TopUI", 0, b);
    // Layer and order are equal, so creation order decides between the groups, and all of A is
    // drawn before any of B. Sorting the four sprites by their own layers would mix them, as the
    // second half of the test shows.
    std::vector<std::string> want{"a-back", "a-front", "b-back", "b-front"};
    EXPECT_EQ(order(), want);

    // Switched off, a group no longer holds its renderers together.
    a->getComponent<SortingGroup>()->setEnabled(false);
    b->getComponent<SortingGroup>()->setEnabled(false);
    // The sprites now compete directly: both Background ones first, then both TopUI ones, each
    // pair in creation order.
    want = {"a-back", "b-back", "a-front", "b-front"};
    EXPECT_EQ(order(), want);
}

TEST(SpriteSize, ReadsWidthHeightUnitsAndViewBox) {
    RenderDataRoots roots;
    expectNear(spriteNaturalSize("Sprites/Test/Target"), {100, 100});
    expectNear(spriteNaturalSize("Sprites/Test/Wide"), {300, 150});  // 100% width: viewBox
    expectNear(spriteNaturalSize("Sprites/Test/Inches"), {192, 96});
    // A sprite that cannot be found reports a zero size instead of failing.
    expectNear(spriteNaturalSize("Sprites/Test/Missing"), {0, 0});
}

// Uses the fixture only for its world; no drawing order is involved.
TEST_F(DrawOrder, SpriteWorldSizeFollowsScaleAndExplicitSize) {
    RenderDataRoots roots;
    auto* o = world->createObject("s");
    auto* r = o->addComponent<SpriteRenderer>();
    r->sprite = "Sprites/Test/Wide";
    o->setLocalScale({-2, 0.5f});
    // The natural 300x150 px count as 3 x 1.5 units at 100 px per unit. Scaling by -2 and 0.5
    // gives 6 x 0.75, so a mirrored sprite still has a positive size.
    expectNear(r->worldSize(), {6, 0.75f});
    r->size = {1, 1};
    // An explicit size replaces the natural one but is still scaled: 1 * 2 by 1 * 0.5.
    expectNear(r->worldSize(), {2, 0.5f});
}

// --- rich text ---

TEST(RichText, ParsesTagsIntoRuns) {
    using richtext::Run;
    const Color white = Color::white(), red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    struct Case {
        const char* text;
        std::vector<Run> want;
    };
    // The cases cover nesting, where a closing tag returns to the enclosing style, and
    // percentages, where 50% of 24 gives 12. Neighbouring runs of equal style are joined, so "un"
    // and "split" become one run. An unknown tag, a bad value or a stray closing tag stays in the
    // text, and empty text gives no runs at all.
    const Case cases[] = {
        {"plain", {{"plain", white, 24}}},
        {"<color=red>红</color>字", {{"红", red, 24}, {"字", white, 24}}},
        {"<color=#0000ff>a</color><color=\"#00ff0080\">b</color>",
         {{"a", blue, 24}, {"b", {0, 1, 0, 128 / 255.f}, 24}}},
        {"<color=red>a<color=blue>b</color>c</color>",
         {{"a", red, 24}, {"b", blue, 24}, {"c", red, 24}}},
        {"<b>粗</b><i>斜</i>", {{"粗", white, 24, true}, {"斜", white, 24, false, true}}},
        {"<size=40>大</size>小<size=50%>微</size>",
         {{"大", white, 40}, {"小", white, 24}, {"微", white, 12}}},
        {"<b>un</b><b>split</b>", {{"unsplit", white, 24, true}}},
        // Not tags: kept as written.
        {"<foo>x</foo>", {{"<foo>x</foo>", white, 24}}},
        {"a</b>c", {{"a</b>c", white, 24}}},
        {"<color=notacolor>x", {{"<color=notacolor>x", white, 24}}},
        {"1 < 2 > 0", {{"1 < 2 > 0", white, 24}}},
        {"<size=big>x</size>", {{"<size=big>x</size>", white, 24}}},
        {"", {}},
    };
    // The expected white and 24 px come from this style's defaults, so changing those defaults
    // means changing the table.
    TextStyle style;
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(richtext::parse(c.text, style), c.want);
    }
    style.rich = false;
    EXPECT_EQ(richtext::parse("<b>x</b>", style), (std::vector<Run>{{"<b>x</b>", white, 24}}));
    style.rich = true;
    style.tagSizeScale = 2;  // tag sizes follow the canvas scale
    EXPECT_EQ(richtext::parse("<size=10>x</size>", style)[0].sizePx, 20);
}

namespace {
// Latin characters are half the size wide, CJK ones the full size.
class FakeMetrics : public richtext::Metrics {
  public:
    // Counts UTF-8 characters, not bytes, and ignores the bold flag, so the expected widths can be
    // worked out by hand.
    float width(std::string_view s, float size, bool) override {
        float w = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            unsigned char c = s[i];
            // Continuation bytes belong to a character whose first byte was already counted.
            if ((c & 0xc0) == 0x80) continue;
            // A lead byte of 0xe0 or more starts a three or four byte sequence, which covers the
            // CJK characters and the full-width comma used below. Shorter sequences count as half
            // width.
            w += c >= 0xe0 ? size : size / 2;
        }
        return w;
    }
    float ascent(float size) override { return size * 0.8f; }
    float lineHeight(float size) override { return size; }
};

// Rebuilds the lines from positioned runs, relying on the runs coming top to bottom. It suits text
// of one size only: runs of different sizes on one line have different tops, because they share a
// baseline, and would be split apart.
std::vector<std::string> lineTexts(const richtext::Layout& l) {
    std::vector<std::string> lines;
    float y = -1;
    for (auto& r : l.runs) {
        // The half pixel of slack keeps rounding in y from starting a new line.
        if (lines.empty() || r.pos.y > y + 0.5f) {
            lines.emplace_back();
            y = r.pos.y;
        }
        lines.back() += r.text;
    }
    return lines;
}
}  // namespace

TEST(RichText, WrapsWordsAndCjkCharacters) {
    struct Case {
        const char* text;
        // Zero means no wrapping; only explicit newlines then break the text.
        float wrap;
        // For the comma case at 45 px, two characters take 40 and the comma would make 60. Since
        // the comma may not start a line, the character before it moves down too, giving lines of
        // 20, 40 and 40 px. At a word break the space is dropped, as with "hello" and "world".
        std::vector<std::string> lines;
    };
    // At size 20: Latin 10 px, CJK 20 px per character.
    const Case cases[] = {
        {"hello world", 80, {"hello", "world"}},
        {"hello world", 0, {"hello world"}},
        {"hello world", 200, {"hello world"}},
        {"你好世界", 45, {"你好", "世界"}},
        {"你好，世界", 45, {"你", "好，", "世界"}},  // no line starts with a comma
        {"僵尸来了zombies", 85, {"僵尸来了", "zombies"}},
        {"abcdefghij", 35, {"abc", "def", "ghi", "j"}},  // a word longer than the line
        {"a\nb", 0, {"a", "b"}},
        {"<color=red>红色</color>的花", 45, {"红色", "的花"}},
    };
    FakeMetrics m;
    TextStyle style;
    style.sizePx = 20;
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto lay = richtext::layout(richtext::parse(c.text, style), c.wrap, 0,
                                    TextStyle::Align::Left, 1, m);
        EXPECT_EQ(lineTexts(lay), c.lines);
        // The layout keeps its own line count, which must agree with the lines recovered from the
        // run positions.
        EXPECT_EQ(lay.lines, int(c.lines.size()));
        if (c.wrap > 0) {
            for (auto& r : lay.runs) EXPECT_LE(r.pos.x + r.width, c.wrap + 1e-3);
        }
    }
}

TEST(RichText, AlignsLinesAndSharesBaselines) {
    FakeMetrics m;
    TextStyle style;
    style.sizePx = 20;
    // The arguments after the runs are the wrap width, here off, and then the width to align
    // within.
    auto centered = richtext::layout(richtext::parse("ab\nabcd", style), 0, 100,
                                     TextStyle::Align::Center, 1, m);
    ASSERT_EQ(centered.runs.size(), 2u);
    // "ab" is 20 px wide, so it starts at (100 - 20) / 2 = 40; "abcd" is 40 px wide and starts at
    // 30.
    EXPECT_FLOAT_EQ(centered.runs[0].pos.x, 40);
    EXPECT_FLOAT_EQ(centered.runs[1].pos.x, 30);
    EXPECT_FLOAT_EQ(centered.runs[1].pos.y, 20);
    // The size is that of the text, the widest line by two lines of 20 px, not the 100 px it was
    // aligned in.
    EXPECT_EQ(centered.size, (Vec2{40, 40}));

    auto right =
        richtext::layout(richtext::parse("ab ", style), 0, 100, TextStyle::Align::Right, 1, m);
    // 100 - 20 = 80; counting the space would have given 70.
    EXPECT_FLOAT_EQ(right.runs[0].pos.x, 80);  // trailing space takes no room

    auto mixed = richtext::layout(richtext::parse("<size=40>A</size>b", style), 0, 0,
                                  TextStyle::Align::Left, 1.5f, m);
    ASSERT_EQ(mixed.runs.size(), 2u);
    EXPECT_FLOAT_EQ(mixed.runs[0].pos.y, 0);
    // A run's position is its top edge. The ascents are 32 and 16 px, so the smaller run starts 16
    // px lower to stand on the same baseline.
    EXPECT_FLOAT_EQ(mixed.runs[1].pos.y, 0.8f * 40 - 0.8f * 20);  // same baseline
    EXPECT_FLOAT_EQ(mixed.runs[1].pos.x, 20);
    // The line takes the height of its largest run, 40 px, times the line spacing of 1.5.
    EXPECT_FLOAT_EQ(mixed.size.y, 60);
}

// --- headless audio ---

namespace {
// Writes silent 8-bit mono PCM, one byte per sample, so half a second is 4000 bytes. Numbers go
// out in the host's byte order, which matches the format on little-endian machines.
void writeWav(const std::filesystem::path& p, double seconds) {
    const uint32_t rate = 8000, bytes = uint32_t(rate * seconds);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36, and the LIST chunk adds 12. Adding or removing a chunk must change
    // this sum.
    u32(36 + 12 + bytes);
    f.write("WAVE", 4);
    f.write("LIST", 4);  // an extra chunk before fmt, as some tools write
    u32(4);
    f.write("INFO", 4);
    f.write("fmt ", 4);
    u32(16);
    // Format tag 1 is plain PCM; the next field is the channel count.
    u16(1);
    u16(1);
    u32(rate);
    // Bytes per second equal the sample rate because a frame is one byte, which is also the block
    // size written next.
    u32(rate);
    u16(1);
    u16(8);
    f.write("data", 4);
    u32(bytes);
    // 8-bit WAV samples are unsigned, so silence is the midpoint 128, not zero.
    std::string silence(bytes, char(128));
    f.write(silence.data(), bytes);
}
}  // namespace

class HeadlessAudioTest : public ::testing::Test {
  protected:
    // The current roots are saved before they are replaced, and the file lies at the path which
    // the resource name "Sounds/Effects/Pop" stands for, without its extension.
    void SetUp() override {
        dir = testing_support::freshTempDir("audio");
        writeWav(dir / "Sounds/Effects/Pop.wav", 0.5);
        saved = resources::roots();
        resources::setRoots({dir});
    }
    void TearDown() override {
        // The roots go back before the directory they pointed to is deleted.
        resources::setRoots(saved);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::vector<std::filesystem::path> saved;
};

TEST_F(HeadlessAudioTest, ChannelsPlayForTheClipsLengthUnlessLooping) {
    auto dev = createHeadlessAudio();
    // A missing sound yields a null clip, which callers have to check for.
    EXPECT_EQ(dev->load("Sounds/Effects/Missing"), nullptr);
    auto clip = dev->load("Sounds/Effects/Pop");
    ASSERT_NE(clip, nullptr);
    // 4000 data bytes at 8000 per second. The length comes out right only if the reader steps over
    // the LIST chunk.
    EXPECT_NEAR(clip->length, 0.5, 1e-6);
    EXPECT_EQ(clip->name, "Pop");

    auto once = dev->createChannel();
    auto looped = dev->createChannel();
    auto empty = dev->createChannel();
    once->setClip(clip);
    looped->setClip(clip);
    looped->setLoop(true);
    once->play();
    looped->play();
    empty->play();  // no clip: nothing plays, nothing recorded
    EXPECT_TRUE(once->isPlaying());
    EXPECT_FALSE(empty->isPlaying());
    dev->update(0.3);
    EXPECT_TRUE(once->isPlaying());
    // Time only moves through update(): 0.3 + 0.25 = 0.55 s is past the clip's 0.5 s, while the
    // looping channel goes on until it is stopped.
    dev->update(0.25);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looped->isPlaying());
    dev->update(10);
    EXPECT_TRUE(looped->isPlaying());
    looped->stop();
    EXPECT_FALSE(looped->isPlaying());

    once->play();  // replay starts the full length again
    // 0.4 s is within a fresh 0.5 s.
    dev->update(0.4);
    EXPECT_TRUE(once->isPlaying());
    // Three entries: the first two plays and the replay. Looping round adds none, and the full
    // resource name is recorded rather than the clip's short one.
    EXPECT_EQ(dev->played, (std::vector<std::string>{"Sounds/Effects/Pop", "Sounds/Effects/Pop",
                                                     "Sounds/Effects/Pop"}));

    // A channel may outlive its device (scene objects torn down after the backend).
    dev.reset();
    // Nothing is asserted here; the test passes if calls on a channel whose device is gone return
    // normally.
    once->play();
    once->stop();
}

// --- a whole frame in software ---

class SoftwareFrame : public testing_support::WorldTest {
  protected:
    // The base class must create the world before objects can be added to it. The tests below look
    // these objects up by name, so renaming one breaks them.
    void SetUp() override {
        WorldTest::SetUp();
        roots = std::make_unique<RenderDataRoots>();
        auto* cam = world->createObject("Main Camera")->addComponent<Camera>();
        // In bytes this is about 26, 77, 26, the background colour the screenshot test expects.
        cam->background = {0.1f, 0.3f, 0.1f, 1};
        auto* s = world->createObject("target");
        s->setPosition({-2, 0});
        s->addComponent<SpriteRenderer>()->sprite = "Sprites/Test/Target";
        auto* t = world->createObject("label");
        t->setPosition({2, 0});
        auto* text = t->addComponent<TextRenderer>();
        text->text = "你好，世界";
        text->fontSize = 0.5f;
        // Five glyphs of 0.5 units need 2.5, so the text fits on one line of the box.
        text->boxSize = {3.5f, 1};
    }
    void TearDown() override {
        roots.reset();
        WorldTest::TearDown();
    }
    // Held by pointer so that the override starts in SetUp and ends in TearDown, before the base
    // class cleans up.
    std::unique_ptr<RenderDataRoots> roots;
};

namespace {
struct Rgb {
    int r, g, b;
};
// Works only on surfaces with 4 bytes per pixel. The pitch is in bytes and may include padding,
// hence the division by 4 to index whole pixels. Coordinates are not range checked.
Rgb at(SDL_Surface* s, int x, int y) {
    Uint32 v = static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x];
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return {r, g, b};
}
// The tolerance is per channel on a 0 to 255 scale and absorbs rounding and antialiasing.
void expectColor(Rgb got, Rgb want, int tol = 12) {
    EXPECT_NEAR(got.r, want.r, tol);
    EXPECT_NEAR(got.g, want.g, tol);
    EXPECT_NEAR(got.b, want.b, tol);
}
}  // namespace

TEST_F(SoftwareFrame, HeadlessScreenshotShowsTheSpriteAndTheText) {
    BackendOptions o;
    o.width = 1280;
    o.height = 720;
    auto backend = createHeadlessBackend(o);
    auto png = dataDir / "frame.png";
    ASSERT_TRUE(backend->screenshot(*world, png.string()));

    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The PNG may load in another pixel layout, while at() needs 32 bits per pixel.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(s->w, 1280);
    ASSERT_EQ(s->h, 720);
    // 120 px per unit at 720p: the sprite is 120 px wide, centred at x = 640 - 240.
    expectColor(at(s, 400, 360), {0xf0, 0xd0, 0x20});            // the circle in the middle
    // The sprite reaches 60 px from its centre, so 45 px out on both axes is inside the square but
    // clear of the circle, and 70 px to the left is past the edge.
    expectColor(at(s, 400 - 45, 360 - 45), {0xe0, 0x30, 0x20});  // the square's corner area
    expectColor(at(s, 400 - 70, 360), {26, 77, 26});             // just outside: background
    expectColor(at(s, 20, 20), {26, 77, 26});

    // The text box: 3.5 x 1 units around (2, 0), 60 px glyphs in white.
    int lit = 0, total = 0;
    // The box centre is at x = 640 + 240 = 880. Half of 3.5 units is 210 px and half of 1 unit is
    // 60 px, giving 670 to 1090 by 300 to 420. Later text tests at 1280x720 scan the same area.
    for (int y = 300; y < 420; ++y)
        for (int x = 670; x < 1090; ++x, ++total) {
            Rgb p = at(s, x, y);
            lit += p.r > 200 && p.g > 200 && p.b > 200;
        }
    EXPECT_GT(lit, 1500);       // five CJK glyphs of 60 px leave plenty of ink
    EXPECT_LT(lit, total / 2);  // but it is glyphs, not a filled box
    SDL_FreeSurface(s);
}

TEST_F(SoftwareFrame, TintAndMissingSprites) {
    auto canvas = createSoftwareCanvas(640, 360);
    ASSERT_NE(canvas, nullptr);
    auto* r = world->find("target")->getComponent<SpriteRenderer>();
    r->color = {1, 1, 1, 1};
    r->materialColor = {0, 1, 1, 1};  // takes the red out: the yellow circle turns green
    auto* missing = world->createObject("missing")->addComponent<SpriteRenderer>();
    missing->sprite = "Sprites/Test/DoesNotExist";
    drawWorld(*world, canvas->painter());
    // The second frame checks that the missing sprite is reported once and not per frame.
    drawWorld(*world, canvas->painter());
    // Drawing must be finished before pixels are read back.
    canvas->finish();
    // At 360p: 60 px per unit, sprite centre at (320 - 120, 180).
    Color c = canvas->pixel(200, 180);
    EXPECT_NEAR(c.r, 0, 0.05);
    // The circle's 0xf0, 0xd0, 0x20 is multiplied by the tint channel by channel, so red drops to
    // 0 and green stays at 0xd0.
    EXPECT_NEAR(c.g, 0xd0 / 255.f, 0.05);
    int warned = 0;
    for (auto& l : log::history()) warned += l.text.find("DoesNotExist") != std::string::npos;
    EXPECT_EQ(warned, 1);
}

TEST_F(SoftwareFrame, FlipsAndRotatesLikeTheWorld) {
    // Half.svg: blue left half, red right half. Drawn alone at the origin, 60 px.
    world->find("target")->setActive(false);
    world->find("label")->setActive(false);
    auto* o = world->createObject("half");
    auto* r = o->addComponent<SpriteRenderer>();
    r->sprite = "Sprites/Test/Half";
    // An empty colour name means that the point is not checked: it would lie on the seam between
    // the two halves. Mirroring by scale and by flipX cancel out when both are set.
    struct Case {
        Vec2 scale;
        float rotation;
        bool flipX;
        const char* left;  // colour at the left, right, top and bottom sample points
        const char* right;
        const char* top;
        const char* bottom;
    };
    const Case cases[] = {
        {{1, 1}, 0, false, "blue", "red", "", ""},   {{-1, 1}, 0, false, "red", "blue", "", ""},
        {{1, 1}, 0, true, "red", "blue", "", ""},    {{-1, 1}, 0, true, "blue", "red", "", ""},
        {{1, 1}, 90, false, "", "", "red", "blue"},  // counter-clockwise: right goes up
        {{1, 1}, 180, false, "red", "blue", "", ""},
    };
    // Blended edge pixels fall into "other", so a sample that hits the seam fails instead of
    // passing by luck.
    auto name = [](Color c) -> std::string {
        if (c.r > 0.8f && c.b < 0.2f) return "red";
        if (c.b > 0.8f && c.r < 0.2f) return "blue";
        return "other";
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale.x << " " << c.rotation << " " << c.flipX);
        o->setLocalScale(c.scale);
        o->setLocalRotation(c.rotation);
        r->flipX = c.flipX;
        // A fresh canvas for each case keeps the previous orientation out of the samples.
        auto canvas = createSoftwareCanvas(640, 360);
        drawWorld(*world, canvas->painter());
        canvas->finish();
        if (*c.left) {
            // The sprite covers 30 px either way from the canvas centre at (320, 180); the sample
            // points lie 20 px out, well inside it.
            EXPECT_EQ(name(canvas->pixel(300, 180)), c.left);
        }
        if (*c.right) {
            EXPECT_EQ(name(canvas->pixel(340, 180)), c.right);
        }
        if (*c.top) {
            EXPECT_EQ(name(canvas->pixel(320, 160)), c.top);
        }
        if (*c.bottom) {
            EXPECT_EQ(name(canvas->pixel(320, 200)), c.bottom);
        }
    }
}

TEST_F(SoftwareFrame, TextTakesTheRendererColourAndItsTags) {
    world->find("target")->setActive(false);
    auto* t = world->find("label")->getComponent<TextRenderer>();
    t->text = "<color=#00ff00>绿绿</color>红红";
    t->color = {1, 0, 0, 1};
    int green = 0, red = 0;
    for (int pass = 0; pass < 2; ++pass) {  // the second frame draws from the caches
        // Counts restart for each pass, so the cached frame has to show both colours by itself.
        green = red = 0;
        auto canvas = createSoftwareCanvas(1280, 720);
        drawWorld(*world, canvas->painter());
        canvas->finish();
        for (int y = 300; y < 420; ++y)
            for (int x = 670; x < 1090; ++x) {
                Color c = canvas->pixel(x, y);
                // The tag's green replaces the renderer's red for the first two glyphs; the
                // untagged ones keep the red.
                green += c.g > 0.8f && c.r < 0.3f;
                red += c.r > 0.8f && c.g < 0.3f;
            }
        EXPECT_GT(green, 300);
        EXPECT_GT(red, 300);
    }
    // A colour tag replaces the colour, but the renderer's alpha still applies to the tagged run.
    t->color = {1, 0, 0, 0};  // faded out: the tagged part fades too
    auto canvas = createSoftwareCanvas(1280, 720);
    drawWorld(*world, canvas->painter());
    canvas->finish();
    green = 0;
    for (int y = 300; y < 420; ++y)
        for (int x = 670; x < 1090; ++x) green += canvas->pixel(x, y).g > 0.5f;
    EXPECT_EQ(green, 0);
}

// An outline rims the glyphs in its colour just outside them, and fades with the text.
TEST_F(SoftwareFrame, AnOutlinedTextIsRimmedInItsColourAndFadesWithIt) {
    world->find("target")->setActive(false);
    // White behind near-white text means that dark pixels can only come from the outline.
    world->find("Main Camera")->getComponent<Camera>()->background = {1, 1, 1, 1};
    auto* t = world->find("label")->getComponent<TextRenderer>();
    t->color = {1, 1, 0.9f, 1};
    // Renders a new frame per call with the renderer's current settings, so the same count serves
    // before, with and after the outline.
    auto darkPixels = [&] {
        auto canvas = createSoftwareCanvas(1280, 720);
        drawWorld(*world, canvas->painter());
        canvas->finish();
        int dark = 0;
        for (int y = 300; y < 420; ++y)
            for (int x = 670; x < 1090; ++x) {
                const Color c = canvas->pixel(x, y);
                // Matches the outline's dark brown; the background and the fill are both far too
                // bright in red and blue.
                dark += c.r < 0.4f && c.b < 0.3f;
            }
        return dark;
    };
    // With no outline set, the glyph edges blend only between two light colours.
    EXPECT_EQ(darkPixels(), 0);
    t->outline = {0.2f, 0.1f, 0.05f, 1};
    EXPECT_GT(darkPixels(), 300);
    // Only the text's alpha goes to zero; the outline colour stays opaque, so its vanishing shows
    // that it is scaled by the text's alpha.
    t->color.a = 0;
    EXPECT_EQ(darkPixels(), 0);
}
