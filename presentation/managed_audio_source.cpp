/*
 * Loads a clip by key and hands play and stop requests to AudioManager, with isSceneMusic choosing
 * between its music and effect calls.
 */
#include "presentation/managed_audio_source.h"

#include "platform/log.h"
#include "platform/templates.h"
#include "presentation/audio_manager.h"

// Does nothing once a clip is set; a failed load leaves the clip null, so the next call tries
// again.
void ManagedAudioSource::ensureLoaded() {
    if (!clip && !clipKey.empty()) {
        clip = eng::audio().load(clipKey);
        if (!clip) eng::log::warn("未找到音频文件: " + clipKey);
    }
}

void ManagedAudioSource::start() {
    if (playOnAwake && clip) Play();
}

void ManagedAudioSource::Play() {
    if (!clip) {
        eng::log::warn("[" + gameObject().name() + "] 未指定要播放的 AudioClip。即将跳过播放。");
        return;
    }
    auto* am = AudioManager::Instance;
    if (!am) return;
    if (isSceneMusic)
        am->PlaySceneMusic(clip, loop);
    else
        am->PlaySoundEffect(clip, loop);
}

void ManagedAudioSource::Stop() {
    if (!clip || !AudioManager::Instance) return;
    if (isSceneMusic)
        AudioManager::Instance->StopSceneMusic(clip);
    else
        AudioManager::Instance->StopLooping(clip);
}

LAWN_COMPONENT(ManagedAudioSource)
