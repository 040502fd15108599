/*
 * Keeps the static plant list. An entry can outlive its plant, so readers should use livePlants(),
 * which filters such entries out.
 */
#include "battle/plant_management.h"

#include <algorithm>

#include "plants/plant.h"
#include "platform/log.h"
#include "platform/statics.h"
#include "platform/templates.h"
#include "platform/world.h"

void PlantManagement::AddPlant(Plant* plant) {
    if (!plant) return;
    场上植物.push_back(eng::Ref<Plant>(plant));
    eng::log::info("加入植物");
}

void PlantManagement::RemovePlant(Plant* plant) {
    std::erase_if(场上植物, [plant](const eng::Ref<Plant>& p) { return !p || p.get() == plant; });
}

std::vector<Plant*> PlantManagement::livePlants() {
    std::vector<Plant*> out;
    for (auto& p : 场上植物)
        if (p) out.push_back(p.get());
    return out;
}

void PlantManagement::awake() {
    instance = this;
    // The static list survives scene changes, so leftovers are dropped here.
    if (world().sceneName() == "GameScene") 场上植物.clear();
}

void PlantManagement::onDestroy() {
    // A replaced instance must not clear its successor's reference.
    if (instance == this) instance.reset();
}

LAWN_COMPONENT(PlantManagement)
LAWN_STATICS(PlantManagement)
