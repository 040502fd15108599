// The real binary into battles that offer a choice of cards, and onto a conveyor level:
// scripts pick chooser cards and press the start button by name, plant from the chosen bank,
// and plant from the belt.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "binary_runner.h"
#include "platform/json.h"

namespace {
using testing_support::lastLine;
using testing_support::run;

std::filesystem::path scratch(const std::string& tag) {
    auto dir = std::filesystem::temp_directory_path() /
               ("lawn-e2e-chooser-" + tag + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    return dir;
}

TEST(ChooserBinaryTest, TheChooserWaitsForItsStartButton) {
    auto dir = scratch("243");
    // The chooser is open 1.5 s in; the dialogue opens when the pan is back, 3.5 s after the
    // press, and is clicked through.
    std::ofstream(dir / "start.txt") << testing_support::throughDialogue(
        243, "# the chooser is open 1.5 s in\n3 click-on ExitButton\n", 6.5);
    const std::string common =
        "--level 243 --headless --seed 5 --report --data-dir " + (dir / "data").string();

    // Without the button the battle never wakes: no walker comes, no bank is built.
    auto idle = lastLine(run(common + " --seconds 40").out);
    ASSERT_TRUE(idle.is_object());
    EXPECT_EQ(idle["outcome"], "running");
    EXPECT_EQ(idle["zombies_spawned"], 0);
    EXPECT_EQ(idle["cards"], eng::Json::array());

    // Pressed at 3 s: 0.5 s, the 2 s look and the 1 s pan back, the dialogue, then the battle.
    auto started =
        lastLine(run(common + " --seconds 40 --input " + (dir / "start.txt").string()).out);
    ASSERT_TRUE(started.is_object());
    EXPECT_EQ(started["level"], 243);
    EXPECT_GT(started["zombies_spawned"].get<int>(), 0);
    EXPECT_EQ(started["cards"], eng::Json::array());  // nothing chosen: an empty bank
    std::filesystem::remove_all(dir);
}

// A slot whose first `completed` levels are won, as the game writes it.
void writeProgress(const std::filesystem::path& data, int completed) {
    std::filesystem::create_directories(data / "Archive" / "Player");
    std::ofstream(data / "Archive" / "currentSave.txt") << "Player";
    std::string levels;
    for (int n = 1; n <= 550; ++n)
        levels += std::string(n > 1 ? "," : "") + "{\"levelNumber\":" + std::to_string(n) +
                  ",\"isCompleted\":" + (n <= completed ? "true" : "false") + "}";
    std::ofstream(data / "Archive" / "Player" / "levelStatus.json")
        << "{\"levels\":[" << levels << "]}";
}

TEST(ChooserBinaryTest, ChosenCardsPlantTheirColumnsOnLevel243) {
    auto dir = scratch("choose");
    writeProgress(dir / "data", 9);  // the first nine plants are unlocked
    // A whole column takes the starting sun: the shooters wait for the sunflowers' sun.
    std::ofstream(dir / "play.txt")
        << testing_support::throughDialogue(243, R"(# choose four, put one back, start
2 click-on ChooserCard-SunFlower
2.2 click-on ChooserCard-CommonShooter
2.4 click-on ChooserCard-WallNut
2.6 click-on ChooserCard-Repeater
2.8 click-on ChooserCard-WallNut
3 click-on ExitButton
# the dialogue opens at 6.5 s; without it the bank would be in place at 9 s
10 click-on Card-SunFlower
10.3 click -3.6 -0.35
40 click-on Card-CommonShooter
40.3 click -2.7 -0.35
)",
                                            6.5);
    auto r = run("--level 243 --headless --seed 2 --report --seconds " +
                 std::to_string(45 + testing_support::dialogueDelay(243)) + " --data-dir " +
                 (dir / "data").string() + " --input " + (dir / "play.txt").string());
    ASSERT_EQ(r.status, 0);
    auto report = lastLine(r.out);
    ASSERT_TRUE(report.is_object()) << r.out;
    // The wall-nut was put back: three cards in the order chosen.
    EXPECT_EQ(report["cards"], eng::Json::array({"SunFlower", "CommonShooter", "Repeater"}));
    EXPECT_EQ(report["plants"], 10);  // two whole columns of five
    EXPECT_EQ(report["outcome"], "running");
    EXPECT_GT(report["zombies_spawned"].get<int>(), 0);
    std::filesystem::remove_all(dir);
}

TEST(ChooserBinaryTest, LevelTwoFortyTwoPlantsFromTheBelt) {
    auto dir = scratch("belt");
    // The battle wakes at 4.5 s, the belt slides in at 7 s and its first card comes at 15 s.
    std::ofstream(dir / "belt.txt") << "17 click-on BeltCard-*\n17.3 click -2.7 -0.35\n";
    const std::string common =
        "--level 242 --headless --seed 4 --report --data-dir " + (dir / "data").string();
    auto before = lastLine(run(common + " --seconds 16").out);
    ASSERT_TRUE(before.is_object());
    ASSERT_EQ(before["cards"].size(), 1u);
    const int sun = before["sun"].get<int>();

    auto after = lastLine(run(common + " --seconds 20 --input " + (dir / "belt.txt").string()).out);
    ASSERT_TRUE(after.is_object());
    EXPECT_EQ(after["plants"], 5);                  // the card filled its column
    EXPECT_EQ(after["cards"], eng::Json::array());  // and left the belt
    EXPECT_EQ(after["sun"], sun);                   // for nothing
    std::filesystem::remove_all(dir);
}

TEST(ChooserBinaryTest, LevelOneReportsItsBankOnceThePanIsOver) {
    auto during = lastLine(run("--level 1 --headless --seconds 4 --report").out);
    ASSERT_TRUE(during.is_object());
    EXPECT_EQ(during["cards"], eng::Json::array());
    auto after = lastLine(run("--level 1 --headless --seconds 5 --report").out);
    ASSERT_TRUE(after.is_object());
    EXPECT_EQ(after["cards"], eng::Json::array({"CommonShooter"}));
}

}  // namespace
