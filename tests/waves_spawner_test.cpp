// The spawner: the count formula, schedule loading and bad schedules, row rounds, the early-node
// rule, flag waves, the head count and victory, the climax music and the progress meter.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "dialogue/caption.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "waves_fixture.h"

// Joins the head count when it is created during a running battle, as a walker does.
class WavesTestWalker : public eng::Component {
  public:
    // The component may wake where no battle runs, so it checks for the battle object, its running
    // flag and a spawner before it joins. If one of the three is missing, the walker stays out of
    // the head count.
    void awake() override {
        auto* gm = GameManagement::instance.get();
        if (gm && gm->游戏进行 && ZombieManagement::instance)
            ZombieManagement::instance->addZombieNumAll(&gameObject());
    }
    template <class B>
    static void describe(B&) {}
};
LAWN_COMPONENT(WavesTestWalker)

namespace {

using waves_testing::Node;
using waves_testing::schedule;

// Tests in this fixture start a battle from a schedule text, step simulated time and then read the
// spawner's public state, the living walkers and the battle outcome. The helpers below only step
// and observe; the tests themselves do the killing, adding and removing.
class WavesSpawnerTest : public waves_testing::WavesTest {
  protected:
    // Steps frames until `done` holds or `limit` seconds have passed.
    bool runUntil(const std::function<bool()>& done, double limit) {
        // Time is counted in frames of a sixtieth of a second, so a limit of 8 allows at most 480
        // steps. The condition is tested before each step, so one that already holds costs no
        // frame.
        for (int i = 0; i < static_cast<int>(limit * 60) && !done(); ++i) frames(1);
        // The condition is asked once more because the last permitted frame may have fulfilled it.
        // It can therefore run twice without a step between, so it must have no side effects.
        return done();
    }
    GameManagement::Outcome outcome() const { return GameManagement::instance->outcome(); }
    // Wave captions asked of the battle's caption display: the one on screen, then the queue.
    static std::vector<std::string> waveCaptions() {
        // The list keeps display order and leaves out other captions, so a test can compare it
        // with an exact sequence. Without a caption display the answer is an empty list, not a
        // failure.
        std::vector<std::string> out;
        auto* c = Caption::instance.get();
        if (!c) return out;
        auto keep = [&](const CaptionNode& n) {
            if (n.caption == "HugeWave" || n.caption == "FinalWave") out.push_back(n.caption);
        };
        // The current node counts only while it is on screen, so a caption that has finished
        // showing is not reported again.
        if (c->isShowing) keep(c->nowNode);
        for (const auto& n : c->captionQueue) keep(n);
        return out;
    }
};

// The expected values follow from total x (index + 1) / nodes, times 0.6 for a plain node, times
// 0.25 at difficulty 1 or 0.75 at 2 and 3, times 3 for the final wave. The fraction is cut off and
// the result is at least 1. The function is static, so no battle is set up.
TEST(WavesCount, Formula) {
    struct Case {
        int index, nodes, total;
        float difficulty;
        bool wave, finalWave;
        int expected;
    };
    const Case cases[] = {
        {0, 10, 60, 2, false, false, 2},   // 6 x 0.6 x 0.75 = 2.7
        {9, 10, 60, 2, true, true, 135},   // 60 x 0.75 x 3
        {4, 10, 60, 2, true, false, 22},   // a flag wave is not cut by 0.6: 30 x 0.75
        {4, 10, 60, 3, false, false, 13},  // 30 x 0.6 x 0.75 = 13.5
        {4, 10, 60, 1, false, false, 4},   // 30 x 0.6 x 0.25 = 4.5
        {9, 10, 60, 1, true, true, 45},    // 60 x 0.25 x 3
        {4, 10, 60, 5, false, false, 18},  // other difficulties leave the count alone
        {0, 10, 8, 1, false, false, 1},    // 0.12 rounds up to one walker
        {9, 10, 8, 1, true, true, 6},      // 8 x 0.25 x 3
        {0, 10, 0, 2, false, false, 1},    // an empty budget still spawns one
    };
    for (const auto& c : cases) {
        // Only the two flags are set, because they are what the cases vary on the node; everything
        // else stays at its default.
        TimeNode node;
        node.isWave = c.wave;
        node.isFinalWave = c.finalWave;
        EXPECT_EQ(
            ZombieManagement::CalculateZombiesCount(c.index, c.nodes, c.total, c.difficulty, node),
            c.expected)
            << "node " << c.index << " of " << c.nodes << ", T " << c.total << ", D "
            << c.difficulty;
    }
}

TEST_F(WavesSpawnerTest, TotalsRecomputeTheFinalWave) {
    // The input's isFinalWave is ignored: only the last flag wave is final.
    auto* zm = battleWith(3, R"({"totalZombies": 9, "info": [
        {"deltaTime": 1}, {"isWave": true, "deltaTime": 2}, {"isFinalWave": true, "deltaTime": 3},
        {"isWave": true, "deltaTime": 4}, {"deltaTime": 5}],
        "zombieWeights": [{"name": "ZombieNormal", "weight": 2}, {"name": "ConeZombie", "weight": 1.5}]})");
    ASSERT_NE(zm, nullptr);
    // Nodes 1 and 3 are the flag waves, so there are two waves and the last has index 3. Node 2
    // claims to be final without being a flag wave, and must come out as not final.
    EXPECT_EQ(zm->nodeCount, 5);
    EXPECT_EQ(zm->totalWaves, 2);
    EXPECT_EQ(zm->lastWaveIndex, 3);
    EXPECT_FLOAT_EQ(zm->totalWeight, 3.5f);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(zm->timeNodes.info[i].isFinalWave, i == 3) << i;
    EXPECT_TRUE(eng::log::contains("识别到总波数2"));
    EXPECT_TRUE(world->findIncludingInactive("HUD/FlagMeter")->activeSelf());

    // A second schedule goes into the same spawner, so the totals have to be computed anew and not
    // added to the old ones. With no flag wave the last index is -1, no node is final and the
    // meter is hidden.
    zm->useSchedule(eng::Json::parse(schedule(9, {{false, 1}}, {{"ZombieNormal", 1}})), "plain");
    EXPECT_EQ(zm->lastWaveIndex, -1);
    EXPECT_FALSE(zm->timeNodes.info[0].isFinalWave);
    // The lookup must include inactive objects, since the meter is expected to exist but be
    // switched off.
    EXPECT_FALSE(world->findIncludingInactive("HUD/FlagMeter")->activeSelf());
}

