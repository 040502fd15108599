// The real binary given hostile files and flags: a clear message and exit code, never a hang,
// and the next start works.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {
// A status of -1 means that no exit code was obtained. The tests expect 0, 1 or 2, so it can never
// pass for a result.
struct Run {
    int status = -1;
    std::string output;  // stdout and stderr together
};

Run runGame(const std::string& args) {
    Run r;
    // The timeout turns a hang (a pipe read for ever) into a failure instead of a stuck suite.
    const std::string cmd = "timeout 60 " + std::string(LAWN_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    const int st = pclose(p);
    // pclose returns a wait status, not an exit code, so the code has to be unpacked, and it
    // exists only after a normal exit.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

class HostileRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep tests that run at the same time out of each other's
        // files.
        dir = fs::temp_directory_path() /
              ("lawn-hostile-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }
    // The frame limit makes a successful start end by itself. Tests append their own flags to this
    // string.
    std::string headless() const {
        return "--headless --frames 5 --data-dir " + (dir / "data").string();
    }
    fs::path dir;
};
}  // namespace

TEST_F(HostileRunTest, ScriptsThatAreNotSmallFilesExitTwoWithTheReason) {
    struct Case {
        const char* name;
        std::function<std::string()> make;  // the path to pass
        const char* reason;
    };
    // The pipe has no writer and /dev/zero has no end, so a game that simply read them through
    // would hang. That is why the kind of file has to be checked before its content.
    const Case cases[] = {
        {"pipe",
         [&] {
             EXPECT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
             return (dir / "pipe").string();
         },
         "is not a regular file"},
        {"folder", [&] { return dir.string(); }, "is not a regular file"},
        {"device", [] { return std::string("/dev/zero"); }, "is not a regular file"},
        {"large",
         [&] {
             std::ofstream out(dir / "large.txt");
             // Each line is 13 bytes, 3.9 million in all. As the lines are valid, only the size
             // can be the cause of the refusal.
             for (int i = 0; i < 300000; ++i) out << "0.5 move 0 0\n";  // about 4 MB, all valid
             return (dir / "large.txt").string();
         },
         "is larger than"},
        {"missing", [&] { return (dir / "none.txt").string(); }, "does not exist"},
    };
    for (const auto& c : cases) {
        const std::string path = c.make();
        auto r = runGame(headless() + " --input " + path);
        EXPECT_EQ(r.status, 2) << c.name << ": " << r.output;
        // The path must stand directly before the reason, so the message names the file at fault.
        EXPECT_NE(r.output.find(path + " " + c.reason), std::string::npos)
            << c.name << ": " << r.output;
    }
}

TEST_F(HostileRunTest, BrokenPreferencesAreSetAsideAndTheGameStartsEveryTime) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    // 1e400 is well-formed JSON but beyond the largest double, about 1.8e308, so it fails on range
    // and not on syntax.
    const Case cases[] = {
        {"number past double",
         [](const fs::path& p) { std::ofstream(p) << R"({"MusicVolume": 1e400})"; }},
        {"pipe", [](const fs::path& p) { EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        // Without a fresh folder, the prefs.json.broken-1 left by the first case would satisfy the
        // check in the second.
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        c.make(dir / "data" / "prefs.json");
        auto first = runGame(headless());
        EXPECT_EQ(first.status, 0) << c.name << ": " << first.output;
        EXPECT_NE(first.output.find("prefs.json"), std::string::npos) << c.name;
        // The bad entry must be kept under a new name, not deleted. Looking up its status does not
        // open it, which for a pipe could block the test.
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir / "data" / "prefs.json.broken-1"))) << c.name;
        // The second start uses the folder as the first one left it, so recovery has to last
        // beyond a single run.
        auto second = runGame(headless());
        EXPECT_EQ(second.status, 0) << c.name << ": " << second.output;
    }
}

TEST_F(HostileRunTest, AFailedScreenshotExitsNonZeroWithTheReason) {
    // The parent folder is never created, so the picture cannot be opened for writing.
    const std::string shot = (dir / "no-such-folder" / "shot.png").string();
    auto r = runGame(headless() + " --screenshot " + shot);
    // A failure while writing output gives 1, apart from the 2 used for bad arguments.
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("could not write the screenshot " + shot), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("Couldn't open"), std::string::npos) << r.output;
}
