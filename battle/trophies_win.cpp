/*
 * Collecting the trophy only sets an Animator flag; the music change and the scene load wait in
 * separate operations that describe registers by name.
 */
#include "battle/trophies_win.h"

#include "battle/end_menu.h"
#include "battle/game_management.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"

void TrophiesWin::start() {
    if (!animator) animator = &gameObject();
    // A MustLost level collects at once, without a click.
    if (GameManagement::levelData && GameManagement::levelData->MustLost) collect();
}

void TrophiesWin::onPointerDown() { collect(); }

void TrophiesWin::collect() {
    // Repeated clicks change nothing.
    if (isCollect) return;
    isCollect = true;
    eng::log::info(gameObject().name());
    setFlag("Collect");
}

void TrophiesWin::Idle为真() { setFlag("Idle"); }

void TrophiesWin::win_real() {
    stopBattleMusic(backgroundAudio.get());
    AudioManager::PlaySoundEffect(Sfx::Win);
}

void TrophiesWin::exitGame() {
    // Clears any battle speed from the world's clock before the next scene loads.
    world().clock().setTimeScale(1);
    world().loadScene(kExitScene);
}

void TrophiesWin::setFlag(const char* name) {
    if (!animator) return;
    if (auto* a = animator->getComponent<eng::Animator>()) a->setBool(name, true);
}

LAWN_COMPONENT(TrophiesWin)
