#pragma once
// Short glides of a position on the scaled game clock (time scale 0 holds them).
//   auto h = eng::tween::moveTo(card, {2, 1}, 0.3);
//   h.cancel();  // stays where it got to
// A glide ends exactly at its target. A new glide of the same object replaces the running one.
// Glides stop when their object is destroyed.
#include <functional>
#include <memory>

#include "platform/math.h"

namespace eng {

class GameObject;
class RectTransform;

namespace tween {

enum class Ease { Linear = 0, OutQuad = 1, InOutQuad = 2, OutCubic = 3 };
float ease(Ease e, float t);

struct State;

class Handle {
  public:
    Handle() = default;
    explicit Handle(std::weak_ptr<State> s) : state_(std::move(s)) {}
    void cancel();
    bool running() const;

  private:
    std::weak_ptr<State> state_;
};

// World position of an object.
Handle moveTo(GameObject& obj, Vec2 target, double seconds, Ease e = Ease::OutQuad,
              std::function<void()> onComplete = {});
// Anchored position of a UI rectangle.
Handle moveAnchoredTo(RectTransform& rect, Vec2 target, double seconds, Ease e = Ease::OutQuad,
                      std::function<void()> onComplete = {});
// Stops every glide of the object, leaving it where it is.
void cancelAll(GameObject& obj);

}  // namespace tween
}  // namespace eng
