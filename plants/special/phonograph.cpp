/*
 * Swaps the background tune when the plant starts and again after it is destroyed. Both go through
 * play, which sets the music lock and then restarts the background's music control with a fade.
 */
#include "plants/special/phonograph.h"

#include "battle/game_management.h"
#include "platform/templates.h"
#include "presentation/bg_music_control.h"
#include "progress/set_achievement.h"

void Phonograph::start() {
    Plant::start();
    SetAchievement::SetAchievementCompleted(kAchievement);
    play(kMusic, true);
}

void Phonograph::AfterDestroy() {
    const auto& data = GameManagement::levelData;
    play("Music" + (data ? data->backgroundSuffix : std::string()), false);
}

void Phonograph::play(const std::string& music, bool lock) {
    auto* gm = GameManagement::instance.get();
    if (!gm) return;
    // The lock is set before the music control is looked up, so it changes even when there is no
    // background to play on.
    gm->lockMusic = lock;
    auto* bg = gm->background ? gm->background->getComponent<BGMusicControl>() : nullptr;
    if (!bg) return;
    bg->musicName = music;
    bg->startFadeOutIn();
    bg->isClimax = false;
}

LAWN_COMPONENT(Phonograph)
