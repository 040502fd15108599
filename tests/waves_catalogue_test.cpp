// The walker catalogue: its rows and the lookups' edge cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/log.h"
#include "zombies/zombie_struct.h"

namespace {

// Keeps the order of the list, so comparing the result checks the order of the rows as well as
// which ones were found.
std::vector<int32_t> ids(const std::vector<ZombieStruct>& list) {
    std::vector<int32_t> out;
    for (const auto& z : list) out.push_back(z.id);
    return out;
}

TEST(WavesCatalogue, RowsAreUniqueAndIntroductionsFollowTheirColumns) {
    const auto& db = ZombieStructManager::ZombieStructDatabase();
    ASSERT_EQ(ZombieStructManager::GetDataBaseLength(), 38);
    std::set<int32_t> seenIds;
    std::set<std::string> seenNames;
    for (const auto& z : db) {
        // insert().second is false when the value is already in the set, so the later of two equal
        // rows is the one reported.
        EXPECT_TRUE(seenIds.insert(z.id).second) << z.id;
        EXPECT_TRUE(seenNames.insert(z.zombieName).second) << z.zombieName;
        EXPECT_EQ(z.CD, 0) << z.id;
        // Placed after the uniqueness and CD checks, so those still cover this row.
        if (z.id == 112) continue;  // the bush begins with its description
        // Rebuilds the opening that the numeric columns imply, leaving out armour of zero: 270
        // with a first armour of 370 gives "耐久：270+370（一类）".
        std::string durability = "耐久：" + std::to_string(z.BaseHP);
        if (z.Armor1HP > 0) durability += "+" + std::to_string(z.Armor1HP) + "（一类）";
        if (z.Armor2HP > 0) durability += "+" + std::to_string(z.Armor2HP) + "（二类）";
        // rfind with position 0 can match only at the very start, making this a prefix test. The
        // closing "。" stops a shorter number or a missing armour part from passing, as "耐久：27"
        // would against "耐久：270".
        EXPECT_EQ(z.ZombieIntroduction.rfind(durability + "。", 0), 0u)
            << z.id << ": " << z.ZombieIntroduction;
    }
}

TEST(WavesCatalogue, TellingRows) {
    struct Row {
        int32_t id, cost;
        EnvironmentType env;
        const char *name, *chinese;
        int32_t hp, a1, a2, show;
        const char* intro;
    };
    // A null intro means the text is not compared for that row; its durability opening is still
    // covered by the test above.
    const Row rows[] = {
        {1, 25, EnvironmentType::Day, "ZombieNormal", "普通僵尸", 270, 0, 0, -1,
         "耐久：270。\n最平平无奇的僵尸，像你一样。"},
        {2, 40, EnvironmentType::Day, "ConeZombie", "路障僵尸", 270, 370, 0, -1,
         "耐久：270+370（一类）。\n头上的路障可以防御物理打击。"},
        {5, 50, EnvironmentType::Day, "ScreenDoorZombie", "铁网门僵尸", 270, 0, 1100, -1,
         "耐久：270+1100（二类）。\n铁门可以有效抵挡直线攻击，无法防御投掷物攻击。"},
        {10, 100, EnvironmentType::Day, "BucketScreenDoorZombie", "铁桶铁网门僵尸", 270, 1100, 1100,
         -1, nullptr},
        {13, 10, EnvironmentType::Day, "Chicken", "鸡", 100, 0, 0, -1, "耐久：100。"},
        {104, 75, EnvironmentType::Forest, "ForestScreenDoorZombie", "森林铁网门僵尸", 300, 0, 1200,
         -1, nullptr},
        {203, 150, EnvironmentType::SnowIce, "YetiZombie", "“北极熊”", 1500, 0, 0, -1, nullptr},
        {303, 100, EnvironmentType::Steel, "SteelBucketZombie", "钢铁铁桶僵尸", 540, 2200, 0, -1,
         nullptr},
        {3001, 175, EnvironmentType::Collaboration, "TreePeopleZombie", "树人僵尸", 1500, 0, 0, 202,
         "耐久：1500。\n松塔联动僵尸\n在非啃食状态下持续拥有「隐匿」效果，啃食时失去「隐匿」效果，"
         "结束啃食时获得「隐匿」效果。\n移动与啃咬速度更快。"},
    };
    for (const auto& r : rows) {
        const auto z = ZombieStructManager::GetZombieStructById(r.id);
        // A failed lookup returns a default record instead of raising an error, so a missing row
        // shows up here first.
        EXPECT_EQ(z.id, r.id);
        EXPECT_EQ(z.Cost, r.cost) << r.id;
        EXPECT_EQ(z.envType, r.env) << r.id;
        EXPECT_EQ(z.zombieName, r.name) << r.id;
        EXPECT_EQ(z.ChineseName, r.chinese) << r.id;
        EXPECT_EQ(z.BaseHP, r.hp) << r.id;
        EXPECT_EQ(z.Armor1HP, r.a1) << r.id;
        EXPECT_EQ(z.Armor2HP, r.a2) << r.id;
        EXPECT_EQ(z.showLevel, r.show) << r.id;
        if (r.intro) {
            EXPECT_EQ(z.ZombieIntroduction, r.intro) << r.id;
        }
    }
    const auto bush = ZombieStructManager::GetZombieStructById(112);
    EXPECT_EQ(bush.ZombieIntroduction.rfind(
                  "在受到直射子弹攻击时，只会受到森林豌豆的伤害（可被其他类型伤害攻击）。\n", 0),
              0u);
    // The opening checked above holds one of these line breaks, so exactly two more must follow in
    // the rest of the text.
    EXPECT_EQ(std::count(bush.ZombieIntroduction.begin(), bush.ZombieIntroduction.end(), '\n'), 3);
}

TEST(WavesCatalogue, LookupEdges) {
    // Neither 0 nor 20 is an id in the table, and a miss compares equal to a default-built record.
    EXPECT_EQ(ZombieStructManager::GetZombieStructById(0), ZombieStruct{});
    EXPECT_EQ(ZombieStructManager::GetZombieStructById(20), ZombieStruct{});
    // Cost is not unique: ScreenDoorZombie also costs 50, yet this lookup returns a single record
    // and it must be BucketZombie.
    EXPECT_EQ(ZombieStructManager::GetZombieStructByCost(50).zombieName, "BucketZombie");
    EXPECT_EQ(ZombieStructManager::GetZombieStructByCost(7), ZombieStruct{});

    EXPECT_EQ(ids(ZombieStructManager::GetZombieStructByEnvironment(EnvironmentType::Forest)),
              (std::vector<int32_t>{101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112}));
    // Lookups that return a list answer a miss with an empty list, not with a default record.
    EXPECT_TRUE(
        ZombieStructManager::GetZombieStructByEnvironment(EnvironmentType::Special).empty());

    EXPECT_EQ(ids(ZombieStructManager::GetZombieStructByLevel(202)), (std::vector<int32_t>{3001}));
    // -1 is matched like any other level value. Its 37 rows and the single row at 202 account for
    // all 38 in the table.
    const auto unshown = ZombieStructManager::GetZombieStructByLevel(-1);
    EXPECT_EQ(unshown.size(), 37u);
    EXPECT_EQ(unshown.front().id, 1);
    EXPECT_EQ(unshown.back().id, 303);
}

TEST(WavesCatalogue, MatchByField) {
    // The log history outlives a single test, so it is emptied first to let the checks below count
    // only messages from these calls.
    eng::log::clearHistory();
    // Field names match whatever their case: "ID" and "id" both work, as do "EnvType" and
    // "envtype". The value's exact type matters too, hence the explicit int32_t.
    EXPECT_EQ(ids(ZombieStructManager::MatchZombieStruct("ID", int32_t{3})),
              (std::vector<int32_t>{3}));
    // Matching by id behaves like the lookup by id: a miss gives a list holding one default
    // record, not an empty list.
    EXPECT_EQ(ZombieStructManager::MatchZombieStruct("id", int32_t{0}),
              (std::vector<ZombieStruct>{ZombieStruct{}}));
    EXPECT_EQ(ids(ZombieStructManager::MatchZombieStruct("EnvType", EnvironmentType::Steel)),
              (std::vector<int32_t>{301, 302, 303}));
    // The right field with a value of another type.
    EXPECT_TRUE(ZombieStructManager::MatchZombieStruct("id", std::string("3")).empty());
    // An integer is not converted to the enum, so it matches nothing; like the string above, it
    // leaves no message because the field itself is known.
    EXPECT_TRUE(ZombieStructManager::MatchZombieStruct("envtype", int32_t{2}).empty());
    EXPECT_TRUE(eng::log::history().empty());

    // Cost is a column of the record but not a field this function accepts, so the result is empty
    // and, unlike a wrong value type, the call is logged.
    EXPECT_TRUE(ZombieStructManager::MatchZombieStruct("cost", int32_t{50}).empty());
    // Fatal, because back() on the next line needs at least one entry.
    ASSERT_EQ(eng::log::history().size(), 1u);
    EXPECT_EQ(eng::log::history().back().text, "无法识别的字段：cost");
}

}  // namespace
