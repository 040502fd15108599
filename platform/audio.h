#pragma once
// Audio playback channels with clip, loop, gain, play and stop; clips loaded by resource key.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct SoundClip {
    std::string key;    // "Sounds/Effects/..."
    std::string name;   // last path segment
    double length = 0;  // seconds
};
using ClipPtr = std::shared_ptr<const SoundClip>;

class AudioChannel {
  public:
    virtual ~AudioChannel() = default;
    void setClip(ClipPtr c) { clip_ = std::move(c); }
    const ClipPtr& clip() const { return clip_; }
    void setLoop(bool l) { loop_ = l; }
    bool loop() const { return loop_; }
    virtual void setVolume(float v) { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
    float volume() const { return volume_; }
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;

  protected:
    ClipPtr clip_;
    bool loop_ = false;
    float volume_ = 1;
};

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // Null when no clip has that key (callers log as their own rules say).
    virtual ClipPtr load(std::string_view key) = 0;
    virtual std::unique_ptr<AudioChannel> createChannel() = 0;
    // Advances channels that play on game time (headless); real devices ignore it.
    virtual void update(double /*unscaledSeconds*/) {}
    virtual bool realOutput() const { return false; }

    // Every clip a channel was asked to play, in order, for tests and reports.
    std::vector<std::string> played;
};

// The process's audio device; headless until a backend installs another.
AudioDevice& audio();
void setAudio(std::unique_ptr<AudioDevice> device);
std::unique_ptr<AudioDevice> createHeadlessAudio();

}  // namespace eng
