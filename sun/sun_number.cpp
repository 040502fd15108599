#include "sun/sun_number.h"

#include <string>

#include "battle/game_management.h"
#include "lawn/card.h"
#include "platform/render.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "progress/set_achievement.h"

void SunNumber::awake() {
    if (!myText) myText = &gameObject();
}

void SunNumber::start() {
    // The battle controller builds the level record in its own start, which may come after
    // this one in the same frame; until then the record is missing or a previous battle's.
    auto* gm = GameManagement::instance.get();
    if (gm && !gm->started()) {
        startValuePending_ = true;
        return;
    }
    takeStartValue();
}

void SunNumber::update() {
    if (startValuePending_) takeStartValue();
}

void SunNumber::takeStartValue() {
    startValuePending_ = false;
    if (const auto& data = GameManagement::levelData) nowSun = data->startSun();
    show();
    updateCard();
}

SunNumber* SunNumber::ofBattle() {
    auto* gm = GameManagement::instance.get();
    auto* obj = gm ? gm->SunText.get() : nullptr;
    return obj ? obj->getComponent<SunNumber>() : nullptr;
}

SunNumber* SunNumber::current() {
    if (auto* counter = ofBattle()) return counter;
    auto* w = eng::World::current();
    return w ? w->findObjectOfType<SunNumber>() : nullptr;
}

void SunNumber::addSun(int sunNum) {
    nowSun += sunNum;
    if (nowSun > kAchievementAbove) SetAchievement::SetAchievementCompleted(kAchievement);
    show();
    updateCard();
}

void SunNumber::subSun(int sunNum) {
    if (nowSun < sunNum) return;
    nowSun -= sunNum;
    show();
    updateCard();
}

void SunNumber::setCardGroup(std::vector<eng::Ref<Card>> group) { cardGroup = std::move(group); }

void SunNumber::updateCard() {
    // A card may be destroyed by the conveyor while its handle is still listed.
    for (auto& ref : cardGroup)
        if (auto* card = ref.get()) card->updateSunEnough(nowSun >= card->sunNeeded);
}

void SunNumber::show() {
    auto* obj = myText.get();
    if (!obj) return;
    const std::string text = std::to_string(nowSun);
    if (auto* t = obj->getComponent<eng::TextRenderer>()) t->text = text;
    if (auto* l = obj->getComponent<eng::Label>()) l->text = text;
}

LAWN_COMPONENT(SunNumber)
