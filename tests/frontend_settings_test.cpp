// The settings panel on the menu and in battle, and the display controls beside it.
#include <gtest/gtest.h>

#include "battle/game_management.h"
#include "frontend/display_controls.h"
#include "frontend/settings_panel.h"
#include "frontend_fixture.h"
#include "platform/display.h"

namespace {
using frontend_testing::MenuTest;

// Adds to the menu fixture what the settings tests share: battle statics at their defaults, no
// display left over from another test, and helpers that reach panels, sliders and keys.
class SettingsTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The difficulty, speed and toggles live in statics, so a test that changes them would
        // otherwise shift the starting values of the next one.
        GameManagement::resetStatics();
    }
    void TearDown() override {
        // Drops the display that a test may have installed, so that a fake monitor does not
        // outlast its test.
        eng::setDisplay(nullptr);
        MenuTest::TearDown();
    }
    // Gives null when the root is not found or has no panel, so callers can assert on it before
    // use.
    LoginUIManagement* panel(const std::string& root) {
        auto* o = world->find(root);
        return o ? o->getComponent<LoginUIManagement>() : nullptr;
    }
    // Also finds sliders in a closed panel. The path must exist, as the lookup is not checked.
    eng::Slider* slider(const std::string& path) {
        return world->findIncludingInactive(path)->getComponent<eng::Slider>();
    }
    // Press and release are both fed before the single frame runs, so each call is one complete
    // key press and no key stays held for the next call.
    void pressKey(eng::Key k) {
        eng::InputEvent e;
        e.kind = eng::InputEvent::Kind::KeyDown;
        e.key = k;
        world->input().feed(e);
        e.kind = eng::InputEvent::Kind::KeyUp;
        world->input().feed(e);
        frames(1);
    }
    // Level 1 until its menu button is shown (the battle has begun).
    bool startBattle() {
        // The level has to be chosen before the scene loads, since the battle is built for it.
        BeginManagement::level = 1;
        if (!load("GameScene")) return false;
        // Stops as soon as the button appears and gives up after 600 frames, so a battle that
        // never begins fails the caller's assertion and does not hang the run.
        for (int i = 0; i < 600 && !shown("SettingsCanvas/MenuButton"); ++i) frames(1);
        return shown("SettingsCanvas/MenuButton");
    }
};

TEST_F(SettingsTest, InBattleThePanelPausesAndClosingAppliesTheSpeed) {
    ASSERT_TRUE(startBattle());
    auto* p = panel("SettingsCanvas");
    ASSERT_NE(p, nullptr);
    clickUi("SettingsCanvas/MenuButton");
    EXPECT_TRUE(p->shown());
    EXPECT_TRUE(StaticThingsManagement::打开二级界面);
    EXPECT_DOUBLE_EQ(world->clock().timeScale(), 0.0);

    // Moving the slider changes nothing while the panel is open.
    slider("SettingsCanvas/Panel/Box/Speed")->setValue(2);
    // The scaled clock is compared before and after 30 frames: at scale 0 it must not move at all,
    // even with the slider already at 2.
    const double before = world->clock().time();
    frames(30);
    EXPECT_DOUBLE_EQ(world->clock().time(), before);
    // The label follows the slider at once although the speed itself waits for the panel to close.
    EXPECT_EQ(labelText("SettingsCanvas/Panel/Box/SpeedLabel"), "速度 ×2");

    clickUi("SettingsCanvas/Panel/Box/Close");
    EXPECT_FALSE(p->shown());
    EXPECT_FALSE(StaticThingsManagement::打开二级界面);
    EXPECT_DOUBLE_EQ(world->clock().timeScale(), 2.0);
    EXPECT_FLOAT_EQ(GameManagement::局内游戏速度, 2.0f);
    const double t = world->clock().time();
    // One second of frames at scale 2 must advance the scaled clock by about two.
    seconds(1);
    EXPECT_NEAR(world->clock().time() - t, 2.0, 0.05);

    // Escape opens and closes the same panel.
    pressKey(eng::Key::Escape);
    EXPECT_TRUE(p->shown());
    EXPECT_DOUBLE_EQ(world->clock().timeScale(), 0.0);
    // Closing applies the slider's speed again, so the 2 chosen earlier must have survived the
    // reopening. A panel that fell back to 1 would slow the battle down here.
    pressKey(eng::Key::Escape);
    EXPECT_FALSE(p->shown());
    EXPECT_DOUBLE_EQ(world->clock().timeScale(), 2.0);
}

