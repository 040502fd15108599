// The level table: one row per level, turned into the builders "Level"+number.
#include <algorithm>
#include <map>

#include "battle/begin_management.h"
#include "battle/game_management.h"
#include "battle/level_controller.h"
#include "platform/log.h"
#include "progress/set_achievement.h"

namespace {

using Cards = std::vector<std::string>;

// Row heights, row 0 first.
const std::vector<float> kRows1{-0.151f};
const std::vector<float> kRows3{-1.25f, -0.35f, 0.7f};
// Heights ascend with the row index. The length of each list has to match the rows value of every
// Look that points to it, because code that has checked a row against rowCount may then index this
// list.
const std::vector<float> kLawnRows5{-2.3f, -1.25f, -0.35f, 0.7f, 1.7f};
const std::vector<float> kForestRows5{-1.976f, -0.986f, -0.276f, 0.7f, 1.574f};
const std::vector<float> kSteelRows5{-2.1f, -1.175f, -0.25f, 0.675f, 1.6f};

// Scenery shared by many levels. It holds plain pointers to string literals and to the height
// lists above, which live as long as the program, so a Look owns nothing. fromRow copies rows and
// rowY without comparing them, so keep the two in agreement here.
struct Look {
    const char* env;
    int rows;
    bool day;
    const char* map;
    const char* planting;
    const char* music;
    const std::vector<float>* rowY;
};
const Look kSod1{"Day", 1, true, "_Unsodded", "_Sod1row", "_Day", &kRows1};
const Look kSod3{"Day", 3, true, "_Unsodded", "_Sod3row", "_Day", &kRows3};
const Look kDay{"Day", 5, true, "_Day", "_Sod5row", "_Day", &kLawnRows5};
const Look kNight{"Day", 5, false, "_Night", "_Sod5row", "_Night", &kLawnRows5};
const Look kForest{"Forest", 5, true, "_Forest", "_Forest", "_ForestDay", &kForestRows5};
const Look kForestNight{"Forest",     5, false, "_ForestNight", "_Forest", "_ForestNight",
                        &kForestRows5};
const Look kPolluted{"Forest", 5, true, "_Forest_P", "_Forest", "_ForestBattle", &kForestRows5};
const Look kSteel{"Steel", 5, true, "_Steel", "_Steel", "_Day", &kSteelRows5};
const Look kSnow{"SnowIce", 5, true, "_Snow", "_Snow", "_Snow", &kLawnRows5};
const Look kGift{"Day", 5, true, "_Day", "_Gift", "_Day", &kLawnRows5};

// What a level changes from the usual rules. The table names only the members that differ, and
// designated initialisers must follow the declaration order below. An empty {} gives a level whose
// cards can be picked only once it has been completed, since choosable and forbidden are both
// false.
struct Rules {
    bool choosable = false;
    bool forbidden = false;
    bool gloveNoCd = false;
    float slotScale = 0.9f;
    levelType type = levelType::CommonPlanting;
    bool conveyor = false;
    bool bushes = true;
    bool noSkySun = false;
    // -1 leaves the amount to LevelData::startSun; any other value, 0 included, is taken
    // literally.
    int startSun = -1;
};

// One line of the table. The look is shared through a pointer, while rules and cards are held by
// value, so changing them for one level leaves the others alone.
struct Row {
    int level;
    const char* name;
    const Look* look;
    Rules rules;
    Cards cards;
};

// The first n cards of a fixed unlock order, so firstCards(3) gives CommonShooter, SunFlower and
// WallNut. Inserting a name in the middle shifts the cards of every later level that uses this
// list. An n above 16 is clamped to the full list.
Cards firstCards(size_t n) {
    static const Cards kAdventure{"CommonShooter", "SunFlower", "WallNut",     "Squash",
                                  "Torchwood",     "Wood",      "Repeater",    "Spikeweed",
                                  "MelonPult",     "SmallPuff", "PotatoMine",  "SunShroom",
                                  "FumeShroom",    "Chomper",   "HypnoShroom", "DoomShroom"};
    return Cards(kAdventure.begin(), kAdventure.begin() + std::min(n, kAdventure.size()));
}

// Takes the left list by value, so the operand itself stays unchanged and each sum is a new list:
// c53 has 11 cards, c54 13, c55 15 and c56 16.
Cards operator+(Cards a, const Cards& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Built on the first call and kept for the rest of the run. builders() stores pointers to these
// rows, so the vector must not grow or be reordered after it has been returned.
const std::vector<Row>& table() {
    static const std::vector<Row> rows = [] {
        const Cards c53{
            "SunFlower", "ForestSunFlower", "CommonShooter", "WallNut", "ForestWallNut", "Repeater",
            "Squash",    "PotatoMine",      "Torchwood",     "Wood",    "DiamonWood"};
        const Cards c54 = c53 + Cards{"Spikeweed", "ForestSpikeweed"};
        const Cards c55 = c54 + Cards{"MelonPult", "ForestMelonPult"};
        const Cards c56 = c55 + Cards{"OakArcher"};
        const Cards steel{"TallNut", "MelonPult", "Chomper", "PotatoMine"};
        const Cards collab{"SunShroom",
                           "ForestSunShroom",
                           "WallNut",
                           "ForestWallNut",
                           "Repeater",
                           "JalapenoGatlingPea",
                           "JalapenoGatlingPea",
                           "Torchwood",
                           "Wood",
                           "DiamonWood",
                           "Spikeweed",
                           "ForestSpikeweed",
                           "SymbioticForestTorchWood",
                           "CherryBomb",
                           "FumeShroom"};
        const Rules faithHill{
            .choosable = true, .gloveNoCd = true, .type = levelType::FaithHill, .noSkySun = true};
        // forbidden outranks both choosable and earlier completion, so the player never picks
        // cards on these levels; conveyor is set as well.
        const Rules beltFaithHill{.forbidden = true,
                                  .gloveNoCd = true,
                                  .type = levelType::FaithHill,
                                  .conveyor = true,
                                  .noSkySun = true};
        const Rules stump{.forbidden = true, .type = levelType::TheDreamOfWood, .noSkySun = true};

        std::vector<Row> t;
        t.push_back({1, "1 - 1", &kSod1, {}, firstCards(1)});
        t.push_back({2, "1 - 2", &kSod3, {}, firstCards(2)});
        static const char* const kWorld1[] = {"1 - 3", "1 - 4", "1 - 5", "1 - 6",
                                              "1 - 7", "1 - 8", "1 - 9"};
        // The level number doubles as the card count, so each level adds one card to the one
        // before. The names are indexed from 3: level 9 reads kWorld1[6], \"1 - 9\". Changing the
        // loop bounds means changing the array too.
        for (int n = 3; n <= 9; ++n) t.push_back({n, kWorld1[n - 3], &kDay, {}, firstCards(n)});
        static const char* const kWorld2[] = {"2 - 1", "2 - 2", "2 - 3", "2 - 4",
                                              "2 - 5", "2 - 6", "2 - 7"};
        for (int n = 10; n <= 16; ++n) {
            Rules r;
            // The two longest lists of this run, with 15 and 16 cards, use a smaller slot scale
            // than the default 0.9.
            if (n == 15) r.slotScale = 0.88f;
            if (n == 16) r.slotScale = 0.86f;
            t.push_back({n, kWorld2[n - 10], &kNight, r, firstCards(n)});
        }
        // The explicit 8000 replaces the 150 sun a daytime level would otherwise start with.
        // Repeated names are kept as separate entries, so Torchwood is listed three times.
        t.push_back({51,
                     "森林 - 1 - 1",
                     &kForest,
                     {.bushes = false, .startSun = 8000},
                     {"CommonShooter", "Repeater", "Repeater", "Squash", "Torchwood", "Torchwood",
                      "Torchwood", "Wood", "Wood", "DiamonWood", "DiamonWood", "PotatoMine"}});
        t.push_back({52,
                     "森林 - 1 - 2",
                     &kForest,
                     {.bushes = false},
                     {"SunFlower", "ForestSunFlower", "CommonShooter", "Repeater", "Squash",
                      "PotatoMine", "Torchwood", "Wood", "DiamonWood"}});
        t.push_back({53, "森林 - 1 - 3", &kForest, {.bushes = false}, c53});
        t.push_back({54, "森林 - 1 - 4", &kForest, {.bushes = false}, c54});
        // From here on the forest levels leave bushes at its default, which turns bush generation
        // on; the four before it switch it off.
        t.push_back({55, "森林 - 1 - 5", &kForest, {}, c55});
        t.push_back({56, "森林 - 1 - 6", &kForest, {.slotScale = 0.82f}, c56});
        t.push_back(
            {57,
             "森林 - 2 - 1",
             &kForestNight,
             {.slotScale = 0.82f},
             {"CommonShooter", "WallNut", "ForestWallNut", "Repeater", "Squash", "PotatoMine",
              "Torchwood", "Wood", "DiamonWood", "Spikeweed", "ForestSpikeweed", "OakArcher",
              "SmallPuff", "ForestSmallPuff", "SunShroom", "ForestSunShroom"}});
        t.push_back({58,
                     "森林 - 2 - 2",
                     &kForestNight,
                     {},
                     {"WallNut", "ForestWallNut", "Squash", "PotatoMine", "Spikeweed",
                      "ForestSpikeweed", "OakArcher", "SmallPuff", "ForestSmallPuff", "SunShroom",
                      "ForestSunShroom", "FumeShroom", "ForestFumeShroom"}});
        t.push_back(
            {59,
             "森林 - 3 - 1",
             &kPolluted,
             {.slotScale = 0.82f},
             {"SunFlower", "ForestSunFlower", "WallNut", "ForestWallNut", "Squash", "PotatoMine",
              "Spikeweed", "ForestSpikeweed", "OakArcher", "SmallPuff", "ForestSmallPuff",
              "SunShroom", "ForestSunShroom", "FumeShroom", "ForestFumeShroom", "WoodWallNut"}});
        // The 21st card pairs the sun-shroom with its forest variant, as the list does
        // for the plants around it.
        t.push_back({60,
                     "森林 - 3 - 2",
                     &kPolluted,
                     {},
                     {"CommonShooter",   "Squash",          "Torchwood",        "Wood",
                      "Repeater",        "Torchwood",       "DiamonWood",       "DiamonWood",
                      "SunFlower",       "ForestSunFlower", "WallNut",          "ForestWallNut",
                      "Spikeweed",       "ForestSpikeweed", "MelonPult",        "ForestMelonPult",
                      "OakArcher",       "SmallPuff",       "ForestSmallPuff",  "SunShroom",
                      "ForestSunShroom", "FumeShroom",      "ForestFumeShroom", "WoodWallNut"}});
        // The snow lawn's variants (snow pea, winter melon, winter sunflower) grow from the
        // plain cards; the torchwood keeps warm through the chills.
        t.push_back({71,
                     "雪地 - 1 - 1",
                     &kSnow,
                     {.slotScale = 0.86f},
                     {"SunFlower", "CommonShooter", "Repeater", "WallNut", "MelonPult", "Squash",
                      "PotatoMine", "Torchwood", "Wood", "Spikeweed", "CherryBomb"}});
        t.push_back({81, "钢铁 - 1 - 1", &kSteel, faithHill, steel});
        // The gift-box card opens into a random plant, sometimes another box or a walker.
        t.push_back({241,
                     "随机礼盒",
                     &kGift,
                     {},
                     {"Present", "SunFlower", "CommonShooter", "WallNut", "PotatoMine"}});
        t.push_back({201,
                     "<color=red>琥珀联动</color>",
                     &kForest,
                     {.type = levelType::None, .startSun = 300},
                     collab});
        t.push_back({202,
                     "<color=red>松塔联动</color>",
                     &kForest,
                     {.type = levelType::None, .startSun = 500},
                     collab});
        t.push_back({242, "真正的排山倒海！", &kDay, beltFaithHill, steel});
        // Unlike the faithHill rules, this level leaves noSkySun false, and its card list is
        // empty.
        t.push_back({243,
                     "排山倒海",
                     &kDay,
                     {.choosable = true, .gloveNoCd = true, .type = levelType::FaithHill},
                     {}});
        t.push_back({244, "树桩的梦想·一", &kDay, stump, {}});
        t.push_back({245, "树桩的梦想·二", &kDay, stump, {}});
        t.push_back({246, "树桩的梦想·三", &kDay, stump, {}});
        // Copies the stump rules and changes only the starting sun, so later edits to stump reach
        // this level too.
        Rules endless = stump;
        endless.startSun = 20000000;
        t.push_back({247, "树桩的梦想-娱乐模式", &kDay, endless, {}});
        t.push_back(
            {248,
             "滑步的诀窍！",
             &kDay,
             beltFaithHill,
             {"Chomper", "WallNut", "FumeShroom", "GatlingPea", "Repeater", "HypnoShroom"}});
        // startSun = 0 is a real amount here: startSun() replaces only -1, so the level begins
        // with no sun.
        t.push_back({253,
                     "狂轰滥炸·一",
                     &kDay,
                     {.forbidden = true,
                      .type = levelType::TheDreamOfPotatoMine,
                      .noSkySun = true,
                      .startSun = 0},
                     {}});
        t.push_back({300, "测试关卡", &kSteel, faithHill, steel});
        return t;
    }();
    return rows;
}

// Makes an independent record on every call: strings, row heights and cards are copied, so changes
// to a record during a battle do not reach the table or a later battle. A new member of Look or
// Rules has no effect until it is copied here.
std::shared_ptr<LevelData> fromRow(const Row& r) {
    auto d = std::make_shared<LevelData>();
    d->level = r.level;
    d->levelName = r.name;
    d->levelEnviornment = r.look->env;
    d->rowCount = r.look->rows;
    // Both counts come from the same value, so every level in this table has as many land rows as
    // rows.
    d->landRowCount = r.look->rows;
    d->isDay = r.look->day;
    d->mapSuffix = r.look->map;
    d->plantingManagementSuffix = r.look->planting;
    d->backgroundSuffix = r.look->music;
    d->一周目可选卡 = r.rules.choosable;
    d->禁止任何周目选卡 = r.rules.forbidden;
    d->GloveHaveNoCD = r.rules.gloveNoCd;
    d->TheSizeofNeck = r.rules.slotScale;
    d->zombieInitPosY = *r.look->rowY;
    d->LevelType = r.rules.type;
    d->ConveyorGame = r.rules.conveyor;
    d->EnablesForestBushGeneration = r.rules.bushes;
    d->plantCards = r.cards;
    d->DontFallSun = r.rules.noSkySun;
    d->StartSunNumber = r.rules.startSun;
    return d;
}

// The builders by name, as the controller looks them up.
const std::map<std::string, const Row*, std::less<>>& builders() {
    // Maps names such as \"Level51\" to rows inside the static table, without copying them. If two
    // rows shared a number, the later one would replace the earlier here, while levelNumbers()
    // would still list both.
    static const auto byName = [] {
        std::map<std::string, const Row*, std::less<>> m;
        for (auto& r : table()) m["Level" + std::to_string(r.level)] = &r;
        return m;
    }();
    return byName;
}

}  // namespace

// Level 3 is a day level without an amount of its own and gives 150, level 10 is a night level and
// gives 50, and level 253 gives its explicit 0.
int LevelData::startSun() const {
    if (StartSunNumber == -1) return isDay ? 150 : 50;
    return StartSunNumber;
}

// Level 3 becomes choosable only after completion, level 81 is choosable on the first play, and
// level 244 never is.
bool LevelData::cardsChoosable(bool levelCompleted) const {
    return (一周目可选卡 || levelCompleted) && !禁止任何周目选卡;
}

// The name must match exactly; an unknown one gives null, which build() passes on to init().
std::shared_ptr<LevelData> LevelController::buildNamed(const std::string& builderName) {
    auto it = builders().find(builderName);
    if (it == builders().end()) return nullptr;
    return fromRow(*it->second);
}

std::shared_ptr<LevelData> LevelController::build(int level) {
    return buildNamed("Level" + std::to_string(level));
}

// Looks only at the name map, so asking does not create a record.
bool LevelController::hasLevel(int level) {
    return builders().count("Level" + std::to_string(level)) > 0;
}

std::vector<int> LevelController::levelNumbers() {
    std::vector<int> out;
    for (auto& r : table()) out.push_back(r.level);
    // The table is not in numeric order (241 stands before 201, for instance), so the copied
    // numbers are sorted before they are returned.
    std::sort(out.begin(), out.end());
    return out;
}

// Builds into a local first, so on failure the previous level's record stays in place and callers
// must rely on the return value rather than on levelData being null.
bool LevelController::init() {
    auto record = build(BeginManagement::level);
    if (!record) {
        eng::log::warn(fmt::format("Undefined level: {0}", BeginManagement::level));
        return false;
    }
    // Replaces the shared pointer, not the record behind it: whoever still holds the old record
    // keeps it alive and unchanged.
    GameManagement::levelData = std::move(record);
    return true;
}

// Tests the selected level number rather than levelData, so it does not depend on init() having
// run.
void LevelController::runOnce() {
    if (BeginManagement::level == 1) SetAchievement::SetAchievementCompleted("梦开始的地方！");
}
