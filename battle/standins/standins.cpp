// Stand-ins for later work; each header says what replaces it.
#include "battle/standins/set_achievement_standin.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "presentation/bg_music_control.h"

void SetAchievement::SetAchievementCompleted(const std::string& name) {
    reported_.push_back(name);
    eng::log::info(fmt::format("Achievement reported (not stored yet): {0}", name));
}
