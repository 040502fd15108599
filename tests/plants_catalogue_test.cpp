// The plant catalogue: lookups, their edge cases, and the rows against the templates and the
// variant table that name them.
#include <gtest/gtest.h>

#include <set>

#include "plants/plant_struct.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace {

using M = PlantStructManager;

// Checks the plant table behind PlantStructManager: first the lookups by id, level, environment,
// name and field, then the rows against each other, their almanac text and the JSON variant table.
// ids() reduces a list of rows to their ids, so the expectations cover order as well as content. A
// single lookup that finds nothing gives a default record with id 0, which later tests use as the
// sign of a missing plant. No scene or battle is needed.
std::vector<int32_t> ids(const std::vector<PlantStruct>& rows) {
    std::vector<int32_t> out;
    for (auto& r : rows) out.push_back(r.id);
    return out;
}

TEST(PlantCatalogue, LookupsByIdSkipTheMissingId) {
    EXPECT_EQ(M::GetPlantStructById(12), PlantStruct{});
    EXPECT_EQ(M::GetPlantStructById(13).plantName, "SmallPuff");
    EXPECT_EQ(M::GetPlantStructById(104).plantName, "DiamonWood");
    // Ids have gaps and run past 1000, so the number of rows says nothing about the highest id.
    EXPECT_EQ(M::GetDataBaseLength(), 37);
}

TEST(PlantCatalogue, FirstRowWinsForASharedLevel) {
    struct Case {
        int32_t level;
        const char* first;
    };
    for (auto c : {Case{253, "CherryBomb"}, Case{242, "SnowPea"}, Case{243, "SteelWallNut"},
                   Case{57, "ForestSmallPuff"}, Case{56, "OakArcher"}, Case{1, "CommonShooter"}})
        EXPECT_EQ(M::GetPlantStructByGetLevel(c.level).plantName, c.first) << c.level;
    // Both rows with level 253 come back here, while the single lookup above gives only the first,
    // id 10.
    EXPECT_EQ(ids(M::GetPlantStructsByGetLevel(253)), (std::vector<int32_t>{10, 16}));
    EXPECT_EQ(ids(M::GetPlantStructsByGetLevel(243)), (std::vector<int32_t>{301, 1002}));
    EXPECT_TRUE(M::GetPlantStructsByGetLevel(999).empty());
    EXPECT_EQ(M::GetPlantStructByGetLevel(999), PlantStruct{});
}

TEST(PlantCatalogue, EnvironmentListsKeepTableOrder) {
    // The order is the table's and is not sorted by id: 104 comes before 101.
    EXPECT_EQ(ids(M::GetPlantStructByEnvironment(EnvironmentType::Forest)),
              (std::vector<int32_t>{104, 101, 102, 103, 105, 106, 107, 108, 109, 110}));
    EXPECT_EQ(ids(M::GetPlantStructByEnvironment(EnvironmentType::Special)),
              (std::vector<int32_t>{1001, 1002, 1003}));
    EXPECT_TRUE(M::GetPlantStructByEnvironment(EnvironmentType::Other).empty());
}

TEST(PlantCatalogue, NamesMatchExactly) {
    auto torch = M::GetPlantStructByName("Torchwood");
    EXPECT_EQ(torch.id, 6);
    EXPECT_EQ(torch.Cost, 175);
    EXPECT_EQ(torch.HP, 500);
    // Plant names are case sensitive, unlike the field names taken by MatchPlantStruct.
    EXPECT_EQ(M::GetPlantStructByName("TorchWood"), PlantStruct{});
    EXPECT_EQ(M::GetPlantStructByName(""), PlantStruct{});
}

TEST(PlantCatalogue, MatchByFieldNameInAnyCase) {
    // contains() searches the log history, so entries from earlier tests would upset the checks
    // for the unknown-field warning.
    eng::log::clearHistory();
    auto byId = M::MatchPlantStruct("ID", 1);
    ASSERT_EQ(byId.size(), 1u);
    EXPECT_EQ(byId[0].plantName, "CommonShooter");
    auto missing = M::MatchPlantStruct("id", 12);
    // A search by id that finds nothing still returns one entry, the empty record. An empty list
    // is therefore not the sign of a missing id.
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0], PlantStruct{});
    EXPECT_EQ(M::MatchPlantStruct("EnvType", EnvironmentType::Steel).size(), 1u);
    EXPECT_FALSE(eng::log::contains("无法识别的字段"));

    // A known field with a value of another kind: nothing, silently.
    EXPECT_TRUE(M::MatchPlantStruct("id", std::string("1")).empty());
    EXPECT_FALSE(eng::log::contains("无法识别的字段"));

    // The field name itself is unknown here, so the result is empty as well, but this time a
    // warning names the field.
    EXPECT_TRUE(M::MatchPlantStruct("name", std::string("Wood")).empty());
    EXPECT_TRUE(eng::log::contains("无法识别的字段：name", eng::LogLevel::Warning));
}

TEST(PlantCatalogue, LookupsReturnCopies) {
    auto row = M::GetPlantStructByName("WallNut");
    row.HP = 1;
    // Changing the returned row must leave the table alone, so the second lookup still reads 4000.
    EXPECT_EQ(M::GetPlantStructByName("WallNut").HP, 4000);
}

