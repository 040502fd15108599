#include "zombies/zombie_struct.h"

#include <cctype>
#include <utility>

#include "platform/log.h"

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

std::vector<ZombieStruct> buildDatabase() {
    return {
        {1, 25, 0, E::Day, "ZombieNormal", "普通僵尸", "耐久：270。\n最平平无奇的僵尸，像你一样。",
         270, 0, 0, -1},
        {2, 40, 0, E::Day, "ConeZombie", "路障僵尸",
         "耐久：270+370（一类）。\n头上的路障可以防御物理打击。", 270, 370, 0, -1},
        {3, 50, 0, E::Day, "BucketZombie", "铁桶僵尸",
         "耐久：270+1100（一类）。\n一只从厨房顺来的铁桶，敲起来当当响。\n要打穿它得多费些豌豆。",
         270, 1100, 0, -1},
        {4, 50, 0, E::Day, "PolevaulterZombie", "撑杆跳僵尸",
         "耐久：500。\n遇到第一株植物时会撑杆跳过去。\n落地以后就只能老老实实走路了。", 500, 0, 0,
         -1},
        {5, 50, 0, E::Day, "ScreenDoorZombie", "铁网门僵尸",
         "耐久：270+1100（二类）。\n铁门可以有效抵挡直线攻击，无法防御投掷物攻击。", 270, 0, 1100,
         -1},
        {6, 40, 0, E::Day, "PeaShooterZ", "豌豆射手僵尸",
         "耐久：300。\n头上长着一株豌豆射手，会朝植物开火。", 300, 0, 0, -1},
        {7, 50, 0, E::Day, "FirePeaShooterZ", "火焰豌豆射手僵尸",
         "耐久：300。\n它的豌豆带着火，打在植物身上格外疼。", 300, 0, 0, -1},
        {8, 60, 0, E::Day, "RepeaterZ", "双发射手僵尸", "耐久：400。\n一次打出两颗豌豆，从不吝啬。",
         400, 0, 0, -1},
        {9, 100, 0, E::Day, "GatlingPeaZ", "机枪豌豆僵尸",
         "耐久：300+500（一类）。\n戴着头盔的机枪手，连射起来停不下来。", 300, 500, 0, -1},
        {10, 100, 0, E::Day, "BucketScreenDoorZombie", "铁桶铁网门僵尸",
         "耐久：270+1100（一类）+1100（二类）。\n铁桶加铁门，全副武装。\n投掷物是对付它的好办法。",
         270, 1100, 1100, -1},
        {11, 50, 0, E::Day, "PaperZombie", "报纸僵尸",
         "耐久：500+200（一类）。\n报纸被打破以后会勃然大怒，加快脚步。", 500, 200, 0, -1},
        {12, 50, 0, E::Day, "SunFlowerZ", "向日葵僵尸",
         "耐久：300。\n头顶的向日葵会为僵尸们生产阳光。", 300, 0, 0, -1},
        {13, 10, 0, E::Day, "Chicken", "鸡", "耐久：100。", 100, 0, 0, -1},
        {14, 75, 0, E::Day, "ChickenZombie", "鸡贼僵尸",
         "耐久：500。\n背着一笼鸡，受伤时会把鸡放出来。", 500, 0, 0, -1},
        {15, 500, 0, E::Day, "RepeaterPaperZombie", "双发射手二爷",
         "耐久：720+300（一类）。\n一边读报一边开火的老前辈。\n报纸破了以后脾气更坏。", 720, 300, 0,
         -1},
        {16, 100, 0, E::Day, "Ghost", "幽灵", "耐久：300。\n飘忽不定，普通的子弹很难碰到它。", 300,
         0, 0, -1},
        {17, 200, 0, E::Day, "BowlingBallZombie", "胖哥哥", "耐久：600。\n体型巨大，一路滚过草坪。",
         600, 0, 0, -1},
        {18, 100, 0, E::Day, "FootballZombie", "橄榄球僵尸",
         "耐久：270+1400（一类）。\n戴着厚实的头盔，跑得飞快。", 270, 1400, 0, -1},
        {19, 25, 0, E::Day, "BackupDancer", "伴舞僵尸", "耐久：270。\n跟着领舞一起出场的僵尸。",
         270, 0, 0, -1},
        {101, 40, 0, E::Forest, "ForestZombie", "森林僵尸",
         "耐久：300。\n在森林里住久了，身上长出了青苔。", 300, 0, 0, -1},
        {102, 50, 0, E::Forest, "ForestConeZombie", "森林路障僵尸",
         "耐久：300+600（一类）。\n路障上爬满了藤蔓，比普通的更结实。", 300, 600, 0, -1},
        {103, 60, 0, E::Forest, "ForestBucketZombie", "森林铁桶僵尸",
         "耐久：300+1200（一类）。\n生锈的铁桶里长着蘑菇。", 300, 1200, 0, -1},
        {104, 75, 0, E::Forest, "ForestScreenDoorZombie", "森林铁网门僵尸",
         "耐久：300+1200（二类）。\n用木板和藤条加固过的铁门，直线攻击难以穿透。", 300, 0, 1200,
         -1},
        {105, 50, 0, E::Forest, "LeafZombie", "森林草丛",
         "耐久：500。\n藏在草丛里的僵尸，走近了才看得见。", 500, 0, 0, -1},
        {106, 100, 0, E::Forest, "GrassMaker", "草丛制造者",
         "耐久：1000。\n走到哪里，草丛就长到哪里。", 1000, 0, 0, -1},
        {107, 75, 0, E::Forest, "ForestPolevaulterZombie", "森林撑杆僵尸",
         "耐久：600。\n用树枝当撑杆，跳得比城里的同行还远。", 600, 0, 0, -1},
        {108, 100, 0, E::Forest, "ForestHiddenZombie", "森林隐匿僵尸",
         "耐久：400。\n拥有「隐匿」效果，在被发现之前不会成为植物的目标。", 400, 0, 0, -1},
        {109, 300, 0, E::Forest, "HunterZombie", "狙击手僵尸",
         "耐久：500+500（一类）。\n躲在远处瞄准你的植物。", 500, 500, 0, -1},
        {110, 300, 0, E::Forest, "FireGunZombie", "纵火僵尸",
         "耐久：500+900（一类）。\n背着喷火器，烧掉挡路的一切。", 500, 900, 0, -1},
        {111, 150, 0, E::Forest, "ForestZombie_P", "污染森林僵尸",
         "耐久：300。\n被污染的森林孕育出的僵尸。\n拥有三层「坚韧」效果。", 300, 0, 0, -1},
        {112, 0, 0, E::Forest, "Bushes", "森林灌木丛",
         "在受到直射子弹攻击时，只会受到森林豌豆的伤害（可被其他类型伤害攻击）。\n"
         "灌木丛里不时会钻出僵尸。\n它不会移动，也不会啃食植物。\n把它清理掉，僵尸就无处藏身了。",
         300, 0, 0, -1},
        {201, 75, 0, E::SnowIce, "IceBlockZombie", "冰壳僵尸",
         "耐久：300+1800（一类）。\n裹在厚厚的冰壳里，火焰能让它原形毕露。", 300, 1800, 0, -1},
        {202, 50, 0, E::SnowIce, "IceShield", "冰块盾牌", "耐久：1800。\n一块会挡子弹的冰。", 1800,
         0, 0, -1},
        {203, 150, 0, E::SnowIce, "YetiZombie", "“北极熊”",
         "耐久：1500。\n没人知道它到底是熊还是僵尸。", 1500, 0, 0, -1},
        {301, 50, 0, E::Steel, "SteelZombie", "钢铁僵尸",
         "耐久：540。\n从钢铁工厂里走出来的僵尸，皮糙肉厚。", 540, 0, 0, -1},
        {302, 80, 0, E::Steel, "SteelConeZombie", "钢铁路障僵尸",
         "耐久：540+740（一类）。\n钢铁打造的路障，敲起来嗡嗡作响。", 540, 740, 0, -1},
        {303, 100, 0, E::Steel, "SteelBucketZombie", "钢铁铁桶僵尸",
         "耐久：540+2200（一类）。\n钢桶比铁桶更硬，也更重。", 540, 2200, 0, -1},
        {3001, 175, 0, E::Collaboration, "TreePeopleZombie", "树人僵尸",
         "耐久：1500。\n松塔联动僵尸\n在非啃食状态下持续拥有「隐匿」效果，啃食时失去「隐匿」效果，"
         "结束啃食时获得「隐匿」效果。\n移动与啃咬速度更快。",
         1500, 0, 0, 202},
    };
}

