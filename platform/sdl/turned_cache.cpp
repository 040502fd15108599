/*
 * Keeps turned sprite copies in a map, beside a list of the same keys ordered by use and a running
 * byte total. Angles are rounded to a step whose size depends on the image's, so find and make
 * reach one key for nearby angles. Map, list and total must change together.
 */
#include "platform/sdl/turned_cache.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng::sdl {
namespace {
constexpr double kCornerStepPx = 0.5;
}  // namespace

namespace {
// Steps per whole turn for an image: its corners travel 2 pi r per turn.
long stepsPerTurn(int w, int h) {
    // Half the diagonal: a 60 x 80 image has r = 50, and 2 pi 50 / 0.5 = 628.3 gives 629 steps.
    const double r = 0.5 * std::hypot(double(w), double(h));
    // Within the 22 bits a cache key keeps for the step.
    return std::clamp(long(std::ceil(2 * std::numbers::pi * r / kCornerStepPx)), 4L,
                      (1L << 22) - 1);
}
long stepIndex(double angleDeg, long steps) {
    double turns = angleDeg / 360.0;
    // Negative angles wrap too: -90 degrees is -0.25 turns and becomes 0.75.
    turns -= std::floor(turns);
    // Just under a whole turn can round up to steps itself, which the remainder brings back to 0.
    return std::lround(turns * double(steps)) % steps;
}
}  // namespace

double TurnedCache::stepAngle(double angleDeg, int w, int h) {
    const long n = stepsPerTurn(w, h);
    return double(stepIndex(angleDeg, n)) * 360.0 / double(n);
}

void TurnedCache::setBudget(size_t bytes) {
    budget_ = bytes;
    trim();
}

uint64_t TurnedCache::key(uint64_t image, long step, bool flipX, bool flipY) {
    // The flips take bits 0 and 1 and the step bits 2 to 23, so image numbers must fit in 40 bits
    // to stay distinct.
    return image << 24 | uint64_t(step) << 2 | (flipX ? 2u : 0u) | (flipY ? 1u : 0u);
}

const TurnedSprite* TurnedCache::find(uint64_t image, int w, int h, double angleDeg, bool flipX,
                                      bool flipY) {
    auto it = map_.find(key(image, stepIndex(angleDeg, stepsPerTurn(w, h)), flipX, flipY));
    if (it == map_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second.lru);
    return &it->second.turned;
}

const TurnedSprite& TurnedCache::make(uint64_t image, const PixelImage& img, double angleDeg,
                                      bool flipX, bool flipY) {
    const long n = stepsPerTurn(img.w, img.h);
    const long i = stepIndex(angleDeg, n);
    const uint64_t k = key(image, i, flipX, flipY);
    if (auto it = map_.find(k); it != map_.end()) return it->second.turned;
    Slot s;
    s.turned = turnSprite(img, double(i) * 360.0 / double(n), flipX, flipY);
    s.bytes = sizeof(Slot) + 32 + (s.turned.sprite ? s.turned.sprite->bytes() : 0);
    ++made_;
    order_.push_front(k);
    s.lru = order_.begin();
    bytes_ += s.bytes;
    // Erasing other entries leaves this reference valid, so it can be returned after the trim.
    Slot& in = map_[k] = std::move(s);
    trim();  // keeps the newest
    return in.turned;
}

void TurnedCache::trim() {
    while (bytes_ > budget_ && order_.size() > 1) {
        auto it = map_.find(order_.back());
        bytes_ -= it->second.bytes;
        map_.erase(it);
        order_.pop_back();
    }
}

void TurnedCache::clear() {
    map_.clear();
    order_.clear();
    bytes_ = 0;
}

}  // namespace eng::sdl
