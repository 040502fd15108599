#include <map>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/render.h"
#include "platform/templates.h"
#include "test_support.h"

using namespace eng;

namespace {

// Counts the key-frame operations the clips call on its object.
class KeyFrameLog : public Component {
  public:
    std::map<std::string, int> calls;
    std::vector<std::string> order;
    void note(const std::string& op) {
        ++calls[op];
        order.push_back(op);
    }
    void atStart() { note("atStart"); }
    void fireEvent() { note("fireEvent"); }
    void atEnd() { note("atEnd"); }
    void switchAway() {
        note("switchAway");
        getComponent<Animator>()->play("Other");
    }
    template <class B>
    static void describe(B& b) {
        b.op("atStart", &KeyFrameLog::atStart)
            .op("fireEvent", &KeyFrameLog::fireEvent)
            .op("atEnd", &KeyFrameLog::atEnd)
            .op("switchAway", &KeyFrameLog::switchAway);
    }
};
LAWN_COMPONENT(KeyFrameLog)

// Exact binary frame lengths keep event times on exact sums.
constexpr double kFrame = 1.0 / 64;

class AnimationTest : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        savedRoots = resources::roots();
        resources::setRoots({std::filesystem::path(LAWN_TEST_DATA) / "animations"});
        anim::clearCache();
    }
    void TearDown() override {
        resources::setRoots(savedRoots);
        anim::clearCache();
        WorldTest::TearDown();
    }
    struct Subject {
        GameObject* obj;
        Animator* animator;
        KeyFrameLog* log;
    };
    Subject make(const std::string& key) {
        auto* o = world->createObject("Subject");
        auto* log = o->addComponent<KeyFrameLog>();
        auto* a = o->addComponent<Animator>();
        a->controller = key;
        return {o, a, log};
    }
    Subject make(std::shared_ptr<const anim::Controller> c) {
        auto s = make(std::string());
        s.animator->setController(std::move(c));
        return s;
    }
    void run(double secs) { frames(static_cast<int>(secs / kFrame + 0.5), kFrame); }

    std::vector<std::filesystem::path> savedRoots;
};

