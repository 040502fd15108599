// Whole battles with the real walkers, and the schedules of every level of the table.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "battle/level_controller.h"
#include "binary_runner.h"
#include "platform/resources.h"
#include "platform/templates.h"
#include "waves_fixture.h"
#include "zombies/zombie.h"
#include "zombies/zombie_management.h"
#include "zombies/zombie_struct.h"

namespace {

using waves_testing::WavesBattleTest;

// Every catalogue kind, and the kinds without a catalogue row of their own.
std::set<std::string> kindsBuilt() {
    std::set<std::string> names = {"GargantuarZombie", "BoneZombie", "BackRepeaterZ",
                                   "ChineseZombie"};
    for (const auto& rec : ZombieStructManager::ZombieStructDatabase())
        names.insert(rec.zombieName);
    return names;
}
// These enter the lawn through others: a forest walker's tuft, a snow walker's shield and the
// bush generator.
const std::set<std::string> kReleasedOnly = {"LeafZombie", "IceShield", "Bushes"};

TEST_F(WavesBattleTest, EveryLevelHasAScheduleThatRampsToAFinalWave) {
    // Filled with the name of every buildable kind before any schedule is read, since each
    // fromJson call below is handed the same map.
    std::map<std::string, int> templates;
    std::set<std::string> scheduled;
    for (const auto& name : kindsBuilt()) {
        auto t = eng::resources::loadTemplate("Prefabs/Zombies/" + name);
        // This has to be a fatal check: the next line calls front() on the roots, which is
        // undefined on an empty list.
        ASSERT_TRUE(t && !t->roots.empty()) << name;
        EXPECT_EQ(t->roots.front().name, name);
        templates.emplace(name, 0);
    }
    // Carries the previous level's total from one pass to the next, so the comparison relies on
    // levelNumbers() yielding levels in rising order.
    int lastBudget = 0;
    for (int level : LevelController::levelNumbers()) {
        SCOPED_TRACE(level);
        auto j = eng::resources::loadJson("Json/ZombieData/Level" + std::to_string(level));
        ASSERT_TRUE(j.has_value());
        std::vector<std::string> problems;
        const auto nodes = TimeNodes::fromJson(*j, problems, &templates);
        // The message after << is evaluated only when the check fails, so front() is never called
        // on an empty list.
        EXPECT_TRUE(problems.empty()) << problems.front();
        ASSERT_GE(nodes.info.size(), 3u);
        EXPECT_TRUE(nodes.info.back().isWave);
        // The last node is already known to be a wave, so a count of two demands at least one more
        // wave before it.
        EXPECT_GE(std::count_if(nodes.info.begin(), nodes.info.end(),
                                [](const TimeNode& n) { return n.isWave; }),
                  2);
        float weight = 0;
        for (const auto& w : nodes.zombieWeights) {
            weight += w.weight;
            scheduled.insert(w.name);
            // Node indices start at 0: with 10 nodes a walker may join from node 9 at the latest,
            // and a fromNode of 10 would never be reached.
            EXPECT_LT(w.fromNode, static_cast<int>(nodes.info.size())) << w.name << " never joins";
        }
        EXPECT_GT(weight, 0);
        // Totals may stay level but not drop up to level 16; later levels are neither compared nor
        // recorded.
        if (level <= 16) {
            EXPECT_GE(nodes.totalZombies, lastBudget);
            lastBudget = nodes.totalZombies;
        }
    }
    // Walks the catalogue rather than kindsBuilt(), so the four kinds without a row are not
    // required to appear in a schedule.
    for (const auto& rec : ZombieStructManager::ZombieStructDatabase())
        if (!kReleasedOnly.contains(rec.zombieName)) {
            EXPECT_TRUE(scheduled.contains(rec.zombieName)) << rec.zombieName << " in no schedule";
        }
    auto first = eng::resources::loadJson("Json/ZombieData/Level1");
    ASSERT_TRUE(first.has_value());
    std::vector<std::string> problems;
    const auto level1 = TimeNodes::fromJson(*first, problems, &templates);
    ASSERT_EQ(level1.zombieWeights.size(), 1u);
    EXPECT_EQ(level1.zombieWeights.front().name, "ZombieNormal");
}

// The defender: every walker that has stepped onto the lawn takes a straight hit it cannot
// survive.
TEST_F(WavesBattleTest, KillingEveryWalkerWinsAfterTheLastNode) {
    auto* gm = startBattle(1);
    ASSERT_NE(gm, nullptr);
    auto* zm = ZombieManagement::instance.get();
    ASSERT_NE(zm, nullptr);
    int expected = 0;
    // A dry run over the schedule: CalculateZombiesCount takes no argument, so the manager's own
    // index and node are moved together and the counts summed before the battle is played.
    for (zm->nowNode_index = 0; zm->nowNode_index < zm->nodeCount; ++zm->nowNode_index) {
        zm->nowNode = zm->timeNodes.info[zm->nowNode_index];
        expected += zm->CalculateZombiesCount();
    }
    // The loop leaves the index at nodeCount, one past the last node; both fields must go back to
    // the start or the battle would not begin at its first node.
    zm->nowNode_index = 0;
    zm->nowNode = zm->timeNodes.info.front();

    // The cap of 60 * 600 = 36000 frames makes a battle that never settles fail on the outcome
    // below instead of hanging.
    for (int frame = 0; frame < 60 * 600 && gm->outcome() == GameManagement::Outcome::Running;
         ++frame) {
        // Iterates over a copy, so a hit that alters allZombies cannot invalidate the loop; the
        // null and alive tests skip walkers that are gone or already dying.
        for (const auto& ref : std::vector<eng::Ref<Zombie>>(ZombieManagement::allZombies))
            if (Zombie* z = ref.get(); z && z->alive && z->gameObject().position().x < 5)
                z->beAttacked(5000, 1, 0);
        frames(1);
    }
    EXPECT_EQ(gm->outcome(), GameManagement::Outcome::Won);
    EXPECT_TRUE(zm->isOver);
    // Equality with the dry run's sum shows that no node was skipped or spawned twice on the way
    // to the win.
    EXPECT_EQ(ZombieManagement::spawnedTotal, expected);
    EXPECT_EQ(ZombieManagement::liveCount(), 0);
}

using testing_support::run;

// Nobody plants and there are no mowers yet: the first walker reaches the house.
TEST(WavesBinary, LevelOneUndefendedIsLost) {
    // The process id keeps test processes running side by side from sharing one input file.
    auto file = std::filesystem::temp_directory_path() /
                ("lawn-e2e-undefended-" + std::to_string(getpid()) + ".txt");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // game is started.
    std::ofstream(file) << testing_support::throughDialogue(1);
    auto r = run("--level 1 --headless --fast --seconds 900 --report --input " + file.string());
    // Removed ahead of the assertions, because a fatal one returns at once and would leave the
    // file behind.
    std::filesystem::remove(file);
    ASSERT_EQ(r.status, 0);
    // The report is the last non-blank line of the output. For "a\n{}\n", end is 3 and start is 1,
    // so parsing begins at index 2; with a single line, start is npos and parsing begins at 0.
    auto end = r.out.find_last_not_of('\n');
    ASSERT_NE(end, std::string::npos);
    auto start = r.out.rfind('\n', end);
    // With exceptions turned off, malformed text gives a discarded value, which fails the
    // is_object check and prints the whole output.
    auto report =
        eng::Json::parse(r.out.substr(start == std::string::npos ? 0 : start + 1), nullptr, false);
    ASSERT_TRUE(report.is_object()) << r.out;
    EXPECT_EQ(report["level"], 1);
    EXPECT_EQ(report["outcome"], "lost");
    EXPECT_GE(report["zombies_spawned"].get<int>(), 1);
    EXPECT_GE(report["zombies_left"].get<int>(), 1);
}

}  // namespace