template <class Pred>
std::vector<ZombieStruct> all(Pred pred) {
    std::vector<ZombieStruct> out;
    for (const auto& z : ZombieStructManager::ZombieStructDatabase())
        if (pred(z)) out.push_back(z);
    return out;
}

template <class Pred>
ZombieStruct first(Pred pred) {
    for (const auto& z : ZombieStructManager::ZombieStructDatabase())
        if (pred(z)) return z;
    return {};
}

}  // namespace

const std::vector<ZombieStruct>& ZombieStructManager::ZombieStructDatabase() {
    static const std::vector<ZombieStruct> database = buildDatabase();
    return database;
}

ZombieStruct ZombieStructManager::GetZombieStructById(int32_t ZombieStructId) {
    return first([&](const ZombieStruct& z) { return z.id == ZombieStructId; });
}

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
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "id") {
        if (const auto* id = std::any_cast<int32_t>(&value)) return {GetZombieStructById(*id)};
        return {};
    }
    if (lower == "envtype") {
        if (const auto* env = std::any_cast<EnvironmentType>(&value))
            return GetZombieStructByEnvironment(*env);
        return {};
    }
    eng::log::warn("无法识别的字段：" + std::string(field));
    return {};
}

int32_t ZombieStructManager::GetDataBaseLength() {
    return static_cast<int32_t>(ZombieStructDatabase().size());
}
