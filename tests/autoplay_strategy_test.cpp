// The built-in player's plan on boards drawn by hand: what it plants, and where.
#include <gtest/gtest.h>

#include "autoplay/strategy.h"
#include "autoplay/tunables.h"

namespace {
using autoplay::Board;

// A 5 x 9 lawn, cells 0.9 apart from x = -3.6, with the shipped tunables.
Board lawn(std::vector<std::string> cards, int sun = 500) {
    Board b;
    b.rows = 5;
    b.columns = 9;
    // Time 30 is before the `producerUntil` of 160 in the tunables written out below, so producers
    // are still wanted. Cases about the late game move the clock themselves.
    b.time = 30;
    b.sun = sun;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 9; ++c)
            b.cells.push_back({c, r, {-3.6f + 0.9f * c, -2.3f + r}, true, ""});
    // Each card starts out ready, and its base plant is not filled in. A case with an upgrade card
    // has to name the base before it calls `decide`.
    for (auto& name : cards) b.cards.push_back({name, "", 50, true, {}});
    return b;
}

void grow(Board& b, int column, int row, const std::string& plant) {
    // Changes the caller's board. A position outside the lawn matches no cell and is silently
    // ignored, so a mistyped column leaves the board unplanted instead of failing.
    for (auto& c : b.cells)
        if (c.column == column && c.row == row) {
            c.free = false;
            c.plant = plant;
        }
}

// Its own tunables, so that retuning the shipped ones leaves these cases alone.
const autoplay::Tunables& tunables() {
    // Parsed on the first call and shared by the tests that ask for it afterwards; being const, it
    // cannot carry changes from one test to the next.
    static const autoplay::Tunables t = [] {
        std::string error;
        auto parsed = autoplay::Tunables::fromJson(eng::Json::parse(R"({
            "producersPerRow": 2, "producerUntil": 160, "producerFirstSun": 50,
            "threatPerPower": 400, "defenderColumn": 6, "defenderMinThreat": 300,
            "mineLead": 3.6, "bombThreshold": 1100, "emergencyX": -1.2, "squashMinHp": 500,
            "plants": {
                "SunFlower": {"role": "producer", "columns": [0, 1]},
                "CommonShooter": {"role": "shooter", "power": 1, "columns": [1, 4]},
                "Repeater": {"role": "shooter", "power": 2, "columns": [1, 4]},
                "GatlingPea": {"role": "upgrade", "power": 4},
                "WallNut": {"role": "defender"},
                "CherryBomb": {"role": "bomb", "reach": 1},
                "Squash": {"role": "squash"}
            }})"),
                                                   error);
        // `ASSERT_TRUE` needs a function that returns nothing, and this lambda returns a value.
        // The failure is therefore recorded without stopping, and defaults are handed back so that
        // an empty optional is not read.
        EXPECT_TRUE(parsed) << error;
        return parsed ? *parsed : autoplay::Tunables{};
    }();
    return t;
}

struct Case {
    const char* what;
    Board board;
    const char* plant;  // expected card; null for no move
    int column, row;    // -1: any
};

Board walkersOn(Board b, std::vector<std::tuple<int, float, int>> w) {
    // Walkers are added to those already there. The tuples are (row, x, hit points), whereas
    // `grown` takes (column, row, plant), so the row is not in the same place in the two lists.
    for (auto& [row, x, hp] : w) b.walkers.push_back({row, x, hp, false, "ZombieNormal"});
    return b;
}
Board grown(Board b, std::vector<std::tuple<int, int, std::string>> plants) {
    for (auto& [c, r, p] : plants) grow(b, c, r, p);
    return b;
}