// Each case feeds one broken schedule to a running battle and checks three things: the warning,
// what was kept of the input, and that play goes on. A bad field costs only that field or entry,
// while text that cannot be read as a schedule leaves no nodes at all.
TEST_F(WavesSpawnerTest, BadSchedulesAreLoggedWithTheFileAndTheBattleRuns) {
    struct Case {
        const char* text;  // null: no file at all
        const char* problem;
        int nodes;
        size_t weights;
        size_t spawned;  // within the first seconds
    };
    // With T = 1 a plain node brings one walker and a lone flag wave two.
    const Case cases[] = {
        {nullptr, "spawn schedule missing", 0, 0, 0},
        {"{\"totalZombies\": 5, \"info\": [", "not JSON", 0, 0, 0},
        {"[1, 2]", "the schedule should be an object, not array", 0, 0, 0},
        {"{}", "\"info\" is missing", 0, 0, 0},
        {R"({"totalZombies": 1, "info": [], "zombieWeights": []})", "the schedule has no nodes", 0,
         0, 0},
        {R"({"totalZombies": -5, "info": [{"deltaTime": 1}], "zombieWeights": []})",
         "root: \"totalZombies\" is negative", 1, 0, 1},
        {R"({"totalZombies": 3e9, "info": [{"deltaTime": 1}], "zombieWeights": []})",
         "root: \"totalZombies\" is out of range", 1, 0, 1},
        {R"({"totalZombies": 1, "info": [{"isWave": true}], "zombieWeights": []})",
         "info[0]: \"deltaTime\" is missing, read as 0", 1, 0, 2},
        {R"({"totalZombies": 1, "info": [{"deltaTime": "soon"}], "zombieWeights": []})",
         "info[0]: \"deltaTime\" should be a number, not string", 1, 0, 1},
        {R"({"totalZombies": 1, "info": [{"deltaTime": 1, "isWave": 1}], "zombieWeights": []})",
         "info[0]: \"isWave\" should be a boolean", 1, 0, 1},
        {R"({"totalZombies": 1, "info": [{"deltaTime": 1}], "zombieWeights": [
            {"name": "Gargantuar", "weight": 3}, {"name": "ConeZombie", "weight": 1}]})",
         "zombieWeights[0]: \"Gargantuar\" is not a walker template", 1, 1, 1},
        {R"({"totalZombies": 1, "info": [{"deltaTime": 1}], "zombieWeights": [
            {"name": "ConeZombie", "weight": -2}]})",
         "zombieWeights[0]: \"weight\" is negative", 1, 1, 1},
        {R"({"totalZombies": 1, "info": [{"deltaTime": 1}], "zombieWeights": [{"weight": 2}]})",
         "zombieWeights[0] has no walker name", 1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        // Each case gets its own battle, so walkers and spawner state from the case before cannot
        // leak into the counts.
        ASSERT_NE(startBattle(3), nullptr);
        auto* zm = ZombieManagement::instance.get();
        // The level number is switched after the battle has started, so that the reload below
        // reads the file this test writes and not the schedule of level 3.
        GameManagement::levelData->level = kTestLevel;
        const auto file = root / ("Json/ZombieData/Level" + std::to_string(kTestLevel) + ".json");
        // The file of the previous case is removed first; otherwise the case with no text would
        // find an old schedule instead of a missing one.
        std::filesystem::remove(file);
        if (c.text) write(file.lexically_relative(root).string(), c.text);
        // Starting the battle may log lines of its own. Clearing here leaves only what the reload
        // reports.
        eng::log::clearHistory();
        zm->loadSchedule();
        bool named = false;
        // One single line must carry the file path and the problem at warning level or above. Two
        // separate lines, each with half of the information, would not pass.
        for (const auto& line : eng::log::history())
            if (line.level >= eng::LogLevel::Warning &&
                line.text.find("Json/ZombieData/Level900") != std::string::npos &&
                line.text.find(c.problem) != std::string::npos)
                named = true;
        EXPECT_TRUE(named);
        EXPECT_EQ(zm->nodeCount, c.nodes);
        // An unknown walker name or a missing name drops the entry, but a negative weight keeps
        // it: the lone ConeZombie with weight -2 still counts as one entry.
        EXPECT_EQ(zm->timeNodes.zombieWeights.size(), c.weights);
        // A total of -5 or 3e9 must not survive as a negative number. Both cases also expect a
        // single walker, the minimum for a node.
        EXPECT_GE(zm->timeNodes.totalZombies, 0);
        seconds(9);
        // The cases without nodes matter most here: a battle with nothing to spawn has an empty
        // field from the start, and that must not be taken for a victory.
        EXPECT_EQ(GameManagement::instance->outcome(), GameManagement::Outcome::Running);
        EXPECT_TRUE(GameManagement::instance->游戏进行);
        // Nodes spawn even when the weight list is empty, as the cases with "zombieWeights": []
        // and one expected walker show.
        EXPECT_EQ(walkers().size(), c.spawned);
    }
}

