// The real binary on level 1, played by a script: two shooters from the seed bank, one dug up
// again with the shovel taken from its slot, and the battle keys.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "binary_runner.h"
#include "platform/json.h"

namespace {
using testing_support::lastLine;
using testing_support::run;
using testing_support::RunResult;

// World points of level 1: the first seed-bank card, the shovel's slot and the one row's cells.
// The battle would wake 4.5 s in, after the pan to the walkers and back (0.5 s wait, 1 s out,
// 2 s look, 1 s back); the seed bank is in place 2.5 s after that. Level 1's dialogue comes
// first: throughDialogue clicks it through and moves these times by its length.
constexpr const char* kScript = R"(# plant, wait for the card to cool, plant again, dig one up
8 click -4.07 2.58
8.3 click -3.6 -0.15
17 click -4.07 2.58
17.3 click -2.7 -0.15
18 click 2.89 2.61
18.3 click -3.6 -0.15
# the keys: shovel out and back, glove out and back
19 key 1
19.3 key 1
19.6 key 2
19.9 key 2
)";

TEST(PlantingBinaryTest, LevelOnePlantsFromTheSeedBankAndDigsOneUp) {
    auto dir =
        std::filesystem::temp_directory_path() / ("lawn-e2e-planting-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "play.txt") << testing_support::throughDialogue(1, kScript);
    std::string common = "--level 1 --headless --seed 7 --report --data-dir " +
                         (dir / "data").string() + " --input " + (dir / "play.txt").string();

    auto shot = dir / "end.png";
    const double late = testing_support::dialogueDelay(1);
    auto played = run(common + " --seconds " + std::to_string(20.5 + late) + " --screenshot " +
                      shot.string());
    ASSERT_EQ(played.status, 0) << played.out;
    auto report = lastLine(played.out);
    ASSERT_TRUE(report.is_object()) << played.out;
    EXPECT_EQ(report["scene"], "GameScene");
    EXPECT_EQ(report["level"], 1);
    EXPECT_EQ(report["outcome"], "running");
    EXPECT_EQ(report["plants"], 1);  // two planted, one dug up

    // Stopped before the card had cooled: one shooter, paid from the 150 of a day level. No
    // sky sun reaches the counter that early (the first falls 10 s at the soonest).
    auto early = run(common + " --seconds " + std::to_string(14.5 + late));
    ASSERT_EQ(early.status, 0);
    auto earlyReport = lastLine(early.out);
    ASSERT_TRUE(earlyReport.is_object()) << early.out;
    EXPECT_EQ(earlyReport["plants"], 1);
    EXPECT_EQ(earlyReport["sun"], 75);
    // The second shooter took the other 75; sky sun comes in steps of 25.
    ASSERT_TRUE(report["sun"].is_number_integer());
    int sun = report["sun"].get<int>();
    EXPECT_GE(sun, 0);
    EXPECT_EQ(sun % 25, 0);
    EXPECT_LT(sun, 75);

    // The frame was written as a PNG; a battle in progress marks nothing completed.
    std::ifstream png(shot, std::ios::binary);
    char magic[4] = {};
    png.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    std::ifstream progressFile(dir / "data" / "Archive" / "Player" / "levelStatus.json");
    std::stringstream progressText;
    progressText << progressFile.rdbuf();
    EXPECT_NE(progressText.str().find("\"isCompleted\": false"), std::string::npos);
    EXPECT_EQ(progressText.str().find("\"isCompleted\": true"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