TEST(PlantCatalogue, FirstRowAlmanacText) {
    EXPECT_EQ(
        M::GetPlantStructById(1).CompletedIntroduction,
        "豌豆射手：\n植物类型：基础植物\n所属环境：草地-白天\n消耗阳光：75\n基础血量：300\n"
        "卡牌冷却：7.5秒\n植物能力：<color=green>每1.4秒向前方发射一颗豌豆子弹，对敌方单体造成20"
        "点普通伤害。</color>");
    EXPECT_EQ(M::GetPlantStructById(1).briefIntroduction, "射出豌豆");
    EXPECT_EQ(M::GetPlantStructById(1002).briefIntroduction, "一次性发射大量豌豆子弹");
}

TEST(PlantCatalogue, RowsAreUniqueAndUpgradeCardsNameTheirBase) {
    std::set<int32_t> seenIds;
    std::set<std::string> seenNames;
    for (const auto& row : M::PlantStructDatabase()) {
        // insert() reports false for a value already in the set, which is how a repeated id or
        // name shows up.
        EXPECT_TRUE(seenIds.insert(row.id).second) << row.id;
        EXPECT_TRUE(seenNames.insert(row.plantName).second) << row.plantName;
        // The two fields must agree: an upgrade card names a base plant, and no other row does.
        EXPECT_EQ(row.IsPurpleCard, !row.BasePlantName.empty()) << row.plantName;
        if (row.IsPurpleCard) {
            auto base = M::GetPlantStructByName(row.BasePlantName);
            EXPECT_NE(base.id, 0) << row.plantName;
            // The sentence uses the base plant's Chinese name, so renaming a base means changing
            // its upgrade card's text too.
            EXPECT_NE(row.CompletedIntroduction.find("，需要种在" + base.ChineseName + "上"),
                      std::string::npos)
                << row.plantName;
        }
        // The almanac's numbers are the row's own.
        EXPECT_NE(row.CompletedIntroduction.find("消耗阳光：" + std::to_string(row.Cost) + "\n"),
                  std::string::npos)
            << row.plantName;
        EXPECT_NE(row.CompletedIntroduction.find("基础血量：" + std::to_string(row.HP) + "\n"),
                  std::string::npos)
            << row.plantName;
    }
    // The huge cooldown must be written out in full digits; default stream formatting of a
    // floating-point number would give 5e+08.
    EXPECT_NE(
        M::GetPlantStructByName("Phonograph").CompletedIntroduction.find("卡牌冷却：500000000秒"),
        std::string::npos);
}

// Every environment pair of the variant table names two catalogue plants, and the variant's
// almanac text names that base plant.
TEST(PlantCatalogue, VariantTableAgreesWithTheAlmanac) {
    auto table = eng::resources::loadJson("Json/EnviornmentPlants");
    ASSERT_TRUE(table);
    ASSERT_TRUE((*table)["items"].is_array());
    // An environment and base plant together may occur only once, so each pair leads to a single
    // variant. The variant names are collected without that demand.
    std::set<std::pair<std::string, std::string>> keys;
    std::set<std::string> variants;
    for (const auto& item : (*table)["items"]) {
        // The key spelling has to match the JSON data exactly, including "Enviornment".
        std::string name = item["Name"], env = item["Enviornment"], raw = item["Raw"];
        EXPECT_TRUE(keys.insert({env, raw}).second) << env << " " << raw << " twice";
        variants.insert(name);
        auto variant = M::GetPlantStructByName(name);
        auto base = M::GetPlantStructByName(raw);
        ASSERT_NE(variant.id, 0) << name;
        ASSERT_NE(base.id, 0) << raw;
        // A variant is grown from its base by the environment and must not be an upgrade card as
        // well.
        EXPECT_FALSE(variant.IsPurpleCard) << name;
        EXPECT_NE(variant.CompletedIntroduction.find("植物类型：变种植物\n基础植物：" +
                                                     base.ChineseName + "\n"),
                  std::string::npos)
            << name;
    }
    // A plant the almanac calls a variant can be grown from its base.
    for (const auto& row : M::PlantStructDatabase()) {
        // The same link checked from the other side. Upgrade cards are left out, even if their
        // text mentions the variant type.
        if (!row.IsPurpleCard && row.CompletedIntroduction.find("变种植物") != std::string::npos) {
            EXPECT_TRUE(variants.contains(row.plantName)) << row.plantName;
        }
    }
    // The level-6 dialogue: a stump on a day lawn becomes a torchwood.
    EXPECT_TRUE(keys.contains({"Day", "Wood"}));
    // A few pairs are named outright, so losing one of them from the table fails here even if the
    // remaining rows agree. Only the first entry spells out std::pair; the others take its type.
    for (auto [env, raw] : {std::pair{"Forest", "SunFlower"},
                            {"SnowIce", "CommonShooter"},
                            {"Steel", "WallNut"},
                            {"Forest_P", "WallNut"}})
        EXPECT_TRUE(keys.contains({env, raw})) << env << " " << raw;
}

}  // namespace