TEST_F(WavesSpawnerTest, EveryRowOnceBeforeAnyRowRepeats) {
    GameManagement::GameDifficult = 5;  // counts as written: 25 x 0.6 = 15 walkers
    auto* zm = battleWith(3, schedule(25, {{false, 0}}, {{"ConeZombie", 1}}));
    ASSERT_NE(zm, nullptr);
    // Walkers of one node may appear over several frames, so the test waits for the fifteenth. The
    // extra second afterwards would reveal a sixteenth.
    ASSERT_TRUE(runUntil([&] { return walkers().size() >= 15; }, 10));
    seconds(1);
    const auto all = walkers();
    ASSERT_EQ(all.size(), 15u);
    const auto& ys = GameManagement::levelData->zombieInitPosY;
    std::vector<int> rows;
    for (auto* z : all) {
        EXPECT_FLOAT_EQ(z->position().x, 6);
        // The row is recovered from the walker's height by looking it up among the level's row
        // heights. The small tolerance is there because the heights are floats that have passed
        // through the object's position.
        auto it = std::find_if(ys.begin(), ys.end(),
                               [&](float y) { return std::abs(y - z->position().y) < 1e-4f; });
        ASSERT_NE(it, ys.end());
        rows.push_back(static_cast<int>(it - ys.begin()));
    }
    // The fifteen walkers are cut into three groups of five in the order walkers() lists them, so
    // this relies on that being spawn order. A set of five distinct rows proves that no row
    // repeated within a round.
    for (int round = 0; round < 3; ++round) {
        std::set<int> used(rows.begin() + round * 5, rows.begin() + round * 5 + 5);
        EXPECT_EQ(used, (std::set<int>{0, 1, 2, 3, 4})) << "round " << round;
    }
    // A spawner that walked the rows in one fixed order would satisfy the set check above.
    // Comparing the first two rounds shows that the order changes.
    EXPECT_NE(std::vector<int>(rows.begin(), rows.begin() + 5),
              std::vector<int>(rows.begin() + 5, rows.begin() + 10));
}

