// Trigger physics: enter / stay / leave reports, switching areas off and on, destruction,
// the layer matrix, bodies, queries, and components that change the world inside reports.
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/physics.h"
#include "platform/templates.h"
#include "test_support.h"

using namespace eng;

namespace {

std::vector<std::string> g_log;

// Writes "<object>.<enter|stay|exit>(<other object>)" for each report it receives.
class Recorder : public Component {
  public:
    std::function<void(Collider&)> onEnter;
    void onTriggerEnter(Collider& o) override { note("enter", o, onEnter); }
    void onTriggerStay(Collider& o) override { note("stay", o, nullptr); }
    void onTriggerExit(Collider& o) override { note("exit", o, nullptr); }

  private:
    void note(const char* what, Collider& o, const std::function<void(Collider&)>& then) {
        g_log.push_back(gameObject().name() + "." + what + "(" + o.gameObject().name() + ")");
        if (then) then(o);
    }
};

class PhysicsTest : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        g_log.clear();
    }
    Physics& physics() { return world->physics(); }
    void step() { physics().step(*world, Clock::kFixedStep); }
    // Reports of one step, then clears the log.
    std::vector<std::string> stepLog() {
        g_log.clear();
        step();
        auto out = g_log;
        g_log.clear();
        return out;
    }
    GameObject* box(const std::string& name, Vec2 at, Vec2 size = {1, 1}, bool body = false,
                    GameObject* parent = nullptr) {
        auto* o = world->createObject(name, parent);
        o->setPosition(at);
        o->addComponent<BoxCollider>()->size = size;
        o->addComponent<Recorder>();
        if (body) o->addComponent<Rigidbody>();
        return o;
    }
    GameObject* circle(const std::string& name, Vec2 at, float r, bool body = false) {
        auto* o = world->createObject(name);
        o->setPosition(at);
        o->addComponent<CircleCollider>()->radius = r;
        o->addComponent<Recorder>();
        if (body) o->addComponent<Rigidbody>();
        return o;
    }
    static std::vector<std::string> names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->gameObject().name());
        return out;
    }
    using Log = std::vector<std::string>;
};

TEST_F(PhysicsTest, EnterStayLeaveGoToBothSidesOnce) {
    auto* mover = box("m", {0, 0}, {1, 1}, true);
    box("t", {0.9f, 0});
    EXPECT_EQ(stepLog(), (Log{"m.enter(t)", "t.enter(m)"}));
    EXPECT_EQ(stepLog(), (Log{"m.stay(t)", "t.stay(m)"}));
    mover->setPosition({-0.2f, 0});  // gap of 0.1
    EXPECT_EQ(stepLog(), (Log{"m.exit(t)", "t.exit(m)"}));
    EXPECT_EQ(stepLog(), Log{});
    mover->setPosition({-0.1f, 0});  // edges touch: counts as overlapping
    EXPECT_EQ(stepLog(), (Log{"m.enter(t)", "t.enter(m)"}));
}

TEST_F(PhysicsTest, EveryComponentOfTheObjectIsToldIncludingDisabledOnes) {
    auto* m = box("m", {0, 0}, {1, 1}, true);
    m->addComponent<Recorder>()->setEnabled(false);
    box("t", {0, 0});
    EXPECT_EQ(stepLog(), (Log{"m.enter(t)", "m.enter(t)", "t.enter(m)"}));
}

TEST_F(PhysicsTest, PairsAreReportedInTheOrderTheyBegan) {
    box("m", {0, 0}, {1, 1}, true);
    auto* late = box("late", {5, 0});
    box("early", {0, 0.5f});
    EXPECT_EQ(stepLog(), (Log{"m.enter(early)", "early.enter(m)"}));
    late->setPosition({0.5f, 0});
    EXPECT_EQ(stepLog(), (Log{"m.stay(early)", "early.stay(m)", "m.enter(late)", "late.enter(m)"}));
}

