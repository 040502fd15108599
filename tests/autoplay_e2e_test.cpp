// The real binary played by its built-in player: short battles it must win, a recorded game that
// replays to the same report, and the difficulty flag reaching the battle.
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

struct Scratch {
    std::filesystem::path dir;
    explicit Scratch(const std::string& tag)
        : dir(std::filesystem::temp_directory_path() /
              ("lawn-autoplay-" + tag + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
    }
    ~Scratch() { std::filesystem::remove_all(dir); }
    std::string data() const { return " --data-dir " + (dir / "data").string(); }
};

// A one-row strip, a day lawn, a conveyor belt and the steered mine: the player wins each
// without a script.
TEST(AutoplayBinaryTest, WinsShortLevelsByItself) {
    for (int level : {1, 3, 248, 253}) {
        Scratch s("smoke" + std::to_string(level));
        auto r = run("--level " + std::to_string(level) +
                     " --headless --fast --autoplay --report --seed 4 --seconds 900" + s.data());
        ASSERT_EQ(r.status, 0) << level;
        auto report = lastLine(r.out);
        ASSERT_TRUE(report.is_object()) << level << ": " << r.out;
        EXPECT_EQ(report["outcome"], "won") << level;
        EXPECT_EQ(report["zombies_left"], 0) << level;
        // The run ends with the battle, long before the cap.
        EXPECT_LT(report["game_time"].get<double>(), 890) << level;
    }
}

// Forest bushes let walkers out for as long as they stand, so a battle is won only once the
// player has cleared them; with this seed it stalled behind them until it was lost at 1862 s.
TEST(AutoplayBinaryTest, ForestBushesAreClearedAndTheBattleEnds) {
    Scratch s("bushes");
    auto r = run("--level 55 --headless --fast --autoplay --report --seed 1012 --seconds 900" +
                 s.data());
    ASSERT_EQ(r.status, 0);
    auto report = lastLine(r.out);
    ASSERT_TRUE(report.is_object()) << r.out;
    EXPECT_EQ(report["outcome"], "won") << report.dump();
    EXPECT_LT(report["game_time"].get<double>(), 600) << report.dump();
}

// From a fresh save, a battle started straight at a level offers what the levels below it
// unlock (otherwise level 243 offers no card at all). The save keeps only the level's own win,
// and the seed the run drew, given back by the report, replays to the same report.
TEST(AutoplayBinaryTest, AFreshSaveStartsStraightAtALevelWithItsCards) {
    Scratch s("fresh243");
    auto first = lastLine(
        run("--level 243 --headless --fast --autoplay --report --seconds 900" + s.data()).out);
    ASSERT_TRUE(first.is_object());
    EXPECT_GE(first["cards"].size(), 5u) << first.dump();
    ASSERT_TRUE(first["seed"].is_number_unsigned()) << first.dump();

    std::ifstream in(s.dir / "data" / "Archive" / "Player" / "levelStatus.json");
    auto save = eng::Json::parse(in, nullptr, false);
    ASSERT_TRUE(save.is_object());
    for (const auto& entry : save["levels"]) {
        const int n = entry["levelNumber"];
        const bool wonHere = n == 243 && first["outcome"] == "won";
        EXPECT_EQ(entry["isCompleted"].get<bool>(), wonHere) << n;
    }

    Scratch again("fresh243again");
    auto second =
        lastLine(run("--level 243 --headless --fast --autoplay --report --seconds 900 --seed " +
                     std::to_string(first["seed"].get<uint64_t>()) + again.data())
                     .out);
    for (const char* timing : {"wall_time", "first_frame_ms", "frame_ms_p50", "frame_ms_p99"}) {
        first.erase(timing);
        second.erase(timing);
    }
    EXPECT_EQ(first, second);
}

TEST(AutoplayBinaryTest, ARecordedGameReplaysToTheSameReport) {
    Scratch s("replay");
    const std::string script = (s.dir / "game.txt").string();
    auto played = run("--level 2 --headless --fast --autoplay --report --seed 11 --record " +
                      script + s.data());
    ASSERT_EQ(played.status, 0);
    auto first = lastLine(played.out);
    ASSERT_TRUE(first.is_object()) << played.out;
    EXPECT_EQ(first["outcome"], "won");

    std::ifstream in(script);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find(" down "), std::string::npos) << text.str().substr(0, 400);
    EXPECT_NE(text.str().find("--seed 11"), std::string::npos);

