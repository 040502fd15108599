/*
 * Turns a catalogue id into a clickable card and, on a click, into a description and a figure on
 * the display spot. Both handlers take the same path: setEntry stores the id and the spot, start
 * looks the entry up, fills the card and hooks the click, and OnButtonClick passes the id to the
 * InfoDisplay found in the world before it replaces the figure. The id must be set before start
 * runs, because the card is filled from it there. Plants leave the figure to PlantIntroduction,
 * while walkers spawn a template loaded in awake and lose their Zombie component.
 */
#include "frontend/almanac_cards.h"

#include <fmt/format.h>

#include "frontend/info_display.h"
#include "frontend/plant_introduction.h"
#include "lawn/collider2d_button.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "zombies/walker_templates.h"
#include "zombies/zombie.h"

namespace {

void setText(const eng::Ref<eng::GameObject>& o, const std::string& text) {
    if (!o) return;
    if (auto* t = o->getComponent<eng::TextRenderer>()) t->text = text;
}

// Shows `key` on the object's sprite; a missing picture keeps the old one.
void setPicture(const eng::Ref<eng::GameObject>& o, const std::string& key) {
    // A natural width of zero or less is taken to mean that no such picture exists.
    if (eng::spriteNaturalSize(key).x <= 0) {
        eng::log::info("卡片查找图片失败");
        return;
    }
    if (auto* sr = o ? o->getComponent<eng::SpriteRenderer>() : nullptr) sr->sprite = key;
}

// The callback holds an eng::Ref and resolves it at click time, so a click that arrives after the
// card is gone does nothing. An object without a Collider2DButton gets no callback.
template <class C>
void onClick(C* self) {
    if (auto* b = self->gameObject().template getComponent<Collider2DButton>()) {
        eng::Ref<C> ref(self);
        b->onClick.add([ref] {
            if (auto* c = ref.get()) c->OnButtonClick();
        });
    }
}

}  // namespace

// --- plants ---

int PlantButtonHandler::backgroundIndex(EnvironmentType env) {
    // Day and Phonograph leave the switch and share background 0, while Special and Other share 5.
    switch (env) {
        case EnvironmentType::SnowIce:
            return 3;
        case EnvironmentType::Forest:
            return 2;
        case EnvironmentType::Steel:
            return 4;
        case EnvironmentType::Special:
        case EnvironmentType::Other:
            return 5;
        case EnvironmentType::Collaboration:
            return 6;
        case EnvironmentType::Day:
        case EnvironmentType::Phonograph:
            break;
    }
    return 0;
}

void PlantButtonHandler::setEntry(int id, eng::GameObject* showSpot) {
    plantId = id;
    plantSpawnLocation = eng::Ref<eng::GameObject>(showSpot);
    // Named after its entry, so a script can click it by name.
    gameObject().setName("AlmanacCard-" + PlantStructManager::GetPlantStructById(id).plantName);
}

void PlantButtonHandler::start() {
    // Kept as a member because OnButtonClick builds the template key from its plantName.
    myPlantStruct = PlantStructManager::GetPlantStructById(plantId);
    InitUI(myPlantStruct);
    plantInfoDisplay = eng::Ref<InfoDisplay>(world().findObjectOfType<InfoDisplay>());
    onClick(this);
}

void PlantButtonHandler::InitUI(const PlantStruct& plant) {
    setPicture(PlantImage, "Sprites/Plants/" + plant.plantName);
    const size_t index = static_cast<size_t>(backgroundIndex(plant.envType));
    eng::GameObject* bg = BackgroundImage ? BackgroundImage.get() : &gameObject();
    // The size check lets a short list keep the present sprite: with 4 backgrounds, Forest (2) is
    // applied and Steel (4) is not.
    if (auto* sr = bg->getComponent<eng::SpriteRenderer>(); sr && index < BackgroundImages.size())
        sr->sprite = BackgroundImages[index];
    // Plants of the Other group show an empty text instead of their cost.
    setText(SunText, plant.envType == EnvironmentType::Other ? "" : std::to_string(plant.Cost));
}

void PlantButtonHandler::OnButtonClick() {
    if (auto* info = plantInfoDisplay.get()) info->ShowPlantInfo(plantId);
    auto* spot = plantSpawnLocation.get();
    PlantIntroduction::clearSpot(spot);
    shownTemplate = "Prefabs/Plants/" + myPlantStruct.plantName;
    PlantIntroduction::showStill(shownTemplate, spot, kStillLayer);
}

// --- walkers ---

void ZombieButtonHandler::setEntry(int id, eng::GameObject* showSpot) {
    Id = id;
    SpawnLocation = eng::Ref<eng::GameObject>(showSpot);
    gameObject().setName("AlmanacCard-" + ZombieStructManager::GetZombieStructById(id).zombieName);
}

void ZombieButtonHandler::awake() {
    zombiePrefabs = walker_templates::loadAll();
    eng::log::info(fmt::format("Loaded {0} zombie prefabs.", zombiePrefabs.size()));
    prefabsByName.clear();
    // Keyed by the name of the first root object, which must equal the entry's zombieName exactly
    // for templateFor to find it. When two templates share a name, emplace keeps the first.
    for (const auto& t : zombiePrefabs) prefabsByName.emplace(t->roots.front().name, t);
}

void ZombieButtonHandler::start() {
    zombieInfoDisplay = eng::Ref<InfoDisplay>(world().findObjectOfType<InfoDisplay>());
    onClick(this);
    zombieStruct = ZombieStructManager::GetZombieStructById(Id);
    InitUI();
}

void ZombieButtonHandler::InitUI() {
    setPicture(ZombieImage, kPictureFolder + zombieStruct.zombieName);
    setText(SunText, std::to_string(zombieStruct.Cost));
}

std::shared_ptr<const eng::Template> ZombieButtonHandler::templateFor(int id) const {
    auto it = prefabsByName.find(ZombieStructManager::GetZombieStructById(id).zombieName);
    return it == prefabsByName.end() ? nullptr : it->second;
}

void ZombieButtonHandler::OnButtonClick() {
    if (!isZombie) return;
    if (auto* info = zombieInfoDisplay.get()) info->ShowZombieInfo(Id);
    auto* spot = SpawnLocation.get();
    PlantIntroduction::clearSpot(spot);
    auto t = templateFor(Id);
    // The description has already changed at this point, so a missing template costs only the
    // figure.
    if (!t) {
        eng::log::warn("Zombie prefab named '" + zombieStruct.zombieName +
                       "' not found in Prefabs/Zombies!");
        return;
    }
    if (!spot) return;
    auto* copy = world().spawn(*t, spot->position(), 0, spot);
    if (!copy) return;
    if (auto* a = copy->getComponentInChildren<eng::Animator>(true); a && a->hasParameter("Idle"))
        a->setBool("Idle", true);
    // With its collision areas off, the figure cannot be touched or take presses meant for the
    // page.
    std::vector<eng::Collider*> areas;
    copy->getComponentsInChildren(areas, true);
    for (auto* a : areas) a->setEnabled(false);
    // A picture only: it never walks, bites or joins the count.
    for (auto* z : copy->getComponents<Zombie>()) {
        // The armour has to be put on first, because it is the Zombie component itself that does
        // it and the next line removes that component.
        z->wearArmourForShow();
        world().destroy(z);
        eng::log::info("删除了僵尸上的 Zombie 脚本");
    }
}

LAWN_COMPONENT(PlantButtonHandler)
LAWN_COMPONENT(ZombieButtonHandler)
