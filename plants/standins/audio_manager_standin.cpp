/*
 * Plays nothing: each requested effect number is appended to requestedEffects and logged.
 */
#include "plants/standins/audio_manager_standin.h"

#include "platform/log.h"

void AudioManager::PlaySoundEffect(int effect) {
    requestedEffects.push_back(effect);
    eng::log::debug(eng::format("sound effect {0} requested (no sound manager yet)", effect));
}
