/*
 * Holds the plant catalogue as a table in code and answers lookups over it. The first call to
 * PlantStructDatabase builds the list: rows() makes the bare records, applyTexts adds the almanac
 * words from a JSON resource, and the result is kept for the rest of the run. The lookups scan
 * that one list from the front, so row order decides which record wins when a key is shared.
 * Missing texts are logged and leave the two introduction strings empty, while the numbers stay
 * usable.
 */
#include "plants/plant_struct.h"

#include <cctype>
#include <cmath>
#include <sstream>

#include "platform/json.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace {

using E = EnvironmentType;

// The resource is read as an object keyed by plantName. Each value is an object with the strings
// brief, basePlant, environment and ability, and the string arrays terms and remarks.
constexpr const char* kTextsKey = "Json/Almanac/PlantTexts";

std::string number(float v) {
    std::ostringstream os;
    if (std::floor(v) == v)
        os << static_cast<long long>(v);
    else
        os << v;
    return os.str();
}

// A null baseName becomes an empty string here, because a std::string must not be built from a
// null pointer.
PlantStruct row(int32_t id, const char* name, const char* chinese, int32_t getLevel, int32_t cost,
                int32_t hp, float cd, E env, bool purple, const char* baseName) {
    // The values are positional and must follow the field order of PlantStruct. The two empty
    // braces are briefIntroduction and CompletedIntroduction, which applyTexts fills later.
    return {id,   getLevel, cost, hp, cd,     env,
            name, chinese,  {},   {}, purple, baseName ? baseName : ""};
}

// A missing key or a value that is not a string gives an empty string, so callers can join the
// result without a check.
std::string textOf(const eng::Json& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Elements that are not strings are skipped. A missing key or a value that is not an array gives
// an empty list, so the loops in applyTexts simply add nothing.
std::vector<std::string> linesOf(const eng::Json& entry, const char* key) {
    std::vector<std::string> out;
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_array()) return out;
    for (const auto& l : *it)
        if (l.is_string()) out.push_back(l.get<std::string>());
    return out;
}

// The almanac card: the words come from the data text, the numbers from the row itself, so the
// card and the table always agree.
void applyTexts(PlantStruct& p, const eng::Json& entry) {
    p.briefIntroduction = textOf(entry, "brief");
    // The base plant shown on the card comes from the JSON entry, not from the row's
    // BasePlantName, so a change to one has to be made in the other as well.
    const std::string base = textOf(entry, "basePlant");
    std::string t = p.ChineseName + "：\n植物类型：";
    if (base.empty()) {
        t += "基础植物";
    } else {
        t += "变种植物";
        // The planting note needs both a purple row and a base plant in the text; a purple row
        // whose entry lacks basePlant is labelled as a basic plant.
        if (p.IsPurpleCard) t += "，需要种在" + base + "上";
        t += "\n基础植物：" + base;
    }
    t += "\n所属环境：" + textOf(entry, "environment");
    // For CommonShooter this line and the next two end in 75, 300 and 7.5秒.
    t += "\n消耗阳光：" + std::to_string(p.Cost);
    t += "\n基础血量：" + std::to_string(p.HP);
    t += "\n卡牌冷却：" + number(p.CD) + "秒";
    t += "\n植物能力：<color=green>" + textOf(entry, "ability") + "</color>";
    for (const auto& term : linesOf(entry, "terms")) t += "\n<color=yellow>" + term + "</color>";
    for (const auto& remark : linesOf(entry, "remarks")) t += "\n<color=red>" + remark + "</color>";
    p.CompletedIntroduction = std::move(t);
}

// Changes the rows in place. A plant without an entry is logged and passed over, and the others
// still get their texts.
void applyTexts(std::vector<PlantStruct>& rows) {
    const auto texts = eng::resources::loadJson(kTextsKey);
    if (!texts || !texts->is_object()) {
        eng::log::info(std::string("No almanac texts in ") + kTextsKey);
        return;
    }
    for (auto& p : rows) {
        // The match is by exact plantName, so renaming a row means renaming its key in the JSON
        // too.
        auto it = texts->find(p.plantName);
        if (it != texts->end() && it->is_object())
            applyTexts(p, *it);
        else
            eng::log::info("No almanac text for " + p.plantName);
    }
}

