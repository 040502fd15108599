/*
 * Keeps the list of lawn cells, links the chosen card to the planting that pays for it, and sets
 * up level hazards. clickPlant() stores the card and shows the ghost; when a cell has planted from
 * it, the cell calls plant(), which takes the sun and starts the card's cooldown. start() fills
 * plantgrids before CreateSomethingByLevel(), because pollution and bushes find their cells
 * through GetTheGrid(), which searches that list.
 */
#include "lawn/planting_management.h"

#include <algorithm>

#include "battle/game_management.h"
#include "battle/plant_management.h"
#include "lawn/card.h"
#include "lawn/plant_grid.h"
#include "lawn/to_be_planted.h"
#include "plants/plant.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/statics.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "sun/sun_number.h"
#include "zombies/zombie.h"
#include "zombies/zombie_management.h"

namespace {
bool startsWithColumn(const std::string& name, int col) {
    // "Plant-1-" and not "Plant-1": column 1 must not match a column 10.
    std::string prefix = "Plant-" + std::to_string(col) + "-";
    return name.compare(0, prefix.size(), prefix) == 0;
}
int rowCount() { return GameManagement::levelData ? GameManagement::levelData->rowCount : 0; }
}  // namespace

void PlantingManagement::awake() { instance = eng::Ref<PlantingManagement>(this); }

void PlantingManagement::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void PlantingManagement::start() {
    if (auto* ghost = ToBePlanted::instance.get()) {
        toBePlanted_Script = eng::Ref<ToBePlanted>(ghost);
        if (!toBePlanted_Object)
            toBePlanted_Object = eng::Ref<eng::GameObject>(&ghost->gameObject());
    } else if (auto* obj = toBePlanted_Object.get()) {
        toBePlanted_Script = eng::Ref<ToBePlanted>(obj->getComponent<ToBePlanted>());
    }
    instance = eng::Ref<PlantingManagement>(this);
    plantgrids.clear();
    for (size_t i = 0; i < gameObject().childCount(); ++i) collectCells(gameObject().child(i));
    CreateSomethingByLevel();
}

// Walks the whole subtree, so cells may lie at any depth below this object.
void PlantingManagement::collectCells(eng::GameObject* obj) {
    if (auto* cell = obj->getComponent<PlantGrid>()) plantgrids.emplace_back(cell);
    for (size_t i = 0; i < obj->childCount(); ++i) collectCells(obj->child(i));
}

void PlantingManagement::clickPlant(const std::string& plant, Card* card) {
    nowCard = eng::Ref<Card>(card);
    ToBePlanted* ghost = toBePlanted_Script.get();
    if (!ghost) ghost = ToBePlanted::instance.get();
    if (ghost) ghost->showPlantPreview(plant);
}

void PlantingManagement::plant() {
    ++plantingsCharged;
    Card* card = nowCard.get();
    // Sun is taken only while its counter is active in the scene; the card's cooldown below starts
    // in either case.
    if (auto* sun = SunNumber::ofBattle(); sun && sun->gameObject().activeInHierarchy() && card)
        sun->subSun(card->sunNeeded);
    if (card) card->cooling();
}

std::vector<PlantGrid*> PlantingManagement::GetRowGrids(int row) const {
    std::vector<PlantGrid*> out;
    // Without level data rowCount() is 0, so every row is refused.
    if (row < 0 || row >= rowCount()) {
        eng::log::warn("数组越界：" + std::to_string(row));
        return out;
    }
    for (const auto& ref : plantgrids)
        if (auto* cell = ref.get(); cell && cell->row == row) out.push_back(cell);
    return out;
}

std::vector<PlantGrid*> PlantingManagement::GetColGrids(int col) const {
    std::vector<PlantGrid*> out;
    for (const auto& ref : plantgrids)
        if (auto* cell = ref.get(); cell && startsWithColumn(cell->gameObject().name(), col))
            out.push_back(cell);
    return out;
}

// The row is matched on the cell's field and the column on its object name, so renaming cells
// breaks the lookup.
PlantGrid* PlantingManagement::GetTheGrid(int row, int col) const {
    for (auto* cell : GetRowGrids(row))
        if (cell->row == row && startsWithColumn(cell->gameObject().name(), col)) return cell;
    return nullptr;
}

void PlantingManagement::CreateSomethingByLevel() {
    auto data = GameManagement::levelData;
    if (!data) return;
    eng::log::info(data->mapSuffix);
    if (data->levelEnviornment == "Forest") generateBushes();
    if (data->mapSuffix == "_Forest_P") {
        eng::log::info("确定了污染环境");
        pollute();
        // The first hit lands at once; the timer's first one comes a full period later.
        AttackPlant();
        invokeRepeating("AttackPlant", kPollutionPeriod, kPollutionPeriod);
    }
}

