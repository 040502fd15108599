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
    void update() override;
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
    size_t fadingMusicCount() const { return fadingOut_.size(); }
    // Volumes of the scene's music channels, then of those fading out.
    std::vector<float> musicVolumes() const {
        std::vector<float> out;
        for (auto& ch : sceneMusic_) out.push_back(ch->volume());
        for (auto& f : fadingOut_) out.push_back(f.channel->volume());
        return out;
    }
    static constexpr float kMusicFade = 0.8f;  // seconds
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
    // Across a scene change the old music fades out (unless the new scene plays the same track,
    // which then simply goes on) and the new one fades in, on the real clock.
    struct FadingOut {
        std::unique_ptr<eng::AudioChannel> channel;
        float from = 0, elapsed = 0;
    };
    struct FadingIn {
        eng::AudioChannel* channel = nullptr;
        float elapsed = 0;
    };
    std::vector<FadingOut> fadingOut_;
    std::vector<FadingIn> fadingIn_;
    int sceneLoadedSubscription_ = 0;
    bool registered_ = false;
};
