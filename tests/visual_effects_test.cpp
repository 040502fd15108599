// Visual effects: the blur of what lies behind a panel, shakes that come back to rest, and the
// small behaviours objects carry.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "battle/game_management.h"
#include "platform/animation.h"
#include "platform/core/blur.h"
#include "platform/input.h"
#include "platform/json.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/sdl/sdl_painter.h"
#include "platform/ui.h"
#include "presentation/camera_shake.h"
#include "presentation/gaussian_blur_effect.h"
#include "presentation/object_effects.h"
#include "presentation/self_actions.h"
#include "test_support.h"

namespace {

using EffectsTest = testing_support::WorldTest;

// Black left half, white right half: a hard edge at x = w / 2.
void drawEdge(eng::Painter& p, int w, int h) {
    // The two halves meet at w / 2 with no overlap. At w = 200, columns 0 to 99 are black and 100
    // to 199 white, so any grey read later can only come from a blur.
    p.fillRect({0, 0, float(w) / 2, float(h)}, {0, 0, 0, 1});
    p.fillRect({float(w) / 2, 0, float(w) / 2, float(h)}, {1, 1, 1, 1});
}

// The painter's two ways: straight into the target's pixels (the software canvas), and read back
// and drawn again through the renderer (windows, accelerated renderers included).
class BlurPathTest : public ::testing::TestWithParam<bool> {
  protected:
    static constexpr int W = 200, H = 100;
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        // A true parameter hands the surface to the painter, which can then work on its pixels. A
        // false one passes null, so the same test has to go through the renderer.
        painter = std::make_unique<eng::sdl::SdlPainter>(renderer, GetParam() ? surface : nullptr);
    }
    void TearDown() override {
        // Teardown runs in the reverse of the build order, because the painter uses the renderer
        // and the renderer draws into the surface. The null checks matter because gtest still
        // calls TearDown after a failed ASSERT in SetUp.
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    // Reads one pixel's red channel as 0 to 1, which is enough for a picture made of greys. The
    // pitch is in bytes and a pixel takes four, so y * pitch / 4 is the index where row y begins;
    // with a pitch of 800, row 10 begins at 2000.
    float grey(int x, int y) {
        Uint8 r, g, b;
        SDL_GetRGB(static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x],
                   surface->format, &r, &g, &b);
        return r / 255.f;
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<eng::sdl::SdlPainter> painter;
};

TEST_P(BlurPathTest, SoftensAnEdgeOnlyInsideTheRegion) {
    for (float sigma : {2.f, 6.f, 14.f}) {
        // The edge is redrawn for each sigma, otherwise the next blur would start from the ramp
        // left by the last one.
        drawEdge(*painter, W, H);
        // Blur the middle band only; the rows above and below keep the hard edge.
        painter->blurRegion({0, 30, float(W), 40}, sigma);
        // SDL may hold draw commands in a batch, so they are flushed before the test reads the
        // surface directly.
        SDL_RenderFlush(renderer);
        EXPECT_FLOAT_EQ(grey(W / 2 - 1, 10), 0) << sigma;
        EXPECT_FLOAT_EQ(grey(W / 2, 10), 1) << sigma;
        // In the band the edge becomes a ramp that rises across it, symmetric about the edge.
        const int k = std::max(2, int(sigma));
        // The samples mirror each other about the boundary between columns 99 and 100. For sigma
        // 6, k is 6 and the columns are 94, 99, 100 and 105. The lower limit of 2 on k keeps a and
        // b in different columns.
        const float a = grey(W / 2 - k, 50), b = grey(W / 2 - 1, 50), c = grey(W / 2, 50),
                    d = grey(W / 2 - 1 + k, 50);
        EXPECT_GT(a, 0.0f) << sigma;
        EXPECT_LT(d, 1.0f) << sigma;
        EXPECT_LT(a, b) << sigma;
        EXPECT_LT(b, c) << sigma;
        EXPECT_LT(c, d) << sigma;
        // Mirrored points of a symmetric blur add up to full white: what one side gains, the other
        // loses. The tolerance leaves room for rounding and for an approximated kernel.
        EXPECT_NEAR(a + d, 1.0f, 0.1f) << sigma;
        // Far from the edge the picture is unchanged.
        EXPECT_NEAR(grey(2, 50), 0, 0.02f) << sigma;
        // Columns 2 and 197 lie 97.5 pixels from the edge, nearly seven times the largest sigma.
        // They also sit beside the region's ends, so darkness drawn in from outside the picture
        // would show here on the white side.
        EXPECT_NEAR(grey(W - 3, 50), 1, 0.02f) << sigma;
    }
}

INSTANTIATE_TEST_SUITE_P(Painter, BlurPathTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Direct" : "ReadBack"; });

TEST(Blur, ReducedBlurMatchesTheFullOneClosely) {
    constexpr int W = 160, H = 90;
    // Both buffers start from the same chequerboard of 20 by 15 pixel cells, whose many edges and
    // corners bring out differences between the two blurs.
    std::vector<uint32_t> full(W * H), reduced;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            full[size_t(y * W + x)] = ((x / 20 + y / 15) % 2) ? 0xffffffffu : 0xff000000u;
    reduced = full;
    eng::blur::gaussian(full.data(), W, H, W, 12);
    eng::blur::blurInPlace(reduced.data(), W, H, W, 12);
    ASSERT_GT(eng::blur::reductionFor(12), 1);  // the reduced path is the one compared
    double worst = 0, total = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        // The lowest byte stands for the whole pixel, since black and white hold the same value in
        // all three colour channels.
        const double d = std::fabs(double(full[i] & 0xff) - double(reduced[i] & 0xff));
        worst = std::max(worst, d);
        total += d;
    }
    // Out of 255: close everywhere, and on average within a couple of levels.
    EXPECT_LT(worst, 32.0);
    EXPECT_LT(total / double(full.size()), 3.0);
}

// A panel's blur as the game draws it: the canvas, the effect, the menu behind.
class BlurPanelTest : public EffectsTest {
  protected:
    void SetUp() override {
        EffectsTest::SetUp();
        auto* root = world->createObject("Canvas");
        root->addComponent<eng::Canvas>();
        auto* o = world->createObject("Blur", root);
        auto* rt = o->addComponent<eng::RectTransform>();
        // Anchors at opposite corners with no extra size stretch the panel over its whole parent,
        // so the sampled pixel is sure to lie under it.
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        effect = o->addComponent<GaussianBlurEffect>();
        effect->color = eng::Color::clear();  // the blur alone, no tint
        panel = o;
    }
    // The frame drawn through the world's own drawing: the edge first, then the canvases.
    float greyNearEdge() {
        auto canvas = eng::createSoftwareCanvas(320, 180);
        // The screen size must match the software canvas, or the panel would be laid out for other
        // dimensions than the picture being drawn.
        world->input().setScreenSize({320, 180});
        drawEdge(canvas->painter(), 320, 180);
        for (auto* d : eng::collectDrawables(*world)) d->draw(canvas->painter(), eng::View{});
        canvas->finish();
        // Column 158 is two pixels left of the edge at 160. It stays black without a blur and
        // turns grey once white spreads across.
        return canvas->pixel(158, 90).r;
    }
    GaussianBlurEffect* effect = nullptr;
    eng::GameObject* panel = nullptr;
};

TEST_F(BlurPanelTest, BlursBehindWhileShownAndTheFrameReturnsToRestWhenHidden) {
    frames(1);
    EXPECT_GT(greyNearEdge(), 0.1f);
    // Hiding the panel must remove the blur completely, which is why the next check asks for
    // exactly 0 and not just a darker grey.
    panel->setActive(false);
    frames(1);
    EXPECT_FLOAT_EQ(greyNearEdge(), 0);
    // Performance mode keeps the panel but skips the costly blur.
    panel->setActive(true);
    GameManagement::isPerformance = true;
    frames(1);
    EXPECT_FLOAT_EQ(greyNearEdge(), 0);
}

TEST_F(EffectsTest, CameraShakeIgnoresASecondShakeAndComesBackExactly) {
    auto* cam = world->createObject("Main Camera");
    cam->setLocalPosition({1.25f, -0.5f});
    auto* shake = cam->addComponent<CameraShake>();
    // Shake is static and takes no camera, so it acts through the instance registered by the
    // component above. The arguments are the duration in seconds and the largest offset on either
    // axis.
    CameraShake::Shake(0.2f, 0.06f);
    frames(2);
    ASSERT_TRUE(shake->isShaking());
    const eng::Vec2 moved = cam->localPosition();
    EXPECT_NE(moved, (eng::Vec2{1.25f, -0.5f}));
    EXPECT_LE(std::fabs(moved.x - 1.25f), 0.06f + 1e-6f);
    EXPECT_LE(std::fabs(moved.y + 0.5f), 0.06f + 1e-6f);
    // Had this call been accepted, the five-second shake would still be running after the next 0.3
    // seconds and the following check would fail.
    CameraShake::Shake(5, 1);  // ignored: one shake at a time
    seconds(0.3);
    EXPECT_FALSE(shake->isShaking());
    // The comparison is exact on purpose. Small errors left by undoing random offsets would add up
    // over many shakes and make the camera drift.
    EXPECT_EQ(cam->localPosition(), (eng::Vec2{1.25f, -0.5f}));
    // A second camera's copy leaves the first in charge.
    auto* other = world->createObject("Other Camera")->addComponent<CameraShake>();
    frames(1);
    EXPECT_EQ(CameraShake::Instance.get(), shake);
    (void)other;
}

TEST_F(EffectsTest, UniqueMaterialsStackThirtyOrdersPerObject) {
    int orders[3];
    for (int i = 0; i < 3; ++i) {
        auto* o = world->createObject("Effect");
        // The object stays inactive until its controller has its list, so that activation below
        // finds the renderer to adjust. No frame is run before the order is read, so the change
        // has to happen during activation.
        o->setActive(false);
        auto* r = o->addComponent<eng::SpriteRenderer>();
        r->sortingOrder = 5;
        auto* u = o->addComponent<UniqueMaterialController>();
        u->spriteRenderers = {eng::Ref<eng::GameObject>(o)};
        o->setActive(true);
        orders[i] = r->sortingOrder;
    }
    EXPECT_EQ(orders[0], 5);
    // The n-th object gets its own order plus 30 times n: 5 + 30 = 35, then 5 + 60 = 65.
    EXPECT_EQ(orders[1], 35);
    EXPECT_EQ(orders[2], 65);
}

TEST_F(EffectsTest, SwitcherWithOnePictureChangesOnlyColourAndWidth) {
    auto* o = world->createObject("Flash");
    o->setLocalScale({1, 0.8f});
    auto* r = o->addComponent<eng::SpriteRenderer>();
    r->sprite = "Sprites/UI/Leaf";
    o->addComponent<SpriteColorScaleRandomSwitcher>()->sprites = {"Sprites/UI/Leaf"};
    bool sawRed = false, sawWhite = false;
    // Six seconds of frames give the random switching time to show both colours, while the limits
    // are checked on every frame.
    for (int i = 0; i < 60 * 6; ++i) {
        frames(1);
        EXPECT_EQ(r->sprite, "Sprites/UI/Leaf");
        EXPECT_FLOAT_EQ(o->localScale().y, 0.8f);
        const float x = o->localScale().x;
        EXPECT_GE(x, 1.0f - 1e-5f);
        EXPECT_LE(x, 1.5f + 1e-5f);
        if (r->color == eng::Color{1, 0, 0, 1}) sawRed = true;
        if (r->color == eng::Color{1, 1, 1, 1} && x >= 1.3f) sawWhite = true;
    }
    EXPECT_TRUE(sawRed);
    EXPECT_TRUE(sawWhite);
}

TEST_F(EffectsTest, EndOfAnimationActionsRemoveOrHideTheirObject) {
    auto* a = world->createObject("A");
    auto* b = world->createObject("B");
    auto* c = world->createObject("C");
    a->addComponent<DestroySelf>()->Disappear();
    b->addComponent<EffectController>()->destroy();
    c->addComponent<SetActive>()->setActiveToFalse();
    frames(1);
    EXPECT_EQ(world->find("A"), nullptr);
    EXPECT_EQ(world->find("B"), nullptr);
    ASSERT_NE(world->findIncludingInactive("C"), nullptr);
    EXPECT_FALSE(world->findIncludingInactive("C")->activeSelf());
}

TEST_F(EffectsTest, BlinksComeAtRandomGapsWithinTheInterval) {
    // The Shut clip lasts 0.1 seconds, about six frames, and returns to Open by itself at its end.
    // Sampling once a frame therefore cannot miss a blink.
    auto ctrl = eng::anim::parseController(eng::Json::parse(R"({
        "parameters": [{"name": "Blink", "type": "trigger"}],
        "states": [{"name": "Open", "clip": {"name": "open", "length": 1, "loop": true}},
                   {"name": "Shut", "clip": {"name": "shut", "length": 0.1, "loop": false}}],
        "default": "Open",
        "transitions": [{"from": "Open", "to": "Shut", "conditions": [{"param": "Blink"}]},
                        {"from": "Shut", "to": "Open", "hasExitTime": true, "exitTime": 1}]})"),
                                           "inline");
    ASSERT_NE(ctrl, nullptr);
    auto* o = world->createObject("Face");
    o->addComponent<eng::Animator>()->setController(ctrl);
    auto* blink = o->addComponent<RandomBlink>();
    blink->minInterval = 2;
    blink->maxInterval = 3;
    std::vector<double> at;
    bool shut = false;
    for (int i = 0; i < 60 * 30; ++i) {
        frames(1);
        const bool now = o->getComponent<eng::Animator>()->currentStateName() == "Shut";
        // Only the change from open to shut is recorded; otherwise one blink would be counted on
        // each frame it stays shut.
        if (now && !shut) at.push_back(world->clock().time());
        shut = now;
    }
    ASSERT_GE(at.size(), 9u);  // 30 s at 2 to 3 s apart
    ASSERT_LE(at.size(), 15u);
    for (size_t i = 1; i < at.size(); ++i) {
        // The slack of 0.05 seconds is three frames, since both the trigger and the state change
        // are seen only at frame steps.
        EXPECT_GE(at[i] - at[i - 1], 2 - 0.05) << i;
        EXPECT_LE(at[i] - at[i - 1], 3 + 0.05) << i;
    }
}

