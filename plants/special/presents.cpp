/*
 * Runs the opening steps of two kinds of gift box, which are registered as operations to be called
 * by name. Present looks its cell up again at each step, puts the drawn plant into it, and on
 * disappearing frees the cell unless another plant now stands there, so createRandomPlant has to
 * come before disappear. PresentZ is a Plant itself: it spawns a walker in its own row and leaves
 * through the plant's death path. A step that can't deliver logs a warning and returns.
 */
#include "plants/special/presents.h"

#include "battle/game_management.h"
#include "battle/plant_management.h"
#include "lawn/plant_grid.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "progress/set_achievement.h"
#include "zombies/zombie.h"
#include "zombies/zombie_management.h"

namespace presents {
void puff(eng::Component& box, const std::string& cloud) {
    if (GameManagement::isPerformance || cloud.empty()) return;
    if (!box.world().spawn(cloud, box.gameObject().position(), 0))
        eng::log::warn("礼盒的云朵模板缺失：" + cloud);
}
}  // namespace presents

// ---------------------------------------------------------------- Present

// The cell it stands on now: a glove may have carried the box to another one.
PlantGrid* Present::cell() {
    // The parent found now replaces the remembered cell; without one the last known cell is kept,
    // so the result is null only if neither exists.
    if (auto* now = gameObject().getComponentInParent<PlantGrid>())
        plantGrid = eng::Ref<PlantGrid>(now);
    return plantGrid.get();
}

void Present::start() { cell(); }

void Present::createCloud() { presents::puff(*this, cloud); }

void Present::createRandomPlant() {
    const std::string& name = gameObject().name();
    if (plantTemplates.empty()) {
        eng::log::warn(name + "：礼盒没有可开出的植物，格子留空");
        return;
    }
    auto* grid = cell();
    if (!grid) {
        eng::log::warn(name + "：礼盒不在格子上，开不出植物");
        return;
    }
    // The index runs from 0 to size minus one, which is why the empty list has to be turned away
    // first.
    const std::string& key =
        plantTemplates[eng::rng().range(0, static_cast<int>(plantTemplates.size()))];
    auto tmpl = eng::resources::loadTemplate(key);
    if (!tmpl || tmpl->roots.empty()) {
        eng::log::warn(name + "：礼盒的植物模板缺失：" + key + "，格子留空");
        return;
    }
    // Drawing a template whose root carries the box's own name means the box has produced itself,
    // which earns the achievement.
    if (tmpl->roots.front().name == name)
        SetAchievement::SetAchievementCompleted(kLuckyAchievement);
    auto& cellObj = grid->gameObject();
    eng::GameObject* made = world().spawn(*tmpl, cellObj.position(), 0, &cellObj);
    auto* plant = made ? made->getComponent<Plant>() : nullptr;
    if (!plant) {
        eng::log::warn(name + "：礼盒的模板不是植物：" + key + "，格子留空");
        // The cell hasn't been touched yet, so dropping the wrong object is enough and disappear
        // can still free the cell.
        if (made) world().destroy(made);
        return;
    }
    grid->nowPlant = eng::Ref<Plant>(plant);
    grid->havePlanted = true;
    auto* sr = grid->spriteRenderer.get();
    // The plant takes its drawing layer and order from the cell's renderer, or layer "Plant" with
    // order 0 when the cell has none.
    plant->initialize(grid, sr ? sr->sortingLayer : "Plant", sr ? sr->sortingOrder : 0);
}

// The destroyed check makes a repeated call harmless to the cell. The box's own plant component,
// if it has one, leaves the registry before the object goes.
void Present::disappear() {
    auto& obj = gameObject();
    if (obj.destroyed()) return;
    auto* own = obj.getComponent<Plant>();
    if (own) PlantManagement::RemovePlant(own);
    // A box that opened into nothing gives its cell back.
    if (auto* grid = cell(); grid && (!grid->nowPlant || grid->nowPlant.get() == own)) {
        grid->nowPlant.reset();
        grid->havePlanted = false;
    }
    world().destroy(&obj);
}

LAWN_COMPONENT(Present)

// ---------------------------------------------------------------- PresentZ

void PresentZ::awake() {
    Plant::awake();
    // Without a plant name the hit points come from ownHP, set after Plant::awake so that the base
    // step can't overwrite them.
    if (plantStruct.plantName.empty()) 血量 = ownHP;
}

void PresentZ::createCloud() { presents::puff(*this, cloud); }

void PresentZ::createRandomZombie() {
    if (ZombieTemplates.empty()) {
        eng::log::warn(gameObject().name() + "：礼盒没有可放出的僵尸");
        return;
    }
    auto* gm = GameManagement::instance.get();
    // The level's zombie container is preferred as the parent. If it has no ZombieManagement, the
    // global instance chooses the walker, and that instance's object becomes the parent only when
    // there is no container at all.
    eng::GameObject* container = gm ? gm->zombieManagement.get() : nullptr;
    auto* spawner = container ? container->getComponent<ZombieManagement>() : nullptr;
    if (!spawner) spawner = ZombieManagement::instance.get();
    if (!spawner) {
        eng::log::warn("礼盒找不到僵尸管理，放不出僵尸");
        return;
    }
    if (!container) container = &spawner->gameObject();
    auto tmpl = spawner->GenerateZombieByWeight();
    if (!tmpl) {
        eng::log::warn("礼盒抽不到僵尸模板，放不出僵尸");
        return;
    }
    const auto& data = GameManagement::levelData;
    float y = gameObject().position().y;
    // With five row heights, row 2 uses entry 2, while row -1 or 5 keeps the box's own height.
    if (data && row >= 0 && row < static_cast<int>(data->zombieInitPosY.size()))
        y = data->zombieInitPosY[row];
    eng::GameObject* made =
        world().spawn(*tmpl, eng::Vec2{gameObject().position().x, y}, 0, container);
    if (auto* walker = made ? made->getComponent<Zombie>() : nullptr) {
        walker->pos_row = row;
        walker->setPosRow(row);
    }
}

void PresentZ::disappear() {
    PlantManagement::RemovePlant(this);
    die(std::nullopt, &gameObject());
}

LAWN_COMPONENT(PresentZ)
