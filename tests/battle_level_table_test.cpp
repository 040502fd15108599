// The level table: every record as the builders make it.
#include <gtest/gtest.h>

#include <set>

#include "battle/level_controller.h"
#include "battle_fixture.h"

namespace {

using battle_testing::BattleTest;

// Pins the level table: which numbers exist, and the sun, look, rules and cards of the records
// built for them. Most tests call LevelController::build directly and need no world. The last
// three run on BattleTest, because init() and runOnce() take their level from
// BeginManagement::level and init() installs its result in GameManagement::levelData. Expected
// values are written out by hand, so a deliberate change to a record has to be repeated here.
TEST(LevelTableTest, HoldsEveryLevelAndNoOthers) {
    // The comparison covers order as well as content: levelNumbers() must return these 40 numbers
    // ascending.
    const std::vector<int> expected{
        1,  2,  3,  4,  5,  6,  7,  8,  9,   10,  11,  12,  13,  14,  15,  16,  51,  52,  53,  54,
        55, 56, 57, 58, 59, 60, 71, 81, 201, 202, 241, 242, 243, 244, 245, 246, 247, 248, 253, 300};
    EXPECT_EQ(LevelController::levelNumbers(), expected);
    // Mostly numbers just outside a block: 17 after 16, 50 before 51, 61 after 60, 240 and 249
    // around 241 to 248. For each of them build() returns null.
    for (int n : {0, 17, 20, 50, 61, 240, 249, 999, -1}) {
        EXPECT_FALSE(LevelController::hasLevel(n)) << n;
        EXPECT_EQ(LevelController::build(n), nullptr) << n;
    }
    // The name must be "Level" plus the number exactly as written, without leading zeros.
    EXPECT_NE(LevelController::buildNamed("Level243"), nullptr);
    EXPECT_EQ(LevelController::buildNamed("Level0243"), nullptr);
    EXPECT_EQ(LevelController::buildNamed("243"), nullptr);
}

// startSunNumber is the stored field, and startSun is what the method makes of it. Only -1 asks
// for the default; 0 is a real amount, so level 253 starts with no sun.
struct SunCase {
    int level;
    int startSunNumber;
    int startSun;
};

TEST(LevelTableTest, StartSunPerLevel) {
    std::vector<SunCase> cases{
        {247, 20000000, 20000000}, {253, 0, 0}, {201, 300, 300}, {202, 500, 500}, {51, 8000, 8000}};
    // Collected before the loop appends to cases, so that the five levels listed by hand do not
    // get a second row with the defaults.
    std::set<int> special;
    for (auto& c : cases) special.insert(c.level);
    // Every other level: the -1 default, 150 by day and 50 by night.
    for (int n : LevelController::levelNumbers()) {
        if (special.count(n)) continue;
        const bool night = (n >= 10 && n <= 16) || n == 57 || n == 58;
        cases.push_back({n, -1, night ? 50 : 150});
    }
    // 5 special levels plus 35 default ones make 40, so no level of the table is left out or
    // listed twice.
    ASSERT_EQ(cases.size(), 40u);
    for (auto& c : cases) {
        auto d = LevelController::build(c.level);
        ASSERT_NE(d, nullptr) << c.level;
        EXPECT_EQ(d->StartSunNumber, c.startSunNumber) << c.level;
        EXPECT_EQ(d->startSun(), c.startSun) << c.level;
    }
}

// rows is checked against both rowCount and landRowCount. map, planting and music are separate
// suffixes that need not agree: level 81 has the "_Steel" map and the "_Day" music. rowY is
// indexed by row.
struct LookCase {
    int level;
    const char* name;
    const char* env;
    int rows;
    bool day;
    const char* map;
    const char* planting;
    const char* music;
    std::vector<float> rowY;
};

TEST(LevelTableTest, LookOfEachKindOfLevel) {
    // Heights per row, starting with row 0. Level 2 uses the middle three of the lawn's five,
    // while the single row of level 1 has a height of its own, -0.151.
    const std::vector<float> lawn{-2.3f, -1.25f, -0.35f, 0.7f, 1.7f};
    const std::vector<float> forest{-1.976f, -0.986f, -0.276f, 0.7f, 1.574f};
    const std::vector<float> steel{-2.1f, -1.175f, -0.25f, 0.675f, 1.6f};
    const std::vector<LookCase> cases{
        {1, "1 - 1", "Day", 1, true, "_Unsodded", "_Sod1row", "_Day", {-0.151f}},
        {2, "1 - 2", "Day", 3, true, "_Unsodded", "_Sod3row", "_Day", {-1.25f, -0.35f, 0.7f}},
        {9, "1 - 9", "Day", 5, true, "_Day", "_Sod5row", "_Day", lawn},
        {10, "2 - 1", "Day", 5, false, "_Night", "_Sod5row", "_Night", lawn},
        {16, "2 - 7", "Day", 5, false, "_Night", "_Sod5row", "_Night", lawn},
        {51, "森林 - 1 - 1", "Forest", 5, true, "_Forest", "_Forest", "_ForestDay", forest},
        {58, "森林 - 2 - 2", "Forest", 5, false, "_ForestNight", "_Forest", "_ForestNight", forest},
        {59, "森林 - 3 - 1", "Forest", 5, true, "_Forest_P", "_Forest", "_ForestBattle", forest},
        {71, "雪地 - 1 - 1", "SnowIce", 5, true, "_Snow", "_Snow", "_Snow", lawn},
        {81, "钢铁 - 1 - 1", "Steel", 5, true, "_Steel", "_Steel", "_Day", steel},
        {241, "随机礼盒", "Day", 5, true, "_Day", "_Gift", "_Day", lawn},
        {201, "<color=red>琥珀联动</color>", "Forest", 5, true, "_Forest", "_Forest", "_ForestDay",
         forest},
        {247, "树桩的梦想-娱乐模式", "Day", 5, true, "_Day", "_Sod5row", "_Day", lawn},
        {300, "测试关卡", "Steel", 5, true, "_Steel", "_Steel", "_Day", steel},
    };
    for (auto& c : cases) {
        auto d = LevelController::build(c.level);
        ASSERT_NE(d, nullptr) << c.level;
        EXPECT_EQ(d->level, c.level);
        EXPECT_EQ(d->levelName, c.name) << c.level;
        EXPECT_EQ(d->levelEnviornment, c.env) << c.level;
        EXPECT_EQ(d->rowCount, c.rows) << c.level;
        EXPECT_EQ(d->landRowCount, c.rows) << c.level;
        EXPECT_EQ(d->isDay, c.day) << c.level;
        EXPECT_EQ(d->mapSuffix, c.map) << c.level;
        EXPECT_EQ(d->plantingManagementSuffix, c.planting) << c.level;
        EXPECT_EQ(d->backgroundSuffix, c.music) << c.level;
        // Vector equality allows no tolerance, so the heights have to be the very same float
        // values as in the record.
        EXPECT_EQ(d->zombieInitPosY, c.rowY) << c.level;
    }
    // Every record has one row height per row.
    for (int n : LevelController::levelNumbers()) {
        auto d = LevelController::build(n);
        // Rows serve as indices into this list, so a list shorter than rowCount would be read past
        // its end.
        EXPECT_EQ(d->zombieInitPosY.size(), static_cast<size_t>(d->rowCount)) << n;
        EXPECT_FALSE(d->MustLost) << n;
    }
}

// choosable and forbidden stand for 一周目可选卡 and 禁止任何周目选卡, slot for TheSizeofNeck and noSkySun for
// DontFallSun. The two choice flags are independent fields: levels 1 to 16 have neither set, so
// there choosing has to wait until the level is completed.
struct RuleCase {
    int level;
    bool choosable, forbidden, gloveNoCd;
    float slot;
    levelType type;
    bool conveyor, bushes, noSkySun;
};

TEST(LevelTableTest, RulesOfEachKindOfLevel) {
    using T = levelType;
    // Several rows sit on either side of a change: the slot scale falls from 0.9 to 0.88 and 0.86
    // over levels 14 to 16, and from 0.9 to 0.82 between 55 and 56.
    const std::vector<RuleCase> cases{
        {1, false, false, false, 0.9f, T::CommonPlanting, false, true, false},
        {14, false, false, false, 0.9f, T::CommonPlanting, false, true, false},
        {15, false, false, false, 0.88f, T::CommonPlanting, false, true, false},
        {16, false, false, false, 0.86f, T::CommonPlanting, false, true, false},
        // Forest levels, yet no bushes in 51 to 54.
        {51, false, false, false, 0.9f, T::CommonPlanting, false, false, false},
        {54, false, false, false, 0.9f, T::CommonPlanting, false, false, false},
        {55, false, false, false, 0.9f, T::CommonPlanting, false, true, false},
        {56, false, false, false, 0.82f, T::CommonPlanting, false, true, false},
        {57, false, false, false, 0.82f, T::CommonPlanting, false, true, false},
        {59, false, false, false, 0.82f, T::CommonPlanting, false, true, false},
        {81, true, false, true, 0.9f, T::FaithHill, false, true, true},
        {201, false, false, false, 0.9f, T::None, false, true, false},
        {242, false, true, true, 0.9f, T::FaithHill, true, true, true},
        {243, true, false, true, 0.9f, T::FaithHill, false, true, false},
        {245, false, true, false, 0.9f, T::TheDreamOfWood, false, true, true},
        {247, false, true, false, 0.9f, T::TheDreamOfWood, false, true, true},
        {248, false, true, true, 0.9f, T::FaithHill, true, true, true},
        {253, false, true, false, 0.9f, T::TheDreamOfPotatoMine, false, true, true},
        {300, true, false, true, 0.9f, T::FaithHill, false, true, true},
    };
    for (auto& c : cases) {
        auto d = LevelController::build(c.level);
        ASSERT_NE(d, nullptr) << c.level;
        EXPECT_EQ(d->一周目可选卡, c.choosable) << c.level;
        EXPECT_EQ(d->禁止任何周目选卡, c.forbidden) << c.level;
        EXPECT_EQ(d->GloveHaveNoCD, c.gloveNoCd) << c.level;
        EXPECT_FLOAT_EQ(d->TheSizeofNeck, c.slot) << c.level;
        EXPECT_EQ(d->LevelType, c.type) << c.level;
        EXPECT_EQ(d->ConveyorGame, c.conveyor) << c.level;
        EXPECT_EQ(d->EnablesForestBushGeneration, c.bushes) << c.level;
        EXPECT_EQ(d->DontFallSun, c.noSkySun) << c.level;
    }
}

TEST(LevelTableTest, CardLists) {
    // Level n owns the first n names, one more with each level: level 3 has CommonShooter,
    // SunFlower and WallNut. The list must keep at least 16 entries, because the loop takes
    // begin() + n up to n = 16.
    const std::vector<std::string> adventure{
        "CommonShooter", "SunFlower", "WallNut",     "Squash",    "Torchwood",  "Wood",
        "Repeater",      "Spikeweed", "MelonPult",   "SmallPuff", "PotatoMine", "SunShroom",
        "FumeShroom",    "Chomper",   "HypnoShroom", "DoomShroom"};
    for (int n = 1; n <= 16; ++n) {
        auto d = LevelController::build(n);
        EXPECT_EQ(d->plantCards, std::vector<std::string>(adventure.begin(), adventure.begin() + n))
            << n;
    }
    // auto copies the list, so it outlives the temporary record that build() returns.
    auto c53 = LevelController::build(53)->plantCards;
    auto c54 = LevelController::build(54)->plantCards;
    auto c56 = LevelController::build(56)->plantCards;
    ASSERT_EQ(c53.size(), 11u);
    // The sizes are asserted first because the lines below read 11 entries of c54 and then index
    // 11. Level 54 repeats the list of level 53 and goes on with Spikeweed as its twelfth card.
    ASSERT_EQ(c54.size(), 13u);
    EXPECT_TRUE(std::equal(c53.begin(), c53.end(), c54.begin()));
    EXPECT_EQ(c54[11], "Spikeweed");
    ASSERT_EQ(c56.size(), 16u);
    EXPECT_EQ(c56.back(), "OakArcher");

    auto c60 = LevelController::build(60)->plantCards;
    // Guards the fixed indices that follow. They pin the order of neighbouring cards, which a mere
    // count would miss.
    ASSERT_EQ(c60.size(), 24u);
    EXPECT_EQ(c60[19], "SunShroom");
    EXPECT_EQ(c60[20], "ForestSunShroom");
    EXPECT_EQ(c60[21], "FumeShroom");

    // Repeated names are separate cards.
    auto c201 = LevelController::build(201)->plantCards;
    EXPECT_EQ(std::count(c201.begin(), c201.end(), "JalapenoGatlingPea"), 2);
    EXPECT_EQ(c201, LevelController::build(202)->plantCards);
    EXPECT_EQ(LevelController::build(81)->plantCards,
              (std::vector<std::string>{"TallNut", "MelonPult", "Chomper", "PotatoMine"}));
    // An empty list does not by itself mean that the player chooses: level 243 allows choosing on
    // the first play, while 247 and 253 forbid it.
    for (int n : {243, 244, 247, 253}) EXPECT_TRUE(LevelController::build(n)->plantCards.empty());
}

TEST(LevelTableTest, EveryBuildMakesFreshLists) {
    // This record stays alive while the second is built. If the two shared their lists, the edits
    // made here would show in the second one.
    auto first = LevelController::build(243);
    first->plantCards = {"SunFlower", "WallNut"};  // as seed selection refills it
    first->zombieInitPosY.clear();
    auto again = LevelController::build(243);
    EXPECT_TRUE(again->plantCards.empty());
    EXPECT_EQ(again->zombieInitPosY.size(), 5u);
    auto d55 = LevelController::build(55);
    // The same check on a level with a filled list: emptying one copy must leave all 15 cards in
    // the next build.
    d55->plantCards.clear();
    EXPECT_EQ(LevelController::build(55)->plantCards.size(), 15u);
}

TEST_F(BattleTest, ControllerInstallsTheRecordOfTheChosenLevel) {
    // init() takes no argument, so the level must be stored here first. No scene is loaded; the
    // call alone installs the record.
    BeginManagement::level = 57;
    LevelController c;
    ASSERT_TRUE(c.init());
    ASSERT_NE(GameManagement::levelData, nullptr);
    EXPECT_EQ(GameManagement::levelData->level, 57);
    EXPECT_EQ(GameManagement::levelData->levelName, "森林 - 2 - 1");
}

TEST_F(BattleTest, UnknownLevelWarnsAndKeepsThePreviousRecord) {
    // Installs a real record first. Otherwise the comparison at the end could hold merely because
    // both sides were null.
    BeginManagement::level = 4;
    LevelController c;
    ASSERT_TRUE(c.init());
    auto previous = GameManagement::levelData;
    BeginManagement::level = 240;
    EXPECT_FALSE(c.init());
    EXPECT_TRUE(eng::log::contains("Undefined level: 240", eng::LogLevel::Warning));
    EXPECT_EQ(GameManagement::levelData, previous);
}

TEST_F(BattleTest, OnlyTheFirstLevelGrantsItsAchievement) {
    LevelController c;
    // Level 2 has to come first: reported() gathers what has been granted, so it could no longer
    // be empty after level 1.
    BeginManagement::level = 2;
    c.runOnce();
    EXPECT_TRUE(SetAchievement::reported().empty());
    BeginManagement::level = 1;
    c.runOnce();
    EXPECT_EQ(SetAchievement::reported(), std::vector<std::string>{"梦开始的地方！"});
}

}  // namespace
