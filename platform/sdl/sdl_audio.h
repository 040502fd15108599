#pragma once
// Audio output through SDL2_mixer.
#include <memory>

#include "platform/audio.h"

namespace eng::sdl {
// Null when no device opens, not even the dummy one; the caller keeps the headless device.
std::unique_ptr<AudioDevice> createMixerAudio();
}  // namespace eng::sdl
