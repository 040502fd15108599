// Delayed calls and timed routines of a world: what fires when, and which routine runs now.
#include <algorithm>
#include <cstdint>

#include "platform/world.h"

namespace eng {

namespace {
// The world whose routine is being started or resumed; awaitables schedule against it.
thread_local World* g_scheduling = nullptr;
// Set together with g_scheduling by resumeRoutine for the length of one resume, then put back, so
// code inside a routine can ask whose routine it runs in. Null outside routines.
thread_local const Component* g_routineOwner = nullptr;
}  // namespace

World* schedulingWorld() { return g_scheduling ? g_scheduling : World::current(); }
const Component* currentRoutineOwner() { return g_routineOwner; }

void World::addInvocation(Invocation inv) {
    // The order number is unique per call: it breaks ties between equal due times and lets
    // runInvocations find an entry again after the vector has changed.
    inv.order = ++invocationOrder_;
    invocations_.push_back(std::move(inv));
}

// Only marks entries, as a firing callback may cancel while runInvocations is still walking its
// list; the erase there drops them. An empty name matches each call of the owner.
void World::cancelInvocations(const Component* owner, std::string_view name) {
    for (auto& i : invocations_)
        if (i.owner.get() == owner && (name.empty() || i.name == name)) i.cancelled = true;
}

bool World::hasInvocation(const Component* owner, std::string_view name) const {
    for (auto& i : invocations_)
        if (!i.cancelled && i.owner.get() == owner && (name.empty() || i.name == name)) return true;
    return false;
}

void World::runInvocations() {
    const double now = clock_.time();
    // Fire in time order; calls added while firing wait for the next frame.
    std::vector<size_t> due;
    for (size_t i = 0; i < invocations_.size(); ++i)
        if (!invocations_[i].cancelled && invocations_[i].due <= now) due.push_back(i);
    // Earliest due first, equal times in the order they were added: (due 1.0, order 5), (1.0, 3),
    // (0.5, 9) fire as 9, 3, 5.
    std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
        auto& x = invocations_[a];
        auto& y = invocations_[b];
        return x.due != y.due ? x.due < y.due : x.order < y.order;
    });
    // Positions are swapped for order numbers because a callback may add calls and reallocate the
    // vector; each due call is then looked up anew.
    std::vector<uint64_t> orders;
    for (size_t i : due) orders.push_back(invocations_[i].order);
    for (uint64_t ord : orders) {
        auto it = std::find_if(invocations_.begin(), invocations_.end(),
                               [&](const Invocation& v) { return v.order == ord; });
        if (it == invocations_.end() || it->cancelled) continue;
        if (!it->owner) {
            it->cancelled = true;
            continue;
        }
        // Copied and rescheduled before the call, since fn may add invocations and leave the
        // iterator dangling.
        auto fn = it->fn;
        if (it->rate < 0) {
            it->cancelled = true;
        } else {
            // A negative rate fires once. A positive one steps from the old due time, not from
            // now, and fires at most once per pass: due 1.0 with rate 0.5 at time 2.1 fires now,
            // moves to 1.5 and fires again next pass.
            it->due += it->rate > 0 ? it->rate : 0;
            if (it->rate == 0) it->due = now + 1e-9;  // every frame
        }
        if (fn) fn();
    }
    std::erase_if(invocations_, [](const Invocation& i) { return i.cancelled || !i.owner; });
}

// Takes the coroutine handle over from r into a new entry, which then owns it. An empty routine
// gives a default id and adds nothing.
RoutineId World::addRoutine(Component* owner, Routine r) {
    if (!r) return {};
    Routine::Handle h = r.release();
    RoutineEntry e{++nextRoutineId_, Ref<Component>(owner), owner, h, h.promise().state};
    e.state->handle = h;
    routines_.push_back(std::move(e));
    // Taken before the first resume, because that run may start further routines and advance
    // nextRoutineId_.
    RoutineId id{nextRoutineId_};
    // Runs at once up to its first wait, as a started routine does.
    resumeRoutine(routines_.back());
    return id;
}

