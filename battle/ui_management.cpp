#include "battle/ui_management.h"

#include <string>

#include "battle/game_management.h"
#include "frontend/display_controls.h"
#include "lawn/card.h"
#include "plants/plant_struct.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "sun/sun_number.h"

namespace {
void setShown(const eng::Ref<eng::GameObject>& obj, bool shown) {
    if (obj) obj->setActive(shown);
}
void setWidth(const eng::Ref<eng::GameObject>& obj, float width) {
    if (!obj) return;
    if (auto* rect = obj->getComponent<eng::RectTransform>()) rect->setWidth(width);
}
void setText(const eng::Ref<eng::GameObject>& obj, const std::string& text) {
    if (!obj) return;
    if (auto* label = obj->getComponent<eng::Label>()) label->text = text;
    if (auto* words = obj->getComponent<eng::TextRenderer>()) words->text = text;
}
void startSliding(const eng::Ref<eng::GameObject>& bar) {
    if (!bar) return;
    if (auto* panel = bar->getComponent<MotionPanel>()) panel->moving = true;
}
}  // namespace

void UIManagement::initUI() {
    const auto& data = GameManagement::levelData;
    const std::vector<std::string> names = data ? data->plantCards : std::vector<std::string>{};
    if (data) setText(levelNameText, data->levelName);
    std::string listed;
    for (const auto& name : names) listed += name + " ";
    eng::log::info(listed + "UI");

    for (auto& old : cards_)
        if (old) world().destroy(&old->gameObject());
    cards_.clear();
    const bool haveTemplate = eng::resources::exists(kCardTemplate);
    for (const auto& name : names) {
        eng::GameObject* obj =
            haveTemplate ? world().spawn(kCardTemplate, cardGroup.get()) : nullptr;
        Card* card = obj ? obj->getComponent<Card>() : nullptr;
        if (!card) {
            eng::log::warn(name);
            continue;
        }
        obj->setName("Card-" + name);  // scripts click cards by name
        card->PlantStruct = PlantStructManager::GetPlantStructByName(name);
        if (card->PlantStruct.plantName.empty()) {
            // Keep the name the level asked for, so the empty card says what it stands for.
            card->PlantStruct.plantName = name;
        }
        if (auto* rect = obj->getComponent<eng::RectTransform>())
            rect->anchoredPosition = {static_cast<float>(cards_.size()) * kCardWidth, 0};
        cards_.push_back(eng::Ref<Card>(card));
    }
    if (auto* counter = SunNumber::ofBattle()) counter->setCardGroup(cards_);

    const int count = static_cast<int>(names.size());
    setWidth(cardGroup, cardGroupWidth(count));
    setWidth(seedBank, seedBankWidth(count));
    setShown(seedBank, false);
    setShown(conveyorBelt, false);
}

void UIManagement::appear() { startRoutine(appearLater()); }

eng::Routine UIManagement::appearLater() {
    co_await eng::wait(kAppearDelay);
    showCardSource();
}

void UIManagement::showCardSource() {
    const bool conveyor = GameManagement::levelData && GameManagement::levelData->ConveyorGame;
    setShown(conveyorBelt, conveyor);
    setShown(cardGroup, !conveyor);
    setShown(seedBank, !conveyor);
    startSliding(topMotionPanel);
    startSliding(bottomMotionPanel);
}

LAWN_COMPONENT(UIManagement)
