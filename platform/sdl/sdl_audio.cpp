#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <unordered_map>
#include <vector>

#include "platform/log.h"
#include "platform/resources.h"

namespace eng::sdl {
namespace {

// Shared with the channels, which may outlive the device.
struct Mixer {
    bool open = false;
    AudioDevice* device = nullptr;
    std::unordered_map<const SoundClip*, Mix_Chunk*> chunks;
    std::vector<int> freeChannels;
    int allocated = 0;

    int takeChannel() {
        if (freeChannels.empty()) {
            int more = std::max(16, allocated);
            Mix_AllocateChannels(allocated + more);
            for (int i = allocated + more - 1; i >= allocated; --i) freeChannels.push_back(i);
            allocated += more;
        }
        int c = freeChannels.back();
        freeChannels.pop_back();
        return c;
    }
};

class MixerChannel : public AudioChannel {
  public:
    explicit MixerChannel(std::shared_ptr<Mixer> m) : mixer_(std::move(m)) {
        index_ = mixer_->takeChannel();
    }
    ~MixerChannel() override {
        if (!mixer_->open) return;
        Mix_HaltChannel(index_);
        mixer_->freeChannels.push_back(index_);
    }
    void setVolume(float v) override {
        AudioChannel::setVolume(v);
        if (mixer_->open) Mix_Volume(index_, int(volume_ * MIX_MAX_VOLUME + 0.5f));
    }
    void play() override {
        if (!clip_ || !mixer_->open) return;
        Mix_Chunk* chunk = nullptr;
        if (auto it = mixer_->chunks.find(clip_.get()); it != mixer_->chunks.end())
            chunk = it->second;
        else if (mixer_->device)  // a clip from another device: ours by the same key
            if (auto mine = mixer_->device->load(clip_->key)) chunk = mixer_->chunks[mine.get()];
        if (mixer_->device) mixer_->device->played.push_back(clip_->key);
        if (!chunk) return;
        Mix_Volume(index_, int(volume_ * MIX_MAX_VOLUME + 0.5f));
        Mix_PlayChannel(index_, chunk, loop_ ? -1 : 0);
    }
    void stop() override {
        if (mixer_->open) Mix_HaltChannel(index_);
    }
    bool isPlaying() const override { return mixer_->open && Mix_Playing(index_); }

  private:
    std::shared_ptr<Mixer> mixer_;
    int index_ = 0;
};

class MixerAudio : public AudioDevice {
  public:
    explicit MixerAudio(std::shared_ptr<Mixer> m) : mixer_(std::move(m)) { mixer_->device = this; }
    ~MixerAudio() override {
        Mix_HaltChannel(-1);
        for (auto& [clip, chunk] : mixer_->chunks) Mix_FreeChunk(chunk);
        mixer_->chunks.clear();
        mixer_->open = false;
        mixer_->device = nullptr;
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    ClipPtr load(std::string_view key) override {
        if (auto it = clips_.find(key); it != clips_.end()) return it->second;
        ClipPtr clip;
        auto path = resources::find(key, ".wav");
        if (!path) path = resources::find(key, ".ogg");
        if (path) {
            if (Mix_Chunk* chunk = Mix_LoadWAV(path->string().c_str())) {
                int freq = 0, channels = 0;
                Uint16 format = 0;
                Mix_QuerySpec(&freq, &format, &channels);
                auto c = std::make_shared<SoundClip>();
                c->key = std::string(key);
                c->name = c->key.substr(c->key.find_last_of('/') + 1);
                double bytesPerSecond = double(freq) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
                c->length = bytesPerSecond > 0 ? chunk->alen / bytesPerSecond : 0;
                mixer_->chunks[c.get()] = chunk;
                clip = c;
            } else {
                log::warn(fmt::format("Sound {0} unreadable: {1}", path->string(), Mix_GetError()));
            }
        }
        clips_.emplace(std::string(key), clip);
        return clip;
    }

    std::unique_ptr<AudioChannel> createChannel() override {
        return std::make_unique<MixerChannel>(mixer_);
    }
    bool realOutput() const override { return true; }

  private:
    std::shared_ptr<Mixer> mixer_;
    std::map<std::string, ClipPtr, std::less<>> clips_;
};

bool openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

}  // namespace

std::unique_ptr<AudioDevice> createMixerAudio() {
    Mix_Init(MIX_INIT_OGG);
    bool ok = openDevice();
    if (!ok) {
        // No sound card (servers, CI): the dummy driver keeps timing and mixing alive.
        log::info(fmt::format("No audio device ({0}); using the dummy driver", SDL_GetError()));
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ok = openDevice();
    }
    if (!ok) {
        log::warn(fmt::format("No audio output at all: {0}", SDL_GetError()));
        Mix_Quit();
        return nullptr;
    }
    auto m = std::make_shared<Mixer>();
    m->open = true;
    m->allocated = Mix_AllocateChannels(-1);
    for (int i = m->allocated - 1; i >= 0; --i) m->freeChannels.push_back(i);
    return std::make_unique<MixerAudio>(std::move(m));
}

}  // namespace eng::sdl
