// Stand-ins for later work; each header says what replaces it.
#include "battle/standins/bg_music_control_standin.h"
#include "battle/standins/end_menu_standin.h"
#include "battle/standins/set_achievement_standin.h"
#include "battle/standins/ui_management_standin.h"
#include "battle/standins/zombie_management_standin.h"
#include "platform/log.h"
#include "platform/templates.h"

void SetAchievement::SetAchievementCompleted(const std::string& name) {
    reported_.push_back(name);
    eng::log::info(eng::format("Achievement reported (not stored yet): {0}", name));
}

void EndMenu::gameOver() {
    ++gameOverCalls;
    eng::log::info("Battle lost (end screen not built yet)");
}

void EndMenu::win(bool firstClear, int level) {
    ++winCalls;
    lastFirstClear = firstClear;
    lastLevel = level;
    eng::log::info(eng::format("Battle won, level {0}, first clear {1} (end screen not built yet)",
                               level, firstClear ? "yes" : "no"));
}

LAWN_COMPONENT(EndMenu)
LAWN_COMPONENT(UIManagement)
LAWN_COMPONENT(ZombieManagement)