// Ids have gaps and are not sorted (104 stands before 101), so an id can't serve as an index.
// GetLevel values repeat: 57 belongs to both ForestSmallPuff and ForestSunShroom. Each purple row
// names a base plant, and no other row does.
std::vector<PlantStruct> rows() {
    const char* none = nullptr;
    return {
        row(1, "CommonShooter", "豌豆射手", 1, 75, 300, 7.5f, E::Day, false, none),
        row(2, "SunFlower", "向日葵", 2, 50, 300, 7.5f, E::Day, false, none),
        row(3, "WallNut", "坚果", 3, 50, 4000, 30, E::Day, false, none),
        row(4, "Squash", "窝瓜", 4, 50, 300, 30, E::Day, false, none),
        row(5, "Wood", "原始树桩", 6, 100, 1000, 5, E::Day, false, none),
        row(6, "Torchwood", "火炬树桩", 5, 175, 500, 7.5f, E::Day, false, none),
        row(7, "Repeater", "双发射手", 7, 200, 300, 7.5f, E::Day, false, none),
        row(8, "Spikeweed", "地刺", 8, 100, 1000, 20, E::Day, false, none),
        row(9, "MelonPult", "西瓜投手", 9, 300, 500, 7.5f, E::Day, false, none),
        row(10, "CherryBomb", "樱桃炸弹", 253, 150, 300, 35, E::Day, false, none),
        row(11, "PotatoMine", "土豆地雷", 11, 25, 300, 30, E::Day, false, none),
        row(13, "SmallPuff", "小喷菇", 10, 0, 300, 7.5f, E::Day, false, none),
        row(14, "SunShroom", "阳光菇", 12, 25, 300, 7.5f, E::Day, false, none),
        row(15, "FumeShroom", "大喷菇", 13, 75, 300, 7.5f, E::Day, false, none),
        row(16, "TallNut", "高坚果", 253, 125, 8000, 30, E::Day, false, none),
        row(17, "Chomper", "大嘴花", 14, 175, 300, 7.5f, E::Day, false, none),
        row(18, "HypnoShroom", "魅惑菇", 15, 75, 300, 30, E::Day, false, none),
        row(19, "DoomShroom", "毁灭菇", 16, 125, 300, 50, E::Day, false, none),
        row(104, "DiamonWood", "森林树桩", 51, 225, 2000, 7.5f, E::Forest, false, none),
        row(101, "ForestSunFlower", "森林向日葵", 52, 75, 300, 7.5f, E::Forest, false, none),
        row(102, "ForestWallNut", "森林坚果", 53, 150, 6000, 30, E::Forest, false, none),
        row(103, "ForestSpikeweed", "森林地刺", 54, 125, 1000, 7.5f, E::Forest, false, none),
        row(105, "ForestMelonPult", "毒西瓜投手", 55, 450, 500, 7.5f, E::Forest, false, none),
        row(106, "OakArcher", "橡木弓箭手", 56, 175, 300, 7.5f, E::Forest, false, none),
        row(107, "ForestSmallPuff", "毒烟小喷菇", 57, 15, 300, 15, E::Forest, false, none),
        row(108, "ForestSunShroom", "荧光蘑菇", 57, 35, 300, 7.5f, E::Forest, false, none),
        row(109, "ForestFumeShroom", "毒烟大喷菇", 58, 150, 300, 7.5f, E::Forest, false, none),
        row(110, "WoodWallNut", "木壳坚果", 59, 150, 500, 30, E::Forest, false, none),
        row(201, "SnowPea", "寒冰射手", 242, 175, 300, 7.5f, E::SnowIce, false, none),
        row(203, "WinterMelonPult", "冰西瓜投手", 242, 500, 500, 7.5f, E::SnowIce, false, none),
        row(204, "WinterSunFlower", "冰封向日葵", 242, 100, 100, 7.5f, E::SnowIce, false, none),
        row(301, "SteelWallNut", "铁刺坚果", 243, 125, 1000, 30, E::Steel, false, none),
        row(1001, "ForestMelonPult_P", "污染毒西瓜投手", 60, 200, 500, 50, E::Special, true,
            "ForestMelonPult"),
        row(1002, "GatlingPea", "机枪射手", 243, 250, 800, 50, E::Special, true, "Repeater"),
        row(1003, "SymbioticForestTorchWood", "共生森林火炬树桩", 246, 300, 3000, 30, E::Special,
            true, "DiamonWood"),
        row(2001, "Phonograph", "故事最初的留声机", 56, 50, 500, 500000000, E::Phonograph, false,
            none),
        row(3001, "JalapenoGatlingPea", "辣椒机枪射手", 201, 350, 800, 30, E::Collaboration, true,
            "Repeater"),
    };
}

