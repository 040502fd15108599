#include "plants/plant_struct.h"

#include <cctype>
#include <cmath>
#include <sstream>

#include "platform/log.h"

namespace {

using E = EnvironmentType;

// Almanac text parts; the numbers come from the row itself so the card and the table agree.
struct Intro {
    const char* brief;
    const char* envLabel;
    const char* basePlant;  // display name of the base plant, variants only
    const char* ability;
    const char* remark;  // red line, may be null
};

std::string number(float v) {
    std::ostringstream os;
    if (std::floor(v) == v)
        os << static_cast<long long>(v);
    else
        os << v;
    return os.str();
}

PlantStruct row(int32_t id, const char* name, const char* chinese, int32_t getLevel, int32_t cost,
                int32_t hp, float cd, E env, bool purple, const char* baseName, const Intro& in) {
    PlantStruct p{id,   getLevel, cost,     hp, cd,     env,
                  name, chinese,  in.brief, {}, purple, baseName ? baseName : ""};
    std::string t = std::string(chinese) + "：\n植物类型：";
    if (!in.basePlant) {
        t += "基础植物";
    } else {
        t += "变种植物";
        if (purple) t += std::string("，需要种在") + in.basePlant + "上";
        t += std::string("\n基础植物：") + in.basePlant;
    }
    t += std::string("\n所属环境：") + in.envLabel;
    t += "\n消耗阳光：" + std::to_string(cost);
    t += "\n基础血量：" + std::to_string(hp);
    t += "\n卡牌冷却：" + number(cd) + "秒";
    t += std::string("\n植物能力：<color=green>") + in.ability + "</color>";
    if (in.remark) t += std::string("\n<color=red>") + in.remark + "</color>";
    p.CompletedIntroduction = std::move(t);
    return p;
}

constexpr const char* kDay = "草地-白天";
constexpr const char* kNight = "草地-黑夜";
constexpr const char* kForest = "森林";
constexpr const char* kPolluted = "森林-污染";
constexpr const char* kSnow = "雪地";
constexpr const char* kSteel = "钢铁";

std::vector<PlantStruct> build() {
    const char* none = nullptr;
    return {
        row(1, "CommonShooter", "豌豆射手", 1, 75, 300, 7.5f, E::Day, false, none,
            {"射出豌豆", kDay, none, "每1.4秒向前方发射一颗豌豆子弹，对敌方单体造成20点普通伤害。",
             none}),
        row(2, "SunFlower", "向日葵", 2, 50, 300, 7.5f, E::Day, false, none,
            {"生产阳光", kDay, none,
             "种下6秒后生产第一份25点的阳光，之后每25秒生产一份；受冻时每49秒，强化时每17秒。",
             none}),
        row(3, "WallNut", "坚果", 3, 50, 4000, 30, E::Day, false, none,
            {"挡住僵尸的去路", kDay, none,
             "外壳坚硬，能长时间挡住啃食它的僵尸；血量降到三分之二和三分之一时外壳先后出现裂痕。",
             none}),
        row(4, "Squash", "窝瓜", 4, 50, 300, 30, E::Day, false, none,
            {"压扁靠近的僵尸", kDay, none, "僵尸靠近时跳起，压扁落点上的僵尸。", none}),
        row(5, "Wood", "原始树桩", 6, 100, 1000, 5, E::Day, false, none,
            {"种在白天的草地上会变成火炬树桩", kDay, none,
             "自身没有攻击能力，但很结实；种在白天的草地上会变成火炬树桩，种在森林里会变成森林树桩"
             "。",
             none}),
        row(6, "Torchwood", "火炬树桩", 5, 175, 500, 7.5f, E::Day, false, none,
            {"点燃穿过的豌豆", kDay, "原始树桩",
             "同一行穿过它的豌豆会变成火焰豌豆，伤害翻倍（40点，强化时60点）；寒冰豌豆和孢子不受影"
             "响。",
             "原始树桩种在白天的草地上就会变成火炬树桩。"}),
        row(7, "Repeater", "双发射手", 7, 200, 300, 7.5f, E::Day, false, none,
            {"一次发射两颗豌豆", kDay, none,
             "每1.4秒向前方连续发射两颗豌豆子弹，每颗造成20点普通伤害。", none}),
        row(8, "Spikeweed", "地刺", 8, 100, 1000, 20, E::Day, false, none,
            {"扎伤踩过它的僵尸", kDay, none,
             "每0.83秒扎两次站在它身上的同一行僵尸，每次14点伤害，铁门挡不住；僵尸不会啃食它。",
             none}),
        row(9, "MelonPult", "西瓜投手", 9, 300, 500, 7.5f, E::Day, false, none,
            {"投掷沉重的西瓜", kDay, none, "向前方的僵尸投掷西瓜，造成大量伤害并波及周围的僵尸。",
             none}),
        row(10, "CherryBomb", "樱桃炸弹", 253, 150, 300, 35, E::Day, false, none,
            {"炸飞一片僵尸", kDay, none, "种下后很快爆炸，消灭周围一格范围内的所有僵尸。", none}),
        row(11, "PotatoMine", "土豆地雷", 11, 25, 300, 30, E::Day, false, none,
            {"埋伏在地下的地雷", kDay, none, "出土需要一段时间，出土后碰到它的僵尸会被炸飞。",
             none}),
        row(13, "SmallPuff", "小喷菇", 10, 0, 300, 7.5f, E::Day, false, none,
            {"免费的短程射手", kNight, none, "向前方短距离发射孢子，对敌方单体造成普通伤害。",
             none}),
        row(14, "SunShroom", "阳光菇", 12, 25, 300, 7.5f, E::Day, false, none,
            {"会长大的阳光生产者", kNight, none,
             "每25秒生产一份15点的小阳光，种下80秒后长大，之后每份阳光25点。", none}),
        row(15, "FumeShroom", "大喷菇", 13, 75, 300, 7.5f, E::Day, false, none,
            {"喷出穿透的烟雾", kNight, none, "向前方喷出烟雾，伤害烟雾中的所有僵尸。", none}),
        row(16, "TallNut", "高坚果", 253, 125, 8000, 30, E::Day, false, none,
            {"又高又硬的墙", kDay, none,
             "比坚果更加坚硬，撑杆跳的僵尸也无法越过它；血量降到三分之二和三分之一时外壳先后出现裂"
             "痕。",
             none}),
        row(17, "Chomper", "大嘴花", 14, 175, 300, 7.5f, E::Day, false, none,
            {"一口吞下一只僵尸", kDay, none,
             "一口吞下面前的一只僵尸，之后咀嚼42秒，咀嚼期间不能再吃。", none}),
        row(18, "HypnoShroom", "魅惑菇", 15, 75, 300, 30, E::Day, false, none,
            {"让僵尸倒戈", kNight, none, "被僵尸啃食后，吃下它的僵尸会掉头为你作战。", none}),
        row(19, "DoomShroom", "毁灭菇", 16, 125, 300, 50, E::Day, false, none,
            {"威力巨大的爆炸", kNight, none, "爆炸消灭大片范围内的所有僵尸，并留下一个弹坑。",
             "弹坑在180秒内无法种植。"}),
        row(104, "DiamonWood", "森林树桩", 51, 225, 2000, 7.5f, E::Forest, false, none,
            {"森林里长出的坚韧树桩", kForest, "原始树桩",
             "同一行穿过它的豌豆和火焰豌豆会变成森林豌豆，每转换一颗消耗自身25点血量；转换火焰豌豆"
             "时还会产出一份阳光。",
             "原始树桩种在森林里就会变成森林树桩。"}),
        row(101, "ForestSunFlower", "森林向日葵", 52, 75, 300, 7.5f, E::Forest, false, none,
            {"在森林里生产阳光", kForest, "向日葵",
             "每25秒生产一份25点的阳光和一份15点的森林阳光，并为周围一格内的植物恢复20点血量、解除"
             "冰冻和灼热；场上阳光多于1000时，改为每棵植物消耗25点阳光，恢复它5%的血量再加40点。",
             none}),
        row(102, "ForestWallNut", "森林坚果", 53, 150, 6000, 30, E::Forest, false, none,
            {"长满青苔的坚果", kForest, "坚果",
             "比坚果更加坚硬，每10秒恢复10点血量，受到的治疗翻倍；啃食它的僵尸会中1层毒。", none}),
        row(103, "ForestSpikeweed", "森林地刺", 54, 125, 1000, 7.5f, E::Forest, false, none,
            {"带刺的藤蔓", kForest, "地刺",
             "每0.83秒扎两次站在它身上的同一行僵尸，每次20点伤害，并引爆一次它们身上的毒。", none}),
        row(105, "ForestMelonPult", "毒西瓜投手", 55, 450, 500, 7.5f, E::Forest, false, none,
            {"投掷有毒的西瓜", kForest, "西瓜投手", "投掷带毒的西瓜，让被砸中的僵尸中毒。", none}),
        row(106, "OakArcher", "橡木弓箭手", 56, 175, 300, 7.5f, E::Forest, false, none,
            {"射出锋利的箭", kForest, none,
             "向前方射出箭矢，造成30点伤害，目标身上每有一层毒再多造成20点；箭矢能射中隐匿的僵尸，"
             "飞行1秒后消失。",
             none}),
        row(107, "ForestSmallPuff", "毒烟小喷菇", 57, 15, 300, 15, E::Forest, false, none,
            {"喷出带毒的孢子", kForest, "小喷菇", "向前方短距离发射毒孢子，让僵尸中毒。", none}),
        row(108, "ForestSunShroom", "荧光蘑菇", 57, 35, 300, 7.5f, E::Forest, false, none,
            {"在森林里发光的阳光菇", kForest, "阳光菇",
             "像阳光菇一样生产阳光，并额外生产一份森林阳光（长大前只值2点）；死亡时让脚下同一行的僵"
             "尸中10层毒。",
             none}),
        row(109, "ForestFumeShroom", "毒烟大喷菇", 58, 150, 300, 7.5f, E::Forest, false, none,
            {"喷出带毒的烟雾", kForest, "大喷菇", "向前方喷出毒烟，让烟雾中的所有僵尸中毒。",
             none}),
        row(110, "WoodWallNut", "木壳坚果", 59, 150, 500, 30, E::Forest, false, none,
            {"污染森林里长出的坚果", kPolluted, "坚果",
             "每次被啃食都向八个方向射出木刺，每根造成5点伤害并附加1层毒；失去血量时长出木壳护甲（"
             "每层坚韧20点，森林里50点）；受到的治疗只有五分之一。",
             "坚果种在被污染的森林地块上就会变成木壳坚果。"}),
        row(201, "SnowPea", "寒冰射手", 242, 175, 300, 7.5f, E::SnowIce, false, none,
            {"射出冰冻豌豆", kSnow, "豌豆射手", "发射冰冻豌豆，伤害并减速僵尸。", none}),
        row(203, "WinterMelonPult", "冰西瓜投手", 242, 500, 500, 7.5f, E::SnowIce, false, none,
            {"投掷冰冻西瓜", kSnow, "西瓜投手", "投掷冰冻西瓜，造成大量伤害并减速周围的僵尸。",
             none}),
        row(204, "WinterSunFlower", "冰封向日葵", 242, 100, 100, 7.5f, E::SnowIce, false, none,
            {"冻在冰里的向日葵", kSnow, "向日葵",
             "每秒生产一份5点的阳光，10秒后解冻变回向日葵；提前被吃掉或铲掉时也会变回向日葵。",
             none}),
        row(301, "SteelWallNut", "铁刺坚果", 243, 125, 1000, 30, E::Steel, false, none,
            {"包着铁刺的坚果", kSteel, "坚果",
             "啃食它的僵尸会被铁刺扎伤（伤害为啃食的一半，最多100点）并被推开；它被摧毁或铲掉后会变"
             "回一个坚果。",
             none}),
        row(1001, "ForestMelonPult_P", "污染毒西瓜投手", 60, 200, 500, 50, E::Special, true,
            "ForestMelonPult",
            {"被污染的毒西瓜投手", kPolluted, "毒西瓜投手",
             "投掷污染的毒西瓜，每颗让被砸中的僵尸中5层毒（毒西瓜为3层），溅射范围更大，溅到的僵尸"
             "中2层毒。",
             none}),
        row(1002, "GatlingPea", "机枪射手", 243, 250, 800, 50, E::Special, true, "Repeater",
            {"一次性发射大量豌豆子弹", kDay, "双发射手",
             "每1.4秒向前方连续发射四颗豌豆子弹，每颗造成20点普通伤害。", none}),
        row(1003, "SymbioticForestTorchWood", "共生森林火炬树桩", 246, 300, 3000, 30, E::Special,
            true, "DiamonWood",
            {"与周围植物共生的树桩", kForest, "森林树桩",
             "同一行穿过它的豌豆和火焰豌豆会变成森林豌豆，不消耗血量，每颗的伤害增加它最大血量的百"
             "分之一；前19次转换各产出一份阳光。场上已有共生森林火炬树桩时再种下一棵，会与场上所有"
             "植"
             "物共鸣：恢复它们最大血量的五分之一，坚果类植物的最大血量再提高十分之一。",
             none}),
        row(2001, "Phonograph", "故事最初的留声机", 56, 50, 500, 500000000, E::Phonograph, false,
            none,
            {"播放一段古老的乐曲", "任意", none, "种下后播放它珍藏的乐曲。",
             "每场战斗只能种植一次。"}),
        row(3001, "JalapenoGatlingPea", "辣椒机枪射手", 201, 350, 800, 30, E::Collaboration, true,
            "Repeater",
            {"发射火焰豌豆的机枪射手", "联动", "双发射手",
             "每1.4秒向前方连续发射四颗火焰豌豆，每颗造成40点火焰伤害；被摧毁时在所在的一行燃起火焰"
             "，烧伤这一行的僵尸。",
             none}),
    };
}

}  // namespace