// Runs a routine up to its next suspension and returns whether it finished. Resumes can nest, as a
// routine may start another, so the globals and runningRoutine_ are saved and restored around the
// call.
bool World::resumeRoutine(RoutineEntry& entry) {
    // Resuming may add routines (and move the vector): work from copies and look up by id.
    uint64_t id = entry.id;
    Routine::Handle h = entry.handle;
    auto state = entry.state;
    World* prevWorld = g_scheduling;
    const Component* prevOwner = g_routineOwner;
    g_scheduling = this;
    g_routineOwner = entry.ownerRaw;
    size_t prevRunning = runningRoutine_;
    runningRoutine_ = id;
    // Cleared first so that an old wait cannot linger; a suspension that sets no new one counts as
    // ready in a later runRoutines pass.
    state->wait = RoutineState::Wait::None;
    h.resume();
    runningRoutine_ = prevRunning;
    g_scheduling = prevWorld;
    g_routineOwner = prevOwner;
    auto it = std::find_if(routines_.begin(), routines_.end(),
                           [&](const RoutineEntry& e) { return e.id == id; });
    bool finished = h.done();
    if (finished) {
        // Lets a routine waiting on this one as its child go on. The flag is set through the
        // copied state, not through the coroutine frame.
        state->done = true;
        if (it != routines_.end() && it->handle) {
            it->handle.destroy();
            it->handle = {};
        }
    } else if (it != routines_.end() && !it->handle) {
        // Stopped while it was running: free it now that it is suspended.
        h.destroy();
        state->done = true;
    }
    return finished;
}

// Both id and owner must match. A routine that stops itself cannot have its frame destroyed while
// executing, so its handle is only emptied as a mark.
void World::stopRoutine(const Component* owner, RoutineId id) {
    for (auto& e : routines_) {
        if (e.id != id.id || e.ownerRaw != owner || !e.handle) continue;
        if (runningRoutine_ == e.id) {
            e.handle = {};  // freed by resumeRoutine once it suspends
        } else {
            e.handle.destroy();
            e.handle = {};
            e.state->done = true;
        }
    }
}

void World::stopRoutines(const Component* owner) {
    for (auto& e : routines_) {
        if (e.ownerRaw != owner || !e.handle) continue;
        if (runningRoutine_ == e.id) {
            e.handle = {};
        } else {
            e.handle.destroy();
            e.handle = {};
            e.state->done = true;
        }
    }
}

// The count is taken up front: routines started during the pass have already run to their first
// wait and are not looked at until the next one.
void World::runRoutines() {
    size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        RoutineEntry& e = routines_[i];
        if (!e.handle) continue;
        Component* owner = e.owner.get();
        // An inactive object ends its routines for good instead of pausing them; done is set so
        // that a waiting parent is not stuck.
        if (!owner || !owner->gameObject().activeInHierarchy()) {
            e.handle.destroy();
            e.handle = {};
            e.state->done = true;
            continue;
        }
        auto& s = *e.state;
        bool ready = false;
        switch (s.wait) {
            case RoutineState::Wait::None:
                ready = true;
                break;
            case RoutineState::Wait::Scaled:
                ready = clock_.time() >= s.until;
                break;
            case RoutineState::Wait::Unscaled:
                ready = clock_.unscaledTime() >= s.until;
                break;
            case RoutineState::Wait::Frames:
                ready = clock_.frameCount() >= s.frame;
                break;
            case RoutineState::Wait::Until:
                // Polled once per pass until true; a missing predicate counts as met.
                ready = !s.predicate || s.predicate();
                break;
            case RoutineState::Wait::Child:
                // A child placed later in the vector finishes after this check, so its parent goes
                // on in the next pass.
                ready = !s.child || s.child->done;
                break;
        }
        // Indexed again because the predicate may have started routines and moved the vector,
        // leaving e dangling.
        if (ready) resumeRoutine(routines_[i]);
    }
    // Stopped and finished entries stay, with an empty handle, until here, so indexes hold during
    // the loop.
    std::erase_if(routines_, [](const RoutineEntry& e) { return !e.handle; });
}

}  // namespace eng
