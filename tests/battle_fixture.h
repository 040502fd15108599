#pragma once
// A fresh world (every static holder reset by WorldTest), and a way into the battle scene.
#include "battle/begin_management.h"
#include "battle/event_handler.h"
#include "battle/game_management.h"
#include "battle/plant_management.h"
#include "battle/static_things.h"
#include "lawn/choose_card_manager.h"
#include "platform/ui.h"
#include "progress/level_manager_static.h"
#include "progress/set_achievement.h"
#include "test_support.h"

namespace battle_testing {

// The chooser's start button, as a click on it does.
inline void pressStart() {
    auto* chooser = ChooseCardManager::instance.get();
    auto* exit = chooser && chooser->ExitButton ? chooser->ExitButton.get() : nullptr;
    if (auto* button = exit ? exit->getComponent<eng::Button>() : nullptr) button->press();
}

// After the battle scene was loaded: frames through the pan to the walkers and back until
// awakeAll has run (or the battle refused to start). Where the chooser opens, its start button
// is pressed with the cards picked so far.
inline void runPreBattle(eng::World& w) {
    for (int i = 0; i < 2; ++i) w.tick(1.0 / 60);
    auto* gm = GameManagement::instance.get();
    if (!gm || !gm->battleStarted()) return;
    for (int i = 0; i < 60 * 12 && !gm->游戏进行; ++i) {
        if (auto* chooser = ChooseCardManager::instance.get(); chooser && chooser->choosing())
            pressStart();
        w.tick(1.0 / 60);
    }
}

class BattleTest : public testing_support::WorldTest {
  protected:
    // As a level button does, then through the pan to the walkers and back (runPreBattle).
    GameManagement* startBattle(int level) {
        BeginManagement::level = level;
        if (!world->loadSceneNow("GameScene")) return nullptr;
        runPreBattle(*world);
        return GameManagement::instance.get();
    }
    template <class T>
    T* componentOn(const char* path) {
        auto* o = world->findIncludingInactive(path);
        return o ? o->getComponent<T>() : nullptr;
    }
};

}  // namespace battle_testing
