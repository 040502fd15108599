// Runs the real game binary headless and checks what it prints and writes.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "binary_runner.h"
#include "platform/json.h"

namespace {
using testing_support::lastLine;
using testing_support::run;
using testing_support::RunResult;
// The directory name carries the tag and the process id, so tests and suites running side by side
// do not share files. Leftovers under the same name are cleared first, which means the game starts
// on an empty data directory.
std::filesystem::path tempDir(const std::string& tag) {
    auto d = std::filesystem::temp_directory_path() /
             ("lawn-e2e-" + tag + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

}  // namespace

TEST(GameBinaryTest, HelpListsEveryFlagAndBadInputExitsWithTwo) {
    auto help = run("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* flag :
         {"--data-dir", "--scene", "--level", "--seed", "--headless", "--frames", "--seconds",
          "--speed", "--fast", "--input", "--screenshot", "--report", "--version", "--help"})
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
    // An unknown flag, a count that is not a number and a scene that does not exist share exit
    // status 2. The scene case also asks for a single headless frame, so a wrongly accepted name
    // would end quickly instead of running on.
    EXPECT_EQ(run("--bogus").status, 2);
    EXPECT_EQ(run("--frames many").status, 2);
    EXPECT_EQ(run("--headless --frames 1 --scene NoSuchScene").status, 2);
    EXPECT_EQ(run("--version").status, 0);
}

TEST(GameBinaryTest, ReportHasEveryKeyAndHeadlessRunsExitCleanly) {
    auto d = tempDir("report");
    auto r = run("--headless --frames 30 --report --data-dir " + d.string());
    ASSERT_EQ(r.status, 0);
    auto j = lastLine(r.out);
    for (const char* key : {"scene", "level", "outcome", "game_time", "sun", "plants", "cards",
                            "zombies_spawned", "zombies_left", "seed", "frames", "wall_time",
                            "first_frame_ms", "frame_ms_p50", "frame_ms_p99"})
        EXPECT_TRUE(j.contains(key)) << key;
    // The first frame was drawn inside the run.
    EXPECT_GT(j["first_frame_ms"].get<double>(), 0);
    // wall_time is in seconds and the frame figures are in milliseconds, hence the factor of 1e3.
    EXPECT_LE(j["first_frame_ms"].get<double>(), j["wall_time"].get<double>() * 1e3);
    EXPECT_GT(j["frame_ms_p50"].get<double>(), 0);
    EXPECT_LE(j["frame_ms_p50"].get<double>(), j["frame_ms_p99"].get<double>());
    // No frame can take longer than the whole run.
    EXPECT_LE(j["frame_ms_p99"].get<double>(), j["wall_time"].get<double>() * 1e3);
    EXPECT_EQ(j["scene"], "Title");
    EXPECT_TRUE(j["cards"].is_null());  // no battle
    EXPECT_EQ(j["frames"], 30);
    // Thirty frames make 0.5 s, so a headless frame advances the game by 1/60 s however long it
    // really took.
    EXPECT_NEAR(j["game_time"].get<double>(), 0.5, 1e-6);
    std::filesystem::remove_all(d);
}

TEST(GameBinaryTest, SameSeedAndScriptGiveTheSameReport) {
    auto d = tempDir("replay");
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the game reads it. A script line is a time in seconds, an action and its
    // coordinates.
    std::ofstream(d / "click.txt") << "# double-click the title\n0.5 click 0 0\n0.7 click 0 0\n";
    std::string args = "--headless --seed 5 --seconds 2 --report --input " +
                       (d / "click.txt").string() + " --data-dir " + d.string();
    // The runs follow one another on the same data directory, so equality also demands that
    // nothing the first run leaves there changes the second report.
    auto a = run(args), b = run(args);
    ASSERT_EQ(a.status, 0);
    ASSERT_EQ(b.status, 0);
    auto ja = lastLine(a.out), jb = lastLine(b.out);
    // These four keys measure real time and differ from run to run. What remains must match
    // exactly.
    for (const char* timing : {"wall_time", "first_frame_ms", "frame_ms_p50", "frame_ms_p99"}) {
        ja.erase(timing);
        jb.erase(timing);
    }
    EXPECT_EQ(ja, jb);
    EXPECT_EQ(ja["scene"], "Login");  // the scripted double click went through the title
    std::filesystem::remove_all(d);
}

TEST(GameBinaryTest, HeadlessScreenshotOfTheTitleShowsItsText) {
    auto d = tempDir("shot");
    auto png = d / "title.png";
    auto r =
        run("--headless --frames 3 --screenshot " + png.string() + " --data-dir " + d.string());
    ASSERT_EQ(r.status, 0);
    SDL_Surface* raw = IMG_Load(png.c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    // RGBA32 fixes the byte order in memory as red, green, blue, alpha whatever the PNG held, and
    // px relies on that order.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(s, nullptr);
    auto px = [&](int x, int y) {
        // Rows are pitch bytes apart, which may be more than the width times 4.
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Not blank: many distinct colours over the frame.
    std::set<int> colours;
    for (int y = 0; y < s->h; y += 7)
        for (int x = 0; x < s->w; x += 7) {
            auto c = px(x, y);
            // Five bits of each channel are kept, so shades less than 8 levels apart mostly count
            // as one colour: (255, 128, 0) becomes 31, 16, 0 and packs to 32256.
            colours.insert((c[0] >> 3) << 10 | (c[1] >> 3) << 5 | (c[2] >> 3));
        }
    EXPECT_GT(colours.size(), 40u);
    // The title's cream letters stand on the brown sign above the centre.
    const int cx = s->w / 2, ppu = s->h / 6;
    // The band scales with the picture: at a height of 600, ppu is 100 and the rows run from 80 up
    // to 190, 300 pixels to either side of the middle.
    const int top = s->h / 2 - static_cast<int>(2.2 * ppu),
              bottom = s->h / 2 - static_cast<int>(1.1 * ppu);
    int cream = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = cx - 3 * ppu; x < cx + 3 * ppu; ++x) {
            auto c = px(x, y);
            // The upper limit on blue keeps pure white out of the count.
            if (c[0] > 235 && c[1] > 220 && c[2] > 180 && c[2] < 235) ++cream;
        }
    EXPECT_GT(cream, 300);
    SDL_FreeSurface(s);
    std::filesystem::remove_all(d);
}
