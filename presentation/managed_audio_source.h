#pragma once
// A clip with play / stop that goes through the sound manager, as music or as
// an effect.
#include <string>

#include "platform/audio.h"
#include "platform/objects.h"

class ManagedAudioSource : public eng::Component {
  public:
    std::string clipKey;  // "Sounds/..."; loaded when the source wakes
    bool playOnAwake = false;
    bool loop = false;
    bool isSceneMusic = false;
    eng::ClipPtr clip;

    void awake() override { ensureLoaded(); }
    void start() override;
    // Loads `clipKey` once; another component may need the clip before this one
    // wakes.
    void ensureLoaded();
    void Play();
    void Stop();

    template <class B>
    static void describe(B& b) {
        b.field("clip", &ManagedAudioSource::clipKey)
            .field("playOnAwake", &ManagedAudioSource::playOnAwake)
            .field("loop", &ManagedAudioSource::loop)
            .field("isSceneMusic", &ManagedAudioSource::isSceneMusic)
            .op("Play", &ManagedAudioSource::Play)
            .op("Stop", &ManagedAudioSource::Stop);
    }
};
