// The battle scene drawn: each look's background fills the view where the lawn is.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "battle_fixture.h"
#include "platform/render.h"

namespace {

using battle_testing::BattleTest;

float distance(eng::Color a, eng::Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

TEST_F(BattleTest, EachBackgroundDrawsItsOwnLawn) {
    const eng::Color cameraBackground{0x2d / 255.f, 0x4a / 255.f, 0x1e / 255.f, 1};
    std::map<std::string, eng::Color> seen;
    for (int level : {1, 3, 10, 51, 57, 59, 81}) {
        ASSERT_NE(startBattle(level), nullptr) << level;
        auto canvas = eng::createSoftwareCanvas(640, 360);
        ASSERT_NE(canvas, nullptr);
        eng::drawWorld(*world, canvas->painter());
        canvas->finish();
        // 60 px per unit at 360p: world (0, -2.2), low on the lawn, where an unsodded
        // lawn is still bare.
        const eng::Color mid = canvas->pixel(320, 180 + 132);
        EXPECT_GT(distance(mid, cameraBackground), 0.05f) << level << " draws no background";
        for (auto& [suffix, other] : seen)
            EXPECT_GT(distance(mid, other), 0.02f)
                << GameManagement::levelData->mapSuffix << " looks like " << suffix;
        seen[GameManagement::levelData->mapSuffix] = mid;
    }
}

}  // namespace

namespace {

// The one-row level shows one sod row on bare earth; the three-row level sods three rows. Each
// cell centre is green exactly where a cell can be planted.
TEST_F(BattleTest, SoddedRowsAreTheRowsThatCanBePlanted) {
    struct Case {
        int level;
        std::vector<bool> green;  // world y 0.75, -0.25, -1.25 (the middle three rows)
    } cases[] = {{1, {false, true, false}}, {2, {true, true, true}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        ASSERT_NE(startBattle(c.level), nullptr);
        auto canvas = eng::createSoftwareCanvas(640, 360);
        eng::drawWorld(*world, canvas->painter());
        canvas->finish();
        const float ys[] = {0.75f, -0.25f, -1.25f};
        for (int i = 0; i < 3; ++i) {
            // 60 px per unit at 360p; x = -1.1 is a cell centre left of the middle.
            eng::Color px = canvas->pixel(320 - 66, int(180 - ys[i] * 60));
            EXPECT_EQ(px.g > px.r, c.green[i]) << "row at y " << ys[i];
        }
    }
}

}  // namespace