// "shovel" as the expected plant: the shovel is taken to (column, row).
void check(const Case& c, const autoplay::Tunables& t) {
    // A copy, because the case is const and the upgrade's base still has to be filled in.
    Board b = c.board;
    // The Gatling card is told what it grows on here, once for all the tables. Tests that call
    // `decide` directly must set the base themselves.
    for (auto& o : b.cards)
        if (o.plant == "GatlingPea") o.base = "Repeater";
    auto d = autoplay::decide(b, t);
    if (!c.plant) {
        EXPECT_FALSE(d.any()) << c.what << ": chose "
                              << (d.dig ? "the shovel" : b.cards[d.card].plant);
        return;
    }
    // A fatal failure leaves only this function. The loops call it once per case, so the cases
    // after a failed one still run.
    ASSERT_TRUE(d.any()) << c.what;
    // The expected name is turned into a `std::string` because comparing two `const char*` would
    // compare addresses, not text.
    if (std::string(c.plant) == "shovel")
        EXPECT_TRUE(d.dig) << c.what << " (" << d.why << ")";
    else
        ASSERT_FALSE(d.dig) << c.what << " (" << d.why << ")";
    // The card index is read only for a planting. If the shovel was expected but a card was
    // chosen, this also reports which card it was.
    if (!d.dig) {
        EXPECT_EQ(b.cards[d.card].plant, c.plant) << c.what << " (" << d.why << ")";
    }
    if (c.column >= 0) {
        EXPECT_EQ(d.column, c.column) << c.what;
    }
    if (c.row >= 0) {
        EXPECT_EQ(d.row, c.row) << c.what;
    }
}

TEST(AutoplayStrategyTest, PlantsWhatTheBoardCallsFor) {
    const auto t = tunables();
    // One shooter on each row at column 1, so that no row is undefended and the cases built on it
    // can ask for walls, bombs and squashes instead of a first shooter.
    std::vector<std::tuple<int, int, std::string>> shooters;
    for (int r = 0; r < 5; ++r) shooters.push_back({1, r, "CommonShooter"});
    // Two flowers on each of five rows make ten, exactly what `producersPerRow` 2 allows. The lawn
    // has plenty of free cells, so the limit is what stops an eleventh.
    std::vector<std::tuple<int, int, std::string>> flowers;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 2; ++c) flowers.push_back({c, r, "SunFlower"});
    // The crowd holds 1370 + 640 + 270 = 2280 hit points, above `bombThreshold` 1100, and column 6
    // is x = 1.8, close to all three; the lone walker has only 270. The squashed walker has 1100,
    // above `squashMinHp` 500, and at -1.5 it is past `emergencyX` -1.2. The walker at -2.5 is
    // already over column 1 (x = -2.7), where the shooter columns begin, so a shooter there would
    // not help its row.
    const Case cases[] = {
        {"a quiet lawn: a producer first, at the back, middle row",
         lawn({"CommonShooter", "SunFlower"}), "SunFlower", 0, 2},
        {"a walker on an undefended row beats producing",
         walkersOn(lawn({"SunFlower", "CommonShooter"}), {{3, 4.0f, 270}}), "CommonShooter", 1, 3},
        {"no shooter in front of a walker's mouth: with no room behind it, another row",
         walkersOn(lawn({"CommonShooter"}), {{0, -2.5f, 270}}), "CommonShooter", 1, 2},
        {"a threatened row with a shooter gets a defender in front",
         walkersOn(grown(lawn({"WallNut"}), shooters), {{4, 5.0f, 1370}}), "WallNut", 6, 4},
        {"a crowd is worth a cherry bomb",
         walkersOn(grown(lawn({"CherryBomb", "CommonShooter"}), shooters),
                   {{1, 2.0f, 1370}, {2, 2.1f, 640}, {1, 2.3f, 270}}),
         "CherryBomb", 6, 1},
        {"one walker far away is not",
         walkersOn(grown(lawn({"CherryBomb"}), shooters), {{1, 4.0f, 270}}), nullptr, -1, -1},
        {"a strong walker near the house is squashed",
         walkersOn(grown(lawn({"Squash"}), shooters), {{2, -1.5f, 1100}}), "Squash", 2, 2},
        {"producers stop at the planned number", grown(lawn({"SunFlower"}), flowers), nullptr, -1,
         -1},
        {"a gatling goes on a repeater", grown(lawn({"GatlingPea"}), {{2, 3, "Repeater"}}),
         "GatlingPea", 2, 3},
        {"no card lit, no move",
         [] {
             Board b = lawn({"CommonShooter"});
             // Sun stays at 500, so the card not being ready is the only reason left for making no
             // move.
             b.cards[0].ready = false;
             return b;
         }(),
         nullptr, -1, -1},
    };
    for (const auto& c : cases) check(c, t);
}