TEST_F(WavesSpawnerTest, EarlyNodesSpawnTheEnvironmentsPlainWalker) {
    struct Case {
        int level;
        const char* environment;  // null: the level's own
        levelType type;
        const char* early;  // the first three nodes' walker
    };
    const Case cases[] = {
        {3, nullptr, levelType::CommonPlanting, "ZombieNormal"},
        {51, nullptr, levelType::CommonPlanting, "ForestZombie"},
        {3, "Steel", levelType::CommonPlanting, "SteelZombie"},
        {3, nullptr, levelType::FaithHill, "ConeZombie"},  // the rule is for common levels only
    };
    // Worked out for T = 10 without a difficulty cut: 0.6, 1.2, 1.8 and 2.4 give 1, 1, 1 and 2
    // walkers. Walkers 0 to 2 thus belong to the first three nodes, and 3 and 4 to the fourth.
    GameManagement::GameDifficult = 5;  // 10 nodes of T = 10: 1, 1, 1, 2 walkers
    std::vector<Node> nodes(10, Node{false, 1});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // ConeZombie is the only weighted walker, so another name among the first three can only
        // come from the early-node rule.
        auto* zm = battleWith(c.level, schedule(10, nodes, {{"ConeZombie", 1}}));
        ASSERT_NE(zm, nullptr);
        // Environment and level type are changed after the battle has started but before the first
        // node is due, so the spawner has to read them when it spawns and not only when it loads.
        if (c.environment) GameManagement::levelData->levelEnviornment = c.environment;
        GameManagement::levelData->LevelType = c.type;
        ASSERT_TRUE(runUntil([&] { return walkers().size() >= 5; }, 20));
        const auto all = walkers();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(all[i]->name(), c.early) << i;
        EXPECT_EQ(all[3]->name(), "ConeZombie");
        EXPECT_EQ(all[4]->name(), "ConeZombie");
    }
}

// The third node is there so that the flag wave under test is not the last one. It is therefore
// announced by "HugeWave" alone.
TEST_F(WavesSpawnerTest, FlagWaveWaitsForAnEmptyField) {
    // Node 0 brings one walker; the flag wave comes 3 s later and waits while it lives.
    auto* zm =
        battleWith(3, schedule(1, {{false, 1}, {true, 3}, {true, 50}}, {{"ZombieNormal", 1}}));
    ASSERT_NE(zm, nullptr);
    ASSERT_TRUE(runUntil([&] { return walkers().size() == 1; }, 8));
    // Six seconds are well past the 3 s delay, so it is the living walker and not the timer that
    // holds the wave back. The caption has to wait as well.
    seconds(6);
    EXPECT_TRUE(zm->waitWave);
    EXPECT_EQ(walkers().size(), 1u);
    EXPECT_TRUE(waveCaptions().empty());

    kill(walkers().front());
    frames(2);
    EXPECT_FALSE(zm->waitWave);
    EXPECT_EQ(waveCaptions(), std::vector<std::string>{"HugeWave"});
    EXPECT_EQ(walkers().size(), 1u);  // the old one is gone, the wave's first is here
    // The index names the node that comes next, so it reads 2 once node 1 has spawned.
    EXPECT_EQ(zm->nowNode_index, 2);
}

