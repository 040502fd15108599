// The real binary on level 1, played by a script: shooters from the seed bank hold the row and
// the battle is won once the last wave is down. Sun is collected automatically.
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

// The first card, then the row's cells from the house outwards, once the card has cooled.
constexpr const char* kScript = R"(3.5 click -4.07 2.58
3.8 click -3.6 -0.15
12.5 click -4.07 2.58
12.8 click -2.7 -0.15
21.5 click -4.07 2.58
21.8 click -1.8 -0.15
30.5 click -4.07 2.58
30.8 click -0.9 -0.15
39.5 click -4.07 2.58
39.8 click 0.0 -0.15
)";

TEST(ShootersBinaryTest, LevelOneIsWonByShooters) {
    auto dir =
        std::filesystem::temp_directory_path() / ("lawn-e2e-shooters-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "play.txt") << kScript;
    std::string common = "--level 1 --headless --seed 3 --report --seconds 400 --data-dir " +
                         (dir / "data").string();
    auto r = run(common + " --input " + (dir / "play.txt").string());
    ASSERT_EQ(r.status, 0) << r.out;
    auto report = lastLine(r.out);
    ASSERT_TRUE(report.is_object()) << r.out;
    EXPECT_EQ(report["outcome"], "won");
    EXPECT_GT(report["zombies_spawned"].get<int>(), 0);
    EXPECT_EQ(report["zombies_left"], 0);
    EXPECT_GE(report["plants"].get<int>(), 1);

    // The same battle without the shooters is lost.
    auto idle = run(common);
    ASSERT_EQ(idle.status, 0);
    auto idleReport = lastLine(idle.out);
    ASSERT_TRUE(idleReport.is_object()) << idle.out;
    EXPECT_EQ(idleReport["outcome"], "lost");
    std::filesystem::remove_all(dir);
}

}  // namespace
