/*
 * Handles hovering, planting, digging, glove moves and craters for a lawn cell. Card planting runs
 * from onPointerDown() through plant() to spawnPlant(), which fills the cell, and
 * PlantingManagement then charges the card; plantByGod() goes to spawnPlant() directly.
 * havePlanted says whether the cell is taken, since nowPlant may still point at a dead plant. The
 * glove shares its held plant with the cells through StaticThingsManagement::glovePlant, and
 * GameManagement supplies the tool references in awake().
 */
#include "lawn/plant_grid.h"

#include "battle/game_management.h"
#include "battle/static_things.h"
#include "environments/effect_pool.h"
#include "lawn/glove_ui_countdown.h"
#include "lawn/planting_management.h"
#include "lawn/to_be_planted.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"

namespace {
constexpr eng::Color kPreviewTint{1, 1, 1, 0.55f};
constexpr eng::Vec2 kPlantingEffectOffset{0, -0.374f};
constexpr eng::Vec2 kCraterOffset{-0.05f, -0.35f};
constexpr const char* kCraterFresh = "Sprites/Items/crater/crater_Normal_1";
constexpr const char* kCraterOld = "Sprites/Items/crater/crater_Normal_2";

// Splits at every hyphen and keeps empty parts: "Plant-3-1" gives Plant, 3 and 1, and a name
// without a hyphen gives itself.
std::vector<std::string> splitName(const std::string& name) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        size_t at = name.find('-', from);
        parts.push_back(name.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    return parts;
}

bool faithHill() {
    return GameManagement::levelData &&
           GameManagement::levelData->LevelType == levelType::FaithHill;
}

// The result indexes 变化特效, so the order here must match that list; -1 means no change effect.
int changeEffectIndex(const std::string& environment) {
    if (environment == "Day") return 0;
    if (environment == "Forest") return 1;
    if (environment == "SnowIce") return 2;
    if (environment == "Forest_P") return 3;
    return -1;
}
}  // namespace

void PlantGrid::awake() {
    if (auto* gm = GameManagement::instance.get()) {
        selectedShovel = gm->Shovel;
        selectedGlove = gm->Glove;
        种植特效 = gm->种植特效;
        变化特效 = gm->变化特效;
        gameManagement = eng::Ref<eng::GameObject>(&gm->gameObject());
    }
    spriteRenderer = eng::Ref<eng::SpriteRenderer>(getComponent<eng::SpriteRenderer>());
}

void PlantGrid::start() {
    if (auto* ghost = ToBePlanted::instance.get())
        toBePlanted = eng::Ref<eng::GameObject>(&ghost->gameObject());
    // A cell that already has an environment keeps it, so the Forest_P set by
    // PlantingManagement::pollute() holds whichever start() runs first.
    if (EnvironmentString.empty() && GameManagement::levelData)
        EnvironmentString = GameManagement::levelData->levelEnviornment;
}

void PlantGrid::update() {
    if (world().input().pointerDown(eng::PointerButton::Right)) clearPreview();
}