TEST_F(SettingsTest, AfterALossTheMenuIsGoneAndTheFrozenBattleStaysFrozen) {
    ASSERT_TRUE(startBattle());
    GameManagement::instance->gameOver();
    frames(2);
    // Asserted, because the closing check for 0.0 means something only if the loss froze the
    // battle in the first place.
    ASSERT_DOUBLE_EQ(world->clock().timeScale(), 0.0);
    EXPECT_FALSE(shown("SettingsCanvas/MenuButton"));
    // Neither a click where the button stood nor Escape opens and closes the panel, whose
    // closing would set the battle's speed running again under the loss screen.
    clickUi("SettingsCanvas/MenuButton");
    pressKey(eng::Key::Escape);
    pressKey(eng::Key::Escape);
    EXPECT_FALSE(panel("SettingsCanvas")->shown());
    EXPECT_DOUBLE_EQ(world->clock().timeScale(), 0.0);
}

TEST_F(SettingsTest, OnTheMenuThePanelEditsTheSettingsWithoutPausing) {
    ASSERT_TRUE(load("Login"));
    auto* p = panel("Settings");
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->shown());
    clickUi("Settings/MenuButton");
    ASSERT_TRUE(p->shown());
    EXPECT_DOUBLE_EQ(world->clock().timeScale(), 1.0);
    EXPECT_EQ(labelText("Settings/Panel/Box/DifficultyLabel"), "难度 2");

    // Unlike the battle speed, the settings here take effect while the panel is still open, so
    // each one is checked straight after its control is used.
    slider("Settings/Panel/Box/Difficulty")->setValue(4);
    EXPECT_FLOAT_EQ(GameManagement::GameDifficult, 4.0f);
    EXPECT_EQ(labelText("Settings/Panel/Box/DifficultyLabel"), "难度 4");
    // A click flips the toggle, so the expected false relies on the default of true that the
    // fixture restored.
    clickUi("Settings/Panel/Box/CollectSun");
    EXPECT_FALSE(GameManagement::CollectSun);
    clickUi("Settings/Panel/Box/Performance");
    EXPECT_TRUE(GameManagement::isPerformance);
    slider("Settings/Panel/Box/Music")->setValue(0.25f);
    ASSERT_NE(AudioManager::Instance, nullptr);
    EXPECT_FLOAT_EQ(AudioManager::Instance->musicVolume, 0.25f);
    slider("Settings/Panel/Box/Sfx")->setValue(0.75f);
    EXPECT_FLOAT_EQ(AudioManager::Instance->sfxVolume, 0.75f);

    clickUi("Settings/Panel/Box/Close");
    EXPECT_FALSE(p->shown());
    EXPECT_DOUBLE_EQ(world->clock().timeScale(), 1.0);
    // Opening again shows the values as they are now.
    GameManagement::CollectSun = true;
    // The flag was just set behind the panel's back while its toggle still stood at off. The
    // toggle can be on now only if opening reads the settings again.
    clickUi("Settings/MenuButton");
    EXPECT_TRUE(world->findIncludingInactive("Settings/Panel/Box/CollectSun")
                    ->getComponent<eng::Toggle>()
                    ->isOn());
}

// A monitor that cannot go beyond 1920 x 1080, as a real one refuses larger windows.
class SmallMonitor : public eng::Display {
  public:
    explicit SmallMonitor(eng::Resolution start) : now(start) {}
    std::vector<eng::Resolution> resolutions() const override { return {now}; }
    eng::Resolution current() const override { return now; }
    // Each side is limited on its own: a request for 2560 x 1440 gives 1920 x 1080, and 1280 x
    // 1440 gives 1280 x 1080. The caller is not told, so it must ask for the current size to learn
    // the result.
    void setResolution(eng::Resolution r, bool) override {
        now = {std::min(r.width, 1920), std::min(r.height, 1080)};
    }
    bool fullscreen() const override { return full; }
    void setFullscreen(bool on) override { full = on; }
    eng::Vec2 windowSize() const override { return {float(now.width), float(now.height)}; }
    eng::Resolution now;
    bool full = false;
};

