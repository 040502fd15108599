// The built-in player's steering of the mini-game units on boards drawn by hand: which pea the
// stump goes to meet, when it swaps stumps, when it spends sun on fire, and where the mine goes.
#include <gtest/gtest.h>

#include "autoplay/steering.h"

namespace {
using autoplay::SteerBoard;
using autoplay::SteerTunables;
using eng::Key;

// A 5 x 9 lawn, cells 0.9 apart from x = -3.6 and rows 1 apart from y = -2.3 (row 4 on top),
// every mower waiting, the unit on `column`, `row`.
SteerBoard lawn(SteerBoard::Unit unit, int column, int row) {
    // Cells go in row by row, each at (-3.6 + 0.9 * column, -2.3 + row), so column 4 is x = 0 and
    // column 8 is x = 3.6. The hand-written x values in the cases below are read against these
    // centres.
    SteerBoard b;
    b.unit = unit;
    b.rows = 5;
    b.columns = 9;
    b.rowGap = 1;
    b.columnGap = 0.9f;
    b.houseX = -4.5f;
    b.lawnRight = 5.3f;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 9; ++c)
            b.cells.push_back({c, r, {-3.6f + 0.9f * c, -2.3f + r}, true, ""});
    b.mower.assign(5, true);
    b.row = row;
    b.column = column;
    // The position repeats the cell formula, so the unit stands exactly on a cell centre: column
    // 3, row 2 gives (-0.9, -0.3). Change both together, or the unit starts off its cell.
    b.at = {-3.6f + 0.9f * column, -2.3f + row};
    return b;
}

SteerBoard stump(int row, bool forest = false) {
    SteerBoard b = lawn(SteerBoard::Unit::Stump, 0, row);
    // Column 0 puts the stump at x = -3.6. The torch stump is the one shown unless `forest` is
    // set, and that decides whether a case must swap before it can act.
    b.forestShown = forest;
    return b;
}

SteerBoard with(SteerBoard b, std::vector<autoplay::Walker> walkers,
                std::vector<autoplay::Shot> shots = {}) {
    // Both lists are replaced, not added to. The board comes in by value, so a board shared
    // between cases is left as it was.
    b.walkers = std::move(walkers);
    b.shots = std::move(shots);
    return b;
}

autoplay::Walker shooter(int row, float x, bool fire = false, int hp = 300) {
    // The kind name alone marks a fire shooter here; row, place and hit points are the same as for
    // a plain one.
    return {row, x, hp, false, fire ? "FirePeaShooterZ" : "PeaShooterZ"};
}
autoplay::Walker cone(int row, float x) { return {row, x, 640, false, "ConeZombie"}; }
autoplay::Shot pea(int row, float x, bool fire = false) { return {row, x, 4, fire}; }

struct Case {
    const char* what;
    SteerBoard board;
    std::optional<Key> first;  // the first key pressed; none for "waits"
};

// With the defaults unless told otherwise, so retuning the shipped data leaves these alone.
void check(const std::vector<Case>& cases, const SteerTunables& t = {}) {
    for (const auto& c : cases) {
        // Only the first key of the move is compared. A case that needs several presses states the
        // first one, and the later keys are left open.
        auto m = autoplay::steer(c.board, t);
        if (!c.first) {
            EXPECT_FALSE(m.any()) << c.what << ": pressed " << static_cast<int>(m.keys[0]) << " ("
                                  << m.why << ")";
            continue;
        }
        // A fatal failure returns from this function, so the remaining cases of the table are not
        // run. It also keeps the next line from reading a key that was never chosen.
        ASSERT_TRUE(m.any()) << c.what;
        EXPECT_EQ(m.keys[0], *c.first) << c.what << " (" << m.why << ")";
    }
}

