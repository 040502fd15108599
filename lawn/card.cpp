/*
 * Takes a plant card from set-up through cooling to ready, and hands it to planting when clicked.
 * start() chooses the bank or belt set-up; a bank card then cools or is ready at once, and
 * update() runs the timer until endCooling(). Cooling and affordability are kept as two separate
 * flags, and a bank card's button opens only when both allow it, so updateSunEnough() and
 * endCooling() each look at the other's flag. Belt cards are free and have no cooldown.
 */
#include "lawn/card.h"

#include <algorithm>

#include "lawn/conveyor_manager.h"
#include "lawn/planting_management.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"
#include "progress/developer_switch.h"
#include "progress/level_manager_static.h"
#include "sun/sun_number.h"

#include "battle/game_management.h"

const std::vector<std::string>& Card::startReadyNames() {
    static const std::vector<std::string> names = {
        "毒烟小喷菇", "故事最初的留声机", "阳光菇",     "荧光蘑菇", "豌豆射手",
        "冰封向日葵", "向日葵",           "森林向日葵", "随机礼盒", "小喷菇"};
    return names;
}

// Compares with the catalogue's ChineseName, not with plantName, which is the key for sprites and
// look-ups.
bool Card::startsReady(const std::string& chineseName) {
    const auto& names = startReadyNames();
    return std::find(names.begin(), names.end(), chineseName) != names.end();
}

// The result is an index into BackgroundImages. Environments without a case of their own share
// entry 0.
int Card::backgroundIndex(EnvironmentType env, bool conveyor) {
    switch (env) {
        case EnvironmentType::SnowIce:
            return 3;
        case EnvironmentType::Forest:
            return 2;
        case EnvironmentType::Steel:
            return 4;
        case EnvironmentType::Special:
            return 5;
        case EnvironmentType::Collaboration:
            return conveyor ? 0 : 6;
        default:
            return 0;
    }
}

void Card::start() {
    if (!BackgroundImage) BackgroundImage = gameObject().findDescendant("Background");
    if (auto* button = myButton ? myButton->getComponent<eng::Button>() : nullptr) {
        // The listener keeps a Ref and asks it at each click, because a captured raw pointer could
        // outlive the card.
        eng::Ref<Card> self(this);
        button->onClick.add([self] {
            if (auto* card = self.get()) card->click();
        });
    }
    if (ConveyorCard) {
        InitConveyorCard(PlantStruct);
        return;
    }
    InitCard(PlantStruct);
    // Read only after InitCard(), which may set the flag for plants that start ready.
    if (notCoolingInFirst)
        endCooling();
    else
        cooling();
}

// Cooldown, price and unlock level come from the catalogue record found by name; the background
// comes from the struct passed in.
void Card::InitCard(const ::PlantStruct& plantStruct) {
    ConveyorCard = false;
    // start() passes this very member, so the assignment may be to itself.
    PlantStruct = plantStruct;
    plantName = plantStruct.plantName;
    const ::PlantStruct record = PlantStructManager::GetCardStructByName(plantName);
    // A failed look-up shows as a record with a different name. The empty test is needed as well,
    // since a record with an empty name would equal an empty plantName.
    known_ = !plantName.empty() && record.plantName == plantName;
    if (!known_) {
        // Nothing to plant: an empty card that stays dark.
        eng::log::warn("Card without a plant in the catalogue: \"" + plantStruct.plantName + "\"");
        plantName.clear();
        coolingTime = 0;
        sunNeeded = 0;
        if (auto* label = SunText ? SunText->getComponent<eng::Label>() : nullptr)
            label->text.clear();
        if (PlantImage) PlantImage->setActive(false);
        if (Probational) Probational->setActive(false);
        sunEnough = false;
        if (upperImageObj) upperImageObj->setActive(true);
        setButton(false);
        return;
    }
    coolingTime = record.CD;
    sunNeeded = record.Cost;
    // Only turns the flag on, so a value set beforehand is kept.
    if (startsReady(record.ChineseName)) notCoolingInFirst = true;

    if (auto* label = SunText ? SunText->getComponent<eng::Label>() : nullptr)
        label->text = std::to_string(sunNeeded);
    showPicture();

    if (DeveloperSwitch::开发者模式) {
        coolingTime = 0;
        sunNeeded = 0;  // the text keeps the catalogue price
    }
    // Has to follow the last change to sunNeeded: with a price of 0, even a counter at 0 is
    // enough.
    updateSunEnough(counterSun() >= sunNeeded);
    setBackground(false);
    // The card still enters cooling with a time of 0, and update() ends it on the next frame.
    if (GameManagement::GameDifficult == 1 && record.envType != EnvironmentType::Phonograph)
        coolingTime = 0;
    if (Probational)
        Probational->setActive(
            !LevelManagerStatic::IsUnlockedIn(record.GetLevel, GameManagement::level));
}

// Does not consult the catalogue: any non-empty name makes the card known. ConveyorCard is set
// before updateSunEnough(), which then opens the card whatever the sun.
void Card::InitConveyorCard(const ::PlantStruct& plantStruct) {
    ConveyorCard = true;
    PlantStruct = plantStruct;
    coolingTime = 0;
    sunNeeded = 0;
    plantName = plantStruct.plantName;
    notCoolingInFirst = true;
    coolingState = false;
    known_ = !plantName.empty();
    if (auto* label = SunText ? SunText->getComponent<eng::Label>() : nullptr) label->text.clear();
    showPicture();
    updateSunEnough(counterSun() >= sunNeeded);
    setBackground(true);
    if (Probational)
        Probational->setActive(
            !LevelManagerStatic::IsUnlockedIn(plantStruct.GetLevel, GameManagement::level));
}

