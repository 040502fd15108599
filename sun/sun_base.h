#pragma once
// A sun object on the battle field: falls or hops, waits to be collected, flies to the counter
// and adds its value, or fades away uncollected. The kinds differ only in how they fall.
#include <vector>

#include "platform/math.h"
#include "platform/objects.h"
#include "sfx.h"

namespace eng {
class SpriteRenderer;
}
class SunNumber;

class SunBase : public eng::Component {
  public:
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr float kArriveDistance = 0.1f;
    static constexpr Sfx kPickUpSound = Sfx::SunCollect;

    int sunNumber = 25;  // may be negative (a walker's sun)
    bool dropState = true;
    bool pickState = false;
    eng::Vec2 finalPos{-4.705f, 2.601f};  // the counter's place
    float timer = 0;
    float disappearTime = 15;
    eng::Ref<eng::SpriteRenderer> mySpriteRenderer;
    eng::Ref<SunNumber> sunControl;

    void start() override;
    void update() override;
    void bePickedUp();

    // True once the fade to the counter has begun (the value is added when it ends).
    bool arriving() const { return fading_; }

    template <class B>
    static void describe(B& b) {
        b.field("sunNumber", &SunBase::sunNumber)
            .field("finalPos", &SunBase::finalPos)
            .field("disappearTime", &SunBase::disappearTime)
            .op("bePickedUp", &SunBase::bePickedUp);
    }

  protected:
    // Per-frame falling motion of the kind; clears dropState when it comes to rest.
    virtual void drop() = 0;
    // The shared start: flags, image and counter.
    void commonStart();

  private:
    void collect();
    void disappear();
    eng::Routine fadeToCounter();
    void setAlpha(float a);

    std::vector<eng::Ref<eng::SpriteRenderer>> renderers_;
    std::vector<float> baseAlpha_;
    bool fading_ = false;
};