TEST(AutoplayStrategyTest, MendsTheLawnAsItWears) {
    std::string error;
    auto parsed = autoplay::Tunables::fromJson(eng::Json::parse(R"({
        "producersPerRow": 2, "producerUntil": 160, "producerLateSun": 50,
        "threatPerPower": 400, "defenderColumn": 6, "defenderMinThreat": 300,
        "defenderWorn": 0.35, "spikeFirst": ["BowlingBallZombie"],
        "plants": {
            "SunFlower": {"role": "producer", "columns": [0, 1]},
            "CommonShooter": {"role": "shooter", "power": 1, "columns": [2, 4]},
            "SmallPuff": {"role": "shooter", "power": 0.5, "columns": [2, 4], "stopgap": true},
            "WallNut": {"role": "defender"},
            "Spikeweed": {"role": "trap", "columns": [5, 7]}
        }})"),
                                               error);
    // Fatal, because the next line binds a reference into the optional; `parsed` has to outlive
    // every use of `t`.
    ASSERT_TRUE(parsed) << error;
    const auto& t = *parsed;
    // `walkersOn` can only add the ordinary kind, and the trap rule goes by the kinds listed in
    // `spikeFirst`, so this walker is added by name.
    auto roller = [](Board b, int row, float x) {
        b.walkers.push_back({row, x, 600, false, "BowlingBallZombie"});
        return b;
    };
    auto worn = [](Board b, int column, int row, float health) {
        // Sets the health of a plant already on the board. The worn wall gets 0.2, under
        // `defenderWorn` 0.35; the sound wall of the case after it keeps the default.
        for (auto& c : b.cells)
            if (c.column == column && c.row == row) c.health = health;
        return b;
    };
    auto late = [](Board b, int sun) {
        // Time 300 is past `producerUntil` 160, so the early planting rule no longer applies and
        // the late one has to answer.
        b.time = 300;
        b.sun = sun;
        return b;
    };
    // Fifteen stopgaps fill columns 2 to 4 on all five rows, the whole range the real shooter may
    // use, so it has no free cell of its own.
    std::vector<std::tuple<int, int, std::string>> puffs;
    for (int r = 0; r < 5; ++r)
        for (int c = 2; c <= 4; ++c) puffs.push_back({c, r, "SmallPuff"});
    // One walker on each row at 0.5, just right of the outermost puff on column 4 (x = 0). With
    // all rows under pressure, no puff can be dug up without opening a gap.
    std::vector<std::tuple<int, float, int>> close;
    for (int r = 0; r < 5; ++r) close.push_back({r, 0.5f, 270});
    // The wall stands on column 5 (x = 0.9) with the walker at 1.2 right before it, and columns 3
    // and 4 are free between wall and shooter. The fresh wall is expected on 4, the one next to
    // the old wall.
    const Board guarded = grown(lawn({"WallNut"}), {{2, 3, "CommonShooter"}, {5, 3, "WallNut"}});
    // Against a roller the trap goes on column 8, outside its usual columns 5 to 7, because it
    // must lie ahead of everything planted. The refused late producer has 60 sun, more than
    // `producerLateSun` 50, so merely reaching that figure is not enough. In the last two cases
    // the free cells of row 0 lie to the right of the walker, where a new shooter could not hit
    // it; the flower on column 0 is the one plant that can give up its place behind the walls.
    const Case cases[] = {
        {"a roller: a trap right of every plant of its row, as far out as there is room",
         roller(grown(lawn({"Spikeweed"}), {{2, 2, "CommonShooter"}}), 2, 5.2f), "Spikeweed", 8, 2},
        {"a roller met by a trap on its row: the other planted rows get theirs",
         roller(grown(lawn({"Spikeweed"}),
                      {{2, 2, "CommonShooter"}, {8, 2, "Spikeweed"}, {3, 0, "CommonShooter"}}),
                2, 5.2f),
         "Spikeweed", 8, 0},
        {"a worn wall: a fresh one between it and the shooter",
         worn(walkersOn(guarded, {{3, 1.2f, 640}}), 5, 3, 0.2f), "WallNut", 4, 3},
        {"a sound wall is enough", walkersOn(guarded, {{3, 1.2f, 640}}), nullptr, -1, -1},
        {"late on, a row without a producer gets one back from spare sun",
         late(grown(lawn({"SunFlower"}), {{0, 0, "SunFlower"},
                                          {0, 1, "SunFlower"},
                                          {0, 2, "SunFlower"},
                                          {0, 3, "SunFlower"}}),
              200),
         "SunFlower", 0, 4},
        {"but not from the last sun",
         late(grown(lawn({"SunFlower"}), {{0, 0, "SunFlower"},
                                          {0, 1, "SunFlower"},
                                          {0, 2, "SunFlower"},
                                          {0, 3, "SunFlower"}}),
              60),
         nullptr, -1, -1},
        {"stopgaps fill the shooter columns: one makes way for a real shooter",
         grown(lawn({"CommonShooter"}), puffs), "shovel", -1, -1},
        {"not while walkers are close to them",
         walkersOn(grown(lawn({"CommonShooter"}), puffs), close), nullptr, -1, -1},
        {"a row under attack whose shooter columns are taken: a shooter further back",
         walkersOn(grown(lawn({"CommonShooter"}),
                         {{2, 0, "WallNut"}, {3, 0, "WallNut"}, {4, 0, "WallNut"}}),
                   {{0, 4.0f, 270}}),
         "CommonShooter", 1, 0},
        {"a walker held at a wall on a row with no room at all: a producer makes way",
         walkersOn(grown(lawn({"CommonShooter"}), {{0, 0, "SunFlower"},
                                                   {1, 0, "WallNut"},
                                                   {2, 0, "WallNut"},
                                                   {3, 0, "WallNut"},
                                                   {4, 0, "WallNut"}}),
                   {{0, -1.9f, 270}}),
         "shovel", 0, 0},
        {"a shooter the walker has passed does not count: it would chew new walls for ever",
         walkersOn(grown(lawn({"CommonShooter"}),
                         {{0, 0, "SunFlower"}, {1, 0, "WallNut"}, {4, 0, "CommonShooter"}}),
                   {{0, -2.6f, 270}}),
         "shovel", 0, 0},
    };
    for (const auto& c : cases) check(c, t);
}

