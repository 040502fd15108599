/*
 * Holds a lost battle still while its own object circles the spot where start found it. The
 * world's clock stays at 0 until exitGame restores it, so motion here must use unscaled time.
 */
#include "battle/zombie_win.h"

#include <cmath>

#include "battle/end_menu.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"

void ZombieWin::start() {
    world().clock().setTimeScale(0);
    stopBattleMusic(backgroundAudio.get());
    AudioManager::PlaySoundEffect(Sfx::Lose);
    originalPosition = gameObject().position();
}

void ZombieWin::update() {
    // The battle is frozen; the screen keeps moving on the real clock.
    shakeTime += static_cast<float>(world().clock().unscaledDeltaTime()) * shakeSpeed;
    // Offsets are added to the saved centre, not the current position, so the shake never drifts.
    gameObject().setPosition(originalPosition + eng::Vec2{shakeAmount * std::sin(shakeTime),
                                                          shakeAmount * std::cos(shakeTime)});
}

void ZombieWin::Scream() { AudioManager::PlaySoundEffect(Sfx::Scream); }

void ZombieWin::exitGame() {
    world().clock().setTimeScale(1);
    world().loadScene(kExitScene);
}

LAWN_COMPONENT(ZombieWin)
