/*
 * Shows one plant as a card to choose and reports clicks and hovering to its ChooseCardManager.
 * awake() connects the button, and Initialize() stores the manager and plant and fills in picture,
 * background and price. Until a manager is set, a click only plays its sound and logs, and
 * hovering shows nothing.
 */
#include "lawn/card_click_listener.h"

#include "lawn/card.h"
#include "lawn/choose_card_manager.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "presentation/audio_manager.h"

void CardClickListener::awake() {
    if (auto* button = getComponent<eng::Button>()) {
        eng::Ref<CardClickListener> self(this);
        button->onClick.add([self] {
            if (auto* card = self.get()) card->Click();
        });
    }
}

void CardClickListener::Initialize(ChooseCardManager* chooser, const ::PlantStruct& my_struct) {
    manager = eng::Ref<ChooseCardManager>(chooser);
    plant_Struct = my_struct;
    const std::string key = "Sprites/Plants/" + my_struct.plantName;
    auto* picture = PlantImage ? PlantImage->getComponent<eng::Image>() : nullptr;
    if (my_struct.plantName.empty() || !eng::resources::exists(key, ".svg")) {
        // The card stays readable: background and cost are still shown.
        eng::log::info("卡片查找图片失败");
    } else if (picture) {
        picture->sprite = key;
    }
    auto* bg = BackgroundImage ? BackgroundImage->getComponent<eng::Image>() : nullptr;
    // Passing false asks for the non-belt background, so a collaboration plant gets entry 6 rather
    // than 0.
    const size_t entry = static_cast<size_t>(Card::backgroundIndex(my_struct.envType, false));
    if (bg && entry < BackgroundImages.size()) bg->sprite = BackgroundImages[entry];
    if (auto* label = SunText ? SunText->getComponent<eng::Label>() : nullptr)
        label->text = std::to_string(my_struct.Cost);
}

void CardClickListener::Click() {
    AudioManager::PlaySoundEffect(Sfx::ButtonHover);
    if (auto* m = manager.get()) {
        m->OnCardClicked(this);
        m->ShowPlantInfro(this);
    }
    eng::log::info("点击");
}

void CardClickListener::update() {
    // Pointing at a card shows its plant, as a press does.
    auto* button = getComponent<eng::Button>();
    const bool hovered = button && button->hovered() && button->isInteractable();
    // Fires only on the frame the pointer arrives, not on each frame it rests there.
    if (hovered && !hovered_)
        if (auto* m = manager.get()) m->ShowPlantInfro(this);
    // Stored after the test, which needs last frame's value. A disabled button counts as not
    // hovered, so enabling it under a resting pointer also shows the plant.
    hovered_ = hovered;
}

LAWN_COMPONENT(CardClickListener)
