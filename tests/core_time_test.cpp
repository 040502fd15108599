/*
 * Checks how routines, delayed calls and the clock behave as frames pass, at normal, slowed and
 * frozen time scale. Timed is the component under observation: its routines count wake-ups in
 * `ticks`, while `mark` and the nested routines append to `fired`. The tests start work on it, let
 * real seconds go by and compare the counts. Waits are chosen to end slightly past a due time, so
 * the outcome does not hang on a single frame.
 */
#include <string>
#include <vector>

#include "platform/templates.h"
#include "test_support.h"

using namespace eng;

namespace {
class Timed : public Component {
  public:
    std::vector<double> fired;  // game time of each call
    int ticks = 0;
    void mark() { fired.push_back(world().clock().time()); }
    template <class B>
    static void describe(B& b) {
        // Registers the method under a name, which is what lets invoke("mark", ...) find it; an
        // unregistered name is logged and skipped.
        b.op("mark", &Timed::mark);
    }
    // Never finishes by itself, so it ends only when its object sleeps or is destroyed.
    Routine everySecond() {
        for (;;) {
            co_await eng::wait(1.0);
            ++ticks;
        }
    }
    Routine realtimeOnce() {
        co_await eng::waitRealtime(1.0);
        ++ticks;
    }
    Routine inner() {
        co_await eng::wait(0.5);
        // A marker that cannot be a clock time; it shows that the inner routine finished before
        // the outer one went on.
        fired.push_back(-1);
    }
    Routine outer() {
        co_await inner();
        fired.push_back(world().clock().time());
    }
};
LAWN_COMPONENT(Timed)

struct ScaleCase {
    double scale;
    double realSeconds;
    int expectedTicks;
};

class TimeTest : public testing_support::WorldTest,
                 public ::testing::WithParamInterface<ScaleCase> {};
}  // namespace

TEST_P(TimeTest, RoutinesAndDelayedCallsFollowTheTimeScale) {
    auto c = GetParam();
    auto* t = world->createObject("t")->addComponent<Timed>();
    world->clock().setTimeScale(c.scale);
    t->startRoutine(t->everySecond());
    t->invoke("mark", 2.0);
    seconds(c.realSeconds);
    EXPECT_EQ(t->ticks, c.expectedTicks);
    // Game time is real time multiplied by the scale. For example, 25.05 s at 0.1 is 2.505 game
    // seconds: two ticks, and the call due at 2.0 has run. 10.05 s at 0.1 gives 1.005: one tick
    // and no call yet.
    const double game = c.realSeconds * c.scale;
    EXPECT_EQ(t->fired.size(), game >= 2.0 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Scales, TimeTest,
                         ::testing::Values(ScaleCase{1.0, 3.05, 3}, ScaleCase{0.1, 10.05, 1},
                                           ScaleCase{0.1, 25.05, 2}, ScaleCase{0.0, 30.0, 0}));

using TimeBasics = testing_support::WorldTest;

TEST_F(TimeBasics, RealtimeWaitIgnoresAFrozenClock) {
    auto* t = world->createObject("t")->addComponent<Timed>();
    world->clock().setTimeScale(0);
    // With the scale at 0, a wait in game time would never end; this one has to count real
    // seconds.
    t->startRoutine(t->realtimeOnce());
    seconds(1.1);
    EXPECT_EQ(t->ticks, 1);
}

TEST_F(TimeBasics, NamedCallsCanBeCancelledAndRepeat) {
    auto* t = world->createObject("t")->addComponent<Timed>();
    int repeats = 0;
    t->invoke("mark", 1.0);
    t->invokeRepeating("pulse", 0.5, 0.5, [&] { ++repeats; });
    EXPECT_TRUE(t->isInvoking("mark"));
    // Cancelling by name leaves "pulse" running; the call without a name further down stops what
    // remains.
    t->cancelInvoke("mark");
    EXPECT_FALSE(t->isInvoking("mark"));
    seconds(2.02);
    EXPECT_TRUE(t->fired.empty());
    EXPECT_EQ(repeats, 4);  // 0.5, 1.0, 1.5, 2.0
    t->cancelInvoke();
    seconds(1);
    EXPECT_EQ(repeats, 4);
}

TEST_F(TimeBasics, UnknownOperationIsLoggedAndSkipped) {
    auto* t = world->createObject("t")->addComponent<Timed>();
    t->invoke("nothingHere", 0.1);
    EXPECT_TRUE(log::contains("nothingHere", LogLevel::Warning));
    EXPECT_FALSE(t->isInvoking("nothingHere"));
}

TEST_F(TimeBasics, RoutinesStopWhenTheObjectDiesOrSleepsButCallsOutliveSleep) {
    auto* o = world->createObject("t");
    auto* t = o->addComponent<Timed>();
    t->startRoutine(t->everySecond());
    t->invoke("mark", 1.5);
    // Stops between the first tick at 1.0 and the next events, the call at 1.5 and the tick at
    // 2.0, so both would fall due while the object sleeps.
    seconds(1.05);
    EXPECT_EQ(t->ticks, 1);
    o->setActive(false);
    seconds(2);
    EXPECT_EQ(t->ticks, 1);          // routine stopped with the object asleep
    EXPECT_EQ(t->fired.size(), 1u);  // the delayed call still ran
    o->setActive(true);
    seconds(2);
    EXPECT_EQ(t->ticks, 1);  // a stopped routine does not come back

    auto* p = world->createObject("p");
    auto* q = p->addComponent<Timed>();
    q->startRoutine(q->everySecond());
    int late = 0;
    q->invoke("late", 0.5, [&] { ++late; });
    // Destruction, unlike sleep, also drops the delayed call due at 0.5. The routine count covers
    // the whole world, so it also shows that the routine stopped earlier was removed.
    world->destroy(p);
    seconds(2);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(world->routineCount(), 0u);
}

TEST_F(TimeBasics, StartingARoutineOnAnInactiveObjectIsRefused) {
    auto* o = world->createObject("t");
    auto* t = o->addComponent<Timed>();
    o->setActive(false);
    EXPECT_FALSE(t->startRoutine(t->everySecond()));
    EXPECT_TRUE(log::contains("inactive", LogLevel::Warning));
}

TEST_F(TimeBasics, AwaitingARoutineWaitsForItsEnd) {
    auto* t = world->createObject("t")->addComponent<Timed>();
    t->startRoutine(t->outer());
    seconds(1);
    ASSERT_EQ(t->fired.size(), 2u);
    EXPECT_EQ(t->fired[0], -1);
    // The outer routine resumes once the inner half-second wait ends; the upper bound leaves a few
    // frames for that.
    EXPECT_GE(t->fired[1], 0.5);
    EXPECT_LT(t->fired[1], 0.6);
}

TEST_F(TimeBasics, LongStallIsCappedForTheGame) {
    // One tick of five seconds must advance the game by no more than the clock's frame limit.
    world->tick(5.0);
    EXPECT_DOUBLE_EQ(world->clock().deltaTime(), Clock::kMaxFrame);
}
