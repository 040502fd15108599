// The level-progress meter on the battle HUD: shown with the level's flag set, only falling,
// hidden with every part of it when a level has no flag wave, and never in the way of a press.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "battle/level_controller.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "waves_fixture.h"
#include "zombies/flag_markers.h"
#include "zombies/zombie_management.h"

namespace {

// Runs battles and reads the slider, flag sets and rectangles back from the HUD tree. Slider, head
// and flags share one horizontal scale, with 1 at the right end and 0 at the left, so a falling
// value carries the head leftwards over the flags in turn. The flag sets hang from
// ZombieManagement::instance, so a battle must be started before they are read. Tests that want
// the game's own data call useRoots({}) before startBattle; others supply a schedule of their own.
constexpr const char* kMeter = "HUDCanvas/BottomMotionPanel/LevelProgress";

// Records, during the frame's updates, whether a press reached the world.
struct WorldPresses : eng::Component {
    int count = 0;
    void update() override {
        // A press caught by the HUD makes pointerOverUi() true and is left out, so the count grows
        // only for presses that get through.
        if (world().input().pointerDown() && !world().input().pointerOverUi()) ++count;
    }
};

class HudMeterTest : public waves_testing::WavesTest {
  protected:
    // Searches inactive objects too, because tests also ask about the meter while it is hidden.
    eng::GameObject* meter() { return world->findIncludingInactive(kMeter); }
    eng::Slider* slider() { return meter()->getComponent<eng::Slider>(); }
    eng::GameObject* flagSets() { return ZombieManagement::instance->旗帜控制.get(); }
    // Takes a path relative to the meter and gives null if the object or its rectangle is absent.
    eng::RectTransform* part(const std::string& path) {
        auto* o = world->findIncludingInactive((std::string(kMeter) + "/" + path).c_str());
        return o ? o->getComponent<eng::RectTransform>() : nullptr;
    }
    // Only the set named after `waves` is shown ("" when none should be).
    void expectOnlySet(const std::string& waves) {
        // Every set is compared, so one left on from an earlier schedule fails just as the wanted
        // one being off does.
        for (size_t i = 0; i < flagSets()->childCount(); ++i) {
            auto* set = flagSets()->child(i);
            EXPECT_EQ(set->activeSelf(), set->name() == waves) << "set " << set->name();
        }
    }
    // The limit is in seconds at 60 frames each, so 12 allows 720 frames. The condition is tested
    // before each frame and once more at the end, so it may run twice on the same state and must
    // tolerate that.
    bool runUntil(const std::function<bool()>& done, double limit) {
        for (int i = 0; i < static_cast<int>(limit * 60) && !done(); ++i) frames(1);
        return done();
    }
};

// The real walkers and level data.
class HudMeterBattleTest : public waves_testing::WavesBattleTest {};

TEST_F(HudMeterTest, RealLevelShowsItsFlagSetAndTheMeterOnlyFalls) {
    useRoots({});  // the game's own walkers and schedules
    ASSERT_NE(startBattle(1), nullptr);
    auto* zm = ZombieManagement::instance.get();
    ASSERT_NE(zm, nullptr);
    ASSERT_GT(zm->totalWaves, 0);
    EXPECT_TRUE(meter()->activeInHierarchy());
    expectOnlySet(std::to_string(zm->totalWaves));

    float last = slider()->value();
    EXPECT_FLOAT_EQ(last, 1);
    bool rose = false;
    // The condition doubles as a recorder: it compares the value before every frame, so even a
    // brief rise is noticed.
    ASSERT_TRUE(runUntil(
        [&] {
            rose = rose || slider()->value() > last;
            last = slider()->value();
            return zm->nowNode_index >= 2;
        },
        60));
    EXPECT_FALSE(rose);
    EXPECT_LT(slider()->value(), 1);
    // The head rides the fill's leading edge, and the fill reaches the bar's right end.
    const eng::Rect fill = part("FillArea/Remaining/Fill")->rect();
    const eng::Rect area = part("FillArea")->rect();
    const eng::Rect head = part("HandleArea/Head")->rect();
    EXPECT_NEAR(head.x + head.w / 2, fill.x, 0.5f);
    // The fill covers what lies to the right of the value: on a bar 200 wide, 0.75 puts its left
    // edge at 150 and leaves 50 covered.
    EXPECT_NEAR(fill.x, area.x + area.w * slider()->value(), 0.5f);
    EXPECT_GE(fill.x + fill.w, area.x + area.w);
}

TEST_F(HudMeterTest, SchedulesShowOneFlagSetOrHideTheWholeMeter) {
    using waves_testing::Node;
    struct Case {
        const char* what;
        std::vector<Node> nodes;
        const char* set;  // "" : the meter is hidden
    };
    // The cases run in one battle, each starting from what the last one left: the meter is hidden,
    // brought back with six flags, cut to one, then hidden again. Only nodes marked true count, so
    // three nodes with one such mark need set "1".
    const Case cases[] = {
        {"no flag wave", {{false, 1}, {false, 2}, {false, 2}}, ""},
        {"six waves", {{true, 1}, {true, 1}, {true, 1}, {true, 1}, {true, 1}, {true, 1}}, "6"},
        {"one wave after plain nodes", {{false, 1}, {false, 1}, {true, 1}}, "1"},
        {"no node at all", {}, ""},
    };
    auto* zm = battleWith(
        3, waves_testing::schedule(5, {{false, 1}, {true, 1}, {true, 1}}, {{"ZombieNormal", 1}}));
    ASSERT_NE(zm, nullptr);
    expectOnlySet("2");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        zm->useSchedule(
            eng::Json::parse(waves_testing::schedule(5, c.nodes, {{"ZombieNormal", 1}})), c.what);
        frames(1);
        const bool shown = *c.set != 0;
        EXPECT_EQ(meter()->activeInHierarchy(), shown);
        // This separate object drives the meter and has to be switched together with the visible
        // part.
        EXPECT_EQ(world->findIncludingInactive("HUD/FlagMeter")->activeSelf(), shown);
        if (shown) expectOnlySet(c.set);
    }
}

