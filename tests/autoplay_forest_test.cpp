// The built-in player against forest bushes, on boards drawn by hand: where the forest stump
// goes, when a row first needs a pea shooter, and when the sun is left to the lawn.
#include <gtest/gtest.h>

#include "autoplay/forest.h"

namespace {
using autoplay::Board;

// Centre of a column: column 0 lies at -3.6, column 3 at -0.9 and column 6 at 1.8.
float columnX(int column) { return -3.6f + 0.9f * column; }

// A 5 x 9 lawn, cells 0.9 apart from x = -3.6, 90 s into the battle.
Board lawn(int sun = 600) {
    // Every cell starts free and empty, and three cards are on offer; a test then changes only
    // what its case is about.
    Board b;
    b.rows = 5;
    b.columns = 9;
    b.time = 90;
    b.sun = sun;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 9; ++c) b.cells.push_back({c, r, {columnX(c), -2.3f + r}, true, ""});
    b.cards = {{"CommonShooter", "", 100, true, false, {}},
               {"Repeater", "", 200, true, false, {}},
               {"DiamonWood", "", 225, true, false, {}}};
    return b;
}

// Marks the cell as taken by the plant. It changes the board it is given and returns that same
// board, so calls can be nested, the innermost running first. A position outside the lawn changes
// nothing.
Board& grow(Board& b, int column, int row, const std::string& plant) {
    for (auto& c : b.cells)
        if (c.column == column && c.row == row) {
            c.free = false;
            c.plant = plant;
        }
    return b;
}

// Adds a bush at the column's centre but leaves the cell itself marked free.
Board& bush(Board& b, int column, int row) {
    b.bushes.push_back({row, columnX(column), 300});
    return b;
}

// Parsed once and shared by all cases. Only the two pea shooters are listed, so any other plant on
// a board has no shooter role here. A parse error fails the calling test and leaves the defaults
// in place.
const autoplay::Tunables& tunables() {
    static const autoplay::Tunables t = [] {
        std::string error;
        auto parsed = autoplay::Tunables::fromJson(eng::Json::parse(R"({"plants": {
                "CommonShooter": {"role": "shooter", "power": 1, "columns": [1, 4]},
                "Repeater": {"role": "shooter", "power": 2, "columns": [1, 4]}}})"),
                                                   error);
        EXPECT_TRUE(parsed) << error;
        return parsed ? *parsed : autoplay::Tunables{};
    }();
    return t;
}

// Column and row matter only when a card is expected; for a null plant they are not compared.
struct Case {
    const char* what;
    Board board;
    const char* plant;  // expected card; null for nothing
    int column = -1, row = -1;
};

