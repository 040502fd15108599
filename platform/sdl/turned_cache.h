#pragma once
// Turned copies of sprites, made once per angle step and kept as runs: a rig turns its parts a
// little every frame, and a run blit costs a fraction of sampling the turn again.
#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>

#include "platform/sdl/span_sprite.h"

namespace eng::sdl {

class TurnedCache {
  public:
    // The angle a turn is drawn at: the nearest of the steps that move the image's corners by
    // half a pixel each, so no point lands more than a quarter pixel from where the exact angle
    // puts it.
    static double stepAngle(double angleDeg, int w, int h);

    // Bytes kept; least recently drawn copies go first, but the newest always stays.
    void setBudget(size_t bytes);
    size_t budget() const { return budget_; }
    size_t bytes() const { return bytes_; }
    size_t entries() const { return map_.size(); }
    size_t made() const { return made_; }  // copies made since creation

    // The kept copy of a w x h image turned by stepAngle(angleDeg) and mirrored as asked, or
    // null. `image` names the image's pixels: the same number, the same pixels, never reused
    // for others.
    const TurnedSprite* find(uint64_t image, int w, int h, double angleDeg, bool flipX, bool flipY);
    // Makes and keeps that copy from the image's pixels; its sprite is null when there is
    // nothing to draw. Valid until the next make.
    const TurnedSprite& make(uint64_t image, const PixelImage& img, double angleDeg, bool flipX,
                             bool flipY);
    void clear();

  private:
    struct Slot {
        TurnedSprite turned;
        size_t bytes = 0;
        std::list<uint64_t>::iterator lru;
    };
    void trim();
    static uint64_t key(uint64_t image, long step, bool flipX, bool flipY);

    std::unordered_map<uint64_t, Slot> map_;
    std::list<uint64_t> order_;  // most recent first
    size_t bytes_ = 0, budget_ = 0, made_ = 0;
};

}  // namespace eng::sdl