// One clip with key frames at its start, middle and end, played under different clocks.
TEST_F(AnimationTest, KeyFrameEventsFireOncePerPass) {
    struct Case {
        const char* name;
        double length;
        bool loop;
        float speed;
        double timeScale;
        bool unscaled;
        double frame;
        int frameCount;
        int starts, mids, ends;
    };
    const Case cases[] = {
        // 0.9375 s of a 1 s loop: start and middle once, not yet the end.
        {"one pass", 1, true, 1, 1, false, kFrame, 60, 1, 1, 0},
        // 1.5625 s: the loop point fires the end and the next start in the same frame.
        {"loop wrap", 1, true, 1, 1, false, kFrame, 100, 2, 2, 1},
        // Frames of three passes each, six passes in all (the last start lands on the frame end).
        {"frames longer than two passes", 1.0 / 32, true, 1, 1, false, 3.0 / 32, 2, 7, 6, 6},
        {"playback rate 2", 1, true, 2, 1, false, kFrame, 32, 2, 1, 1},
        // Entering still fires the start; time then stands still.
        {"playback rate 0", 1, true, 0, 1, false, kFrame, 100, 1, 0, 0},
        {"time scale 0", 1, true, 1, 0, false, kFrame, 100, 0, 0, 0},
        // End screens keep playing on the real clock while the battle is frozen.
        {"real clock at time scale 0", 1, true, 1, 0, true, kFrame, 60, 1, 1, 0},
        // Holds its last pose: the end fires once, nothing after.
        {"no loop", 1, false, 1, 1, false, kFrame, 200, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json clip = {{"length", c.length},
                     {"loop", c.loop},
                     {"events",
                      {{{"time", 0}, {"operation", "atStart"}},
                       {{"time", c.length / 2}, {"operation", "fireEvent"}},
                       {{"time", c.length / 4}, {"operation", "nobodyHasThis"}},
                       {{"time", c.length}, {"operation", "atEnd"}}}}};
        Json j = {{"states", {{{"name", "Only"}, {"clip", clip}}}}};
        auto s = make(anim::parseController(j, "inline"));
        s.animator->speed = c.speed;
        s.animator->unscaledTime = c.unscaled;
        world->clock().setTimeScale(c.timeScale);
        frames(c.frameCount, c.frame);
        EXPECT_EQ(s.log->calls["atStart"], c.starts);
        EXPECT_EQ(s.log->calls["fireEvent"], c.mids);
        EXPECT_EQ(s.log->calls["atEnd"], c.ends);
        world->clock().setTimeScale(1);
        world->destroyImmediate(s.obj);
    }
    // Nobody answering a key frame is not an error.
    EXPECT_FALSE(log::contains("", LogLevel::Warning));
    EXPECT_FALSE(log::contains("nobodyHasThis"));
}

// Listed out of order on purpose; all three fall into one frame.
TEST_F(AnimationTest, EventsAreCalledInTimeOrderAndStopWhenAnOperationSwitchesState) {
    Json j = {
        {"states",
         {{{"name", "First"},
           {"clip",
            {{"length", 1},
             {"events",
              {{{"time", 0.25}, {"operation", "atEnd"}},
               {{"time", 0.22}, {"operation", "switchAway"}},
               {{"time", 0.2}, {"operation", "fireEvent"}}}}}}},
          {{"name", "Other"},
           {"clip", {{"length", 1}, {"events", {{{"time", 0}, {"operation", "atStart"}}}}}}}}}};
    auto s = make(anim::parseController(j, "inline"));
    frames(2, 0.09375);
    EXPECT_TRUE(s.log->order.empty());
    frames(1, 0.09375);  // (0.1875, 0.28125]: the switch cuts off the rest of the old clip
    EXPECT_EQ(s.log->order, (std::vector<std::string>{"fireEvent", "switchAway"}));
    frames(1, 0.09375);
    EXPECT_EQ(s.log->order, (std::vector<std::string>{"fireEvent", "switchAway", "atStart"}));
    EXPECT_EQ(s.animator->currentStateName(), "Other");
}

TEST_F(AnimationTest, BoolTriggerAndNumberConditionsSwitchStates) {
    auto s = make("Animations/Test/Plant");
    Animator& a = *s.animator;
    EXPECT_EQ(a.currentStateName(), "Idle");

    a.setBool("Attack", true);
    frames(1, kFrame);
    EXPECT_EQ(a.currentStateName(), "Attack");  // in the frame the flag was raised
    run(0.5);
    EXPECT_EQ(s.log->calls["fireEvent"], 1);  // one shot per 0.5 s pass
    a.setBool("Attack", false);
    frames(1, kFrame);
    EXPECT_EQ(a.currentStateName(), "Idle");

    // The trigger is used up: after the flinch the plant stays idle.
    a.setTrigger("Hit");
    frames(1, kFrame);
    EXPECT_EQ(a.currentStateName(), "Hit");
    run(0.5);
    EXPECT_EQ(s.log->calls["atEnd"], 1);
    EXPECT_EQ(a.currentStateName(), "Idle");
    run(0.25);
    EXPECT_EQ(a.currentStateName(), "Idle");

    // A trigger reset before the frame runs does nothing.
    a.setTrigger("Hit");
    a.resetTrigger("Hit");
    frames(1, kFrame);
    EXPECT_EQ(a.currentStateName(), "Idle");

    a.setFloat("Rage", 0.5f);  // not greater than 0.5
    frames(1, kFrame);
    EXPECT_EQ(a.currentStateName(), "Idle");
    a.setFloat("Rage", 0.75f);
    frames(1, kFrame);
    EXPECT_EQ(a.currentStateName(), "Angry");
    EXPECT_FLOAT_EQ(a.getFloat("Rage"), 0.75f);
    a.setFloat("Rage", 0);
    a.setInteger("Stage", 2);
    frames(1, kFrame);
    EXPECT_EQ(a.currentStateName(), "Angry");
    a.setInteger("Stage", 3);
    frames(1, kFrame);
    EXPECT_EQ(a.currentStateName(), "Idle");
    EXPECT_EQ(a.getInteger("Stage"), 3);
}

TEST_F(AnimationTest, ShortExitTimeOnALoopWaitsForTheNextPass) {
    auto s = make("Animations/Test/Plant");
    Animator& a = *s.animator;
    ASSERT_TRUE(a.play("Charge"));
    run(0.75);
    a.setBool("Done", true);  // past 0.5 of this pass: wait for 1.5
    run(0.5);
    EXPECT_EQ(a.currentStateName(), "Charge");
    EXPECT_NEAR(a.normalizedTime(), 1.25, 1e-9);
    run(0.25);
    EXPECT_EQ(a.currentStateName(), "Idle");
}

TEST_F(AnimationTest, PlayByStateOrClipNameAtANormalizedTime) {
    auto s = make("Animations/Test/Plant");
    Animator& a = *s.animator;
    a.setBool("Attack", true);
    EXPECT_TRUE(a.play("anim_shoot", 0.75f));  // a clip name reaches its state
    EXPECT_EQ(a.currentStateName(), "Attack");
    EXPECT_EQ(a.currentClipName(), "anim_shoot");
    EXPECT_DOUBLE_EQ(a.normalizedTime(), 0.75);
    run(0.25);
    EXPECT_EQ(s.log->calls["fireEvent"], 0);  // started past the key frame
    EXPECT_DOUBLE_EQ(a.normalizedTime(), 1.25);
    EXPECT_TRUE(a.play("Attack", 0.5f));  // a key frame right at the start time fires
    frames(1, kFrame);
    EXPECT_EQ(s.log->calls["fireEvent"], 1);

    ASSERT_NE(a.clip("Flinch"), nullptr);  // a clip file is named after its key
    EXPECT_FLOAT_EQ(a.clip("Flinch")->length, 0.25f);
    EXPECT_EQ(a.clip("Hit"), a.clip("Flinch"));
    EXPECT_EQ(a.clip("anim_walk"), nullptr);

    EXPECT_FALSE(a.play("anim_idle2"));
    EXPECT_FALSE(a.play("anim_idle2"));
    EXPECT_EQ(a.currentStateName(), "Attack");
    int warnings = 0;
    for (auto& l : log::history()) warnings += l.text.find("anim_idle2") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(AnimationTest, ParametersByNameAndKind) {
    auto s = make("Animations/Test/Plant");
    Animator& a = *s.animator;
    EXPECT_TRUE(a.hasParameter("Attack"));
    EXPECT_TRUE(a.hasParameter("Hit", anim::ParamKind::Trigger));
    EXPECT_FALSE(a.hasParameter("Hit", anim::ParamKind::Bool));
    EXPECT_FALSE(a.hasParameter("Walk"));
    EXPECT_TRUE(a.hasState("Angry"));
    EXPECT_FALSE(a.hasState("Walk"));

    a.setBool("Walk", true);
    a.setBool("Walk", false);
    a.setBool("Hit", true);  // a trigger is not a bool
    frames(2, kFrame);
    EXPECT_EQ(a.currentStateName(), "Idle");
    EXPECT_FALSE(a.getBool("Walk"));
    int walk = 0;
    for (auto& l : log::history())
        walk += l.level == LogLevel::Warning && l.text.find("'Walk'") != std::string::npos;
    EXPECT_EQ(walk, 1);
    EXPECT_TRUE(log::contains("a trigger parameter, not a bool one", LogLevel::Warning));
}

TEST_F(AnimationTest, ClipCurvesPoseRigParts) {
    auto* root = world->createObject("Zombie");
    root->setLocalScale({1, 2});
    auto* body = world->createObject("Body", root);
    auto* head = world->createObject("Head", body);
    auto* headSprite = head->addComponent<SpriteRenderer>();
    auto* arm = world->createObject("Arm", body);
    auto* hand = world->createObject("Hand", arm);  // found by name below the root
    auto* a = root->addComponent<Animator>();
    a->controller = "Animations/Test/Rig";

    run(0.25);
    EXPECT_FLOAT_EQ(body->localPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(body->localPosition().y, -1.f);
    EXPECT_FLOAT_EQ(head->localRotation(), 0.f);     // step: still the first key
    EXPECT_FLOAT_EQ(hand->localScale().x, 1.3125f);  // smooth: 1 + 2 * 0.15625
    EXPECT_FLOAT_EQ(root->localScale().y, 3.f);      // relative: 2 x 1.5
    EXPECT_NEAR(headSprite->color.r, 0.5f, 1e-6);
    EXPECT_NEAR(headSprite->color.a, (1 + 128 / 255.f) / 2, 1e-6);
    EXPECT_EQ(headSprite->sprite, "Sprites/Test/Head");
    EXPECT_TRUE(hand->activeSelf());

    headSprite->sprite = "Sprites/Test/Custom";  // the game may swap between keys
    run(0.125);
    EXPECT_EQ(headSprite->sprite, "Sprites/Test/Custom");

    run(0.625);  // 1 s: the clip ends and holds
    EXPECT_FLOAT_EQ(head->localRotation(), 90.f);
    EXPECT_FLOAT_EQ(hand->localScale().x, 3.f);
    EXPECT_FLOAT_EQ(root->localScale().y, 4.f);
    EXPECT_FLOAT_EQ(body->localPosition().x, 1.f);
    EXPECT_EQ(headSprite->sprite, "Sprites/Test/HeadMad");
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_NEAR(headSprite->color.b, 0.f, 1e-6);

    hand->setActive(true);  // the held end does not fight the game
    run(0.25);
    EXPECT_TRUE(hand->activeSelf());

    int missing = 0;
    for (auto& l : log::history()) missing += l.text.find("'Missing/Part'") != std::string::npos;
    EXPECT_EQ(missing, 1);
}

TEST_F(AnimationTest, DisabledOrInactiveAnimatorsStandStillAndRestartWhenEnabled) {
    auto s = make("Animations/Test/Plant");
    run(0.25);
    s.animator->setBool("Attack", true);
    s.animator->setEnabled(false);
    run(1);
    EXPECT_EQ(s.animator->currentStateName(), "Idle");
    EXPECT_EQ(s.log->calls["atStart"], 1);

    s.animator->setEnabled(true);  // back to the default state, the flag kept
    frames(1, kFrame);
    EXPECT_EQ(s.log->calls["atStart"], 2);
    EXPECT_EQ(s.animator->currentStateName(), "Attack");

    s.obj->setActive(false);
    run(1);
    EXPECT_EQ(s.log->calls["fireEvent"], 0);
}

TEST_F(AnimationTest, BrokenControllersAreReportedAndDoNothing) {
    struct Case {
        const char* name;
        Json json;
        std::vector<std::string> messages;
        int states;
    };
    const Case cases[] = {
        {"unknown transition target",
         {{"states", {{{"name", "A"}}}},
          {"transitions", {{{"from", "A"}, {"to", "B"}, {"exitTime", 1}}}}},
         {"bad: /transitions/0/to: expected a state name, got \"B\""},
         1},
        {"undeclared parameter",
         {{"states", {{{"name", "A"}}}},
          {"transitions", {{{"from", "any"}, {"to", "A"}, {"conditions", {{{"param", "Walk"}}}}}}}},
         {"bad: /transitions/0/conditions/0/param: expected a declared parameter"},
         1},
        {"wrong kinds",
         {{"parameters", {{{"name", "P"}, {"type", "boolean"}}}},
          {"states", {{{"name", "A"}, {"speed", "fast"}, {"clip", {{"length", -1}}}}}}},
         {"bad: /parameters/0/type: expected bool, trigger, float or int",
          "bad: /states/0/speed: expected a number, got string",
          "bad: /states/0/clip/length: expected a length of 0 or more seconds"},
         1},
        {"condition without a comparison",
         {{"parameters", {{{"name", "F"}, {"type", "float"}}}},
          {"states", {{{"name", "A"}}, {{"name", "B"}}}},
          {"transitions", {{{"from", "A"}, {"to", "B"}, {"conditions", {{{"param", "F"}}}}}}}},
         {"bad: /transitions/0/conditions/0: expected exactly one of greater"},
         2},
        {"transition that would always fire",
         {{"states", {{{"name", "A"}}}}, {"transitions", {{{"from", "A"}, {"to", "A"}}}}},
         {"bad: /transitions/0: expected conditions or an exit time"},
         1},
        {"misspelt key and no states",
         {{"sates", Json::array()}},
         {"bad: /sates: unknown key", "bad: /states: expected a non-empty array"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log::clearHistory();
        auto ctrl = anim::parseController(c.json, "bad");
        for (auto& m : c.messages) EXPECT_TRUE(log::contains(m, LogLevel::Error)) << m;
        EXPECT_EQ(static_cast<int>(ctrl->states.size()), c.states);
        EXPECT_TRUE(ctrl->transitions.empty());
    }

    // Files: unparsable text and a missing key both leave an animator that does nothing.
    log::clearHistory();
    auto broken = make("Animations/Test/Broken");
    auto missing = make("Animations/Test/Nowhere");
    run(0.5);
    EXPECT_TRUE(log::contains("Broken", LogLevel::Error));
    EXPECT_TRUE(log::contains("Animations/Test/Nowhere: animation controller not found"));
    for (Animator* a : {broken.animator, missing.animator}) {
        EXPECT_EQ(a->currentStateName(), "");
        EXPECT_FALSE(a->hasParameter("Attack"));
        EXPECT_FALSE(a->play("Idle"));
        a->setBool("Attack", true);
    }
    run(0.1);
    int notFound = 0;
    for (auto& l : log::history()) notFound += l.text.find("Nowhere") != std::string::npos;
    EXPECT_EQ(notFound, 1);
}

// The shipped controllers load cleanly from a template and move what they should.
TEST_F(AnimationTest, ShippedIdleAndTitleBobControllers) {
    resources::setRoots({LAWN_SOURCE_ASSETS});
    anim::clearCache();
    for (const char* key : {"Animations/Common/Idle", "Animations/Title/TitleBob"}) {
        SCOPED_TRACE(key);
        log::clearHistory();
        Json t = {{"name", "Logo"},
                  {"position", {0, 1.5}},
                  {"scale", {0.8, 0.8}},
                  {"components", {{{"type", "Animator"}, {"controller", key}}}}};
        auto tpl = Template::parse(t, "inline", false);
        GameObject* o = world->spawn(*tpl);
        ASSERT_NE(o, nullptr);
        float lowY = 1e9f, highY = -1e9f, lowS = 1e9f, highS = -1e9f, lowR = 1e9f, highR = -1e9f;
        for (int i = 0; i < 64 * 6; ++i) {
            frames(1, kFrame);
            lowY = std::min(lowY, o->localPosition().y);
            highY = std::max(highY, o->localPosition().y);
            lowS = std::min(lowS, o->localScale().y);
            highS = std::max(highS, o->localScale().y);
            lowR = std::min(lowR, o->localRotation());
            highR = std::max(highR, o->localRotation());
        }
        EXPECT_FALSE(log::contains("", LogLevel::Warning));
        EXPECT_FLOAT_EQ(o->localScale().x, 0.8f);  // relative curves keep the template's size
        if (std::string(key) == "Animations/Common/Idle") {
            EXPECT_NEAR(lowS, 0.8f, 1e-3);
            EXPECT_NEAR(highS, 0.8f * 1.03f, 1e-3);
            EXPECT_FLOAT_EQ(lowY, 1.5f);
        } else {
            EXPECT_GT(highY - lowY, 0.05f);
            EXPECT_NEAR((highY + lowY) / 2, 1.5f, 0.02f);  // bobs around where it was placed
            EXPECT_GT(highR - lowR, 1.f);
            EXPECT_LT(highR - lowR, 8.f);
        }
        world->destroyImmediate(o);
    }
}

}  // namespace

TEST(CurveSample, StartingFromTheLastPairGivesTheSearchsAnswer) {
    using I = anim::Interpolation;
    // Keys with a repeated time (a jump), then times walked forwards in small steps, landing on
    // keys exactly, jumping back and beyond both ends.
    const std::vector<std::pair<float, float>> keys = {{0, 0},    {0.25f, 4}, {0.5f, -1},
                                                       {0.5f, 9}, {0.75f, 2}, {1, 6}};
    std::vector<float> times;
    for (int i = -2; i <= 34; ++i) times.push_back(static_cast<float>(i) / 32);
    for (float t : {0.5f, 0.25f, 0.9f, 0.1f, 0.75f, 0.74f, 0.76f, 0.5f, 0.49f, 1.f, 0.f})
        times.push_back(t);
    for (I kind : {I::Linear, I::Step, I::Smooth}) {
        anim::Curve c;
        c.interpolation = kind;
        c.keys = keys;
        uint32_t hint = 0;
        for (float t : times) EXPECT_EQ(c.sample(t, hint), c.sample(t)) << "t " << t;
    }
}