// Many pairs on one area, most of them ending at once and others beginning: every report still
// goes to the right pair, in the order the pairs began.
TEST_F(PhysicsTest, ManyPairsEndingAndBeginningKeepTheirOrder) {
    auto* m = box("m", {0, 0}, {1, 1}, true);
    std::vector<GameObject*> t;
    for (int i = 0; i < 100; ++i) t.push_back(box("t" + std::to_string(i), {0, 0}));
    auto reports = [](const char* what, const std::vector<int>& which) {
        Log out;
        for (int i : which) {
            const std::string n = "t" + std::to_string(i);
            out.push_back(std::string("m.") + what + "(" + n + ")");
            out.push_back(n + "." + what + "(m)");
        }
        return out;
    };
    std::vector<int> all(100), off, kept;
    for (int i = 0; i < 100; ++i) all[i] = i;
    for (int i = 0; i < 100; ++i) (i % 10 < 7 ? off : kept).push_back(i);
    EXPECT_EQ(stepLog(), reports("enter", all));

    // Switched off from the far end: each is told as it goes, the others stay.
    std::reverse(off.begin(), off.end());
    for (int i : off) t[i]->setActive(false);
    Log want = reports("exit", off), stays = reports("stay", kept);
    want.insert(want.end(), stays.begin(), stays.end());
    EXPECT_EQ(stepLog(), want);
    EXPECT_EQ(stepLog(), stays);

    // Back on in another order: they begin after the kept ones, in the order switched on.
    std::vector<int> back = {5, 1, 2, 66, 0};
    for (int i : back) t[i]->setActive(true);
    want = stays;
    for (int i : back) {
        Log e = reports("enter", {i});
        want.insert(want.end(), e.begin(), e.end());
    }
    EXPECT_EQ(stepLog(), want);

    world->destroy(t[kept[0]]);
    frames(1, 0.01);  // end of frame: destruction; too short for a physics step
    m->setPosition({10, 0});
    std::vector<int> last(kept.begin() + 1, kept.end());
    last.insert(last.end(), back.begin(), back.end());
    EXPECT_EQ(stepLog(), reports("exit", last));
    EXPECT_EQ(stepLog(), Log{});
}

// A crowd switching its areas on in one step makes hundreds of pairs at once: their enters
// still go out by the older area, then the newer, however the areas sit in their slots and
// whatever numbers they drew (some far apart, some straddling a power of two).
TEST_F(PhysicsTest, ACrowdOfPairsBeginningAtOnceKeepsTheirOrder) {
    physics().setTagPairsWithItself("Walker", false);
    std::vector<GameObject*> fixed, crowd;
    for (int i = 0; i < 24; ++i) fixed.push_back(box("f" + std::to_string(i), {0, 0}));
    // Areas switched on and off draw numbers; freed ones leave slots for the crowd.
    auto* burner = box("burner", {50, 0});
    for (int i = 0; i < 4024; ++i) {
        burner->setActive(false);
        burner->setActive(true);
    }
    std::vector<GameObject*> spare;
    for (int i = 0; i < 30; ++i) spare.push_back(box("spare", {60, 0}));
    for (auto* o : spare) o->getComponent<BoxCollider>()->setEnabled(false);
    for (int i = 0; i < 30; ++i) {
        auto* o = box("c" + std::to_string(i), {0.1f * float(i % 3), 0}, {1, 1}, true);
        o->setTag("Walker");
        crowd.push_back(o);
    }
    Log want;
    for (auto* f : fixed)
        for (auto* c : crowd) {
            want.push_back(f->name() + ".enter(" + c->name() + ")");
            want.push_back(c->name() + ".enter(" + f->name() + ")");
        }
    EXPECT_EQ(stepLog(), want);
}