// The first entry whose environment and raw name both match wins; a missing or malformed table
// falls back to the raw name, so planting goes on with the plain plant.
std::string PlantGrid::GetNameFromJson(const std::string& enviornment, const std::string& raw) {
    eng::log::debug(enviornment + raw);
    auto table = eng::resources::loadSharedJson(kVariantTable);
    if (!table || !table->is_object() || !table->contains("items") || !(*table)["items"].is_array())
        return raw;
    for (const auto& item : (*table)["items"]) {
        if (!item.is_object()) continue;
        auto text = [&](const char* key) {
            auto it = item.find(key);
            return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        if (text("Enviornment") == enviornment && text("Raw") == raw) {
            std::string name = text("Name");
            eng::log::debug(name);
            return name;
        }
    }
    return raw;
}

Plant* PlantGrid::spawnPlant(const std::string& name) {
    auto& cell = gameObject();
    // Spawned as a child of the cell, because gloveDrop() finds a plant's old cell through its
    // parent.
    auto* obj = world().spawn("Prefabs/Plants/" + name, cell.position(), 0, &cell);
    if (!obj) return nullptr;
    auto* plant = obj->getComponent<Plant>();
    if (!plant) {
        eng::log::warn("Prefabs/Plants/" + name + " has no Plant behaviour");
        world().destroy(obj);
        return nullptr;
    }
    // The cell is marked taken only once a Plant is found, so both failure returns above leave it
    // as it was.
    nowPlant = eng::Ref<Plant>(plant);
    havePlanted = true;
    auto* sr = spriteRenderer.get();
    plant->initialize(this, sr ? sr->sortingLayer : "Plant", sr ? sr->sortingOrder : 0);
    return plant;
}

void PlantGrid::plant(const std::string& Name) {
    if (hasCrater) return;
    // The cell's own environment picks the variant, so one polluted cell can grow a different
    // plant from its neighbours.
    std::string variant = GetNameFromJson(EnvironmentString, Name);
    clearPreview();
    // A name without a template plants nothing and leaves the cell free and the card uncharged.
    Plant* planted = spawnPlant(variant);
    if (!planted) return;
    if (variant != Name) {
        int index = changeEffectIndex(EnvironmentString);
        if (index == 3) eng::log::debug(EnvironmentString);
        if (index >= 0 && index < static_cast<int>(变化特效.size()) && !变化特效[index].empty())
            world().spawn(变化特效[index], planted->gameObject().position());
    }
    AudioManager::PlaySoundEffect(Sfx::Plant);
    if (!种植特效.empty()) world().spawn(种植特效, gameObject().position() + kPlantingEffectOffset);
    // Charged last, after every return above, so a refused planting costs neither sun nor
    // cooldown.
    if (auto* pm = PlantingManagement::instance.get()) pm->plant();
}

Plant* PlantGrid::plantByGod(const std::string& name) {
    if (hasCrater) return nullptr;
    return spawnPlant(name);
}

// The variant comes from the level's environment here, not from the cell's EnvironmentString as in
// plant().
Plant* PlantGrid::plantByGod(const std::string& name, bool 可以变种) {
    if (!可以变种) return plantByGod(name);
    std::string env = GameManagement::levelData ? GameManagement::levelData->levelEnviornment : "";
    return plantByGod(GetNameFromJson(env, name));
}

void PlantGrid::plantDie(const PlantReason& reason, eng::GameObject*) {
    havePlanted = false;
    if (reason == "shovelPlant")
        AudioManager::PlaySoundEffect(Sfx::ShovelDig);
    else if (reason == "beEated")
        AudioManager::PlaySoundEffect(Sfx::PlantEaten);
}

// Compares the middle part of the names: from Plant-3-1, Plant-3-2 matches, while Plant-4-2 and
// the cell itself do not. Occupied cells are returned too, so callers that plant or preview must
// test havePlanted. A name without exactly three parts gives an empty list.
std::vector<eng::GameObject*> PlantGrid::FindMatchingPlants() {
    std::vector<eng::GameObject*> out;
    auto mine = splitName(gameObject().name());
    if (mine.size() != 3) return out;
    for (auto* obj : world().findAllWithTag("PlantGrid")) {
        auto parts = splitName(obj->name());
        if (parts.size() != 3 || parts[1] != mine[1] || parts[2] == mine[2]) continue;
        auto* cell = obj->getComponent<PlantGrid>();
        if (cell && !cell->hasCrater) out.push_back(obj);
    }
    return out;
}

bool PlantGrid::shown(const eng::Ref<eng::GameObject>& tool) const {
    return tool && tool->activeInHierarchy();
}

bool PlantGrid::ghostShown() const { return shown(toBePlanted); }

void PlantGrid::showPreview(const std::string& sprite) {
    if (auto* sr = spriteRenderer.get()) {
        sr->sprite = sprite;
        sr->color = kPreviewTint;
    }
}

void PlantGrid::clearPreview() {
    if (auto* sr = spriteRenderer.get()) sr->sprite.clear();
}

void PlantGrid::onPointerEnter() {
    if (hasCrater) return;
    if (havePlanted || !ghostShown()) return;
    auto* ghost = toBePlanted->getComponent<ToBePlanted>();
    if (!ghost) return;
    auto record = PlantStructManager::GetCardStructByName(ghost->plantName);
    // A purple card goes only on its base plant: an empty cell shows no preview of it.
    if (record.IsPurpleCard) return;
    std::string sprite = ghost->spriteRenderer ? ghost->spriteRenderer->sprite
                                               : "Sprites/Plants/" + record.plantName;
    showPreview(sprite);
    // On a FaithHill level a card fills the whole column, so its free cells preview it as well;
    // Phonograph cards stay single.
    if (faithHill() && record.envType != EnvironmentType::Phonograph) {
        auto column = FindMatchingPlants();
        int shownCells = 0;
        for (auto* obj : column)
            if (auto* cell = obj->getComponent<PlantGrid>(); cell && !cell->havePlanted) {
                cell->showPreview(sprite);
                ++shownCells;
            }
        eng::log::debug(std::to_string(shownCells));
    }
}

void PlantGrid::onPointerExit() {
    if (!havePlanted) clearPreview();
    if (ghostShown() && faithHill())
        for (auto* obj : FindMatchingPlants())
            if (auto* cell = obj->getComponent<PlantGrid>()) cell->clearPreview();
}

// The cases are ordered: a free cell takes an ordinary card first, otherwise whatever the glove
// holds. On a taken cell the shovel comes before a purple card, and that before the glove. The
// first case that applies ends the press.
void PlantGrid::onPointerDown() {
    if (hasCrater) return;
    PlantStruct record;
    if (toBePlanted)
        if (auto* ghost = toBePlanted->getComponent<ToBePlanted>())
            record = PlantStructManager::GetCardStructByName(ghost->plantName);
    const std::string& name = record.plantName;
    bool ghost = ghostShown();

    if (!havePlanted && ghost && !record.IsPurpleCard) {
        plant(name);
        eng::log::debug(std::to_string(static_cast<int>(record.envType)));
        if (faithHill() && record.envType != EnvironmentType::Phonograph) {
            eng::log::debug("不是留声机");
            for (auto* obj : FindMatchingPlants())
                if (auto* cell = obj->getComponent<PlantGrid>(); cell && !cell->havePlanted)
                    cell->plant(name);
        }
        return;
    }
    if (!havePlanted) {
        gloveDrop();
        return;
    }
    Plant* current = nowPlant.get();
    if (shown(selectedShovel)) {
        if (current) current->die(std::string("shovelPlant"), &current->gameObject());
        return;
    }
    // A purple card is accepted only over its base plant, which is removed before plant() fills
    // the cell with the new one.
    if (ghost && record.IsPurpleCard && current &&
        record.BasePlantName == current->plantStruct.plantName) {
        world().destroy(&current->gameObject());
        plant(name);
        return;
    }
    // The first press only notes the plant, which stays in its cell until gloveDrop() moves it. A
    // press on a taken cell with the glove full lets go instead.
    if (shown(selectedGlove)) {
        if (!StaticThingsManagement::glovePlant)
            StaticThingsManagement::glovePlant = eng::Ref<Plant>(current);
        else
            StaticThingsManagement::glovePlant.reset();
    }
}

void PlantGrid::gloveDrop() {
    if (!shown(selectedGlove)) return;
    Plant* held = StaticThingsManagement::glovePlant.get();
    if (!held) return;
    // A plant that died in the glove is let go, not put down: it would block the cell.
    if (held->deathHandled()) {
        StaticThingsManagement::glovePlant.reset();
        return;
    }
    AudioManager::PlaySoundEffect(Sfx::Plant);
    auto& plantObj = held->gameObject();
    // The old cell is looked up through the plant's parent, so it must be freed before setParent()
    // changes that parent; the other order would free this cell instead.
    if (auto* parent = plantObj.parent())
        if (auto* oldCell = parent->getComponent<PlantGrid>()) {
            oldCell->havePlanted = false;
            oldCell->nowPlant.reset();
        }
    havePlanted = true;
    nowPlant = eng::Ref<Plant>(held);
    // With nothing held, Glove::update() puts the glove away after this press.
    StaticThingsManagement::glovePlant.reset();
    plantObj.setParent(&gameObject());
    plantObj.setPosition(gameObject().position());
    auto* sr = spriteRenderer.get();
    held->initialize(this, sr ? sr->sortingLayer : "Plant", sr ? sr->sortingOrder : 0);
    // Only a completed drop starts the cooldown; picking up or letting go does not.
    if (auto* gm = GameManagement::instance.get())
        if (auto* display = gm->GloveUI倒计时.get())
            if (auto* cooldown = display->getComponent<GloveUI倒计时>()) cooldown->启动冷却();
}

// A second crater is refused while one stands, so the timer chain runs once per crater and
// craterInstance never loses an object still to be returned to the pool.
void PlantGrid::SpawnCrater() {
    if (hasCrater) return;
    auto* crater = DynamicObjectPoolManager::GetObject(world(), PoolType::NormalCrater);
    crater->setPosition(gameObject().position() + kCraterOffset);
    crater->setRotation(0);
    // A pooled crater can come back with the worn picture craterStageTwo() gave it.
    if (auto* sr = crater->getComponent<eng::SpriteRenderer>()) sr->sprite = kCraterFresh;
    craterInstance = eng::Ref<eng::GameObject>(crater);
    hasCrater = true;
    invoke("crater", kCraterStage, [this] { craterStageTwo(); });
}

void PlantGrid::craterStageTwo() {
    if (auto* crater = craterInstance.get())
        if (auto* sr = crater->getComponent<eng::SpriteRenderer>()) sr->sprite = kCraterOld;
    invoke("crater", kCraterStage, [this] { craterEnd(); });
}

void PlantGrid::craterEnd() {
    DynamicObjectPoolManager::ReturnObject(world(), PoolType::NormalCrater, craterInstance.get());
    craterInstance.reset();
    hasCrater = false;
}

LAWN_COMPONENT(PlantGrid)