// A producer is planted only while the level still runs long enough for it to repay itself.
TEST(AutoplayStrategyTest, ProducersStopWhenTheLevelIsTooShortToRepayThem) {
    const auto& t = tunables();
    auto scheduled = [](Board b, std::vector<double> nodes) {
        // The flag is separate from the list so that an empty list can mean that all nodes have
        // come. Without the flag, an empty list means nothing is known and producers go on as
        // usual.
        b.scheduled = true;
        for (double in : nodes) b.coming.push_back({in});
        return b;
    };
    auto halved = [](Board b) {
        // Less sun from each producer makes it slower to repay itself, so the time left must be
        // judged against this figure and not a fixed span.
        b.producerSun = 12;
        return b;
    };
    // An empty lawn at time 30 would get a producer by the early rule, as the last case shows, so
    // a refusal here comes from the schedule alone.
    const Board cards = lawn({"SunFlower"});
    const Case cases[] = {
        {"the last node is near: no producer", scheduled(cards, {5}), nullptr, -1, -1},
        {"nodes still far off: a producer", scheduled(cards, {20, 60, 120}), "SunFlower", 0, 2},
        {"all nodes come: none", scheduled(cards, {}), nullptr, -1, -1},
        {"half the sun a producer makes needs twice the time", halved(scheduled(cards, {60})),
         nullptr, -1, -1},
        {"no schedule to go by: producing as ever", cards, "SunFlower", 0, 2},
    };
    for (const auto& c : cases) check(c, t);
}

