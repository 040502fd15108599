#pragma once
// A fresh world (every static holder reset by WorldTest), and a way into the battle scene.
#include "battle/begin_management.h"
#include "battle/event_handler.h"
#include "battle/game_management.h"
#include "battle/plant_management.h"
#include "battle/standins/set_achievement_standin.h"
#include "battle/static_things.h"
#include "progress/level_manager_static.h"
#include "test_support.h"

namespace battle_testing {

class BattleTest : public testing_support::WorldTest {
  protected:
    // As a level button does; the scene's flag skips the pan, so set-up runs to awakeAll.
    GameManagement* startBattle(int level) {
        BeginManagement::level = level;
        if (!world->loadSceneNow("GameScene")) return nullptr;
        frames(2);
        return GameManagement::instance.get();
    }
    template <class T>
    T* componentOn(const char* path) {
        auto* o = world->findIncludingInactive(path);
        return o ? o->getComponent<T>() : nullptr;
    }
};

}  // namespace battle_testing
