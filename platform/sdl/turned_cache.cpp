#include "platform/sdl/turned_cache.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace eng::sdl {
namespace {
constexpr double kCornerStepPx = 0.5;
}  // namespace

namespace {
// Steps per whole turn for an image: its corners travel 2 pi r per turn.
long stepsPerTurn(int w, int h) {
    const double r = 0.5 * std::hypot(double(w), double(h));
    return std::max(4L, long(std::ceil(2 * std::numbers::pi * r / kCornerStepPx)));
}
long stepIndex(double angleDeg, long steps) {
    double turns = angleDeg / 360.0;
    turns -= std::floor(turns);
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

const TurnedSprite& TurnedCache::get(std::string_view key, const PixelImage& img, double angleDeg,
                                     bool flipX, bool flipY) {
    const long n = stepsPerTurn(img.w, img.h);
    const long i = stepIndex(angleDeg, n);
    key_.assign(key);
    char tail[32];
    key_.append(tail, size_t(std::snprintf(tail, sizeof tail, "@t%ld%c%c", i, flipX ? 'x' : '-',
                                           flipY ? 'y' : '-')));
    if (auto it = map_.find(key_); it != map_.end()) {
        order_.splice(order_.begin(), order_, it->second.lru);
        return it->second.turned;
    }
    Slot s;
    s.turned = turnSprite(img, double(i) * 360.0 / double(n), flipX, flipY);
    s.bytes = key_.size() + sizeof(Slot) + (s.turned.sprite ? s.turned.sprite->bytes() : 0);
    ++made_;
    order_.push_front(key_);
    s.lru = order_.begin();
    bytes_ += s.bytes;
    Slot& in = map_[key_] = std::move(s);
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