TEST(AutoplayStrategyTest, WalkersThatPassEveryPlantMeetWaitingMines) {
    std::string error;
    auto parsed = autoplay::Tunables::fromJson(eng::Json::parse(R"({
        "defenderColumn": 5, "mineLead": 3.6, "passers": ["Ghost"], "passerLead": 5.8,
        "squashMinHp": 500,
        "plants": {
            "CommonShooter": {"role": "shooter", "power": 1, "columns": [2, 4]},
            "WallNut": {"role": "defender"},
            "PotatoMine": {"role": "mine"},
            "Squash": {"role": "squash"}
        }})"),
                                               error);
    ASSERT_TRUE(parsed) << error;
    const auto& t = *parsed;
    auto seen = [](Board b, std::vector<std::string> kinds) {
        // Sets only the kinds the level has shown, with no walker on the lawn, so the mines are
        // laid in advance and not in answer to a walker.
        b.seen = std::move(kinds);
        return b;
    };
    auto passer = [](Board b, int row, float x) {
        // The fourth field is true here, unlike for the walkers of the other helpers; the hidden
        // walker in the squash case below carries it too.
        b.walkers.push_back({row, x, 300, true, "Ghost"});
        return b;
    };
    // Rows 0 to 3 have their mine, which leaves row 4 as the only one that may be chosen.
    std::vector<std::tuple<int, int, std::string>> mines;
    for (int r = 0; r < 4; ++r) mines.push_back({2, r, "PotatoMine"});
    // Fills row 1 from column 0 to 4, that is, every cell behind `defenderColumn` 5, to force the
    // choice in front of it.
    std::vector<std::tuple<int, int, std::string>> fullBehind;
    for (int c = 0; c < 5; ++c) fullBehind.push_back({c, 1, "CommonShooter"});
    // Without a walker the mine goes on column 4, one behind `defenderColumn` 5. With the passer
    // at 2.6 the mine must lie at or left of 2.6 - 5.8 = -3.2: column 1 is at -2.7, too near, so
    // column 0 at -3.6 is taken. The ordinary `mineLead` of 3.6 would have allowed column 2.
    const Case cases[] = {
        {"nothing that passes has shown itself: no mine", lawn({"PotatoMine"}), nullptr, -1, -1},
        {"one has: a mine behind the defenders' column",
         seen(lawn({"PotatoMine"}), {"ZombieNormal", "Ghost"}), "PotatoMine", 4, -1},
        {"rows with a mine keep it; the row without gets one",
         seen(grown(lawn({"PotatoMine"}), mines), {"Ghost"}), "PotatoMine", 4, 4},
        {"a passer on a row: the mine far enough ahead of it to arm",
         passer(lawn({"PotatoMine"}), 3, 2.6f), "PotatoMine", 0, 3},
        {"a hidden walker near the house is not squashed: it would land on nothing",
         [] {
             Board b = lawn({"Squash"});
             // Same row, place and hit points as the walker that is squashed in the first test;
             // only the hidden flag and the kind differ.
             b.walkers.push_back({2, -1.5f, 1100, true, "ForestHiddenZombie"});
             return b;
         }(),
         nullptr, -1, -1},
    };
    for (const auto& c : cases) check(c, t);
    // With room only in front, the mine still goes on the row that lacks one, right of the wall.
    Board b = seen(grown(lawn({"PotatoMine"}), fullBehind), {"Ghost"});
    // The other rows get a mine, so row 1 is the only one still lacking it, although they have far
    // more room.
    for (int r : {0, 2, 3, 4}) grow(b, 0, r, "PotatoMine");
    auto d = autoplay::decide(b, t);
    ASSERT_TRUE(d.any());
    EXPECT_EQ(d.row, 1);
    EXPECT_GE(d.column, 5);

    // A passer on a row with no risen mine ahead of it: the glove brings a risen one over, to
    // the nearest free cell in front of it; an unrisen mine or a cooling glove is no help.
    struct Move {
        const char* what;
        bool glove, armed;
        bool moves;
    };
    // Both conditions hold only in the first entry. The other two drop one each, so neither can be
    // left out of the rule unnoticed.
    const Move moves[] = {{"glove ready, mine risen", true, true, true},
                          {"glove cooling", false, true, false},
                          {"mine still buried", true, false, false}};
    for (const auto& m : moves) {
        // No cards in hand, so nothing can be planted and the glove is the only move open. The
        // mine waits on row 0 while the passer walks on row 2.
        Board g = passer(grown(lawn({}), {{4, 0, "PotatoMine"}}), 2, 3.0f);
        g.glove = m.glove;
        for (auto& c : g.cells)
            if (c.column == 4 && c.row == 0) c.armed = m.armed;
        auto mv = autoplay::decide(g, t);
        EXPECT_EQ(mv.move, m.moves) << m.what;
        // Without a move the source and target cells mean nothing, so they are not looked at.
        if (!mv.move) continue;
        EXPECT_EQ(mv.column, 4) << m.what;
        EXPECT_EQ(mv.row, 0) << m.what;
        // The passer is at 3.0. Column 7 (x = 2.7) would be only 0.3 ahead of it, so the expected
        // cell is column 6 at 1.8, which leaves 1.2. `column` and `row` are where the mine is
        // lifted, `toColumn` and `toRow` where it is set down.
        EXPECT_EQ(mv.toColumn, 6) << m.what;
        EXPECT_EQ(mv.toRow, 2) << m.what;
    }
}

