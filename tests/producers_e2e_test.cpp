// The real binary on level 2: sunflowers bought from the seed bank pay for themselves. The same
// clicks without the sunflower card end the run with less sun.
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

constexpr const char* kSunflowerCard = "click -3.52 2.58";

// Three sunflowers in the first column, one per sodded row, each once the card has cooled.
// Sun is collected automatically. The battle wakes 4.5 s in, after the pan to the walkers and
// back, and the bank is in place 2.5 s later; level 2's dialogue is clicked through first.
constexpr double kPan = 4.5;
std::string script(bool withSunflowers) {
    const float rows[] = {-0.25f, 0.75f, -1.2f};
    std::string s;
    double t = kPan + 3.5;
    for (float y : rows) {
        if (withSunflowers) s += std::to_string(t) + " " + kSunflowerCard + "\n";
        s += std::to_string(t + 0.3) + " click -3.6 " + std::to_string(y) + "\n";
        t += 8.5;
    }
    return s;
}

eng::Json runLevelTwo(const std::filesystem::path& dir, bool withSunflowers) {
    std::filesystem::path file = dir / (withSunflowers ? "with.txt" : "without.txt");
    std::ofstream(file) << testing_support::throughDialogue(2, script(withSunflowers));
    auto r = run("--level 2 --headless --seed 5 --report --seconds " +
                 std::to_string(kPan + 75 + testing_support::dialogueDelay(2)) + " --data-dir " +
                 (dir / "data").string() + " --input " + file.string());
    EXPECT_EQ(r.status, 0) << r.out;
    return lastLine(r.out);
}

TEST(ProducersBinaryTest, SunflowersOnLevelTwoEndTheRunWithMoreSun) {
    auto dir =
        std::filesystem::temp_directory_path() / ("lawn-e2e-producers-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    auto with = runLevelTwo(dir, true);
    auto without = runLevelTwo(dir, false);
    ASSERT_TRUE(with.is_object());
    ASSERT_TRUE(without.is_object());
    EXPECT_EQ(with["plants"], 3);
    EXPECT_EQ(without["plants"], 0);
    // Three sunflowers cost 150; by 75 s of battle, before the first walker reaches them, they have
    // made eight suns of 25, and all but the last have reached the counter.
    EXPECT_GE(with["sun"].get<int>(), without["sun"].get<int>() + 50)
        << "with " << with["sun"] << ", without " << without["sun"];
    std::filesystem::remove_all(dir);
}

}  // namespace