TEST_F(WavesSpawnerTest, ClearingTheFieldSkipsTheRestOfTheDelay) {
    auto* zm = battleWith(3, schedule(1, {{false, 1}, {false, 100}}, {{"ZombieNormal", 1}}));
    ASSERT_NE(zm, nullptr);
    ASSERT_TRUE(runUntil([&] { return walkers().size() == 1; }, 8));
    seconds(2);
    // Node 1 is pending with most of its 100 s still to run. Killing the only walker must start it
    // within two frames.
    EXPECT_EQ(zm->nowNode_index, 1);
    kill(walkers().front());
    frames(2);
    EXPECT_EQ(walkers().size(), 1u);
    EXPECT_TRUE(zm->isOver);
    // The skipped timer must not start the node a second time.
    seconds(100);
    EXPECT_EQ(walkers().size(), 1u);
}

TEST_F(WavesSpawnerTest, VictoryOnlyAfterTheLastNodeAndEachWalkerCountsOnce) {
    // Node 0: one walker; node 1, the final wave: 2 / 2 x 2 x 0.75 x 3 = 4 walkers.
    auto* zm = battleWith(3, schedule(2, {{false, 1}, {true, 1000}}, {{"ZombieNormal", 1}}));
    ASSERT_NE(zm, nullptr);
    ASSERT_TRUE(runUntil([&] { return walkers().size() == 1; }, 8));
    auto* first = walkers().front();
    // Two death paths of one walker in the same frame.
    zm->minusZombieNumAll(first);
    zm->minusZombieNumAll(first);
    world->destroy(first);
    EXPECT_EQ(outcome(), GameManagement::Outcome::Running);  // the field emptied before the end
    // The final wave is scheduled 1000 s ahead, yet two seconds suffice because the emptied field
    // skips the delay.
    ASSERT_TRUE(runUntil([&] { return walkers().size() == 4; }, 2));
    frames(2);
    EXPECT_TRUE(zm->isOver);
    EXPECT_EQ(zm->ZombieCount, 4);
    EXPECT_EQ(waveCaptions(), (std::vector<std::string>{"HugeWave", "FinalWave"}));

    auto left = walkers();
    eng::GameObject* stranger = world->createObject("NotAWalker");
    // An object that never joined the count must not lower it, even though it is a living object
    // in the same world.
    zm->minusZombieNumAll(stranger);
    EXPECT_EQ(zm->ZombieCount, 4);
    for (int i = 0; i < 3; ++i) {
        zm->minusZombieNumAll(left[i]);
        zm->minusZombieNumAll(left[i]);
    }
    EXPECT_EQ(zm->ZombieCount, 1);
    EXPECT_EQ(outcome(), GameManagement::Outcome::Running);
    // A walker destroyed without leaving the count is swept out by the next removal.
    world->destroy(left[3]);
    frames(1);
    // Null removes no one but still triggers the sweep. The last walker is dropped that way, the
    // count reaches 0 with all nodes spawned, and this call brings the victory.
    zm->minusZombieNumAll(nullptr);
    EXPECT_EQ(zm->ZombieCount, 0);
    EXPECT_EQ(outcome(), GameManagement::Outcome::Won);
}

TEST_F(WavesSpawnerTest, NoVictoryAfterTheBattleWasLost) {
    auto* zm = battleWith(3, schedule(1, {{true, 1}}, {{"ZombieNormal", 1}}));
    ASSERT_NE(zm, nullptr);
    // The only node must have spawned and its walkers must be alive. Killing them after the loss
    // then meets every condition for victory except a battle that is still running.
    ASSERT_TRUE(runUntil([&] { return zm->isOver && !walkers().empty(); }, 8));
    GameManagement::instance->gameOver();
    for (auto* z : walkers()) kill(z);
    EXPECT_EQ(outcome(), GameManagement::Outcome::Lost);
}

