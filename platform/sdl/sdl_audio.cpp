#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/log.h"
#include "platform/resources.h"

namespace eng::sdl {
namespace {

// The length of a RIFF WAVE file from its header, without decoding it; 0 when it is not one.
double wavSeconds(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    char riff[12];
    if (!f.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4))
        return 0;
    uint32_t byteRate = 0;
    for (int chunks = 0; chunks < 64; ++chunks) {
        unsigned char head[8];
        if (!f.read(reinterpret_cast<char*>(head), 8)) return 0;
        const uint32_t size = uint32_t(head[4]) | uint32_t(head[5]) << 8 | uint32_t(head[6]) << 16 |
                              uint32_t(head[7]) << 24;
        if (std::memcmp(head, "fmt ", 4) == 0 && size >= 16) {
            unsigned char fmt[16];
            if (!f.read(reinterpret_cast<char*>(fmt), 16)) return 0;
            byteRate = uint32_t(fmt[8]) | uint32_t(fmt[9]) << 8 | uint32_t(fmt[10]) << 16 |
                       uint32_t(fmt[11]) << 24;
            f.seekg(std::streamoff(size - 16 + (size & 1)), std::ios::cur);
        } else if (std::memcmp(head, "data", 4) == 0) {
            return byteRate > 0 ? double(size) / byteRate : 0;
        } else {
            f.seekg(std::streamoff(size + (size & 1)), std::ios::cur);
        }
    }
    return 0;
}

// The length of an Ogg Vorbis file (the browser build's sounds): the last page's granule
// position over the rate in the identification header; 0 when it is not one.
double oggSeconds(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    char head[64];
    if (!f.read(head, sizeof head) || std::memcmp(head, "OggS", 4) != 0) return 0;
    const unsigned char* id = reinterpret_cast<const unsigned char*>(head) + 28;  // first packet
    if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) return 0;
    const uint32_t rate =
        uint32_t(id[12]) | uint32_t(id[13]) << 8 | uint32_t(id[14]) << 16 | uint32_t(id[15]) << 24;
    f.seekg(0, std::ios::end);
    const std::streamoff size = f.tellg();
    const std::streamoff from = std::max<std::streamoff>(0, size - 65536);
    std::string tail(size_t(size - from), '\0');
    f.seekg(from);
    if (rate == 0 || !f.read(tail.data(), std::streamsize(tail.size()))) return 0;
    const size_t page = tail.rfind("OggS");
    if (page == std::string::npos || page + 14 > tail.size()) return 0;
    uint64_t granule = 0;
    for (int i = 7; i >= 0; --i) granule = granule << 8 | uint8_t(tail[page + 6 + size_t(i)]);
    return double(granule) / rate;
}

// The game's sounds are all 16-bit mono at this rate: mixed as they are, a sound in memory is
// its file's size, and decoding is a copy.
constexpr int kMixRate = 22050;
constexpr int kMixChannels = 1;

std::atomic<size_t> soundBudget{24u << 20};
std::atomic<size_t> openMixerBytes{0};

// Shared with the channels, which may outlive the device. Sounds are decoded by a worker
// thread in the order they were asked for, so that loading every effect at start costs the
// first frame nothing. A sound played before its turn goes to the front of the queue and
// starts when it is ready, so the game thread never waits for a decoding (the title music
// took a fifth of the start-up).
struct Mixer {
    bool open = false;
    AudioDevice* device = nullptr;
    std::vector<int> freeChannels;
    int allocated = 0;
    std::unordered_set<std::string> unreadable;  // reported once, by the game thread

    std::mutex mutex;  // guards what follows
    std::condition_variable decoded;
    std::unordered_map<const SoundClip*, Mix_Chunk*> chunks;  // null: unreadable
    std::deque<std::pair<const SoundClip*, std::string>> queue;
    // Every file asked for, so that a sound let go can be decoded again.
    std::unordered_map<const SoundClip*, std::string> paths;
    std::unordered_map<const SoundClip*, uint64_t> lastUse;
    uint64_t useClock = 0;
    size_t bytes = 0;
    const SoundClip* decoding = nullptr;
    bool stopping = false;
    SDL_Thread* worker = nullptr;

