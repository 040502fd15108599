/*
 * Keeps scaled and unscaled game time, and lets routines pause by noting in their shared
 * RoutineState what they wait for. Times and frame numbers are stored as absolute targets on the
 * world's clock.
 */
#include "platform/time.h"

#include <algorithm>
#include <exception>

#include "platform/log.h"
#include "platform/world.h"

namespace eng {

World* schedulingWorld();

// Clamped before scaling: a negative step counts as 0 and a long one as kMaxFrame. At scale 0,
// time_ stands still while utime_ and frame_ go on.
void Clock::advance(double unscaledSeconds) {
    udt_ = std::clamp(unscaledSeconds, 0.0, kMaxFrame);
    dt_ = udt_ * scale_;
    time_ += dt_;
    utime_ += udt_;
    ++frame_;
}

Routine Routine::promise_type::get_return_object() {
    state = std::make_shared<RoutineState>();
    return Routine(Handle::from_promise(*this));
}

std::suspend_always Routine::promise_type::final_suspend() noexcept {
    if (state) state->done = true;
    return {};
}

// Rethrown to reach the message. The error ends here; final_suspend() then still marks the routine
// done.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log::error(fmt::format("A routine failed: {0}", e.what()));
    } catch (...) {
        log::error("A routine failed");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

void Routine::await_suspend(std::coroutine_handle<promise_type> caller) {
    auto& cs = *caller.promise().state;
    World* w = schedulingWorld();
    // Taken before the move below gives the handle away.
    auto childState = h_.promise().state;
    cs.wait = RoutineState::Wait::Child;
    cs.child = childState;
    // The child runs as a routine of the same owner, starting at once.
    extern const Component* currentRoutineOwner();
    const Component* owner = currentRoutineOwner();
    if (w && owner) {
        w->addRoutine(const_cast<Component*>(owner), std::move(*this));
    } else {
        childState->done = true;
    }
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& s = *h.promise().state;
    World* w = schedulingWorld();
    if (realtime) {
        s.wait = RoutineState::Wait::Unscaled;
        s.until = (w ? w->clock().unscaledTime() : 0) + seconds;
    } else {
        s.wait = RoutineState::Wait::Scaled;
        s.until = (w ? w->clock().time() : 0) + seconds;
    }
}

void WaitFrames::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& s = *h.promise().state;
    World* w = schedulingWorld();
    s.wait = RoutineState::Wait::Frames;
    // At frame 10, waiting for 0 or 1 frames gives 11, so a wait never ends in its own frame.
    s.frame = (w ? w->clock().frameCount() : 0) + static_cast<uint64_t>(std::max(1, frames));
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& s = *h.promise().state;
    s.wait = RoutineState::Wait::Until;
    s.predicate = predicate;
}

}  // namespace eng