TEST_F(EffectsTest, RotationIsClockwiseAtItsSpeed) {
    auto* o = world->createObject("Spinner");
    o->addComponent<RotateObject>()->rotationSpeed = 90;
    seconds(1);
    // Clockwise is negative here. At 90 degrees a second one frame turns 1.5 degrees, so the
    // tolerance of 1.6 allows for a single frame more or less.
    EXPECT_NEAR(o->localRotation(), -90, 1.6);
}

}  // namespace

namespace {

class ClickShakeTest : public EffectsTest {
  protected:
    void SetUp() override {
        EffectsTest::SetUp();
        world->input().setScreenSize({1280, 720});
        world->createObject("Main Camera")->addComponent<eng::Camera>();
        target = world->createObject("Nut");
        target->setPosition({1, 0.5f});
        target->addComponent<eng::BoxCollider>()->size = {1, 1};
        shaker = target->addComponent<ClickToShake>();
    }
    // Feeds a move, a press and a release at a world point. The move gets its own frame so the
    // pointer is already in place when the press arrives. The release is left queued for the next
    // frame the caller runs, so the caller sees the state right after the press.
    void pressAt(eng::Vec2 worldPoint) {
        eng::InputEvent e;
        e.screen = eng::Camera::main()->worldToScreen(worldPoint);
        e.kind = eng::InputEvent::Kind::PointerMove;
        world->input().feed(e);
        frames(1);
        e.kind = eng::InputEvent::Kind::PointerDown;
        world->input().feed(e);
        frames(1);
        e.kind = eng::InputEvent::Kind::PointerUp;
        world->input().feed(e);
    }
    eng::GameObject* target = nullptr;
    ClickToShake* shaker = nullptr;
};

TEST_F(ClickShakeTest, APressOnItShakesItAndItComesBackToRest) {
    frames(1);
    pressAt({1.2f, 0.4f});
    EXPECT_TRUE(shaker->isShaking());
    seconds(0.3);
    EXPECT_FALSE(shaker->isShaking());
    EXPECT_EQ(target->position(), (eng::Vec2{1, 0.5f}));
    // The wait above has already consumed the first release, so this is a fresh press, 2 units
    // from the target's centre and outside its box of size 1.
    pressAt({3, 0.5f});  // beside it
    EXPECT_FALSE(shaker->isShaking());
}

TEST_F(ClickShakeTest, APressThroughAPanelDoesNotShakeIt) {
    auto* canvas = world->createObject("Canvas");
    canvas->addComponent<eng::Canvas>();
    auto* panel = world->createObject("Panel", canvas);
    auto* rt = panel->addComponent<eng::RectTransform>();
    // The panel covers the whole screen, so the same point that shakes the target in the test
    // before is now under the interface.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    panel->addComponent<eng::Panel>();
    frames(1);
    pressAt({1.2f, 0.4f});
    EXPECT_FALSE(shaker->isShaking());
    EXPECT_EQ(target->position(), (eng::Vec2{1, 0.5f}));
}

}  // namespace