    // An SDL thread, not a std::thread: SDL frees what it keeps per thread (the error text a
    // failed decoding sets) only for threads it made.
    void startWorker() {
#ifdef __EMSCRIPTEN__
        // The browser build has no threads: each sound is decoded when it is first played.
        return;
#endif
        worker = SDL_CreateThread(
            [](void* self) {
                static_cast<Mixer*>(self)->work();
                return 0;
            },
            "sound decoder", this);
    }
    void work() {
        std::unique_lock lock(mutex);
        for (;;) {
            decoded.wait(lock, [&] { return stopping || !queue.empty(); });
            if (stopping) return;
            auto [clip, path] = std::move(queue.front());
            queue.pop_front();
            decoding = clip;
            lock.unlock();
            Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
            lock.lock();
            store(clip, chunk);
            decoding = nullptr;
            decoded.notify_all();
        }
    }
    void stopWorker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        decoded.notify_all();
        if (worker) SDL_WaitThread(worker, nullptr);
        worker = nullptr;
    }
    void enqueue(const SoundClip* clip, std::string path) {
        {
            std::lock_guard lock(mutex);
            paths[clip] = path;
            queue.emplace_back(clip, std::move(path));
        }
        decoded.notify_all();
    }
    // Under the lock.
    void store(const SoundClip* clip, Mix_Chunk* chunk) {
        chunks[clip] = chunk;
        if (chunk) bytes += chunk->alen;
        lastUse[clip] = ++useClock;
        openMixerBytes = bytes;
    }
    bool playing(const Mix_Chunk* chunk) const {
        for (int i = 0; i < allocated; ++i)
            if (Mix_Playing(i) && Mix_GetChunk(i) == chunk) return true;
        return false;
    }
    // Under the lock, on the game thread (which alone plays chunks): lets the least recently
    // played go until the budget holds, keeping `keep` and whatever is playing.
    void trim(const SoundClip* keep) {
        const size_t budget = soundBudget;
        while (bytes > budget) {
            const SoundClip* oldest = nullptr;
            for (auto& [clip, chunk] : chunks)
                if (chunk && clip != keep && (!oldest || lastUse[clip] < lastUse[oldest]) &&
                    !playing(chunk))
                    oldest = clip;
            if (!oldest) break;
            auto it = chunks.find(oldest);
            bytes -= it->second->alen;
            Mix_FreeChunk(it->second);
            chunks.erase(it);
        }
        openMixerBytes = bytes;
    }
    enum class Decoding { Done, Waiting, Unknown };
    // The decoded sound if it is ready (null: unreadable). One still waiting is moved to the
    // front of the queue.
    Decoding chunkOf(const SoundClip* clip, Mix_Chunk*& chunk) {
        std::lock_guard lock(mutex);
        chunk = nullptr;
        if (auto it = chunks.find(clip); it != chunks.end()) {
            chunk = it->second;
            lastUse[clip] = ++useClock;
            trim(clip);
            return Decoding::Done;
        }
        if (decoding == clip) return Decoding::Waiting;
        auto q = std::find_if(queue.begin(), queue.end(),
                              [&](const auto& e) { return e.first == clip; });
        if (q == queue.end()) {
            // Let go to keep within the budget: decoded again, as on its first play.
            auto known = paths.find(clip);
            if (known == paths.end()) return Decoding::Unknown;
            queue.emplace_back(clip, known->second);
            q = std::prev(queue.end());
            decoded.notify_all();
        }
        if (!worker) {
            // No worker thread (the browser build): decoded when first played.
            chunk = Mix_LoadWAV(q->second.c_str());
            store(clip, chunk);
            queue.erase(q);
            trim(clip);
            return Decoding::Done;
        }
        if (q != queue.begin()) {
            auto entry = std::move(*q);
            queue.erase(q);
            queue.push_front(std::move(entry));
        }
        return Decoding::Waiting;
    }

    // Channels told to play a sound that is still being decoded (game thread only).
    struct Waiting {
        int channel;
        ClipPtr clip;
        bool loop;
    };
    std::vector<Waiting> waiting;
    void startReady();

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

void Mixer::startReady() {
    std::erase_if(waiting, [&](const Waiting& w) {
        Mix_Chunk* chunk = nullptr;
        const Decoding state = chunkOf(w.clip.get(), chunk);
        if (state == Decoding::Waiting) return false;
        if (chunk) {
            Mix_PlayChannel(w.channel, chunk, w.loop ? -1 : 0);
        } else if (state == Decoding::Done && unreadable.insert(w.clip->key).second) {
            log::warn(fmt::format("Sound {0} unreadable", w.clip->key));
        }
        return true;
    });
    // What the decoder added since is trimmed here, on the game thread.
    std::lock_guard lock(mutex);
    trim(nullptr);
}