const std::vector<PlantStruct>& PlantStructManager::PlantStructDatabase() {
    static const std::vector<PlantStruct> database = build();
    return database;
}

PlantStruct PlantStructManager::GetPlantStructById(int32_t PlantStructId) {
    for (const auto& p : PlantStructDatabase())
        if (p.id == PlantStructId) return p;
    return {};
}

PlantStruct PlantStructManager::GetPlantStructByName(std::string_view PlantStructName) {
    for (const auto& p : PlantStructDatabase())
        if (p.plantName == PlantStructName) return p;
    return {};
}

PlantStruct PlantStructManager::GetPlantStructByGetLevel(int32_t GetLevel) {
    for (const auto& p : PlantStructDatabase())
        if (p.GetLevel == GetLevel) return p;
    return {};
}

std::vector<PlantStruct> PlantStructManager::GetPlantStructsByGetLevel(int32_t GetLevel) {
    std::vector<PlantStruct> out;
    for (const auto& p : PlantStructDatabase())
        if (p.GetLevel == GetLevel) out.push_back(p);
    return out;
}

std::vector<PlantStruct> PlantStructManager::GetPlantStructByEnvironment(EnvironmentType envType) {
    std::vector<PlantStruct> out;
    for (const auto& p : PlantStructDatabase())
        if (p.envType == envType) out.push_back(p);
    return out;
}

std::vector<PlantStruct> PlantStructManager::MatchPlantStruct(std::string_view field,
                                                              const std::any& value) {
    std::string lower(field);
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "id") {
        if (const auto* id = std::any_cast<int32_t>(&value)) return {GetPlantStructById(*id)};
        return {};
    }
    if (lower == "envtype") {
        if (const auto* env = std::any_cast<EnvironmentType>(&value))
            return GetPlantStructByEnvironment(*env);
        return {};
    }
    eng::log::warn("无法识别的字段：" + std::string(field));
    return {};
}

PlantStruct PlantStructManager::GetCardStructByName(std::string_view name) {
    PlantStruct found = GetPlantStructByName(name);
    if (!found.plantName.empty() || name != "Present") return found;
    // The gift box has no almanac page: it becomes one of the catalogue's plants.
    static const PlantStruct gift{0,         241,        100,
                                  300,       7.5f,       EnvironmentType::Other,
                                  "Present", "随机礼盒", "随机变成一种植物",
                                  {},        false,      ""};
    return gift;
}

int32_t PlantStructManager::GetDataBaseLength() {
    return static_cast<int32_t>(PlantStructDatabase().size());
}
