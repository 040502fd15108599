// The real binary into battles that offer a choice of cards: a script presses the chooser's
// start button by name and the battle wakes with the chosen (here: no) cards.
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
    std::ofstream(dir / "start.txt") << "# the chooser is open 1.5 s in\n3 click-on ExitButton\n";
    const std::string common =
        "--level 243 --headless --seed 5 --report --data-dir " + (dir / "data").string();

    // Without the button the battle never wakes: no walker comes, no bank is built.
    auto idle = lastLine(run(common + " --seconds 40").out);
    ASSERT_TRUE(idle.is_object());
    EXPECT_EQ(idle["outcome"], "running");
    EXPECT_EQ(idle["zombies_spawned"], 0);
    EXPECT_EQ(idle["cards"], eng::Json::array());

    // Pressed at 3 s: 0.5 s, the 2 s look and the 1 s pan back, then the battle runs.
    auto started =
        lastLine(run(common + " --seconds 40 --input " + (dir / "start.txt").string()).out);
    ASSERT_TRUE(started.is_object());
    EXPECT_EQ(started["level"], 243);
    EXPECT_GT(started["zombies_spawned"].get<int>(), 0);
    EXPECT_EQ(started["cards"], eng::Json::array());  // nothing chosen: an empty bank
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
