// Glides: one system per world steps them after the frame's updates, on the scaled clock.
#include "platform/tween.h"

#include <vector>

#include "platform/ui.h"
#include "platform/world.h"

namespace eng::tween {

// The system's list owns this, while a Handle holds only a weak pointer, so a Handle kept for long
// does not keep a finished glide alive.
struct State {
    Ref<GameObject> obj;
    Ref<RectTransform> rect;
    bool anchored = false;  // glides the rectangle's anchored position
    Vec2 from, to;
    double seconds = 0, elapsed = 0;
    Ease ease = Ease::OutQuad;
    std::function<void()> onComplete;
    bool done = false;
};

// OutQuad starts fast: 0.5 gives 0.75. The halves of InOutQuad meet at 0.5, and 0.25 gives 0.125.
float ease(Ease e, float t) {
    t = clamp01(t);
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::OutCubic:
            return 1 - (1 - t) * (1 - t) * (1 - t);
    }
    return t;
}

namespace {

class TweenSystem : public WorldSystem {
  public:
    std::vector<std::shared_ptr<State>> active;

    void afterUpdate(World& w) override {
        if (active.empty()) return;
        double dt = w.clock().deltaTime();
        // Completion callbacks may start new glides: they join the list for the next frame.
        auto now = active;
        // Walks the copy because a callback's push_back could move the real list. Both lists share
        // the same State objects, so a cancel made by an earlier callback is still seen here.
        for (auto& s : now) {
            if (s->done) continue;
            // When the target is gone the glide ends without calling onComplete.
            if (!s->obj || (s->anchored && !s->rect)) {
                s->done = true;
                continue;
            }
            s->elapsed += dt;
            float t = s->seconds > 0 ? float(s->elapsed / s->seconds) : 1.f;
            // The last step uses the target itself, so rounding or an overlong frame cannot leave
            // the object beside it.
            apply(*s, t >= 1 ? s->to : lerp(s->from, s->to, ease(s->ease, t)));
            if (t >= 1) {
                // Set before the callback, which may ask running() or start the next glide on the
                // same object.
                s->done = true;
                if (s->onComplete) s->onComplete();
            }
        }
        // Cleans the real list, not the copy, so glides added by callbacks stay.
        std::erase_if(active, [](auto& s) { return s->done; });
    }

    static void apply(State& s, Vec2 p) {
        if (s.anchored) {
            if (RectTransform* r = s.rect.get()) r->anchoredPosition = p;
        } else if (GameObject* o = s.obj.get()) {
            o->setPosition(p);
        }
    }

    Handle add(std::shared_ptr<State> s) {
        // One glide per object and kind: the new one takes over from where the old one is.
        for (auto& o : active)
            if (o->obj == s->obj && o->anchored == s->anchored) o->done = true;
        Handle h{std::weak_ptr<State>(s)};
        // The callback runs before the caller has its Handle. This State is never listed, so that
        // Handle reports not running.
        if (s->seconds <= 0) {
            apply(*s, s->to);
            s->done = true;
            if (s->onComplete) s->onComplete();
            return h;
        }
        active.push_back(std::move(s));
        return h;
    }
};

}  // namespace

// Leaves the object where it is and does not call onComplete; an expired glide is ignored.
void Handle::cancel() {
    if (auto s = state_.lock()) s->done = true;
}

bool Handle::running() const {
    auto s = state_.lock();
    return s && !s->done;
}

Handle moveTo(GameObject& obj, Vec2 target, double seconds, Ease e,
              std::function<void()> onComplete) {
    auto s = std::make_shared<State>();
    s->obj = Ref<GameObject>(&obj);
    s->from = obj.position();
    s->to = target;
    s->seconds = seconds;
    s->ease = e;
    s->onComplete = std::move(onComplete);
    return obj.world().system<TweenSystem>().add(std::move(s));
}

Handle moveAnchoredTo(RectTransform& rect, Vec2 target, double seconds, Ease e,
                      std::function<void()> onComplete) {
    auto s = std::make_shared<State>();
    s->obj = Ref<GameObject>(&rect.gameObject());
    s->rect = Ref<RectTransform>(&rect);
    s->anchored = true;
    s->from = rect.anchoredPosition;
    s->to = target;
    s->seconds = seconds;
    s->ease = e;
    s->onComplete = std::move(onComplete);
    return rect.world().system<TweenSystem>().add(std::move(s));
}

// Ends both kinds of glide, since anchored ones record their object too.
void cancelAll(GameObject& obj) {
    for (auto& s : obj.world().system<TweenSystem>().active)
        if (s->obj == &obj) s->done = true;
}

}  // namespace eng::tween