TEST_F(HudMeterBattleTest, EveryLevelsWaveCountHasAFlagSetEndingAtTheLeft) {
    ASSERT_NE(startBattle(1), nullptr);
    auto* sets = ZombieManagement::instance->旗帜控制.get();
    ASSERT_NE(sets, nullptr);
    for (int level : LevelController::levelNumbers()) {
        auto j = eng::resources::loadJson("Json/ZombieData/Level" + std::to_string(level));
        ASSERT_TRUE(j.has_value()) << level;
        std::vector<std::string> problems;
        const auto nodes = TimeNodes::fromJson(*j, problems);
        const int waves = static_cast<int>(std::count_if(
            nodes.info.begin(), nodes.info.end(), [](const TimeNode& n) { return n.isWave; }));
        // Without a flag wave the meter is hidden, so no set is needed.
        if (waves == 0) continue;
        SCOPED_TRACE("level " + std::to_string(level) + ", " + std::to_string(waves) + " waves");
        auto* set = ZombieManagement::GetChildByName(sets, std::to_string(waves));
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->childCount(), static_cast<size_t>(waves));
        for (int k = 1; k <= waves; ++k) {
            auto* rt = set->child(k - 1)->getComponent<eng::RectTransform>();
            ASSERT_NE(rt, nullptr);
            // Flag k stands where the meter is after k of the waves: four waves give 0.75, 0.5,
            // 0.25 and 0. The first child is therefore the rightmost flag, the one passed first.
            EXPECT_NEAR(rt->anchorMin.x, 1 - static_cast<float>(k) / waves, 1e-4f) << k;
        }
    }
}

