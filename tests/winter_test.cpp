// The snow lawn's chill: its timetable, and whom it chills.
#include <gtest/gtest.h>

#include "environments/winter.h"
#include "plants_fixture.h"

namespace {

// A five-row lawn that carries the Winter component, whose counter and effect on plants the tests
// read after stepping time.
class Snow : public plants_testing::BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        level->rowCount = 5;
        lawn = spawnLawn("_Sod5row");
        winter = lawn->getComponent<Winter>();
        if (!winter) winter = lawn->addComponent<Winter>();
        // This frame already belongs to the timetable, which is why the first test begins its
        // clock at 1/60.
        frames(1);
    }
    eng::GameObject* lawn = nullptr;
    Winter* winter = nullptr;
};

TEST_F(Snow, ChillsComeAt40And70And100ThenEvery15Seconds) {
    const double chills[] = {40, 70, 100, 115, 130, 145, 160};
    double now = 1.0 / 60;
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(chills[i]);
        // Each chill is bracketed by 0.1 s on both sides: for 40 the counter is read at 39.9 and
        // at 40.1.
        seconds(chills[i] - 0.1 - now);
        EXPECT_EQ(winter->times, i);
        seconds(0.2);
        EXPECT_EQ(winter->times, i + 1);
        now = chills[i] + 0.1;
    }
}

TEST_F(Snow, ALonePlantTakesEveryChillAndAnEmptyLawnKeepsTheTimetable) {
    seconds(40.1);
    EXPECT_EQ(winter->times, 1);  // nothing to chill, the clock runs on
    auto* shooter = cell(lawn, 3, 2)->plantByGod("CommonShooter", false);
    ASSERT_NE(shooter, nullptr);
    frames(1);
    EXPECT_EQ(shooter->state, PlantState::Normal);
    seconds(30);
    EXPECT_EQ(winter->times, 2);
    EXPECT_EQ(shooter->state, PlantState::Cold);
    // The plant is set back to normal so that the chill at 100 has to turn it cold again;
    // otherwise the check would only see the earlier chill.
    shooter->normal();
    seconds(30);
    EXPECT_EQ(shooter->state, PlantState::Cold);
    // The chill finds a torchwood, which keeps itself warm.
    shooter->die(std::string(), nullptr);
    auto* torch = cell(lawn, 5, 1)->plantByGod("Torchwood", false);
    frames(1);
    seconds(15);
    EXPECT_EQ(winter->times, 4);
    EXPECT_EQ(torch->state, PlantState::Warm);
}

}  // namespace