// The texts have to be applied here, since the list is const once PlantStructDatabase has stored
// it.
std::vector<PlantStruct> build() {
    std::vector<PlantStruct> all = rows();
    applyTexts(all);
    return all;
}

}  // namespace

const std::vector<PlantStruct>& PlantStructManager::PlantStructDatabase() {
    // Built once, on the first call, so the returned reference stays good until the program exits.
    // Texts that failed to load at that moment are not tried again.
    static const std::vector<PlantStruct> database = build();
    return database;
}

// No row has id 0, so an id of 0 or an empty plantName in the result marks a miss.
PlantStruct PlantStructManager::GetPlantStructById(int32_t PlantStructId) {
    for (const auto& p : PlantStructDatabase())
        if (p.id == PlantStructId) return p;
    return {};
}

// The comparison is exact and case-sensitive.
PlantStruct PlantStructManager::GetPlantStructByName(std::string_view PlantStructName) {
    for (const auto& p : PlantStructDatabase())
        if (p.plantName == PlantStructName) return p;
    return {};
}

// With a shared level only the earliest row is returned: 253 gives CherryBomb and not TallNut.
// GetPlantStructsByGetLevel gives both.
PlantStruct PlantStructManager::GetPlantStructByGetLevel(int32_t GetLevel) {
    for (const auto& p : PlantStructDatabase())
        if (p.GetLevel == GetLevel) return p;
    return {};
}

// Level 242, for example, gives SnowPea, WinterMelonPult and WinterSunFlower, in that order.
std::vector<PlantStruct> PlantStructManager::GetPlantStructsByGetLevel(int32_t GetLevel) {
    std::vector<PlantStruct> out;
    for (const auto& p : PlantStructDatabase())
        if (p.GetLevel == GetLevel) out.push_back(p);
    return out;
}

// An environment without rows, such as Other, gives an empty list.
std::vector<PlantStruct> PlantStructManager::GetPlantStructByEnvironment(EnvironmentType envType) {
    std::vector<PlantStruct> out;
    for (const auto& p : PlantStructDatabase())
        if (p.envType == envType) out.push_back(p);
    return out;
}

std::vector<PlantStruct> PlantStructManager::MatchPlantStruct(std::string_view field,
                                                              const std::any& value) {
    std::string lower(field);
    // The cast to unsigned char is required: tolower is undefined for negative values, which a
    // plain char can hold for bytes outside ASCII.
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "id") {
        // The pointer form of any_cast gives null on a type mismatch instead of throwing, and it
        // does not convert, so an int64_t id yields an empty list. An int32_t id with no row
        // yields one default record.
        if (const auto* id = std::any_cast<int32_t>(&value)) return {GetPlantStructById(*id)};
        return {};
    }
    if (lower == "envtype") {
        if (const auto* env = std::any_cast<EnvironmentType>(&value))
            return GetPlantStructByEnvironment(*env);
        return {};
    }
    // Only an unknown field name is logged; a value of the wrong type returns an empty list
    // silently.
    eng::log::warn("无法识别的字段：" + std::string(field));
    return {};
}

PlantStruct PlantStructManager::GetCardStructByName(std::string_view name) {
    PlantStruct found = GetPlantStructByName(name);
    // The catalogue comes first, so a row named "Present" would take precedence over the gift
    // below. Other unknown names return the default record here.
    if (!found.plantName.empty() || name != "Present") return found;
    // The gift box has no almanac page: it becomes one of the catalogue's plants.
    static const PlantStruct gift{0,         241,        100,
                                  300,       7.5f,       EnvironmentType::Other,
                                  "Present", "随机礼盒", "随机变成一种植物",
                                  {},        false,      ""};
    // The gift has id 0, just like a miss, so callers must tell the two apart by plantName. It is
    // not in the list and does not count in GetDataBaseLength.
    return gift;
}

int32_t PlantStructManager::GetDataBaseLength() {
    return static_cast<int32_t>(PlantStructDatabase().size());
}