TEST(AutoplaySteeringTest, TheStumpMeetsThePeasWorthMost) {
    // The same board as the first case, which expects W. Only the moving flag differs, so that
    // flag alone must hold the key back.
    SteerBoard moving = with(stump(2), {shooter(3, 4)}, {pea(3, 1)});
    moving.moving = true;
    // Rows 1 and 3 mirror each other around the stump on row 2, with equal shooters and peas. The
    // missing mower on row 3 is the only thing that can break the tie, towards W.
    SteerBoard mowerGone = with(stump(2), {shooter(1, 2), shooter(3, 2)}, {pea(1, 0), pea(3, 0)});
    mowerGone.mower[3] = false;
    // In the case of the pea three rows off, that pea is at x = -2.6, only 1.0 from the stump at
    // -3.6, while the one on row 0 has 5.6 to fly and is one row away. In the case with no walker
    // left to hit, the shooter at -4.0 is already left of the stump, so a returned pea would find
    // nobody.
    check({
        {"a pea on the row above: up to meet it", with(stump(2), {shooter(3, 4)}, {pea(3, 1)}),
         Key::W},
        {"a pea on the row below: down", with(stump(2), {shooter(1, 4)}, {pea(1, 1)}), Key::S},
        {"a pea on its own row, torch shown: it waits",
         with(stump(2), {shooter(2, 4)}, {pea(2, 1)}), std::nullopt},
        {"a fire pea passes the torch stump: swap to the forest stump",
         with(stump(2), {shooter(2, 4, true)}, {pea(2, 1, true)}), Key::Q},
        {"a plain pea is worth the torch stump", with(stump(2, true), {shooter(2, 4)}, {pea(2, 1)}),
         Key::Q},
        {"a pea three rows off and about to pass is let go for one it can meet",
         with(stump(1), {shooter(4, 3), shooter(0, 4)}, {pea(4, -2.6f), pea(0, 2)}), Key::S},
        {"of two peas side by side, the row without a mower", mowerGone, Key::W},
        {"a pea with no walker left in front of the stump to hit is let go",
         with(stump(2), {shooter(3, -4.0f)}, {pea(3, 2)}), std::nullopt},
        {"off its home column with nothing to meet: back to it",
         with(lawn(SteerBoard::Unit::Stump, 3, 2), {}), Key::A},
        {"gliding: no key until it arrives", moving, std::nullopt},
        {"nothing in flight: it waits on the row of the shooter nearest the house",
         with(stump(2), {shooter(0, 2), shooter(4, 4)}), Key::S},
        {"nothing at all: it stays", stump(2), std::nullopt},
    });
}

TEST(AutoplaySteeringTest, FireIsSpentWhereItPays) {
    auto rich = [](SteerBoard b, int sun) {
        b.sun = sun;
        return b;
    };
    // The stump is on row 2 and the danger on row 4, so the first key has to be a step up; the
    // skill is only expected once it stands on that row, as on the next board.
    SteerBoard atHouse = with(stump(2), {cone(4, -2.5f)});
    atHouse.mower[4] = false;
    SteerBoard here = with(stump(4), {cone(4, -2.5f)});
    here.mower[4] = false;
    SteerBoard forest = here;
    forest.forestShown = true;
    // Three walkers within 1.0 of each other hold 640 + 640 + 300 = 1580 hit points, against 300
    // for the lone shooter that is not worth a line.
    SteerBoard crowd = with(stump(1), {cone(1, 2), cone(1, 2.5f), shooter(1, 3)});
    SteerBoard crowdNoMower = crowd;
    // The mower taken away is on row 4, not on the crowd's row 1. The crowd is as tempting as
    // before, so a refusal shows the reserve at work.
    crowdNoMower.mower[4] = false;
    // The boards with 1000 and 999 sun bracket the price of one line under the default tunables.
    // With a mower gone, 1500 would leave 500 after a line, too little for the one kept back; 2000
    // leaves 1000, so one may go.
    check({
        {"a walker at the house with its mower gone: to its row", rich(atHouse, 1000), Key::W},
        {"there, with the torch stump: the skill", rich(here, 1000), Key::E},
        {"there, with the forest stump: swap first (only the torch stump burns)",
         rich(forest, 1000), Key::Q},
        {"short of sun: nothing to spend", rich(here, 999), std::nullopt},
        {"a row of walkers is worth a line", rich(crowd, 1000), Key::E},
        {"a lone shooter far off, which its own peas can fell, is not",
         rich(with(stump(1), {shooter(1, 4)}), 1500), std::nullopt},
        {"once a mower is gone a line is kept for the house", rich(crowdNoMower, 1500),
         std::nullopt},
        {"with two lines' worth it spends one", rich(crowdNoMower, 2000), Key::E},
    });
}

