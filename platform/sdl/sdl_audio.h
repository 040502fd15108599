#pragma once
// Audio output through SDL2_mixer.
#include <cstddef>
#include <memory>

#include "platform/audio.h"

namespace eng::sdl {
// Null when no device opens, not even the dummy one; the caller keeps the headless device.
std::unique_ptr<AudioDevice> createMixerAudio();

// Decoded sounds kept in memory, in bytes: past it the least recently played go (never one
// that is playing), to be decoded again when next played.
void setSoundCacheBudget(size_t bytes);
size_t soundCacheBytes();  // of the open mixer; 0 without one
}  // namespace eng::sdl
