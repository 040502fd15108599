// The whole way through the real binary as a new player takes it: double-click the title,
// create a slot, start the adventure (level 1 after its intro), win, collect the trophy, pick
// level 2 in the level select. Then a restart finds the slot and its progress, and a run that
// is killed at random moments never leaves a progress file half written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "binary_runner.h"
#include "progress/achievement_file.h"
#include "progress/level_status_file.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;
using testing_support::lastLine;
using testing_support::run;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Canvas units on a 1920 x 1080 canvas, world units elsewhere.
std::string walkScript() {
    std::ostringstream s;
    s << "0.5 click 0 0\n0.7 click 0 0\n"  // the title's double click
      << "3.0 click-ui 300 646\n"          // 切换存档
      << "3.5 click-ui 810 451\n"          // 新建存档
      << "4.0 click-ui 960 560\n"          // the name field
      << "4.3 text 小明\n"
      << "4.8 click-ui 810 413\n"  // 创建
      << "5.3 click-ui 960 309\n"  // 返回
      << "6.0 click 2.7 1.35\n";   // the adventure sign: the intro, then level 1
    // Level 1 starts about 10.6 s in; shooters from the first card along the row, each once the
    // card has cooled.
    const double battle = 10.6, bankReady = battle + 7.0;
    const float columns[] = {-3.6f, -2.7f, -1.8f, -0.9f, 0.0f};
    for (int i = 0; i < 5; ++i) {
        const double t = bankReady + 1 + 9.0 * i;
        s << t << " click -4.07 2.58\n" << t + 0.3 << " click " << columns[i] << " -0.15\n";
    }
    // Then, until the end: the trophy in the middle of the lawn, and the "1 - 2" button of the
    // level select (column 2 of the first row).
    for (double t = battle + 60; t < battle + 400; t += 3)
        s << t << " click 0 0\n" << t + 1.5 << " click-ui 510 830\n";
    return s.str();
}

struct Dir {
    fs::path root;
    explicit Dir(const std::string& tag)
        : root(fs::temp_directory_path() /
               ("lawn-e2e-walk-" + tag + "-" + std::to_string(getpid()))) {
        fs::remove_all(root);
        fs::create_directories(root / "data");
        std::ofstream(root / "walk.txt") << walkScript();
    }
    ~Dir() { fs::remove_all(root); }
    fs::path data() const { return root / "data"; }
    std::string args(double seconds) const {
        return "--headless --seed 3 --report --seconds " + std::to_string(seconds) + " --input " +
               (root / "walk.txt").string() + " --data-dir " + data().string();
    }
};

TEST(WalkBinaryTest, ANewPlayerGoesFromTheTitleToLevelTwoAndKeepsTheProgress) {
    Dir d("whole");
    auto walked = run(d.args(200));
    ASSERT_EQ(walked.status, 0);
    auto report = lastLine(walked.out);
    ASSERT_TRUE(report.is_object()) << walked.out;
    EXPECT_EQ(report["scene"], "GameScene");
    EXPECT_EQ(report["level"], 2);

    const auto archive = d.data() / "Archive";
    EXPECT_EQ(slurp(archive / "currentSave.txt"), "小明");
    auto progress = slurp(archive / "小明" / "levelStatus.json");
    auto levels = progress::parseLevelStatus(progress, nullptr);
    ASSERT_TRUE(levels);
    ASSERT_EQ(levels->size(), 550u);
    EXPECT_TRUE((*levels)[0].isCompleted);
    EXPECT_FALSE((*levels)[1].isCompleted);
    EXPECT_TRUE(fs::exists(archive / "Player" / "levelStatus.json"));
    // The device's achievements: the launch and the start of level 1, nothing else.
    auto achievements = progress::parseAchievements(slurp(d.data() / "achievements.json"), nullptr);
    ASSERT_TRUE(achievements);
    ASSERT_EQ(achievements->size(), 8u);
    for (auto& a : *achievements)
        EXPECT_EQ(a.isCompleted, a.name == "百花齐放、百家争鸣" || a.name == "梦开始的地方！")
            << a.name;

    // Quit and start again: the menu finds the slot and its progress as they were.
    auto again =
        run("--headless --scene Login --frames 5 --report --data-dir " + d.data().string());
    ASSERT_EQ(again.status, 0);
    EXPECT_EQ(lastLine(again.out)["scene"], "Login");
    EXPECT_EQ(slurp(archive / "currentSave.txt"), "小明");
    EXPECT_EQ(slurp(archive / "小明" / "levelStatus.json"), progress);
    for (auto& e : fs::recursive_directory_iterator(archive))
        EXPECT_EQ(e.path().string().find(".broken"), std::string::npos) << e.path();
}

// Starts the walk, kills it with SIGKILL after `delay`, and returns once it is gone.
void runAndKill(const Dir& d, std::chrono::microseconds delay) {
    std::vector<std::string> words{LAWN_BINARY};
    std::istringstream in(d.args(200));
    for (std::string w; in >> w;) words.push_back(w);
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&quiet);
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

TEST(WalkBinaryTest, AKillAtAnyMomentLeavesEveryProgressFileWhole) {
    Dir d("kill");
    // How long the whole walk takes here, so that the kills fall all over it.
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(run(d.args(200)).status, 0);
    const auto wall = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - t0);
    std::random_device seed;
    std::mt19937 rng(seed());
    std::uniform_int_distribution<long> at(0, wall.count() * 11 / 10);
    int won = 0;
    for (int i = 0; i < 24; ++i) {
        fs::remove_all(d.data());
        fs::create_directories(d.data());
        const std::chrono::microseconds delay(at(rng));
        SCOPED_TRACE("killed after " + std::to_string(delay.count()) + " us");
        runAndKill(d, delay);
        const auto archive = d.data() / "Archive";
        if (fs::exists(archive / "currentSave.txt")) {
            const auto name = slurp(archive / "currentSave.txt");
            EXPECT_TRUE(name == "Player" || name == "小明") << name;
        }
        for (const char* slot : {"Player", "小明"}) {
            const auto file = archive / slot / "levelStatus.json";
            if (!fs::exists(file)) continue;
            auto levels = progress::parseLevelStatus(slurp(file), nullptr);
            ASSERT_TRUE(levels) << file;
            EXPECT_EQ(levels->size(), 550u);
            if ((*levels)[0].isCompleted) ++won;
        }
    }
    // Some of the runs got as far as the stored win (the walk itself always does).
    RecordProperty("kills_after_the_win", won);
}

}  // namespace