TEST(AutoplayStrategyTest, AWholeColumnCardGoesToAColumnWithRoom) {
    Board b = lawn({"CommonShooter"});
    b.wholeColumn = true;
    for (int r = 0; r < 5; ++r) grow(b, 0, r, "SunFlower");
    // Columns 2 to 4 are entirely empty, yet column 1 with its single gap is expected: one free
    // cell is enough for a column to count as having room, and the move must name that cell, here
    // row 4.
    for (int r = 0; r < 4; ++r) grow(b, 1, r, "CommonShooter");  // one cell of column 1 is left
    auto d = autoplay::decide(b, tunables());
    ASSERT_TRUE(d.any());
    EXPECT_EQ(d.column, 1);
    EXPECT_EQ(d.row, 4);
}

// Where a card fills its column, an upgrade still goes onto the plant it upgrades: a free cell
// of that column refuses it, and the player would try it there again and again.
TEST(AutoplayStrategyTest, AWholeColumnUpgradeGoesOntoItsPlant) {
    Board b = lawn({"GatlingPea"});
    b.wholeColumn = true;
    // Set by hand, since this test calls `decide` without going through `check`.
    b.cards[0].base = "Repeater";
    // Rows 0, 1 and 3 of the column stay free on purpose: they are the cells an upgrade must not
    // be sent to. Either Repeater is a right answer, so the test accepts both rows.
    for (int r : {2, 4}) grow(b, 3, r, "Repeater");
    auto d = autoplay::decide(b, tunables());
    ASSERT_TRUE(d.any());
    EXPECT_EQ(d.column, 3);
    EXPECT_TRUE(d.row == 2 || d.row == 4) << d.row;
}

// A row is judged by whether its shooters kill its walkers, nearest first, before each reaches
// the plant it meets first; one that falls short is answered before more producers.
TEST(AutoplayStrategyTest, ARowShortOfPowerIsAnsweredBeforeProducers) {
    std::string error;
    auto parsed = autoplay::Tunables::fromJson(eng::Json::parse(R"({
        "producersPerRow": 2, "producerUntil": 160, "threatPerPower": 400,
        "defenderColumn": 6, "defenderMinThreat": 300, "walkSpeed": 0.23, "powerDamage": 14,
        "wallHold": 60, "shortBy": 0.5,
        "plants": {
            "SunFlower": {"role": "producer", "columns": [0, 1]},
            "CommonShooter": {"role": "shooter", "power": 1, "columns": [1, 4], "pea": true},
            "FumeShroom": {"role": "shooter", "power": 2, "columns": [1, 4]},
            "Torchwood": {"role": "booster"},
            "WallNut": {"role": "defender"}
        }})"),
                                               error);
    ASSERT_TRUE(parsed) << error;
    const auto& t = *parsed;
    // Both cards are ready and affordable, so what the player picks shows which need it puts
    // first.
    const Board one = grown(lawn({"SunFlower", "CommonShooter"}), {{1, 2, "CommonShooter"}});
    // Adds a wall on column 6 (x = 1.8) to a copy of the board above, so the two differ in nothing
    // else.
    const Board walled = grown(one, {{6, 2, "WallNut"}});
    // Row 3 has pea shooters on columns 1 and 2, a gap on 3 and a FumeShroom on 4. The booster
    // belongs in the gap, right of the last shooter marked `pea`; row 1 has free cells too, but
    // its shooters lack that mark.
    const Board peas = grown(lawn({"Torchwood"}), {{1, 3, "CommonShooter"},
                                                   {2, 3, "CommonShooter"},
                                                   {4, 3, "FumeShroom"},
                                                   {1, 1, "FumeShroom"},
                                                   {2, 1, "FumeShroom"}});
    // The near bucket at 1.0 has 3.7 to walk to the shooter at -2.7, about 16 seconds at
    // `walkSpeed` 0.23, too little for one shooter against 1370 hit points. The far one has 3.2 to
    // walk from 5.0 to the wall and is then held there, which leaves time for a producer first.
    const Case cases[] = {
        {"a bucket close to a row of one shooter: a second shooter before a producer",
         walkersOn(one, {{2, 1.0f, 1370}}), "CommonShooter", -1, 2},
        {"a bucket far off behind a sound wall leaves time: the producer",
         walkersOn(walled, {{2, 5.0f, 1370}}), "SunFlower", -1, -1},
        {"a short row with no wall: the wall, which buys time for every walker on it",
         walkersOn(grown(lawn({"CommonShooter", "WallNut"}), {{1, 2, "CommonShooter"}}),
                   {{2, 4.0f, 1370}}),
         "WallNut", 6, 2},
        {"a torchwood goes where it lights peas, right in front of them", peas, "Torchwood", 3, 3},
        {"and not in front of shooters that fire no peas",
         grown(lawn({"Torchwood"}), {{1, 1, "FumeShroom"}, {2, 1, "FumeShroom"}}), nullptr, -1, -1},
    };
    for (const auto& c : cases) check(c, t);
}