TEST(AutoplaySteeringTest, RowsWhoseMowerWaitsCanBeLeftToTheirMower) {
    SteerTunables t;
    t.fireBesideMower = false;
    SteerBoard crowd = with(stump(1), {cone(1, 2), cone(1, 2.5f), shooter(1, 3)});
    // Enough for two lines, so neither the price nor the reserve can explain a refusal; only the
    // switch set above can.
    crowd.sun = 2000;
    SteerBoard crowdNoMower = crowd;
    // Unlike in the test before, the mower removed here is the crowd's own.
    crowdNoMower.mower[1] = false;
    SteerBoard atHouse = with(stump(4), {cone(4, -2.5f)});
    atHouse.mower[4] = false;
    atHouse.sun = 1000;
    check(
        {
            {"a row of walkers that its mower waits for: no line", crowd, std::nullopt},
            {"the same row with its mower gone: the line", crowdNoMower, Key::E},
            {"a walker at the house with its mower gone: the line", atHouse, Key::E},
        },
        t);
}

TEST(AutoplaySteeringTest, TheMineRunsToTheWalkerNearestTheHouse) {
    auto mine = [](int column, int row) { return lawn(SteerBoard::Unit::Mine, column, row); };
    // Rows are settled before columns: in the first case the walker at x = -1 is also left of the
    // mine at x = 0, yet W comes first. A mine on column 4 is within 0.1 of the walker at 0.1 and
    // so must not move.
    check({
        {"to the row of the walker nearest the house", with(mine(4, 2), {cone(0, 1), cone(4, -1)}),
         Key::W},
        {"on its row, far ahead of it: towards it", with(mine(2, 4), {cone(4, 2)}), Key::D},
        {"behind it: back towards it", with(mine(6, 4), {cone(4, -1)}), Key::A},
        {"touching it: it stays and goes off", with(mine(4, 4), {cone(4, 0.1f)}), std::nullopt},
        {"no walker: to the middle row", mine(5, 0), Key::W},
        {"no walker, middle row: ahead to wait", mine(1, 2), Key::D},
    });
}

TEST(AutoplaySteeringTest, TunablesReadAndBrokenOnesNameTheirPath) {
    std::string error;
    auto t =
        SteerTunables::fromJson(eng::Json::parse(R"({"peaWorth": 150, "homeColumn": 1})"), error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->peaWorth, 150);
    EXPECT_EQ(t->homeColumn, 1);
    // A key absent from the JSON keeps its default, so a partial section is valid.
    EXPECT_EQ(t->fireCost, SteerTunables{}.fireCost);
    EXPECT_FALSE(SteerTunables::fromJson(eng::Json::parse(R"({"fireBesideMower": false})"), error)
                     ->fireBesideMower);
    // One sample for each kind of refusal: text for a number, a fraction for a column, zero for an
    // interval, a number for a flag, and an array where an object is needed.
    for (const char* bad : {R"({"peaWorth": "many"})", R"({"homeColumn": 0.5})",
                            R"({"thinkEvery": 0})", R"({"fireBesideMower": 1})", R"([1])"}) {
        // Emptied for each sample, so that a message left by the previous one cannot satisfy the
        // path check.
        error.clear();
        EXPECT_FALSE(SteerTunables::fromJson(eng::Json::parse(bad), error)) << bad;
        // `rfind` with position 0 can only match at the start, so this is a test that the message
        // begins with the section's path.
        EXPECT_EQ(error.rfind("/steering", 0), 0u) << bad << ": " << error;
    }
    // The shipped data has a steering section that reads.
    EXPECT_GT(SteerTunables::shipped().thinkEvery, 0);
}

}  // namespace