    // Same seed, the script instead of the player, stopped at the frame the player stopped.
    Scratch again("replay2");
    auto replayed = run("--level 2 --headless --report --seed 11 --input " + script + " --frames " +
                        std::to_string(first["frames"].get<long long>()) + again.data());
    ASSERT_EQ(replayed.status, 0);
    auto second = lastLine(replayed.out);
    ASSERT_TRUE(second.is_object()) << replayed.out;
    for (const char* timing : {"wall_time", "first_frame_ms", "frame_ms_p50", "frame_ms_p99"}) {
        first.erase(timing);
        second.erase(timing);
    }
    EXPECT_EQ(first, second);

    // Without the script (the dialogue only clicked through) the same seed loses: the
    // recording carried the game.
    const auto talk = again.dir / "dialogue.txt";
    std::ofstream(talk) << testing_support::throughDialogue(2);
    auto idle = lastLine(run("--level 2 --headless --report --seed 11 --frames " +
                             std::to_string(first["frames"].get<long long>()) + again.data() +
                             " --input " + talk.string())
                             .out);
    EXPECT_NE(idle["outcome"], "won");
}

TEST(AutoplayBinaryTest, DifficultyReachesTheBattle) {
    // From difficulty 3 on, sky sun is worth half; the lawn collects it by itself.
    auto sunAt = [](const char* difficulty) {
        Scratch s(std::string("difficulty") + difficulty);
        std::ofstream(s.dir / "dialogue.txt") << testing_support::throughDialogue(2);
        auto r = lastLine(run("--level 2 --headless --seed 3 --seconds 60 --report --difficulty " +
                              std::string(difficulty) + s.data() + " --input " +
                              (s.dir / "dialogue.txt").string())
                              .out);
        return r["sun"].get<int>();
    };
    const int easy = sunAt("2"), hard = sunAt("3");
    EXPECT_GT(easy, hard);
    EXPECT_GT(hard, 0);
}

TEST(AutoplayBinaryTest, AnUnwritableRecordingFailsTheRun) {
    Scratch s("unwritable");
    auto r = testing_support::runCommand(
        std::string(LAWN_BINARY) + " --level 1 --headless --frames 5 --record " +
        (s.dir / "missing" / "game.txt").string() + s.data() + " 2>&1");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("could not write the recording"), std::string::npos) << r.out;
}

}  // namespace

namespace {
TEST(AutoplayBinaryTest, TheReportCountsWhatTheBattleTook) {
    // Nobody plays the three rows (the dialogue is only clicked through): each mower goes off,
    // then a walker reaches the house.
    Scratch s("tally");
    std::ofstream(s.dir / "dialogue.txt") << testing_support::throughDialogue(2);
    auto r = lastLine(run("--level 2 --headless --seconds 200 --report --seed 3" + s.data() +
                          " --input " + (s.dir / "dialogue.txt").string())
                          .out);
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["outcome"], "lost");
    EXPECT_EQ(r["mowers_used"], 3);
    EXPECT_EQ(r["broke_through"], eng::Json::parse(R"({"ZombieNormal": 4})"));
    EXPECT_EQ(r["plants_lost"], 0);
    // Sky sun only; the counter also holds the starting sun.
    EXPECT_GT(r["sun_collected"].get<int>(), 0);
    EXPECT_EQ(r["sun_collected"].get<int>() % 25, 0);
    EXPECT_LT(r["sun_collected"].get<int>(), r["sun"].get<int>());
    EXPECT_EQ(r["difficulty"], 2.0);
}
}  // namespace
