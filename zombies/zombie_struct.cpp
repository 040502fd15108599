/*
 * Holds the walker table and answers lookups over it. The numbers and names are written in code,
 * while the introductions are merged in from a JSON resource when the table is first asked for.
 * After that the table is constant and shared, and the queries scan it from the top through two
 * small templates, one collecting every match and one stopping at the first. Row order therefore
 * decides which record a single lookup returns. Callers get copies, except from the accessor that
 * hands out the table itself.
 */
#include "zombies/zombie_struct.h"

#include <cctype>
#include <utility>

#include "platform/json.h"
#include "platform/log.h"
#include "platform/resources.h"

// The parameter order is the column order of the table rows. The last four numbers share one type,
// so swapped values would still compile. In the initialisers, the name inside std::move is the
// parameter, not the member.
ZombieStruct::ZombieStruct(int32_t id, int32_t Cost, int32_t CD, EnvironmentType envType,
                           std::string zombieName, std::string ChineseName,
                           std::string ZombieIntroduction, int32_t baseHP, int32_t armor1HP,
                           int32_t armor2HP, int32_t showLevel)
    : id(id),
      Cost(Cost),
      CD(CD),
      envType(envType),
      zombieName(std::move(zombieName)),
      ChineseName(std::move(ChineseName)),
      ZombieIntroduction(std::move(ZombieIntroduction)),
      BaseHP(baseHP),
      Armor1HP(armor1HP),
      Armor2HP(armor2HP),
      showLevel(showLevel) {}

namespace {

using E = EnvironmentType;
constexpr const char* kTextsKey = "Json/Almanac/ZombieTexts";

// Introductions stay empty here and are filled in by buildDatabase(). Ids have gaps between
// groups, so an id is not an index. Where rows share a cost, the earlier one wins a lookup by
// cost: 50 yields id 3, though ids 4 and 5 cost the same. A showLevel of -1 marks every row but
// the last, which has 202.
std::vector<ZombieStruct> rows() {
    return {
        {1, 25, 0, E::Day, "ZombieNormal", "普通僵尸", {}, 270, 0, 0, -1},
        {2, 40, 0, E::Day, "ConeZombie", "路障僵尸", {}, 270, 370, 0, -1},
        {3, 50, 0, E::Day, "BucketZombie", "铁桶僵尸", {}, 270, 1100, 0, -1},
        {4, 50, 0, E::Day, "PolevaulterZombie", "撑杆跳僵尸", {}, 500, 0, 0, -1},
        {5, 50, 0, E::Day, "ScreenDoorZombie", "铁网门僵尸", {}, 270, 0, 1100, -1},
        {6, 40, 0, E::Day, "PeaShooterZ", "豌豆射手僵尸", {}, 300, 0, 0, -1},
        {7, 50, 0, E::Day, "FirePeaShooterZ", "火焰豌豆射手僵尸", {}, 300, 0, 0, -1},
        {8, 60, 0, E::Day, "RepeaterZ", "双发射手僵尸", {}, 400, 0, 0, -1},
        {9, 100, 0, E::Day, "GatlingPeaZ", "机枪豌豆僵尸", {}, 300, 500, 0, -1},
        {10, 100, 0, E::Day, "BucketScreenDoorZombie", "铁桶铁网门僵尸", {}, 270, 1100, 1100, -1},
        {11, 50, 0, E::Day, "PaperZombie", "报纸僵尸", {}, 500, 200, 0, -1},
        {12, 50, 0, E::Day, "SunFlowerZ", "向日葵僵尸", {}, 300, 0, 0, -1},
        {13, 10, 0, E::Day, "Chicken", "鸡", {}, 100, 0, 0, -1},
        {14, 75, 0, E::Day, "ChickenZombie", "鸡贼僵尸", {}, 500, 0, 0, -1},
        {15, 500, 0, E::Day, "RepeaterPaperZombie", "双发射手二爷", {}, 720, 300, 0, -1},
        {16, 100, 0, E::Day, "Ghost", "幽灵", {}, 300, 0, 0, -1},
        {17, 200, 0, E::Day, "BowlingBallZombie", "胖哥哥", {}, 600, 0, 0, -1},
        {18, 100, 0, E::Day, "FootballZombie", "橄榄球僵尸", {}, 270, 1400, 0, -1},
        {19, 25, 0, E::Day, "BackupDancer", "伴舞僵尸", {}, 270, 0, 0, -1},
        {101, 40, 0, E::Forest, "ForestZombie", "森林僵尸", {}, 300, 0, 0, -1},
        {102, 50, 0, E::Forest, "ForestConeZombie", "森林路障僵尸", {}, 300, 600, 0, -1},
        {103, 60, 0, E::Forest, "ForestBucketZombie", "森林铁桶僵尸", {}, 300, 1200, 0, -1},
        {104, 75, 0, E::Forest, "ForestScreenDoorZombie", "森林铁网门僵尸", {}, 300, 0, 1200, -1},
        {105, 50, 0, E::Forest, "LeafZombie", "森林草丛", {}, 500, 0, 0, -1},
        {106, 100, 0, E::Forest, "GrassMaker", "草丛制造者", {}, 1000, 0, 0, -1},
        {107, 75, 0, E::Forest, "ForestPolevaulterZombie", "森林撑杆僵尸", {}, 600, 0, 0, -1},
        {108, 100, 0, E::Forest, "ForestHiddenZombie", "森林隐匿僵尸", {}, 400, 0, 0, -1},
        {109, 300, 0, E::Forest, "HunterZombie", "狙击手僵尸", {}, 500, 500, 0, -1},
        {110, 300, 0, E::Forest, "FireGunZombie", "纵火僵尸", {}, 500, 900, 0, -1},
        {111, 150, 0, E::Forest, "ForestZombie_P", "污染森林僵尸", {}, 300, 0, 0, -1},
        {112, 0, 0, E::Forest, "Bushes", "森林灌木丛", {}, 300, 0, 0, -1},
        {201, 75, 0, E::SnowIce, "IceBlockZombie", "冰壳僵尸", {}, 300, 1800, 0, -1},
        {202, 50, 0, E::SnowIce, "IceShield", "冰块盾牌", {}, 1800, 0, 0, -1},
        {203, 150, 0, E::SnowIce, "YetiZombie", "“北极熊”", {}, 1500, 0, 0, -1},
        {301, 50, 0, E::Steel, "SteelZombie", "钢铁僵尸", {}, 540, 0, 0, -1},
        {302, 80, 0, E::Steel, "SteelConeZombie", "钢铁路障僵尸", {}, 540, 740, 0, -1},
        {303, 100, 0, E::Steel, "SteelBucketZombie", "钢铁铁桶僵尸", {}, 540, 2200, 0, -1},
        {3001, 175, 0, E::Collaboration, "TreePeopleZombie", "树人僵尸", {}, 1500, 0, 0, 202},
    };
}

// The almanac texts are data: one text per walker, by its key name.
std::vector<ZombieStruct> buildDatabase() {
    std::vector<ZombieStruct> all = rows();
    const auto texts = eng::resources::loadJson(kTextsKey);
    // Missing or malformed texts are not fatal: the walkers keep their numbers and have empty
    // introductions. The result is cached by the caller, so the load is not tried again later.
    if (!texts || !texts->is_object()) {
        eng::log::info(std::string("No almanac texts in ") + kTextsKey);
        return all;
    }
    for (auto& z : all) {
        // Texts are keyed by zombieName, so renaming a walker in the table also needs its key
        // renamed in the JSON. An entry that is not a string counts as missing and leaves that one
        // introduction empty.
        auto it = texts->find(z.zombieName);
        if (it != texts->end() && it->is_string())
            z.ZombieIntroduction = it->get<std::string>();
        else
            eng::log::info("No almanac text for " + z.zombieName);
    }
    return all;
}

template <class Pred>
std::vector<ZombieStruct> all(Pred pred) {
    std::vector<ZombieStruct> out;
    // Works on the finished table, so buildDatabase() must not use this helper or first(): that
    // would re-enter the initialisation of the static table.
    for (const auto& z : ZombieStructManager::ZombieStructDatabase())
        if (pred(z)) out.push_back(z);
    return out;
}

template <class Pred>
ZombieStruct first(Pred pred) {
    for (const auto& z : ZombieStructManager::ZombieStructDatabase())
        if (pred(z)) return z;
    // No match gives the empty record. Its id of 0 tells it apart, as table ids start at 1.
    return {};
}

}  // namespace