TEST(AutoplayForestTest, EachRowWithABushGetsAShooterFiringThroughAForestStump) {
    // The base for many cases: in row 2 a shooter in column 1 and a bush in column 6. Boards are
    // copied by value, so each variation leaves this one untouched.
    Board shot = lawn();
    grow(bush(shot, 6, 2), 1, 2, "CommonShooter");

    Board covered = shot;
    grow(covered, 2, 2, "DiamonWood");
    Board stumpBehind = shot;
    grow(stumpBehind, 0, 2, "DiamonWood");
    Board stumpCellTaken = shot;
    grow(stumpCellTaken, 3, 2, "WallNut");
    // The shooter in column 4 is already past stump column 3, and a stump there would stand behind
    // it; column 5 is the first cell in front.
    Board farShooter = lawn();
    grow(bush(farShooter, 7, 2), 4, 2, "Repeater");
    Board nearBush = lawn();
    grow(bush(nearBush, 4, 2), 1, 2, "CommonShooter");
    // The walker stands at -0.9 + 0.3 = -0.6, right at the stump column, so the stump moves back
    // to column 2.
    Board walkerAhead = shot;
    walkerAhead.walkers.push_back({2, columnX(3) + 0.3f, 270, false, "ForestZombie"});
    // This walker is in row 4, not in the bush's row, and at -2.5 is just past column 1 (-2.7). It
    // still holds back the stump for row 2.
    Board houseFirst = shot;
    houseFirst.walkers.push_back({4, -2.5f, 270, false, "ForestZombie"});
    // 260 covers the stump's 225 but would leave only 35.
    Board short_ = shot;
    short_.sun = 260;
    Board early = shot;
    early.time = 30;
    // The melon in row 1 does not count as a pea shooter, so the row gets the Repeater, whose
    // power 2 beats 1, in column 1, the low end of its range.
    Board noShooter = lawn();
    grow(bush(noShooter, 6, 1), 3, 1, "MelonPult");
    Board upgrade = lawn();
    grow(grow(bush(upgrade, 6, 3), 1, 3, "Repeater"), 2, 3, "Torchwood");
    // The only card needs a Torchwood beneath it, so the expected cell is the occupied one in
    // column 2 instead of a free cell.
    upgrade.cards = {{"SymbioticForestTorchWood", "Torchwood", 125, true, false, {}}};
    // Row 0 has two bushes against one in row 2, and a shooter of its own, so both rows could take
    // a stump and the count decides.
    Board busiest = shot;
    grow(bush(bush(busiest, 5, 0), 7, 0), 1, 0, "CommonShooter");
    Board noBush = lawn();
    grow(noBush, 1, 2, "CommonShooter");

    const std::vector<Case> cases{
        {"a shooter and a bush: the stump between them, at the stump column", shot, "DiamonWood", 3,
         2},
        {"a stump already turns the row's peas", covered, nullptr},
        {"a stump behind the shooter turns nothing", stumpBehind, "DiamonWood", 3, 2},
        {"the stump column taken: the next cell towards the shooter", stumpCellTaken, "DiamonWood",
         2, 2},
        {"a shooter past the stump column: the cell right of it", farShooter, "DiamonWood", 5, 2},
        {"a bush in the first column bushes grow in", nearBush, "DiamonWood", 3, 2},
        {"not into a walker's mouth", walkerAhead, "DiamonWood", 2, 2},
        {"a walker near the house: the lawn's turn", houseFirst, nullptr},
        {"too little sun to keep some over", short_, nullptr},
        {"before the bushes let anyone out", early, nullptr},
        {"no pea shooter in the row: the strongest lit one first", noShooter, "Repeater", 1, 1},
        {"a stump upgrade goes onto its plant", upgrade, "SymbioticForestTorchWood", 2, 3},
        {"the row with the most bushes first", busiest, "DiamonWood", 3, 0},
        {"no bush on the lawn", noBush, nullptr},
    };
    const autoplay::ForestTunables f;  // the defaults, so retuning the shipped data leaves these
    for (const auto& c : cases) {
        const autoplay::Decision d = autoplay::clearBushes(c.board, tunables(), f);
        // With nothing to plant there is no card to look up, so the case ends before the index is
        // used.
        if (!c.plant) {
            EXPECT_FALSE(d.any()) << c.what << ": " << d.why;
            continue;
        }
        ASSERT_TRUE(d.any()) << c.what;
        EXPECT_EQ(c.board.cards[static_cast<size_t>(d.card)].plant, c.plant) << c.what;
        EXPECT_EQ(d.column, c.column) << c.what;
        EXPECT_EQ(d.row, c.row) << c.what;
    }
}

TEST(AutoplayForestTest, TunablesReadTheirSectionAndNameWhatIsWrong) {
    std::string error;
    auto f = autoplay::ForestTunables::fromJson(
        eng::Json::parse(R"({"stumps": ["DiamonWood"], "after": 20, "stumpColumn": 2})"), error);
    ASSERT_TRUE(f) << error;
    EXPECT_EQ(f->stumps, std::vector<std::string>{"DiamonWood"});
    EXPECT_EQ(f->after, 20);
    EXPECT_EQ(f->stumpColumn, 2);
    // A key left out of the section keeps its default.
    EXPECT_EQ(f->spareSun, autoplay::ForestTunables{}.spareSun);

    // The first entry spells out std::pair because the bare braces of the others give no type to
    // deduce.
    for (auto [json, path] : {std::pair{R"({"after": "soon"})", "/forest/after"},
                              {R"({"stumps": ["DiamonWood", 3]})", "/forest/stumps"},
                              {R"([1])", "/forest"}}) {
        // Cleared so that a message from the previous round cannot satisfy the path check.
        error.clear();
        EXPECT_FALSE(autoplay::ForestTunables::fromJson(eng::Json::parse(json), error)) << json;
        EXPECT_NE(error.find(path), std::string::npos) << json << ": " << error;
    }
}

}  // namespace
