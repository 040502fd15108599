// The real binary on the mini-game levels, steered by scripted keys: the stump level with the
// skill to spare and the potato-mine level are won; left alone, both are lost.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "binary_runner.h"
#include "platform/json.h"

namespace {
using testing_support::lastLine;
using testing_support::run;

// Up and down through every row from the middle one: w w s s s s w w, again and again.
std::string sweep(double from, double until, double every, const std::string& between = "") {
    static const char* kMoves[] = {"w", "w", "s", "s", "s", "s", "w", "w"};
    std::ostringstream out;
    int i = 0;
    for (double t = from; t < until; t += every, ++i) {
        if (!between.empty()) out << t << " key " << between << "\n";
        out << t + every / 2 << " key " << kMoves[i % 8] << "\n";
    }
    return out.str();
}

struct Play {
    int level;
    std::string script;
    const char* outcome;
};

TEST(MiniGameBinaryTest, SteeredLevelsAreWonAndLeftAloneAreLost) {
    const Play plays[] = {
        // The torch stump (q) sets each row on fire in turn (e) with the 20000000 sun.
        {247, "10 key q\n" + sweep(11, 600, 0.6, "e"), "won"},
        // The mine, three cells to the right, sweeps its column up and down.
        {253, "10 key d\n10.3 key d\n10.6 key d\n" + sweep(11, 600, 0.3), "won"},
        {244, "", "lost"},
        {253, "", "lost"},
    };
    auto dir =
        std::filesystem::temp_directory_path() / ("lawn-e2e-minigame-" + std::to_string(getpid()));
    for (const auto& p : plays) {
        SCOPED_TRACE(std::to_string(p.level) + " " + p.outcome);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
        // The level's dialogue first; the steering keeps its times after the battle wakes.
        std::ofstream(dir / "play.txt")
            << testing_support::throughDialogue(p.level, "# steering the unit\n" + p.script);
        auto r =
            run("--level " + std::to_string(p.level) + " --headless --fast --seed 11 --seconds " +
                std::to_string(600 + testing_support::dialogueDelay(p.level)) +
                " --report --data-dir " + (dir / "data").string() + " --input " +
                (dir / "play.txt").string());
        ASSERT_EQ(r.status, 0) << r.out;
        auto report = lastLine(r.out);
        ASSERT_TRUE(report.is_object()) << r.out;
        EXPECT_EQ(report["level"], p.level);
        EXPECT_EQ(report["outcome"], p.outcome);
        const bool won = std::string(p.outcome) == "won";
        EXPECT_GT(report["zombies_spawned"].get<int>(), 0);
        if (won) {
            EXPECT_EQ(report["zombies_left"], 0);
        }
        // A win is kept in the save slot; a loss is not.
        std::ifstream progress(dir / "data" / "Archive" / "Player" / "levelStatus.json");
        std::stringstream text;
        text << progress.rdbuf();
        auto status = eng::Json::parse(text.str(), nullptr, false);
        ASSERT_TRUE(status.is_object()) << text.str();
        bool completed = false;
        for (const auto& l : status["levels"])
            if (l["levelNumber"] == p.level) completed = l["isCompleted"].get<bool>();
        EXPECT_EQ(completed, won);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
