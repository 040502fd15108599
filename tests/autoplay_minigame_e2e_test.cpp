// The real binary's built-in player on the stump mini-game, where everything rests on the
// steering: it must turn enough walker peas back to win the second and third stump levels at
// the default difficulty (the player before this steering lost both).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "binary_runner.h"
#include "platform/json.h"

namespace {
using testing_support::lastLine;
using testing_support::run;

TEST(AutoplayMiniGameBinaryTest, TheSteeredStumpWinsTheLaterStumpLevels) {
    for (int level : {245, 246}) {
        const auto dir = std::filesystem::temp_directory_path() /
                         ("lawn-steer-" + std::to_string(level) + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        auto r = run("--level " + std::to_string(level) +
                     " --headless --fast --autoplay --report --seed 1 --difficulty 2"
                     " --seconds 900 --data-dir " +
                     dir.string());
        std::filesystem::remove_all(dir);
        ASSERT_EQ(r.status, 0) << level;
        auto report = lastLine(r.out);
        ASSERT_TRUE(report.is_object()) << level << ": " << r.out;
        EXPECT_EQ(report["outcome"], "won") << level << ": " << report.dump();
        EXPECT_EQ(report["zombies_left"], 0) << level;
        // Sun came only from fire peas the forest stump turned back.
        EXPECT_GT(report["sun_collected"].get<int>(), 0) << level;
    }
}

}  // namespace