// Areas with no body that stand still are kept apart from the moving ones: they must still
// pair, report and answer every query exactly where they are, follow a move at once, and keep
// a lone tag's rule.
TEST_F(PhysicsTest, StillAreasPairAndAnswerQueriesWhereTheyAre) {
    physics().setTagPairsWithItself("Walker", false);
    auto* m = box("m", {0, 0}, {1, 1}, true);
    auto* still = box("still", {0.97f, 0});   // reaches 0.03 into m
    auto* lone = box("lone", {-0.3f, 0.8f});  // over m, clear of still
    m->setTag("Walker");
    lone->setTag("Walker");
    EXPECT_EQ(stepLog(), (Log{"m.enter(still)", "still.enter(m)"}));
    EXPECT_EQ(stepLog(), (Log{"m.stay(still)", "still.stay(m)"}));
    // A small move, such as a plant's idle sway, that takes it just clear of m.
    still->setPosition({1.03f, 0});
    EXPECT_EQ(stepLog(), (Log{"m.exit(still)", "still.exit(m)"}));
    EXPECT_EQ(names(physics().overlapPointAll({0.49f, 0})), (std::vector<std::string>{"m"}));
    EXPECT_EQ(names(physics().overlapPointAll({0.54f, 0})), (std::vector<std::string>{"still"}));
    // Far away: found there by every kind of query, and no longer where it stood.
    still->setPosition({20, 0});
    EXPECT_EQ(stepLog(), Log{});
    EXPECT_EQ(stepLog(), Log{});
    EXPECT_EQ(names(physics().overlapPointAll({20, 0.4f})), (std::vector<std::string>{"still"}));
    EXPECT_EQ(names(physics().overlapBoxAll({1.2f, 0}, {0.6f, 0.6f}, 0)),
              std::vector<std::string>{});
    EXPECT_EQ(names(physics().overlapCircleAll({21, 0}, 0.6f)),
              (std::vector<std::string>{"still"}));
    auto hits = physics().raycastAll({15, 0}, {1, 0}, 10);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider->gameObject().name(), "still");
    EXPECT_FLOAT_EQ(hits[0].distance, 4.5f);
    // Back over m, then switched off while it stands still.
    still->setPosition({0.9f, 0});
    EXPECT_EQ(stepLog(), (Log{"m.enter(still)", "still.enter(m)"}));
    EXPECT_EQ(stepLog(), (Log{"m.stay(still)", "still.stay(m)"}));
    still->getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(stepLog(), (Log{"m.exit(still)", "still.exit(m)"}));
    EXPECT_EQ(names(physics().overlapPointAll({0.45f, 0})), (std::vector<std::string>{"m"}));
    // Given a body of its own it pairs as a body does; the lone one never met m.
    still->getComponent<BoxCollider>()->setEnabled(true);
    still->addComponent<Rigidbody>();
    EXPECT_EQ(stepLog(), (Log{"m.enter(still)", "still.enter(m)"}));
    still->setPosition({0.95f, 0});
    EXPECT_EQ(stepLog(), (Log{"m.stay(still)", "still.stay(m)"}));
}

// Many still areas, some the length of a lawn row, answered against a plain test of every box:
// each area that a query box meets is found once, and no other.
TEST_F(PhysicsTest, QueriesAmongManyStillAreasFindEachOverlapOnce) {
    std::mt19937 rng(7);
    auto grid = [&](int lo, int hi) {  // multiples of 1/64: no edge meets a query's edge
        return float(std::uniform_int_distribution<int>(lo, hi)(rng)) / 64.f;
    };
    struct Area {
        std::string name;
        Vec2 at, half;
    };
    std::vector<Area> areas;
    for (int i = 0; i < 300; ++i) {
        const bool row = i % 5 == 0;
        Area a{"a" + std::to_string(i),
               {grid(-640, 640), grid(-320, 320)},
               {row ? grid(128, 512) : grid(8, 64), grid(8, 48)}};
        box(a.name, a.at, a.half * 2.f);
        areas.push_back(a);
    }
    step();
    step();  // still since the last step: kept apart from the moving areas
    for (int q = 0; q < 400; ++q) {
        // Query edges fall halfway between the areas' possible edges.
        const Vec2 at{grid(-700, 700) + 1.f / 128, grid(-380, 380) + 1.f / 128};
        const Vec2 half{grid(0, 200), grid(0, 100)};
        std::vector<std::string> want;
        for (const Area& a : areas)
            if (std::fabs(a.at.x - at.x) <= a.half.x + half.x &&
                std::fabs(a.at.y - at.y) <= a.half.y + half.y)
                want.push_back(a.name);
        ASSERT_EQ(names(physics().overlapBoxAll(at, half * 2.f, 0)), want) << "query " << q;
    }
}

struct SwitchCase {
    const char* name;
    std::function<void(GameObject*, bool)> set;  // switch the trigger area off / on
};

class SwitchTest : public PhysicsTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTest, OffReportsLeaveToBothAndOnReportsEnterAgain) {
    auto* holder = world->createObject("holder");
    box("m", {0, 0}, {1, 1}, true);
    auto* t = box("t", {0, 0}, {1, 1}, false, holder);
    EXPECT_EQ(stepLog(), (Log{"m.enter(t)", "t.enter(m)"}));

    GetParam().set(t, false);
    EXPECT_EQ(stepLog(), (Log{"m.exit(t)", "t.exit(m)"}));
    EXPECT_EQ(stepLog(), Log{});
    GetParam().set(t, true);
    EXPECT_EQ(stepLog(), (Log{"m.enter(t)", "t.enter(m)"}));