TEST(AutoplayTunablesTest, ShippedDataReadsAndBrokenDataNamesItsPath) {
    const auto t = autoplay::Tunables::shipped();
    // Fatal, because `plan` returns a pointer and the next line follows it.
    ASSERT_NE(t.plan("SunFlower"), nullptr);
    EXPECT_EQ(t.plan("SunFlower")->role, autoplay::Role::Producer);
    EXPECT_EQ(t.plan("CherryBomb")->role, autoplay::Role::Bomb);
    EXPECT_FALSE(t.chooserPriority.empty());
    // By night the night's producers lead, each once; by day the list stands as it is.
    autoplay::Tunables order;
    order.chooserPriority = {"SunFlower", "CommonShooter", "SunShroom", "WallNut"};
    // SunShroom is in both lists and PuffShroom only in this one. By night the first must appear
    // once, at the front, and the second must be added although the priority list lacks it. The
    // argument of `chooserOrder` is true for day.
    order.chooserNightFirst = {"SunShroom", "PuffShroom"};
    EXPECT_EQ(order.chooserOrder(true), order.chooserPriority);
    EXPECT_EQ(order.chooserOrder(false),
              (std::vector<std::string>{"SunShroom", "PuffShroom", "SunFlower", "CommonShooter",
                                        "WallNut"}));
    struct Bad {
        const char* json;
        const char* path;
    };
    // The path goes as deep as the fault can be placed: a wrong value names its key, a wrong list
    // entry its index counted from 0, and a plant with no role names the plant, since the absent
    // key has no value to point at.
    const Bad bad[] = {
        {R"([1])", "/"},
        {R"({"thinkEvery": "soon"})", "/thinkEvery"},
        {R"({"thinkEvery": 0})", "/thinkEvery"},
        {R"({"plants": {"A": {"role": "dancer"}}})", "/plants/A/role"},
        {R"({"plants": {"A": {"power": 1}}})", "/plants/A"},
        {R"({"plants": {"A": {"role": "shooter", "columns": [4, 1]}}})", "/plants/A/columns"},
        {R"({"chooserPriority": ["A", 3]})", "/chooserPriority/1"},
        {R"({"chooserNightFirst": "SunShroom"})", "/chooserNightFirst"},
        {R"({"defenderColumn": 6.5})", "/defenderColumn"},
        {R"({"walkSpeed": 0})", "/walkSpeed"},
        {R"({"plants": {"A": {"role": "shooter", "pea": 1}}})", "/plants/A/pea"},
    };
    for (const auto& c : bad) {
        std::string error;
        EXPECT_FALSE(autoplay::Tunables::fromJson(eng::Json::parse(c.json), error)) << c.json;
        // Matches only at the start of the message, so the text after the path may change without
        // breaking the test.
        EXPECT_EQ(error.rfind(c.path, 0), 0u) << c.json << ": " << error;
    }
}

}  // namespace
