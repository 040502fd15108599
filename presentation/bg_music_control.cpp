/*
 * Switches a scene's background music by name, at once or one frame later. Both ways end in
 * changeMusic, which loads the clip, stops the manager's scene music and plays through a
 * ManagedAudioSource on the same object, adding one if needed. The delayed way passes the name
 * through musicName, which is read only after the wait.
 */
#include "presentation/bg_music_control.h"

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "presentation/audio_manager.h"
#include "presentation/managed_audio_source.h"

void BGMusicControl::awake() {
    DisableAnimator();
    managedAudio_ = getComponent<ManagedAudioSource>();
    if (auto* m = managedAudio_.get(); m && m->playOnAwake) {
        m->ensureLoaded();
        if (m->clip) m->Play();
    }
}

void BGMusicControl::DisableAnimator() {
    if (auto* a = getComponent<eng::Animator>()) a->setEnabled(false);
}

void BGMusicControl::changeMusic(const std::string& name) {
    if (!name.empty()) musicName = name;
    // Recorded before loading, so currentMusic also reports a failed attempt. On failure the
    // return below leaves the current music playing.
    lastSwitch_ = musicName;
    auto clip = eng::audio().load("Sounds/Background/" + musicName);
    if (!clip) {
        eng::log::warn("未找到音乐文件: " + musicName);
        return;
    }
    auto* m = managedAudio_.get();
    if (!m) {
        m = gameObject().addComponent<ManagedAudioSource>();
        m->isSceneMusic = true;
        managedAudio_ = m;
    }
    if (AudioManager::Instance) AudioManager::Instance->StopAllSceneMusic();
    m->clip = clip;
    m->loop = true;
    m->Play();
}

void BGMusicControl::changeMusicSmoothly(const std::string& name) {
    musicName = name;
    if (!gameObject().activeInHierarchy()) {
        changeMusic("");  // a sleeping player cannot wait a frame
        return;
    }
    startFadeOutIn();
}

void BGMusicControl::startFadeOutIn() {
    // One pending switch at a time, so two requests in a frame switch once.
    if (fade_) stopRoutine(fade_);
    fade_ = startRoutine(FadeOutIn());
}

eng::Routine BGMusicControl::FadeOutIn() {
    co_await eng::nextFrame();
    // Cleared before switching, so a later request does not try to stop this finished routine.
    fade_ = {};
    changeMusic("");
}

LAWN_COMPONENT(BGMusicControl)