    // Off and on between two steps: leave, then enter anew.
    GetParam().set(t, false);
    GetParam().set(t, true);
    EXPECT_EQ(stepLog(), (Log{"m.exit(t)", "t.exit(m)", "m.enter(t)", "t.enter(m)"}));
    EXPECT_EQ(stepLog(), (Log{"m.stay(t)", "t.stay(m)"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SwitchTest,
    ::testing::Values(
        SwitchCase{"Component",
                   [](GameObject* o, bool on) { o->getComponent<BoxCollider>()->setEnabled(on); }},
        SwitchCase{"Object", [](GameObject* o, bool on) { o->setActive(on); }},
        SwitchCase{"Parent", [](GameObject* o, bool on) { o->parent()->setActive(on); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, DestroyedObjectOrColliderSendsNoLeave) {
    auto* m = box("m", {0, 0}, {1, 1}, true);
    auto* a = box("a", {0, 0});
    auto* b = box("b", {0, 0});
    auto* parent = world->createObject("p");
    box("c", {0, 0}, {1, 1}, false, parent);
    EXPECT_EQ(stepLog().size(), 6u);

    world->destroy(a);
    world->destroy(b->getComponent<BoxCollider>());
    world->destroy(parent);  // destroys the child area with it
    frames(1, 0.01);         // end of frame: destruction; too short for a physics step
    EXPECT_EQ(g_log, Log{});
    EXPECT_EQ(stepLog(), Log{});

    // Marked for destruction: no further reports, even before the end of the frame.
    box("d", {0, 0});
    EXPECT_EQ(stepLog(), (Log{"m.enter(d)", "d.enter(m)"}));
    world->destroy(m);
    EXPECT_EQ(stepLog(), Log{});
    frames(1, 0.01);
    EXPECT_EQ(g_log, Log{});
}

TEST_F(PhysicsTest, DisabledThenDestroyedBeforeTheStepSendsNothing) {
    box("m", {0, 0}, {1, 1}, true);
    auto* t = box("t", {0, 0});
    stepLog();
    t->getComponent<BoxCollider>()->setEnabled(false);
    world->destroyImmediate(t);
    EXPECT_EQ(stepLog(), Log{});
}

struct LayerCase {
    const char* name;
    int layerM, layerT;
    std::vector<std::pair<int, int>> off;  // matrix entries switched off
    bool pairs;
};

class LayerTest : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerTest, MatrixDecides) {
    const auto& c = GetParam();
    for (auto [a, b] : c.off) physics().setLayersCollide(a, b, false);
    auto* m = box("m", {0, 0}, {1, 1}, true);
    auto* t = box("t", {0, 0});
    m->setLayer(c.layerM);
    t->setLayer(c.layerT);
    EXPECT_EQ(stepLog().size(), c.pairs ? 2u : 0u);
    EXPECT_EQ(physics().layersCollide(c.layerT, c.layerM), c.pairs);
}

INSTANTIATE_TEST_SUITE_P(Matrix, LayerTest,
                         ::testing::Values(LayerCase{"DefaultAllCollide", 8, 31, {}, true},
                                           LayerCase{"SwitchedOff", 8, 9, {{8, 9}}, false},
                                           LayerCase{"SwitchedOffReversed", 8, 9, {{9, 8}}, false},
                                           LayerCase{"OtherPairOff", 8, 9, {{8, 10}}, true},
                                           LayerCase{"SameLayerOff", 12, 12, {{12, 12}}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, LayerChangeOrMatrixChangeEndsAPair) {
    auto* m = box("m", {0, 0}, {1, 1}, true);
    box("t", {0, 0});
    stepLog();
    physics().setLayersCollide(0, 0, false);
    EXPECT_EQ(stepLog(), (Log{"m.exit(t)", "t.exit(m)"}));
    m->setLayer(3);
    EXPECT_EQ(stepLog(), (Log{"m.enter(t)", "t.enter(m)"}));
}

TEST_F(PhysicsTest, AreasOfALoneTagDoNotPairWithEachOtherUntilOneIsRetagged) {
    physics().setTagPairsWithItself("Walker", false);
    auto* a = box("a", {0, 0}, {1, 1}, true);
    auto* b = box("b", {0, 0}, {1, 1}, true);
    box("c", {0, 0}, {1, 1}, true);
    a->setTag("Walker");
    b->setTag("Walker");
    EXPECT_EQ(stepLog(), (Log{"a.enter(c)", "c.enter(a)", "b.enter(c)", "c.enter(b)"}));
    // A new tag counts from the next step, as a first meeting.
    b->setTag("Charmed");
    EXPECT_EQ(stepLog(), (Log{"a.stay(c)", "c.stay(a)", "b.stay(c)", "c.stay(b)", "a.enter(b)",
                              "b.enter(a)"}));
    // Both lone again: their pair ends; so does every lone pair once the tag pairs again.
    b->setTag("Walker");
    EXPECT_EQ(stepLog(),
              (Log{"a.stay(c)", "c.stay(a)", "b.stay(c)", "c.stay(b)", "a.exit(b)", "b.exit(a)"}));
    physics().setTagPairsWithItself("Walker", true);
    EXPECT_EQ(stepLog(), (Log{"a.stay(c)", "c.stay(a)", "b.stay(c)", "c.stay(b)", "a.enter(b)",
                              "b.enter(a)"}));
    // Queries see every area whatever its tag.
    physics().setTagPairsWithItself("Walker", false);
    EXPECT_EQ(names(physics().overlapPointAll({0, 0})), (std::vector<std::string>{"a", "b", "c"}));
}

namespace {
class Quiet : public Component {};
class StayOnly : public Component {
  public:
    void onTriggerStay(Collider&) override {}
};
class StayChild : public StayOnly {
  public:
    void update() override {}
};
class LateOnly : public Component {
  public:
    void lateUpdate() override {}
};
}  // namespace

TEST(ComponentHooks, RegistrationKnowsWhichHooksATypeHasOfItsOwnOrInherits) {
    namespace h = trigger_hooks;
    EXPECT_EQ(triggerHooksOf<Quiet>(), 0);
    EXPECT_EQ(triggerHooksOf<StayOnly>(), h::kStay);
    EXPECT_EQ(triggerHooksOf<StayChild>(), h::kStay);
    EXPECT_EQ(triggerHooksOf<Recorder>(), h::kAll);
    EXPECT_FALSE(overridesUpdate<Quiet>());
    EXPECT_TRUE(overridesUpdate<StayChild>());
    EXPECT_FALSE(overridesUpdate<LateOnly>());
    EXPECT_TRUE(overridesLateUpdate<LateOnly>());
    EXPECT_FALSE(overridesLateUpdate<StayChild>());
}

TEST_F(PhysicsTest, APairNeedsABodyOnOneSide) {
    box("s1", {0, 0});
    box("s2", {0, 0});
    EXPECT_EQ(stepLog(), Log{});  // two areas without a body never pair

    // A body on an ancestor counts; areas sharing one body never pair with each other.
    auto* b = world->createObject("b");
    b->setPosition({10, 0});
    b->addComponent<Rigidbody>();
    box("k1", {10, 0}, {1, 1}, false, b);
    box("k2", {10, 0}, {1, 1}, false, b);
    EXPECT_EQ(stepLog(), Log{});
    box("s3", {10, 0});
    EXPECT_EQ(stepLog(), (Log{"k1.enter(s3)", "s3.enter(k1)", "k2.enter(s3)", "s3.enter(k2)"}));

    // Two bodies pair; a body that is not simulated or is disabled does not.
    auto* r1 = box("r1", {20, 0}, {1, 1}, true);
    box("r2", {20, 0}, {1, 1}, true);
    stepLog();
    EXPECT_EQ(stepLog(), (Log{"k1.stay(s3)", "s3.stay(k1)", "k2.stay(s3)", "s3.stay(k2)",
                              "r1.stay(r2)", "r2.stay(r1)"}));
    b->getComponent<Rigidbody>()->simulated = false;
    r1->getComponent<Rigidbody>()->setEnabled(false);  // r1 now has no body, r2 still has one
    EXPECT_EQ(stepLog(), (Log{"k1.exit(s3)", "s3.exit(k1)", "k2.exit(s3)", "s3.exit(k2)",
                              "r1.stay(r2)", "r2.stay(r1)"}));
    EXPECT_EQ(b->child(0)->getComponent<BoxCollider>()->attachedRigidbody(),
              b->getComponent<Rigidbody>());
    EXPECT_EQ(r1->getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, BodyWithVelocityMovesAndEntersATrigger) {
    auto* bomb = circle("bomb", {-2, 0}, 0.25f, true);
    auto* rb = bomb->getComponent<Rigidbody>();
    rb->velocity = {10, 0};
    rb->angularVelocity = 90;
    box("t", {0, 0});
    int frame = 0;
    while (g_log.empty() && frame < 60) {
        world->tick(0.02);  // one fixed step per frame
        ++frame;
    }
    // Leading edge at -1.75 + 0.2 * n reaches the area's edge -0.5 after 7 steps (-0.35).
    EXPECT_EQ(frame, 7);
    EXPECT_EQ(g_log, (Log{"bomb.enter(t)", "t.enter(bomb)"}));
    EXPECT_NEAR(bomb->position().x, -2 + 0.2f * 7, 1e-4);
    EXPECT_NEAR(bomb->rotation(), 90 * 0.02 * 7, 1e-3);

    // Gravity accelerates the body when its scale is not 0.
    rb->velocity = {};
    rb->gravityScale = 2;
    step();
    EXPECT_NEAR(rb->velocity.y, -9.81f * 2 * 0.02f, 1e-5);
    EXPECT_NEAR(bomb->position().y, -9.81f * 2 * 0.02f * 0.02f, 1e-6);
    rb->simulated = false;
    step();
    EXPECT_NEAR(bomb->position().y, -9.81f * 2 * 0.02f * 0.02f, 1e-6);
}

// ---- queries ----------------------------------------------------------------------------

class QueryTest : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // "rot": 4 x 0.5 box rotated 90 degrees: covers x in [-0.25, 0.25], y in [-2, 2].
        auto* rot = box("rot", {0, 0}, {4, 0.5f});
        rot->setRotation(90);
        // "scaled": 1 x 1 box under a parent scaled (2, 3), offset (0.5, 0) local, at x = 5:
        // center 5 + 0.5 * 2 = 6, extents 2 x 3.
        auto* parent = world->createObject("parent");
        parent->setPosition({5, 0});
        parent->setLocalScale({2, 3});
        auto* scaled = world->createObject("scaled", parent);
        scaled->addComponent<BoxCollider>()->offset = {0.5f, 0};
        // "disc": radius 0.5 scaled by max(|-1|, 2) = 1, at (0, 5), on layer 9.
        auto* disc = circle("disc", {0, 5}, 0.5f);
        disc->setLocalScale({-1, 2});
        disc->setLayer(9);
    }
};

struct PointCase {
    Vec2 p;
    uint32_t mask;
    std::vector<std::string> hits;
};

TEST_F(QueryTest, PointQueriesUseRotationScaleOffsetAndMask) {
    const std::vector<PointCase> cases = {
        {{0, 1.9f}, kAllLayers, {"rot"}},        // inside only because of the rotation
        {{1.9f, 0}, kAllLayers, {}},             // would be inside unrotated
        {{6.9f, 1.4f}, kAllLayers, {"scaled"}},  // scaled and offset
        {{5.05f, 0}, kAllLayers, {"scaled"}},    // left edge at 5
        {{4.95f, 0}, kAllLayers, {}},
        {{0, 5.95f}, kAllLayers, {"disc"}},
        {{0, 5.95f}, 1u << 0, {}},
        {{0, 5.95f}, 1u << 9, {"disc"}},
        {{0, 4.05f}, ~(1u << 9), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "point (" << c.p.x << ", " << c.p.y << ")");
        EXPECT_EQ(names(physics().overlapPointAll(c.p, c.mask)), c.hits);
        Collider* one = physics().overlapPoint(c.p, c.mask);
        EXPECT_EQ(one ? one->gameObject().name() : "", c.hits.empty() ? "" : c.hits.front());
        if (one) {
            EXPECT_TRUE(one->overlapPoint(c.p));
        }
    }
}

TEST_F(QueryTest, ShapeQueriesUseCurrentPlacementsAndMask) {
    // A thin box rotated 45 degrees reaches from the origin towards (3.5, 3.5).
    EXPECT_EQ(names(physics().overlapBoxAll({2.5f, 2.5f}, {7, 0.1f}, 45)),
              (std::vector<std::string>{"rot"}));
    EXPECT_EQ(names(physics().overlapBoxAll({2.5f, 2.5f}, {7, 0.1f}, 0)),
              std::vector<std::string>{});
    EXPECT_EQ(names(physics().overlapBoxAll({3, 2.5f}, {8, 6}, 0)),
              (std::vector<std::string>{"rot", "scaled", "disc"}));
    EXPECT_EQ(names(physics().overlapBoxAll({3, 2.5f}, {8, 6}, 0, ~(1u << 9))),
              (std::vector<std::string>{"rot", "scaled"}));
    EXPECT_EQ(names(physics().overlapCircleAll({0, 3}, 1.05f)),
              (std::vector<std::string>{"rot", "disc"}));  // rot's top at 2, disc's bottom at 4
    EXPECT_EQ(names(physics().overlapCircleAll({0, 3}, 0.9f)), std::vector<std::string>{});

    // Moved without a physics step: queries see the new place at once.
    world->find("rot")->setPosition({0, 10});
    EXPECT_EQ(names(physics().overlapPointAll({0, 11.9f})), (std::vector<std::string>{"rot"}));
    EXPECT_EQ(physics().overlapPoint({0, 1.9f}), nullptr);

    // Switched-off areas and inactive objects are not found.
    world->find("disc")->getComponent<CircleCollider>()->setEnabled(false);
    world->find("parent")->setActive(false);
    EXPECT_EQ(names(physics().overlapBoxAll({0, 0}, {100, 100}, 0)),
              (std::vector<std::string>{"rot"}));
}

TEST_F(QueryTest, OverlapPointPrefersTheMostRecentlyAdded) {
    box("newer", {0, 1.5f});
    EXPECT_EQ(physics().overlapPoint({0, 1.5f})->gameObject().name(), "newer");
    EXPECT_EQ(names(physics().overlapPointAll({0, 1.5f})),
              (std::vector<std::string>{"rot", "newer"}));
}

TEST_F(PhysicsTest, RaycastReturnsEveryHitNearestFirst) {
    box("far", {8, 0});
    circle("near", {2, 0}, 0.5f);
    auto* mid = box("mid", {5, 0.4f}, {1, 1});
    mid->setRotation(45);
    box("under", {0, 0}, {0.5f, 0.5f});  // contains the origin
    box("off", {5, 3});
    circle("other", {6.5f, 0}, 0.25f)->setLayer(7);

    auto hits = physics().raycastAll({0, 0}, {2, 0}, 100);  // direction need not be unit length
    std::vector<std::string> order;
    for (auto& h : hits) order.push_back(h.collider->gameObject().name());
    EXPECT_EQ(order, (std::vector<std::string>{"under", "near", "mid", "other", "far"}));
    ASSERT_EQ(hits.size(), 5u);
    EXPECT_FLOAT_EQ(hits[0].distance, 0);
    EXPECT_EQ(hits[0].normal, (Vec2{-1, 0}));
    EXPECT_NEAR(hits[1].distance, 1.5f, 1e-5);
    EXPECT_NEAR(hits[1].normal.x, -1, 1e-5);
    EXPECT_NEAR(hits[1].point.x, 1.5f, 1e-5);
    EXPECT_NEAR(hits[2].distance, 5 - (std::sqrt(0.5f) - 0.4f), 1e-4);  // diamond's slope at y=0
    EXPECT_NEAR(hits[4].distance, 7.5f, 1e-5);

    // Distance and mask cut the list; a line cast is a ray between two points.
    EXPECT_EQ(physics().raycastAll({0, 0}, {1, 0}, 3).size(), 2u);
    EXPECT_EQ(physics().raycastAll({0, 0}, {1, 0}, 100, 1u << 7).size(), 1u);
    auto line = physics().linecastAll({10, 0}, {7, 0});
    ASSERT_EQ(line.size(), 1u);
    EXPECT_NEAR(line[0].point.x, 8.5f, 1e-5);
    EXPECT_NEAR(line[0].normal.x, 1, 1e-5);
    EXPECT_TRUE(physics().raycastAll({0, 0}, {0, 0}, 10).empty());
}

// ---- changing the world inside reports --------------------------------------------------

TEST_F(PhysicsTest, ReportsThatDestroySwitchOffAndSpawnAreSafe) {
    // "m" destroys the first area it meets, switches off the second and spawns a new area over
    // the third; reports for areas gone meanwhile are not delivered.
    auto* m = box("m", {0, 0}, {1, 1}, true);
    Ref<GameObject> a(box("a", {0, 0}));
    box("b", {0, 0});
    box("c", {0, 0});
    int seen = 0;
    m->getComponent<Recorder>()->onEnter = [&](Collider& other) {
        ++seen;
        if (seen == 1) world->destroy(&other.gameObject());
        if (seen == 2) other.setEnabled(false);
        if (seen == 3) box("spawned", {0, 0});
    };
    // b's report of the enter still arrives: the enter of that pair had begun.
    EXPECT_EQ(stepLog(),
              (Log{"m.enter(a)", "m.enter(b)", "b.enter(m)", "m.enter(c)", "c.enter(m)"}));
    EXPECT_EQ(stepLog(), (Log{"m.exit(b)", "b.exit(m)", "m.stay(c)", "c.stay(m)",
                              "m.enter(spawned)", "spawned.enter(m)"}));
    frames(1, 0.01);
    EXPECT_FALSE(a);
}

TEST_F(PhysicsTest, ManyAreasDestroyingEachOtherInsideReports) {
    // Every area destroys its partner's object and the object itself, and spawns a replacement
    // that overlaps everything: nothing may be reported about a destroyed object afterwards.
    std::vector<GameObject*> objs;
    for (int i = 0; i < 20; ++i) {
        auto* o = box("o" + std::to_string(i), {0.01f * i, 0}, {1, 1}, i % 2 == 0);
        o->getComponent<Recorder>()->onEnter = [this, o](Collider& other) {
            world->destroy(&other.gameObject());
            world->destroy(o);
            box("n", {0, 0}, {1, 1}, true)->getComponent<BoxCollider>()->setEnabled(false);
            other.setEnabled(false);
        };
        objs.push_back(o);
    }
    // Pairs go out by serial: (o0, o1) destroys both, every other pair of theirs is dropped,
    // then (o2, o3) goes, and so on.
    Log expected;
    for (int i = 0; i < 20; i += 2)
        expected.push_back("o" + std::to_string(i) + ".enter(o" + std::to_string(i + 1) + ")");
    EXPECT_EQ(stepLog(), expected);
    frames(1, 0.01);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(stepLog(), Log{});
    EXPECT_EQ(world->findObjectsOfType<BoxCollider>().size(), 10u);
}

TEST_F(PhysicsTest, TemplatesNameTheAreasAndTheirFields) {
    auto t = Template::parse(Json::parse(R"({
        "name": "Bomb", "position": [0, 0],
        "components": [
            {"type": "BoxCollider", "size": [2, 3], "offset": [1, 0], "isTrigger": true},
            {"type": "CircleCollider", "radius": 0.25},
            {"type": "Rigidbody", "velocity": [5, 0], "gravityScale": 0, "angularVelocity": 0,
             "simulated": true} ]})"),
                             "bomb", false);
    ASSERT_TRUE(t && !t->roots.empty());
    GameObject* o = world->spawn(*t, Vec2{0, 0});
    ASSERT_TRUE(o);
    auto* c = o->getComponent<BoxCollider>();
    EXPECT_EQ(c->size, (Vec2{2, 3}));
    EXPECT_EQ(c->worldCenter(), (Vec2{1, 0}));
    EXPECT_EQ(physics().overlapPoint({1.9f, 1.4f}), c);
    EXPECT_EQ(o->getComponent<CircleCollider>()->radius, 0.25f);
    step();
    EXPECT_NEAR(o->position().x, 0.1f, 1e-6);
    EXPECT_EQ(layerMask({"Default", "Water", "no such layer"}), (1u << 0) | (1u << 4));
}

TEST_F(PhysicsTest, ChildAreasMoveWithTheirBodyAndReportsMayQuery) {
    auto* body = world->createObject("body");
    body->setPosition({-1, 0});
    body->addComponent<Rigidbody>()->velocity = {10, 0};
    box("arm", {-1, 0}, {0.5f, 0.5f}, false, body);
    auto* t = box("t", {0, 0});
    std::vector<std::string> seenByQuery;
    t->getComponent<Recorder>()->onEnter = [&](Collider&) {
        seenByQuery = names(physics().overlapBoxAll({0, 0}, {1, 1}, 0));
    };
    EXPECT_EQ(stepLog(), Log{});                                  // arm's right edge at -0.55
    EXPECT_EQ(stepLog(), (Log{"arm.enter(t)", "t.enter(arm)"}));  // at -0.35
    EXPECT_EQ(seenByQuery, (std::vector<std::string>{"arm", "t"}));
}

}  // namespace