// Without a sprite for the plant, the image keeps what it had and the card stays usable.
void Card::showPicture() {
    const std::string key = "Sprites/Plants/" + plantName;
    auto* image = PlantImage ? PlantImage->getComponent<eng::Image>() : nullptr;
    if (plantName.empty() || !eng::resources::exists(key, ".svg")) {
        eng::log::info("卡片查找图片失败");
        return;
    }
    if (image) image->sprite = key;
}

void Card::setBackground(bool conveyor) {
    auto* image = BackgroundImage ? BackgroundImage->getComponent<eng::Image>() : nullptr;
    const size_t entry = static_cast<size_t>(backgroundIndex(PlantStruct.envType, conveyor));
    // An index past the end of the list leaves the present background in place.
    if (image && entry < BackgroundImages.size()) image->sprite = BackgroundImages[entry];
}

void Card::setButton(bool on) {
    if (auto* button = myButton ? myButton->getComponent<eng::Button>() : nullptr) {
        button->interactable = on;
        button->refreshLook();
    }
}

void Card::setCooldownShown(float fraction) {
    if (auto* image = lowerImage ? lowerImage->getComponent<eng::Image>() : nullptr)
        image->fillAmount = std::clamp(fraction, 0.0f, 1.0f);
}

// With no counter the sun counts as 0, so only cards that cost nothing are affordable.
int Card::counterSun() const {
    auto* counter = SunNumber::ofBattle();
    return counter ? counter->GetSunNum() : 0;
}

// `state` tells whether the sun covers the price; the caller does the comparing. When sun arrives
// during a cooldown, only the flag changes, and endCooling() opens the card later.
void Card::updateSunEnough(bool state) {
    if (ConveyorCard) {
        sunEnough = true;
        if (upperImageObj) upperImageObj->setActive(false);
        if (lowerImageObj) lowerImageObj->setActive(false);
        setButton(true);
        return;
    }
    if (!known_) return;
    if (state) {
        sunEnough = true;
        if (!coolingState) {
            if (upperImageObj) upperImageObj->setActive(false);
            setButton(true);
        }
    } else {
        sunEnough = false;
        if (upperImageObj) upperImageObj->setActive(true);
        setButton(false);
    }
}

void Card::cooling() {
    if (ConveyorCard) {
        // A planted belt card leaves the belt.
        auto* belt = manager ? manager->getComponent<ConveyorManager>() : nullptr;
        // The belt removes its own card; without a belt the card destroys itself. Either way no
        // cooldown starts.
        if (belt) {
            belt->RemoveCard(&gameObject());
        } else {
            eng::log::info("Card has been used and removed.");
            world().destroy(&gameObject());
        }
        return;
    }
    if (!known_) return;
    coolingState = true;
    // Starting over during a cooldown runs the full time again.
    timer = 0;
    setCooldownShown(1);
    if (upperImageObj) upperImageObj->setActive(true);
    if (lowerImageObj) lowerImageObj->setActive(true);
    setButton(false);
}

void Card::update() {
    if (ConveyorCard || !coolingState || !known_) return;
    timer += static_cast<float>(world().clock().deltaTime());
    // A cooldown of 0 ends here, in the first frame, without a division.
    if (coolingTime > 0 && timer / coolingTime < 1) {
        // With a cooldown of 10 and 2.5 seconds gone, the overlay is 0.75 full; at 10 the ratio
        // reaches 1 and the cooldown ends.
        setCooldownShown(1 - timer / coolingTime);
        return;
    }
    endCooling();
}

// If the sun is short, the dark overlay and the disabled button stay until updateSunEnough(true).
void Card::endCooling() {
    coolingState = false;
    if (lowerImageObj) lowerImageObj->setActive(false);
    if (!known_) return;
    if (sunEnough) {
        if (upperImageObj) upperImageObj->setActive(false);
        setButton(true);
    }
}

float Card::cooldownLeft() const {
    if (!coolingState) return 0;
    // A cooldown of 0 that update() has not ended yet counts as just begun, which also avoids
    // dividing by zero.
    if (coolingTime <= 0) return 1;
    return std::clamp(1 - timer / coolingTime, 0.0f, 1.0f);
}

bool Card::clickable() const {
    if (ConveyorCard) return !plantName.empty();
    return known_ && !coolingState && sunEnough && !plantName.empty();
}

// Checks clickable() itself because it is also exposed as an operation, which need not go through
// the button. No cooldown starts here; the card passes itself along with the plant name.
void Card::click() {
    if (!clickable()) return;
    AudioManager::PlaySoundEffect(Sfx::SeedCard);
    if (auto* planting = PlantingManagement::instance.get()) planting->clickPlant(plantName, this);
}

// Call before start(), which reads ConveyorCard to choose the set-up.
void Card::ConveyorInitialize(eng::GameObject* belt) {
    manager = eng::Ref<eng::GameObject>(belt);
    ConveyorCard = true;
}

LAWN_COMPONENT(Card)
