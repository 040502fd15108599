#pragma once
// Run blits of the software canvas kept in the order drawn and then drawn together, the frame cut
// into horizontal bands that a few threads draw at once. Each band takes every blit in the same
// order, cut to its rows, so every pixel sees the same blends as one thread drawing them all.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sdl/span_sprite.h"

namespace eng::sdl {

class BandBlits {
  public:
    // threads: how many draw a batch, the caller included; 1 draws everything on the caller.
    explicit BandBlits(int threads = 1);
    ~BandBlits();
    BandBlits(const BandBlits&) = delete;
    BandBlits& operator=(const BandBlits&) = delete;

    // How many threads a machine with this many cores draws on: one where there are only a
    // couple (the game's own thread needs one), at most four: more gain little once the bands
    // wait on memory, and lose whenever the machine is busy (a band held by a thread that waits
    // for a core holds up the whole frame).
    static int threadsFor(unsigned cores);
    void setThreads(int threads);
    int threads() const { return threads_; }

    // Kept until draw(): the sprite blitted at (x, y) into t, as SpanSprite::blit does.
    void add(std::shared_ptr<const SpanSprite> sprite, const PixelTarget& t, int x, int y,
             Modulation m, bool flipX, bool flipY);
    bool empty() const { return blits_.empty(); }
    size_t size() const { return blits_.size(); }
    // Draws everything kept into the pixels (rows [0, height)) and forgets it.
    void draw(uint32_t* pixels, int pitch, int height);
    // Batches drawn on more than one thread, since creation.
    size_t banded() const { return banded_; }

  private:
    struct Blit {
        std::shared_ptr<const SpanSprite> sprite;
        int x = 0, y = 0;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the clip cut to the sprite's box, not empty
        Modulation m;
        bool flipX = false, flipY = false;
    };
    struct Batch {
        const Blit* blits = nullptr;
        size_t count = 0;
        uint32_t* pixels = nullptr;
        int pitch = 0, height = 0, bandRows = 0, bands = 0;
    };
    void drawBand(const Batch& b, int band) const;
    // Claims the next band of generation gen and draws it, until none is left.
    void drawBands(const Batch& b, uint32_t gen);
    void work();
    void stopWorkers();

    int threads_ = 1;
    std::vector<Blit> blits_;
    int64_t area_ = 0;  // pixels the kept blits cover, counting overlaps
    size_t banded_ = 0;

    std::vector<std::thread> workers_;
    std::mutex m_;
    std::condition_variable wake_;
    bool stop_ = false;
    uint32_t gen_ = 0;  // guarded by m_, with batch_
    Batch batch_;
    // The generation in the high half and the next band to claim in the low half: a late
    // worker can never claim a band of a later batch with the earlier batch's pixels.
    std::atomic<uint64_t> ticket_{0};
    std::atomic<int> bandsDone_{0};
};

}  // namespace eng::sdl
