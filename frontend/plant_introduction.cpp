/*
 * Shows a plant's name, text and a lifeless copy of its template in the introduction panel. Each
 * request writes the texts, clears the display spot and then spawns the new copy, which is
 * stripped of the parts that would let it act as a plant. The spawning and clearing helpers are
 * static and work on whatever spot they are given.
 */
#include "frontend/plant_introduction.h"

#include "plants/detection/detect_zombie_region.h"
#include "plants/plant.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace {
// Writes to whichever text component the object carries, or to both.
void setText(const eng::Ref<eng::GameObject>& o, const std::string& text) {
    if (!o) return;
    if (auto* l = o->getComponent<eng::Label>()) l->text = text;
    if (auto* t = o->getComponent<eng::TextRenderer>()) t->text = text;
}
}  // namespace

void PlantIntroduction::start() {
    setText(PlantNameText, kPromptName);
    setText(PlantInfoText, kPromptInfo);
}

void PlantIntroduction::clearSpot(eng::GameObject* spot) {
    if (!spot) return;
    for (size_t i = 0; i < spot->childCount(); ++i) {
        eng::GameObject* child = spot->child(i);
        // A destroyed child can still be in the list, so those cleared earlier are passed over.
        if (child->destroyed()) continue;
        eng::log::info("删除子物体: " + child->name());
        // At once: a second card shown in the same frame must not find the first copy.
        spot->world().destroy(child);
        child->setActive(false);
    }
}

eng::GameObject* PlantIntroduction::showStill(const std::string& templateKey, eng::GameObject* spot,
                                              const std::string& sortingLayer) {
    // An empty or unknown template gives null, and nothing is spawned.
    if (!spot || templateKey.empty() || !eng::resources::exists(templateKey)) return nullptr;
    auto& w = spot->world();
    auto* copy = w.spawn(templateKey, spot->position(), 0, spot);
    if (!copy) return nullptr;
    // The sorting layer is handed over through Plant::initialize, so this must come before the
    // Plant component is destroyed below.
    if (auto* plant = copy->getComponent<Plant>()) plant->initialize(nullptr, sortingLayer, 1);
    std::vector<DetectZombieRegion*> regions;
    copy->getComponentsInChildren(regions, true);
    for (auto* r : regions) w.destroy(r);
    std::vector<eng::Collider*> areas;
    copy->getComponentsInChildren(areas, true);
    for (auto* a : areas) a->setEnabled(false);
    // A picture only: the plant never joins the field, shoots or makes sun.
    for (auto* plant : copy->getComponents<Plant>()) {
        w.destroy(plant);
        eng::log::info("删除了植物上的 Plant 脚本");
    }
    return copy;
}

void PlantIntroduction::ShowIntroduction(const std::string& Name, const std::string& Info,
                                         const std::string& templateKey) {
    setText(PlantNameText, Name);
    setText(PlantInfoText, Info);
    // Clearing comes first, or the old copy would stand beside the new one. If the template is
    // unknown, the texts still change and the spot stays empty.
    clearSpot(plantSpawnLocation.get());
    showStill(templateKey, plantSpawnLocation.get(), stillSortingLayer);
}

eng::GameObject* PlantIntroduction::shownPlant() const {
    if (!plantSpawnLocation) return nullptr;
    for (size_t i = 0; i < plantSpawnLocation->childCount(); ++i) {
        eng::GameObject* child = plantSpawnLocation->child(i);
        // Skips copies that are cleared but still listed, so the result is the current one.
        if (!child->destroyed()) return child;
    }
    return nullptr;
}

LAWN_COMPONENT(PlantIntroduction)