TEST_F(SettingsTest, TheResolutionListWrapsAndTheLabelShowsWhatTheScreenGave) {
    // A starting screen size and the list index that the switcher must settle on for it.
    struct Case {
        eng::Resolution screen;
        int index;
    };
    for (auto c : {Case{{1920, 1080}, 7}, Case{{1000, 700}, 2}, Case{{960, 540}, 13}}) {
        eng::setDisplay(std::make_unique<SmallMonitor>(c.screen));
        auto* o = world->createObject("Switcher");
        auto* s = o->addComponent<ResolutionSwitcher>();
        frames(1);
        EXPECT_EQ(s->currentResolutionIndex, c.index);
        // The label names the real screen size and not a list entry, so 1000 x 700 is shown as it
        // is, and settling on an index must not resize the screen.
        EXPECT_EQ(s->shownText(),
                  fmt::format("当前分辨率: {0}x{1}", c.screen.width, c.screen.height));
        // Each switcher is gone before the next monitor is installed, so that only one reads the
        // display at a time.
        world->destroy(o);
        frames(1);
    }
    // From the last entry to the first, which the monitor cannot give in full.
    eng::setDisplay(std::make_unique<SmallMonitor>(eng::Resolution{960, 540}));
    auto* s = world->createObject("Switcher")->addComponent<ResolutionSwitcher>();
    frames(1);
    // From index 13 the step wraps to 0. The label must show the size the monitor settled for, not
    // the one that was asked.
    s->ChangeResolution();
    EXPECT_EQ(s->currentResolutionIndex, 0);
    EXPECT_EQ(s->shownText(), "当前分辨率: 1920x1080");
    // The next step counts from the stored index. The screen is now 1920 x 1080, which would
    // itself be index 7, so a switcher that looked up its place from the screen size would jump to
    // 8 and skip the entries between.
    s->ChangeResolution();
    EXPECT_EQ(s->currentResolutionIndex, 1);
}

TEST_F(SettingsTest, FullScreenFollowsTheFKeyOncePerPress) {
    // The display takes ownership on the next line. The raw pointer stays usable until the
    // teardown installs no display.
    auto* monitor = new SmallMonitor({1280, 720});
    eng::setDisplay(std::unique_ptr<eng::Display>(monitor));
    ASSERT_TRUE(load("Login"));  // a scene toggle and the one that crosses scenes both listen
    pressKey(eng::Key::F);
    // Two toggles listen, so handling the press twice would switch to full screen and straight
    // back, leaving this false.
    EXPECT_TRUE(monitor->full);
    EXPECT_TRUE(eng::log::contains("切换为全屏模式"));
    pressKey(eng::Key::F);
    EXPECT_FALSE(monitor->full);
    EXPECT_TRUE(eng::log::contains("切换为窗口模式"));
}

TEST_F(SettingsTest, ASlidingBarComesToRestExactlyAtZero) {
    // The slide's direction, its starting height, and the time it takes to reach zero.
    struct Case {
        MotionPanel::Direction dir;
        float start;
        double seconds;
    };
    for (auto c : {Case{MotionPanel::Direction::Up, -100, 0.25},
                   Case{MotionPanel::Direction::Down, 70, 0.2}}) {
        auto* o = world->createObject("Bar");
        auto* rt = o->addComponent<eng::RectTransform>();
        // The x offset of 5 is there to be cleared too: the bar must rest at zero on both axes.
        rt->anchoredPosition = {5, c.start};
        auto* bar = o->addComponent<MotionPanel>();
        bar->direction = c.dir;
        frames(3);
        EXPECT_EQ(rt->anchoredPosition.y, c.start);  // not moving yet
        bar->startMove();
        // One frame short of the duration: 0.25 s gives 24 frames of 10 ms, 0.2 s gives 19. Two
        // more frames pass the end at 26 and 21, which leaves a frame of slack for rounding in the
        // summed time.
        frames(static_cast<int>(c.seconds * 100) - 1, 0.01);
        EXPECT_FALSE(bar->done());
        EXPECT_NE(rt->anchoredPosition.y, 0);
        frames(2, 0.01);
        EXPECT_TRUE(bar->done());
        EXPECT_EQ(rt->anchoredPosition, (eng::Vec2{0, 0}));
        // Further frames must not carry the bar past its resting place.
        frames(10);
        EXPECT_EQ(rt->anchoredPosition, (eng::Vec2{0, 0}));
        world->destroy(o);
        frames(1);
    }
}

TEST_F(SettingsTest, AShapedButtonTakesOnlyItsOpaquePixels) {
    // The left half of the sprite is see-through.
    const testing_support::ScopedAlphaSampler clearLeft(
        [](std::string_view, eng::Vec2 f) { return f.x < 0.5f ? 0.f : 1.f; });
    auto* o = world->createObject("Pico");
    o->addComponent<eng::RectTransform>();
    o->addComponent<eng::Image>()->sprite = "Sprites/UI/ButtonWood";
    auto* b = o->addComponent<PicoButton>();
    // The sampler works in fractions of this rectangle: x = 120 is (120 - 100) / 200 = 0.1, in the
    // clear half, and x = 280 is 0.9, in the opaque half.
    const eng::Rect r{100, 100, 200, 80};
    EXPECT_FALSE(b->acceptsPoint({120, 140}, r));
    EXPECT_TRUE(b->acceptsPoint({280, 140}, r));
    b->alphaThreshold = 1.0f;  // nothing is more than fully opaque
    EXPECT_FALSE(b->acceptsPoint({280, 140}, r));
}

}  // namespace