TEST_F(WavesSpawnerTest, ClimaxMusicThresholds) {
    // The only node lies 1000 s ahead, so the whole crowd is made by the test. After the first add
    // the count never returns to 0, which would bring that node early and disturb the numbers.
    auto* zm = battleWith(3, schedule(1, {{false, 1000}}, {{"ZombieNormal", 1}}));
    ASSERT_NE(zm, nullptr);
    seconds(3);
    ASSERT_EQ(music(), "Music_Day");
    std::vector<eng::GameObject*> crowd;
    // These are bare objects without a walker component, so they must be added to the count by
    // hand. The two frames give the music time to react to the new count.
    auto add = [&](int n) {
        for (int i = 0; i < n; ++i) {
            crowd.push_back(world->createObject("Walker"));
            zm->addZombieNumAll(crowd.back());
        }
        frames(2);
    };
    auto remove = [&](int n) {
        for (int i = 0; i < n; ++i) {
            zm->minusZombieNumAll(crowd.back());
            world->destroy(crowd.back());
            crowd.pop_back();
        }
        frames(2);
    };
    // Nine walkers leave the day music on and the tenth starts the climax. The way back has a
    // lower limit: four still hold the climax and three let it go.
    add(9);
    EXPECT_EQ(music(), "Music_Day");
    add(1);
    EXPECT_EQ(music(), "Music_Climax");
    remove(6);  // 4 left: still crowded
    seconds(12);
    EXPECT_EQ(music(), "Music_Climax");
    remove(1);  // 3: the return starts
    seconds(8);
    add(1);     // above 3 again: the return is called off
    remove(1);  // and starts afresh
    // More than 17 s have passed since the count first fell to 3, but only 9 since it last did.
    // The climax still playing proves that the wait began again; 1.5 s later it is over.
    seconds(9);
    EXPECT_EQ(music(), "Music_Climax");
    seconds(1.5);
    EXPECT_EQ(music(), "Music_Day");
    EXPECT_FALSE(world->find("Background")->getComponent<BGMusicControl>()->isClimax);

    GameManagement::instance->lockMusic = true;
    // Three walkers plus eight make eleven, above the limit of ten, so only the lock can keep the
    // climax from starting.
    add(8);
    EXPECT_EQ(music(), "Music_Day");
}

TEST_F(WavesSpawnerTest, MeterFallsToTheShareOfNodesLeft) {
    auto* zm =
        battleWith(3, schedule(3, {{false, 1}, {false, 20}, {true, 1}}, {{"ZombieNormal", 1}}));
    ASSERT_NE(zm, nullptr);
    auto* meterObject = world->find("HUD/FlagMeter");
    ASSERT_NE(meterObject, nullptr);
    auto* meter = meterObject->getComponent<DecreasingSlider>();
    ASSERT_NE(meter, nullptr);
    ASSERT_TRUE(runUntil([&] { return zm->nowNode_index == 1; }, 8));
    // With node 1 next, two of the three nodes are left, hence 2/3. The target jumps at once while
    // the shown value follows slowly.
    EXPECT_FLOAT_EQ(meter->targetValue, 2.0f / 3);
    seconds(1);
    // Starting from full, the meter loses about a tenth per second. The way down to 2/3 takes a
    // little over three seconds, so five more are enough to see that it stops there.
    EXPECT_NEAR(meter->value(), 0.9f, 0.02f);
    seconds(5);
    EXPECT_NEAR(meter->value(), 2.0f / 3, 0.01f);  // stops at the target
    // About 6 of the 20 s have passed, and clearing the field brings node 1 at once. One of three
    // nodes is then left.
    killAll();
    EXPECT_FLOAT_EQ(meter->targetValue, 1.0f / 3);
    // The walker of node 1 is alive when the flag wave falls due a second later, so the wave waits
    // until the next killing releases it.
    ASSERT_TRUE(runUntil([&] { return zm->waitWave; }, 3));
    killAll();
    EXPECT_TRUE(zm->isOver);
    EXPECT_FLOAT_EQ(meter->targetValue, 0);
    meter->setValue(1);  // never rises
    const float before = meter->value();
    seconds(1);
    EXPECT_FLOAT_EQ(meter->value(), before);
}

}  // namespace
