#include "platform/sdl/band_blits.h"

#include <algorithm>

namespace eng::sdl {
namespace {
// A few bands a thread, taken as each comes free: a crowd fills the lawn's rows, not the sky.
constexpr int kBandsPerThread = 4;
// Fewer pixels than this (a few labels between two fills) cost more to hand out than to draw.
constexpr int64_t kMinThreadedArea = 64 * 1024;
}  // namespace

BandBlits::BandBlits(int threads) { setThreads(threads); }

BandBlits::~BandBlits() { stopWorkers(); }

int BandBlits::threadsFor(unsigned cores) { return cores <= 2 ? 1 : int(std::min(4u, cores - 1)); }

void BandBlits::setThreads(int threads) {
    threads = std::clamp(threads, 1, 64);
    if (threads == threads_) return;
    stopWorkers();  // started again, as many as asked, by the next batch that wants them
    threads_ = threads;
}

void BandBlits::stopWorkers() {
    if (workers_.empty()) return;
    {
        std::lock_guard l(m_);
        stop_ = true;
    }
    wake_.notify_all();
    for (auto& w : workers_) w.join();
    workers_.clear();
    stop_ = false;
}

void BandBlits::add(std::shared_ptr<const SpanSprite> sprite, const PixelTarget& t, int x, int y,
                    Modulation m, bool flipX, bool flipY) {
    if (!sprite || m.a == 0) return;
    const int64_t x0 = std::max<int64_t>(t.clipX0, x), y0 = std::max<int64_t>(t.clipY0, y);
    const int64_t x1 = std::min<int64_t>(t.clipX1, int64_t(x) + sprite->width());
    const int64_t y1 = std::min<int64_t>(t.clipY1, int64_t(y) + sprite->height());
    if (x0 >= x1 || y0 >= y1) return;
    area_ += (x1 - x0) * (y1 - y0);
    blits_.push_back(
        {std::move(sprite), x, y, int(x0), int(y0), int(x1), int(y1), m, flipX, flipY});
}

void BandBlits::drawBand(const Batch& b, int band) const {
    const int r0 = band * b.bandRows, r1 = std::min(b.height, r0 + b.bandRows);
    PixelTarget t;
    t.pixels = b.pixels;
    t.pitch = b.pitch;
    for (size_t i = 0; i < b.count; ++i) {
        const Blit& bl = b.blits[i];
        if (bl.y1 <= r0 || bl.y0 >= r1) continue;
        t.clipX0 = bl.x0;
        t.clipX1 = bl.x1;
        t.clipY0 = std::max(bl.y0, r0);
        t.clipY1 = std::min(bl.y1, r1);
        bl.sprite->blit(t, bl.x, bl.y, bl.m, bl.flipX, bl.flipY);
    }
}

void BandBlits::drawBands(const Batch& b, uint32_t gen) {
    for (;;) {
        uint64_t t = ticket_.load(std::memory_order_relaxed);
        do {
            if (uint32_t(t >> 32) != gen || int(uint32_t(t)) >= b.bands) return;
        } while (!ticket_.compare_exchange_weak(t, t + 1, std::memory_order_relaxed));
        drawBand(b, int(uint32_t(t)));
        // Release: the caller reads the band's pixels once the count is whole.
        if (bandsDone_.fetch_add(1, std::memory_order_acq_rel) + 1 == b.bands)
            bandsDone_.notify_one();
    }
}

void BandBlits::work() {
    uint32_t seen;
    {
        std::lock_guard l(m_);
        seen = gen_;
    }
    for (;;) {
        Batch b;
        {
            std::unique_lock l(m_);
            wake_.wait(l, [&] { return stop_ || gen_ != seen; });
            if (stop_) return;
            seen = gen_;
            b = batch_;
        }
        drawBands(b, seen);
    }
}

void BandBlits::draw(uint32_t* pixels, int pitch, int height) {
    if (blits_.empty()) return;
    Batch b{blits_.data(), blits_.size(), pixels, pitch, height, height, 1};
    if (threads_ > 1 && area_ >= kMinThreadedArea && height > 1) {
        const int bands = std::min(height, threads_ * kBandsPerThread);
        b.bandRows = (height + bands - 1) / bands;
        b.bands = (height + b.bandRows - 1) / b.bandRows;
        ++banded_;
        while (int(workers_.size()) < threads_ - 1) workers_.emplace_back([this] { work(); });
        uint32_t gen;
        {
            std::lock_guard l(m_);
            gen = ++gen_;
            batch_ = b;
            bandsDone_.store(0, std::memory_order_relaxed);
            ticket_.store(uint64_t(gen) << 32, std::memory_order_relaxed);
        }
        wake_.notify_all();
        drawBands(b, gen);  // the caller draws bands too, and waits only for the last ones
        for (int d; (d = bandsDone_.load(std::memory_order_acquire)) != b.bands;)
            bandsDone_.wait(d, std::memory_order_acquire);
    } else {
        drawBand(b, 0);
    }
    blits_.clear();
    area_ = 0;
}

}  // namespace eng::sdl
