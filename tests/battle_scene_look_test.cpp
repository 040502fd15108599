// The battle scene drawn: each look's background fills the view where the lawn is.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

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
