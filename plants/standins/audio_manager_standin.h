#pragma once
// Stand-in for the sound manager until sound effects are wired: it records and logs the effect
// numbers asked for and plays nothing. The sound-and-music work replaces this file.
#include <vector>

class AudioManager {
  public:
    static void PlaySoundEffect(int effect);
    static inline std::vector<int> requestedEffects;  // in order, for tests
    static void resetStatics() { requestedEffects.clear(); }
};