TEST_F(HudMeterTest, FlagsRiseOnceTheMeterPassesThem) {
    useRoots({});
    ASSERT_NE(startBattle(1), nullptr);
    auto* sets = flagSets();
    auto* markers = sets->getComponent<FlagMarkers>();
    ASSERT_NE(markers, nullptr);
    // Three flags: at two thirds, one third and the left end.
    for (size_t i = 0; i < sets->childCount(); ++i) sets->child(i)->setActive(false);
    auto* set = ZombieManagement::GetChildByName(sets, "3");
    ASSERT_NE(set, nullptr);
    set->setActive(true);
    // Resting heights are taken before the meter is moved, as the rise is measured from them.
    float rest[3];
    for (int k = 0; k < 3; ++k)
        rest[k] = set->child(k)->getComponent<eng::RectTransform>()->anchoredPosition.y;
    auto* driver = world->find("HUD/FlagMeter")->getComponent<DecreasingSlider>();
    struct Step {
        float meter;
        bool up[3];
    };
    // The values descend because the meter only falls. 0.7 is still short of the first flag at
    // 2/3, 0.5 has passed it, and exactly 1/3 already raises the second, so reaching a flag is
    // enough.
    for (const Step& s : {Step{0.7f, {false, false, false}}, Step{0.5f, {true, false, false}},
                          Step{1.0f / 3, {true, true, false}}, Step{0, {true, true, true}}}) {
        driver->setValue(s.meter);
        // setValue only gives a target that the slider approaches over several frames, hence the
        // wait.
        ASSERT_TRUE(runUntil([&] { return slider()->value() <= s.meter; }, 12)) << s.meter;
        seconds(1);  // time to finish rising
        for (int k = 0; k < 3; ++k) {
            const float y = set->child(k)->getComponent<eng::RectTransform>()->anchoredPosition.y;
            // Flags raised in an earlier step must stay exactly one riseHeight up, neither sinking
            // back nor climbing further.
            EXPECT_FLOAT_EQ(y, rest[k] + (s.up[k] ? markers->riseHeight : 0))
                << "flag " << k + 1 << " with the meter at " << s.meter;
        }
    }
}

TEST_F(HudMeterTest, PressesOnTheMeterReachTheLawn) {
    useRoots({});
    // Set before the battle starts, so that pixelRect() and the fed pointer positions refer to the
    // same screen.
    world->input().setScreenSize({1280, 720});
    ASSERT_NE(startBattle(1), nullptr);
    seconds(5);  // the bottom bar has slid in
    auto* probe = world->createObject("Probe")->addComponent<WorldPresses>();
    frames(1);
    // The last flag of a set stands at the left end; with two waves the path is "Flags/2/Flag2".
    const std::string leftFlag = "Flags/" + std::to_string(ZombieManagement::instance->totalWaves) +
                                 "/Flag" + std::to_string(ZombieManagement::instance->totalWaves);
    int expected = 0;
    for (const std::string& path :
         {std::string("Track"), std::string("HandleArea/Head"), leftFlag}) {
        auto* rt = part(path);
        ASSERT_NE(rt, nullptr) << path;
        const eng::Rect r = rt->pixelRect();
        const eng::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
        // Asks the UI directly first; the fed press below then checks the same point through the
        // real input path.
        EXPECT_EQ(world->system<eng::UiSystem>().raycast(*world, at), nullptr) << path;
        eng::InputEvent down;
        down.kind = eng::InputEvent::Kind::PointerDown;
        down.screen = at;
        world->input().feed(down);
        frames(1);
        // The release gets a frame of its own, so the next target begins with a fresh press.
        eng::InputEvent up = down;
        up.kind = eng::InputEvent::Kind::PointerUp;
        world->input().feed(up);
        frames(1);
        // The count must go up by exactly one per target, so a swallowed press and a doubled one
        // both fail.
        EXPECT_EQ(probe->count, ++expected) << path;
    }
}

}  // namespace
