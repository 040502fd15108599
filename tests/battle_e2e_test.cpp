// The game binary started on a level: every level of the table reaches the running battle, an
// unknown level is refused.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "battle/level_controller.h"
#include "binary_runner.h"
#include "lawn/choose_card_manager.h"
#include "platform/json.h"

namespace {
using testing_support::lastLine;
using testing_support::run;
using testing_support::RunResult;

TEST(BattleBinaryTest, EveryLevelRunsHeadlessIntoTheBattle) {
    for (int level : LevelController::levelNumbers()) {
        auto r = run("--level " + std::to_string(level) + " --headless --seconds 8 --report");
        ASSERT_EQ(r.status, 0) << level;
        auto report = lastLine(r.out);
        ASSERT_TRUE(report.is_object()) << level << ": " << r.out;
        EXPECT_EQ(report["scene"], "GameScene") << level;
        EXPECT_EQ(report["level"], level);
        EXPECT_EQ(report["outcome"], "running") << level;
        EXPECT_TRUE(report["plants"].is_number_integer()) << level;
        EXPECT_NEAR(report["game_time"].get<double>(), 8, 0.05) << level;
        // A fresh save: levels that offer a choice wait in the chooser with an empty bank, the
        // others have built their bank after the pan (a belt has no card yet at 8 s).
        auto data = LevelController::build(level);
        const bool waits = ChooseCardManager::choosingAllowed(*data, false);
        const auto expected =
            waits || data->ConveyorGame ? std::vector<std::string>{} : data->plantCards;
        EXPECT_EQ(report["cards"].get<std::vector<std::string>>(), expected) << level;
    }
}

// In the window (offscreen driver): one level of each background, one test each so that ctest
// runs them side by side.
struct LookCase {
    int level;
    const char* look;
};
void PrintTo(const LookCase& c, std::ostream* os) { *os << "level " << c.level; }

// clang-format off
const LookCase kLooks[] = {
    {1,  "OneSodRow"},
    {2,  "ThreeSodRows"},
    {3,  "Day"},
    {10, "Night"},
    {51, "Forest"},
    {57, "ForestNight"},
    {59, "PollutedForest"},
    {71, "Snow"},
    {81, "Steel"},
};
// clang-format on

class BattleBinaryLookTest : public testing::TestWithParam<LookCase> {};

TEST_P(BattleBinaryLookTest, StartsInTheWindow) {
    int level = GetParam().level;
    auto r = run("--level " + std::to_string(level) + " --frames 3 --report");
    ASSERT_EQ(r.status, 0);
    auto report = lastLine(r.out);
    ASSERT_TRUE(report.is_object()) << r.out;
    EXPECT_EQ(report["scene"], "GameScene");
    EXPECT_EQ(report["level"], level);
    EXPECT_EQ(report["outcome"], "running");
}

INSTANTIATE_TEST_SUITE_P(EachLook, BattleBinaryLookTest, testing::ValuesIn(kLooks),
                         [](const testing::TestParamInfo<LookCase>& info) {
                             return std::string(info.param.look);
                         });

TEST(BattleBinaryTest, UnknownLevelExitsWithTwo) {
    for (const char* level : {"999", "20", "240", "0"}) {
        auto r = run(std::string("--level ") + level + " --headless --frames 5 --report");
        EXPECT_EQ(r.status, 2) << level;
        EXPECT_EQ(r.out.find("GameScene"), std::string::npos) << level;
    }
}

}  // namespace
