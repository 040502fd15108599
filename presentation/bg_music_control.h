#pragma once
// A scene's background-music switcher: the level music, the climax music, the
// record player.
#include <string>

#include "platform/objects.h"
#include "platform/time.h"

class ManagedAudioSource;

class BGMusicControl : public eng::Component {
  public:
    bool isClimax = false;
    std::string musicName;

    void awake() override;
    // Switches at once; an empty name means the last requested one.
    void changeMusic(const std::string& name);
    // Switches one frame later (the last name written before that frame wins).
    void changeMusicSmoothly(const std::string& name);
    eng::Routine FadeOutIn();
    void startFadeOutIn();
    void DisableAnimator();
    // The name of the last switch (made or attempted), after an empty name was resolved.
    const std::string& currentMusic() const { return lastSwitch_; }

    template <class B>
    static void describe(B& b) {
        b.field("musicName", &BGMusicControl::musicName)
            .op("DisableAnimator", &BGMusicControl::DisableAnimator);
    }

  private:
    eng::Ref<ManagedAudioSource> managedAudio_;
    eng::RoutineId fade_;
    std::string lastSwitch_;
};