const std::vector<ZombieStruct>& ZombieStructManager::ZombieStructDatabase() {
    // Built on the first call and kept until the program exits, so the returned reference stays
    // valid. C++ guarantees that concurrent first calls build it only once.
    static const std::vector<ZombieStruct> database = buildDatabase();
    return database;
}

ZombieStruct ZombieStructManager::GetZombieStructById(int32_t ZombieStructId) {
    return first([&](const ZombieStruct& z) { return z.id == ZombieStructId; });
}

// Test the id of the result, not its cost, to detect a miss: cost 0 is a real match, id 112.
ZombieStruct ZombieStructManager::GetZombieStructByCost(int32_t Cost) {
    return first([&](const ZombieStruct& z) { return z.Cost == Cost; });
}

std::vector<ZombieStruct> ZombieStructManager::GetZombieStructByEnvironment(
    EnvironmentType envType) {
    return all([&](const ZombieStruct& z) { return z.envType == envType; });
}

std::vector<ZombieStruct> ZombieStructManager::GetZombieStructByLevel(int32_t level) {
    return all([&](const ZombieStruct& z) { return z.showLevel == level; });
}

std::vector<ZombieStruct> ZombieStructManager::MatchZombieStruct(std::string_view field,
                                                                 const std::any& value) {
    std::string lower(field);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes of non-ASCII text can be.
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "id") {
        // any_cast matches the exact type, so an id stored as a 64-bit integer gives an empty
        // list. An int32_t id that is not in the table gives a list with one empty record.
        if (const auto* id = std::any_cast<int32_t>(&value)) return {GetZombieStructById(*id)};
        return {};
    }
    if (lower == "envtype") {
        if (const auto* env = std::any_cast<EnvironmentType>(&value))
            return GetZombieStructByEnvironment(*env);
        return {};
    }
    // Only an unknown field name is logged; a value of the wrong type returns an empty list
    // silently.
    eng::log::warn("无法识别的字段：" + std::string(field));
    return {};
}

// Counts rows, 38 with the present table. It is no upper bound for ids, which reach 3001.
int32_t ZombieStructManager::GetDataBaseLength() {
    return static_cast<int32_t>(ZombieStructDatabase().size());
}