void PlantingManagement::pollute() {
    int rows = GameManagement::levelData ? GameManagement::levelData->landRowCount : 0;
    // The same cell can be drawn twice, so kPollutedCells is an upper limit.
    for (int i = 0; i < kPollutedCells; ++i) {
        if (rows <= 0) break;
        int row = eng::rng().range(0, rows);
        int col = eng::rng().range(0, 8);
        // A lawn without that cell loses the draw.
        if (auto* cell = GetTheGrid(row, col)) cell->EnvironmentString = "Forest_P";
    }
}

void PlantingManagement::AttackPlant() {
    // Damage can kill, and a dying plant leaves the registry: walk a copy.
    auto plants = PlantManagement::场上植物;
    for (const auto& ref : plants) {
        Plant* p = ref.get();
        if (!p) continue;
        // One twentieth of maximum health: a plant with 300 loses 15 each round.
        p->beAttacked(p->最大血量 / 20, std::nullopt, nullptr);
    }
}

// Difficulty 3 gives a minimum from 1 to 2 and a maximum from 3 to 5. Fractions are cut off, so
// 2.9 counts as 2, and values below 1 count as 1.
PlantingManagement::BushRange PlantingManagement::bushRangeFor(float difficulty) {
    int d = std::max(1, static_cast<int>(difficulty));
    BushRange r{};
    r.minLo = 1;
    // At difficulty 1, d - 1 would be 0 and fall below minLo.
    r.minHi = d == 1 ? 1 : d - 1;
    r.maxLo = d;
    r.maxHi = d + 2;
    return r;
}

void PlantingManagement::generateBushes() {
    BushRange r = bushRangeFor(GameManagement::GameDifficult);
    // The + 1 makes the top value reachable, since range() leaves out its upper bound.
    int minBushes = eng::rng().range(r.minLo, r.minHi + 1);
    int maxBushes = eng::rng().range(r.maxLo, r.maxHi + 1);
    GenerateBushes(minBushes, maxBushes);
    // Booked again after each round, so every round draws fresh limits.
    invoke("generateBushes", kBushPeriod);
}

void PlantingManagement::GenerateBushes(int minBushes, int maxBushes) {
    if (!GameManagement::levelData || !GameManagement::levelData->EnablesForestBushGeneration)
        return;
    // max() keeps the range valid when the maximum is below the minimum.
    int n = eng::rng().range(minBushes, std::max(minBushes, maxBushes) + 1);
    for (int i = 0; i < n; ++i) {
        if (world().findAllWithTag("PlantGrid").empty()) continue;
        int row = eng::rng().range(0, std::max(1, rowCount()));
        int col = eng::rng().range(4, 9);
        PlantGrid* cell = GetTheGrid(row, col);
        eng::log::info("生成灌木丛");
        // A missing cell or one with a bush uses up the draw, so fewer than n bushes may grow.
        if (!cell || HasBushesUnderParent(&cell->gameObject())) continue;
        auto* spawner = ZombieManagement::instance.get();
        if (!spawner || spawner->Bushes.empty()) {
            eng::log::warn("no bush templates for the forest lawn");
            continue;
        }
        const auto& key =
            spawner->Bushes[eng::rng().range(0, static_cast<int>(spawner->Bushes.size()))];
        auto& cellObj = cell->gameObject();
        auto* bush = world().spawn(key, cellObj.position(), 0, &cellObj);
        if (!bush) {
            eng::log::warn("bush template missing: " + key);
            continue;
        }
        bush->setLocalPosition({0, 0});
        // The row depends on the cell just drawn, so it can only be filled in after the spawn.
        if (auto* zombie = bush->getComponent<Zombie>()) zombie->pos_row = cell->row;
    }
}

eng::Routine PlantingManagement::GenerateBushesWithInterval(int minBushes, int maxBushes,
                                                            int generateTimes,
                                                            float generationInterval) {
    // Each round waits first: three rounds at 10 seconds come at 10, 20 and 30.
    for (int i = 0; i < generateTimes; ++i) {
        co_await eng::wait(generationInterval);
        GenerateBushes(minBushes, maxBushes);
    }
}

bool PlantingManagement::HasBushesUnderParent(const eng::GameObject* parent) {
    if (!parent) return false;
    // Looks at direct children only, and anything tagged Tombstone counts, not just a bush.
    for (size_t i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->compareTag("Tombstone")) return true;
    return false;
}

LAWN_COMPONENT(PlantingManagement)
LAWN_STATICS(PlantingManagement)
