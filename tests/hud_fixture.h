#pragma once
// A battle of a given level with the seed bank built, and quick ways to its cards.
#include "battle/game_management.h"
#include "battle/ui_management.h"
#include "battle_fixture.h"
#include "lawn/card.h"
#include "lawn/planting_management.h"
#include "lawn/to_be_planted.h"
#include "platform/ui.h"
#include "presentation/audio_manager.h"
#include "progress/developer_switch.h"
#include "sun/sun_number.h"

namespace hud_testing {

class HudTest : public battle_testing::BattleTest {
  protected:
    UIManagement* ui() { return componentOn<UIManagement>("HUD/UIManagement"); }
    SunNumber* counter() { return GameManagement::instance->SunText->getComponent<SunNumber>(); }
    // Rebuilds the seed bank from `names` and lets the new cards set themselves up.
    std::vector<Card*> rebuild(std::vector<std::string> names) {
        GameManagement::levelData->plantCards = std::move(names);
        ui()->initUI();
        ui()->showCardSource();  // cards set themselves up once the bank is shown
        frames(2);
        std::vector<Card*> out;
        for (auto& c : ui()->cards()) out.push_back(c.get());
        return out;
    }
    static bool shown(const eng::Ref<eng::GameObject>& o) { return o && o->activeSelf(); }
    static bool buttonOn(Card* c) { return c->myButton->getComponent<eng::Button>()->interactable; }
    static float fill(Card* c) { return c->lowerImage->getComponent<eng::Image>()->fillAmount; }
    static bool asked(int effect) {
        for (int e : AudioManager::requestedEffects)
            if (e == effect) return true;
        return false;
    }
    static float width(const eng::Ref<eng::GameObject>& o) {
        return o->getComponent<eng::RectTransform>()->sizeDelta.x;
    }
};

}  // namespace hud_testing
