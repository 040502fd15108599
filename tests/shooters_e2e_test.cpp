// The real binary on levels 1 and 2, played by scripts: shooters from the seed bank hold the
// rows and the battle is won once the last wave is down. Sun is collected automatically.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "binary_runner.h"
#include "platform/json.h"

namespace {
using testing_support::lastLine;
using testing_support::run;
using testing_support::RunResult;

// The battle wakes 4.5 s in, after the pan to the walkers and back; the seed bank is in place
// 2.5 s after that.
constexpr double kBankReady = 7.0;

// The first card, then the row's cells from the house outwards, once the card has cooled.
std::string levelOneScript() {
    std::string script;
    const float columns[] = {-3.6f, -2.7f, -1.8f, -0.9f, 0.0f};
    for (int i = 0; i < 5; ++i) {
        const double t = kBankReady + 1 + 9.0 * i;
        script += std::to_string(t) + " click -4.07 2.58\n";
        script += std::to_string(t + 0.3) + " click " + std::to_string(columns[i]) + " -0.15\n";
    }
    return script;
}

// Level 2: three sodded rows, a shooter card and a sunflower card. The sunflower makes no sun,
// so shooters bought from the starting sun and the sky sun hold all three rows.
std::string levelTwoScript() {
    const float rows[] = {-0.35f, -1.25f, 0.7f};
    const float columns[] = {-3.6f, -2.7f, -1.8f};
    std::string script;
    int cell = 0;
    for (float x : columns)
        for (float y : rows) {
            // The starting sun buys two shooters, the second once the card has cooled; after
            // that the sky brings about one shooter's worth every 25 s. Each cell is tried
            // until the next one's turn; a try without the sun for it does nothing.
            double from = kBankReady + (cell == 0 ? 1 : 10 + 25.0 * (cell - 1));
            double to = cell == 0 ? kBankReady + 10 : from + 25.0;
            for (double t = from; t < to && t < kBankReady + 187; t += 1.5) {
                script += std::to_string(t) + " click -4.07 2.58\n";
                script += std::to_string(t + 0.3) + " click " + std::to_string(x) + " " +
                          std::to_string(y) + "\n";
            }
            ++cell;
        }
    return script;
}

// The level is won with the script's plants, and the same battle without them is lost.
void expectWonOnlyWithThePlants(int level, const std::string& script, int minPlants) {
    auto dir = std::filesystem::temp_directory_path() /
               ("lawn-e2e-shooters-" + std::to_string(level) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "play.txt") << testing_support::throughDialogue(level, script);
    std::ofstream(dir / "idle.txt") << testing_support::throughDialogue(level);
    std::string common = "--level " + std::to_string(level) +
                         " --headless --seed 3 --report --seconds 420 --data-dir " +
                         (dir / "data").string();
    // Without plants first (only the dialogue clicked through): a won level is stored, and a
    // completed level opens the chooser.
    auto idle = run(common + " --input " + (dir / "idle.txt").string());
    ASSERT_EQ(idle.status, 0);
    auto idleReport = lastLine(idle.out);
    ASSERT_TRUE(idleReport.is_object()) << idle.out;
    EXPECT_EQ(idleReport["outcome"], "lost");
    EXPECT_EQ(idleReport["plants"], 0);
    auto r = run(common + " --input " + (dir / "play.txt").string());
    ASSERT_EQ(r.status, 0) << r.out;
    auto report = lastLine(r.out);
    ASSERT_TRUE(report.is_object()) << r.out;
    EXPECT_EQ(report["level"], level);
    EXPECT_EQ(report["outcome"], "won");
    EXPECT_GT(report["zombies_spawned"].get<int>(), 0);
    EXPECT_EQ(report["zombies_left"], 0);
    EXPECT_GE(report["plants"].get<int>(), minPlants);

    std::filesystem::remove_all(dir);
}

TEST(ShootersBinaryTest, LevelOneIsWonByShooters) {
    expectWonOnlyWithThePlants(1, levelOneScript(), 1);
}

TEST(ShootersBinaryTest, LevelTwoIsWonByShootersInAllThreeRows) {
    expectWonOnlyWithThePlants(2, levelTwoScript(), 3);
}

}  // namespace
