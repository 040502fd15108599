#pragma once
// The one sound manager: numbered effects with three channels each, music
// channels made on demand and cleared at every scene load, and the two stored
// volumes.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/objects.h"
#include "sfx.h"

class AudioManager : public eng::Component {
  public:
    static inline AudioManager* Instance = nullptr;
    static constexpr int MaxSimultaneousPerClip = 3;

    // The numbered list: a JSON array of clip keys (null for unused numbers).
    std::string effectList = "Sounds/effects";
    float musicVolume = 0.6f;
    float sfxVolume = 0.6f;

    std::vector<eng::ClipPtr> soundEffects;

    void awake() override;
    void onDestroy() override;

    // By number, through the live manager (none: only recorded). Static, so any object can
    // play without holding the manager. Code names the effect (`Sfx`, generated from the
    // numbered list); the number is for values that come from data.
    static void PlaySoundEffect(int index);
    static void PlaySoundEffect(Sfx effect) { PlaySoundEffect(static_cast<int>(effect)); }
    // One of the effects numbered `first` to `last`, drawn at random.
    static Sfx anyOf(Sfx first, Sfx last);
    eng::AudioChannel* PlaySoundEffect(const eng::ClipPtr& clip, bool loop = false);
    void PlaySoundEffectByName(const std::string& clipName);
    void StopLooping(const eng::ClipPtr& clip);
    void StopAllSoundEffects();
    eng::AudioChannel* PlaySceneMusic(const eng::ClipPtr& clip, bool loop);
    void StopSceneMusic(const eng::ClipPtr& clip);
    void StopAllSceneMusic();
    void SetMusicVolume(float vol);
    void SetSFXVolume(float vol);
    void ApplyVolumes();
    void OnSceneLoaded(const std::string& scene);

    // The latest numbers asked for, oldest first (for tests and diagnostics; bounded).
    static inline std::vector<int> requestedEffects;
    size_t sceneMusicCount() const { return sceneMusic_.size(); }
    const std::vector<std::unique_ptr<eng::AudioChannel>>* pool(int index) const;
    static void resetStatics() {
        Instance = nullptr;
        requestedEffects.clear();
    }

    template <class B>
    static void describe(B& b) {
        b.field("effectList", &AudioManager::effectList)
            .field("musicVolume", &AudioManager::musicVolume)
            .field("sfxVolume", &AudioManager::sfxVolume);
    }

  private:
    void playIndex(int index);
    eng::AudioChannel* availableSource(int clipIndex);
    int indexOf(const eng::ClipPtr& clip) const;
    void addPool(int index);

    std::map<int, std::vector<std::unique_ptr<eng::AudioChannel>>> effectSources_;
    std::vector<std::unique_ptr<eng::AudioChannel>> sceneMusic_;
    int sceneLoadedSubscription_ = 0;
    bool registered_ = false;
};
