#pragma once
// The game clock and timed routines.
//
// Routines are C++20 coroutines started on a component:
//   eng::Routine Blink() { for (;;) { flip(); co_await eng::wait(0.2); } }
//   startRoutine(Blink());
// They stop when their component's object is destroyed or deactivated.
// Write routines as member functions or free functions; never as capturing lambdas, whose
// captures die before the routine resumes.
#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser toolchain's library still keeps coroutines under experimental/.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <cstdint>
#include <functional>
#include <memory>

namespace eng {

class Clock {
  public:
    double deltaTime() const { return dt_; }
    double unscaledDeltaTime() const { return udt_; }
    double time() const { return time_; }  // scaled seconds since the world began
    double unscaledTime() const { return utime_; }
    double timeScale() const { return scale_; }
    void setTimeScale(double s) { scale_ = s < 0 ? 0 : s; }
    uint64_t frameCount() const { return frame_; }
    static constexpr double kFixedStep = 0.02;
    // Longest frame the game logic sees; a stall is not a jump.
    static constexpr double kMaxFrame = 0.1;

    void advance(double unscaledSeconds);

  private:
    double dt_ = 0, udt_ = 0, time_ = 0, utime_ = 0, scale_ = 1;
    uint64_t frame_ = 0;
};

struct RoutineState;

class Routine {
  public:
    struct promise_type {
        std::shared_ptr<RoutineState> state;
        Routine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept;
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();
    Handle release() {
        auto h = h_;
        h_ = {};
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(h_); }

    // Awaiting a routine runs it to its end inside the caller.
    bool await_ready() const noexcept { return !h_; }
    void await_suspend(std::coroutine_handle<promise_type> caller);
    void await_resume() const noexcept {}

  private:
    Handle h_;
};

// What a suspended routine is waiting for; the scheduler checks it each frame.
struct RoutineState {
    enum class Wait { None, Scaled, Unscaled, Frames, Until, Child };
    Wait wait = Wait::None;
    double until = 0;
    uint64_t frame = 0;
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> child;
    bool done = false;
    std::coroutine_handle<> handle;
};

struct WaitSeconds {
    double seconds;
    bool realtime = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};
struct WaitFrames {
    int frames = 1;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(double seconds) { return {seconds, false}; }
inline WaitSeconds waitRealtime(double seconds) { return {seconds, true}; }
inline WaitFrames nextFrame() { return {1}; }
inline WaitFrames waitFrames(int n) { return {n}; }
inline WaitUntil waitUntil(std::function<bool()> p) { return {std::move(p)}; }

// A started routine; stop it through Component::stopRoutine.
struct RoutineId {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace eng
