// The real binary on the mini-game levels, steered by scripted keys and on-screen keys: the
// stump levels and the potato-mine level are won; left alone, they are lost.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "binary_runner.h"
#include "platform/json.h"

namespace {
using testing_support::lastLine;
using testing_support::run;

// Up and down through every row from the middle one, again and again: by the keys
// (w w s s s s w w) or by the on-screen arrows. `between` goes before each move.
std::string sweep(double from, double until, double every, const std::string& between = "",
                  bool onScreen = false) {
    static const char* kKeys[] = {"key w", "key w", "key s", "key s",
                                  "key s", "key s", "key w", "key w"};
    static const char* kButtons[] = {"click-on MoveUp",   "click-on MoveUp",   "click-on MoveDown",
                                     "click-on MoveDown", "click-on MoveDown", "click-on MoveDown",
                                     "click-on MoveUp",   "click-on MoveUp"};
    const char* const* moves = onScreen ? kButtons : kKeys;
    std::ostringstream out;
    // Counted in whole steps, so that the times do not drift and the index stays in range.
    const long steps = std::lround(std::ceil((until - from) / every));
    for (long i = 0; i < steps; ++i) {
        const double t = from + double(i) * every;
        if (!between.empty()) out << t << " " << between << "\n";
        out << t + every / 2 << " " << moves[i % 8] << "\n";
    }
    return out.str();
}

struct Play {
    const char* name;
    int level;
    std::string script;
    const char* outcome;
};
void PrintTo(const Play& p, std::ostream* os) { *os << p.name; }

std::vector<Play> plays() {
    return {
        // The torch stump (q) in the first column (a) visits every row in turn: the walkers'
        // peas it turns back burn them.
        {"StumpTurnsPeasBack", 244, "10 key q\n10.5 key a\n" + sweep(12, 600, 3), "won"},
        // The torch stump (q) sets each row on fire in turn (e) with the 20000000 sun; then the
        // same with the on-screen keys.
        {"StumpSkillByKeys", 247, "10 key q\n" + sweep(11, 600, 0.6, "key e"), "won"},
        {"StumpSkillOnScreen", 247,
         "10 click-on SwitchStump\n" + sweep(11, 600, 0.6, "click-on StumpSkill", true), "won"},
        // The mine, three cells to the right, sweeps its column up and down: by the keys, by
        // the on-screen arrows.
        {"MineByKeys", 253, "10 key d\n10.3 key d\n10.6 key d\n" + sweep(11, 600, 0.3), "won"},
        {"MineOnScreen", 253,
         "10 click-on MoveRight\n10.3 click-on MoveRight\n10.6 click-on MoveRight\n" +
             sweep(11, 600, 0.3, "", true),
         "won"},
        {"StumpLeftAlone", 244, "", "lost"},
        {"MineLeftAlone", 253, "", "lost"},
    };
}

class MiniGameBinaryTest : public testing::TestWithParam<Play> {};

TEST_P(MiniGameBinaryTest, EndsAsPlayed) {
    const Play& p = GetParam();
    auto dir = std::filesystem::temp_directory_path() /
               ("lawn-e2e-minigame-" + std::string(p.name) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    // The level's dialogue first; the steering keeps its times after the battle wakes.
    std::ofstream(dir / "play.txt")
        << testing_support::throughDialogue(p.level, "# steering the unit\n" + p.script);
    auto r = run("--level " + std::to_string(p.level) + " --headless --fast --seed 11 --seconds " +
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
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Plays, MiniGameBinaryTest, testing::ValuesIn(plays()),
                         [](const testing::TestParamInfo<Play>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
