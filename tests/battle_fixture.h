#pragma once
// A fresh world (every static holder reset by WorldTest), and a way into the battle scene.
#include "battle/begin_management.h"
#include "battle/event_handler.h"
#include "battle/game_management.h"
#include "battle/plant_management.h"
#include "battle/static_things.h"
#include "dialogue/dialog_level.h"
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

// The level's dialogue panel while its script still waits for clicks, or null.
inline DialogLevel* waitingDialogue(eng::World& w) {
    auto* d = w.findObjectOfType<DialogLevel>();
    return d && !d->ended() ? d : nullptr;
}

// A click in the window's top-left corner, over the house, where nothing takes it.
inline void clickAside(eng::World& w) {
    for (auto kind : {eng::InputEvent::Kind::PointerMove, eng::InputEvent::Kind::PointerDown,
                      eng::InputEvent::Kind::PointerUp}) {
        eng::InputEvent e;
        e.kind = kind;
        e.screen = {4, 4};
        w.input().feed(e);
    }
}

// Clicks the level's dialogue through to its end, one click every other frame.
inline void clickThroughDialogue(eng::World& w) {
    for (int i = 0; i < 400 && waitingDialogue(w); ++i) {
        if (i % 2 == 0) clickAside(w);
        w.tick(1.0 / 60);
    }
}

// After the battle scene was loaded: frames through the pan to the walkers and back until
// awakeAll has run (or the battle refused to start). Where the chooser opens, its start button
// is pressed with the cards picked so far; a level dialogue is clicked through, one click every
// other frame, as a player taps through it.
inline void runPreBattle(eng::World& w) {
    for (int i = 0; i < 2; ++i) w.tick(1.0 / 60);
    auto* gm = GameManagement::instance.get();
    if (!gm || !gm->battleStarted()) return;
    for (int i = 0; i < 60 * 12 && !gm->游戏进行; ++i) {
        if (auto* chooser = ChooseCardManager::instance.get(); chooser && chooser->choosing())
            pressStart();
        if (i % 2 == 0 && waitingDialogue(w)) clickAside(w);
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
