// The process's audio device, and the silent one: clips "play" on game time for as long as
// their WAV data lasts, so tests can see what would be heard.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>

#include "platform/audio.h"
#include "platform/resources.h"

namespace eng {
namespace {

uint32_t le32(const unsigned char* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}

// Seconds of sound in a RIFF/WAVE file; -1 when it is not one.
double wavLength(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    unsigned char head[12];
    if (!f.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) ||
        std::memcmp(head + 8, "WAVE", 4))
        return -1;
    uint32_t byteRate = 0;
    unsigned char chunk[8];
    while (f.read(reinterpret_cast<char*>(chunk), 8)) {
        uint32_t size = le32(chunk + 4);
        if (!std::memcmp(chunk, "fmt ", 4)) {
            unsigned char fmt[16];
            if (size < 16 || !f.read(reinterpret_cast<char*>(fmt), 16)) return -1;
            byteRate = le32(fmt + 8);
            f.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (!std::memcmp(chunk, "data", 4)) {
            return byteRate ? double(size) / byteRate : -1;
        } else {
            f.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return -1;
}

struct ChannelState {
    ClipPtr clip;
    bool loop = false;
    bool playing = false;
    bool counting = false;  // in Shared::counting
    double left = 0;
};

// Shared with the channels, so a channel that outlives its device stays harmless.
struct Shared {
    AudioDevice* device = nullptr;
    // The channels whose clip may still be running out: a battle keeps hundreds of idle ones.
    std::vector<ChannelState*> counting;
};

class HeadlessChannel : public AudioChannel {
  public:
    explicit HeadlessChannel(std::shared_ptr<Shared> s) : shared_(std::move(s)) {}
    ~HeadlessChannel() override {
        if (state_.counting) std::erase(shared_->counting, &state_);
    }
    void play() override {
        state_.clip = clip_;
        state_.loop = loop_;
        state_.playing = clip_ != nullptr;
        if (!clip_) return;
        state_.left = clip_->length;
        if (!state_.loop && !state_.counting) {
            state_.counting = true;
            shared_->counting.push_back(&state_);
        }
        if (shared_->device) shared_->device->played.push_back(clip_->key);
    }
    void stop() override { state_.playing = false; }
    bool isPlaying() const override { return state_.playing; }

  private:
    std::shared_ptr<Shared> shared_;
    ChannelState state_;
};

class HeadlessAudio : public AudioDevice {
  public:
    HeadlessAudio() { shared_->device = this; }
    ~HeadlessAudio() override { shared_->device = nullptr; }

    ClipPtr load(std::string_view key) override {
        if (auto it = clips_.find(key); it != clips_.end()) return it->second;
        ClipPtr clip;
        double len = -1;
        if (auto wav = resources::find(key, ".wav")) {
            len = wavLength(*wav);
        } else if (resources::find(key, ".ogg")) {
            len = 1;  // not decoded here; a second is as good as any
        }
        if (len >= 0) {
            auto c = std::make_shared<SoundClip>();
            c->key = std::string(key);
            c->name = c->key.substr(c->key.find_last_of('/') + 1);
            c->length = len;
            clip = c;
        }
        clips_.emplace(std::string(key), clip);
        return clip;
    }

    std::unique_ptr<AudioChannel> createChannel() override {
        return std::make_unique<HeadlessChannel>(shared_);
    }

    void update(double dt) override {
        std::erase_if(shared_->counting, [dt](ChannelState* s) {
            if (s->playing && !s->loop) {
                s->left -= dt;
                if (s->left <= 1e-9) s->playing = false;
            }
            const bool done = !s->playing || s->loop;
            if (done) s->counting = false;
            return done;
        });
    }

  private:
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::map<std::string, ClipPtr, std::less<>> clips_;
};

std::unique_ptr<AudioDevice>& installed() {
    static std::unique_ptr<AudioDevice> d;
    return d;
}

}  // namespace

std::unique_ptr<AudioDevice> createHeadlessAudio() { return std::make_unique<HeadlessAudio>(); }

AudioDevice& audio() {
    auto& d = installed();
    if (!d) d = createHeadlessAudio();
    return *d;
}

void setAudio(std::unique_ptr<AudioDevice> device) { installed() = std::move(device); }

}  // namespace eng