class MixerChannel : public AudioChannel {
  public:
    explicit MixerChannel(std::shared_ptr<Mixer> m) : mixer_(std::move(m)) {
        index_ = mixer_->takeChannel();
    }
    ~MixerChannel() override {
        forget();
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
        forget();
        ClipPtr clip = clip_;
        Mix_Chunk* chunk = nullptr;
        auto state = mixer_->chunkOf(clip.get(), chunk);
        if (state == Mixer::Decoding::Unknown && mixer_->device)
            // A clip from another device: ours by the same key.
            if (auto mine = mixer_->device->load(clip_->key)) {
                clip = mine;
                state = mixer_->chunkOf(clip.get(), chunk);
            }
        if (mixer_->device) mixer_->device->played.push_back(clip_->key);
        if (state == Mixer::Decoding::Waiting) {
            Mix_HaltChannel(index_);
            mixer_->waiting.push_back({index_, clip, loop_});
            return;
        }
        if (state == Mixer::Decoding::Done) start(chunk, clip_->key, loop_);
    }
    void stop() override {
        forget();
        if (mixer_->open) Mix_HaltChannel(index_);
    }
    bool isPlaying() const override {
        if (!mixer_->open) return false;
        return Mix_Playing(index_) ||
               std::any_of(mixer_->waiting.begin(), mixer_->waiting.end(),
                           [&](const auto& w) { return w.channel == index_; });
    }
    // A decoded sound (null: unreadable) on this channel now.
    void start(Mix_Chunk* chunk, const std::string& key, bool loop) {
        if (!chunk) {
            if (mixer_->unreadable.insert(key).second)
                log::warn(fmt::format("Sound {0} unreadable", key));
            return;
        }
        Mix_Volume(index_, int(volume_ * MIX_MAX_VOLUME + 0.5f));
        Mix_PlayChannel(index_, chunk, loop ? -1 : 0);
    }

  private:
    void forget() {
        std::erase_if(mixer_->waiting, [&](const auto& w) { return w.channel == index_; });
    }
    std::shared_ptr<Mixer> mixer_;
    int index_ = 0;
};

class MixerAudio : public AudioDevice {
  public:
    explicit MixerAudio(std::shared_ptr<Mixer> m) : mixer_(std::move(m)) {
        mixer_->device = this;
        mixer_->startWorker();
    }
    ~MixerAudio() override {
        mixer_->stopWorker();
        Mix_HaltChannel(-1);
        for (auto& [clip, chunk] : mixer_->chunks) Mix_FreeChunk(chunk);
        mixer_->chunks.clear();
        mixer_->bytes = 0;
        openMixerBytes = 0;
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
        double seconds = path ? wavSeconds(*path) : 0;
        if (path && seconds <= 0) seconds = oggSeconds(*path);
        if (path && seconds > 0) {
            // Decoded in the background; the header gives the length now.
            auto c = std::make_shared<SoundClip>();
            c->key = std::string(key);
            c->name = c->key.substr(c->key.find_last_of('/') + 1);
            c->length = seconds;
            mixer_->enqueue(c.get(), path->string());
            clip = c;
        } else if (path) {
            if (Mix_Chunk* chunk = Mix_LoadWAV(path->string().c_str())) {
                int freq = 0, channels = 0;
                Uint16 format = 0;
                Mix_QuerySpec(&freq, &format, &channels);
                auto c = std::make_shared<SoundClip>();
                c->key = std::string(key);
                c->name = c->key.substr(c->key.find_last_of('/') + 1);
                double bytesPerSecond = double(freq) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
                c->length = bytesPerSecond > 0 ? chunk->alen / bytesPerSecond : 0;
                std::lock_guard lock(mixer_->mutex);
                mixer_->paths[c.get()] = path->string();
                mixer_->store(c.get(), chunk);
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
    void update(double) override { mixer_->startReady(); }

  private:
    std::shared_ptr<Mixer> mixer_;
    std::map<std::string, ClipPtr, std::less<>> clips_;
};

bool openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // No change allowed: SDL converts for the device as it plays, a few milliseconds at a time.
    if (Mix_OpenAudioDevice(kMixRate, AUDIO_S16SYS, kMixChannels, 512, nullptr, 0) == 0)
        return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

}  // namespace

void setSoundCacheBudget(size_t bytes) { soundBudget = bytes; }
size_t soundCacheBytes() { return openMixerBytes; }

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
