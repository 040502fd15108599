// A reused object (a pooled effect) must animate around wherever it is placed next.
#include "platform/animation.h"
#include "test_support.h"

using namespace eng;

using AnimationReuseTest = testing_support::WorldTest;

TEST_F(AnimationReuseTest, SwitchingOffRestoresTheRestSoTheNextPlacementIsTheNewRest) {
    auto ctrl = anim::parseController(Json::parse(R"({
        "states": [{"name": "Fall", "clip": {"name": "fall", "length": 1, "loop": false,
          "curves": [{"path": "", "property": "position.y", "relative": true,
                      "keys": [[0, 0], [1, -2]]}]}}]})"),
                                      "inline");
    ASSERT_NE(ctrl, nullptr);
    auto* o = world->createObject("Drop");
    o->setPosition({1, 1});
    auto* a = o->addComponent<Animator>();
    a->setController(ctrl);
    seconds(1.2);
    EXPECT_NEAR(o->position().y, -1, 1e-3);
    o->setActive(false);
    EXPECT_NEAR(o->position().y, 1, 1e-3);  // back at rest
    o->setPosition({4, 2});
    o->setActive(true);
    seconds(1.2);
    EXPECT_NEAR(o->position().x, 4, 1e-3);
    EXPECT_NEAR(o->position().y, 0, 1e-3);  // fell 2 from the new place
}

TEST_F(AnimationReuseTest, EachPartKeepsItsOwnRestAcrossClipsThatListItsCurvesInAnotherOrder) {
    auto ctrl = anim::parseController(Json::parse(R"({
        "parameters": [{"name": "Swap", "type": "trigger"}],
        "states": [
          {"name": "A", "clip": {"name": "a", "length": 1, "curves": [
            {"path": "X", "property": "position.y", "relative": true, "keys": [[0, 1], [1, 1]]},
            {"path": "Y", "property": "rotation", "relative": true, "keys": [[0, 10], [1, 10]]}]}},
          {"name": "B", "clip": {"name": "b", "length": 1, "curves": [
            {"path": "Y", "property": "rotation", "relative": true, "keys": [[0, 30], [1, 30]]},
            {"path": "X", "property": "position.y", "relative": true, "keys": [[0, 3], [1, 3]]}]}}],
        "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "Swap"}]}]
        })"),
                                      "inline");
    ASSERT_NE(ctrl, nullptr);
    auto* o = world->createObject("Rig");
    auto* x = world->createObject("X", o);
    auto* y = world->createObject("Y", o);
    x->setLocalPosition({0, 5});
    y->setLocalRotation(40);
    auto* a = o->addComponent<Animator>();
    a->setController(ctrl);
    seconds(0.5);
    EXPECT_NEAR(x->localPosition().y, 6, 1e-4);
    EXPECT_NEAR(y->localRotation(), 50, 1e-4);
    a->setTrigger("Swap");
    seconds(0.5);
    EXPECT_NEAR(x->localPosition().y, 8, 1e-4);  // rest 5, not the posed 6
    EXPECT_NEAR(y->localRotation(), 70, 1e-4);
    o->setActive(false);
    x->setLocalPosition({0, -2});
    o->setActive(true);
    a->play("B");
    seconds(0.5);
    EXPECT_NEAR(x->localPosition().y, 1, 1e-4);  // the new rest
    EXPECT_NEAR(y->localRotation(), 70, 1e-4);
}

// Rig parts come and go while the rig plays: a dropped arm is freed and a new one grown, a head
// is carried off to another object and freed there. The pose must follow the parts that stand
// under the rig now, each new one with its own rest, and never touch one that was freed.
TEST_F(AnimationReuseTest, PartsFreedOrCarriedOffAreFoundAnewWithTheirOwnRest) {
    auto ctrl = anim::parseController(Json::parse(R"({
        "states": [{"name": "Walk", "clip": {"name": "walk", "length": 1, "curves": [
          {"path": "Arm", "property": "rotation", "relative": true, "keys": [[0, 10], [1, 10]]},
          {"path": "Arm", "property": "scale.x", "keys": [[0, 2], [1, 2]]},
          {"path": "Head", "property": "position.x", "keys": [[0, 3], [1, 3]]}]}}]})"),
                                      "inline");
    ASSERT_NE(ctrl, nullptr);
    auto* rig = world->createObject("Rig");
    auto* arm = world->createObject("Arm", rig);
    auto* head = world->createObject("Head", rig);
    auto* a = rig->addComponent<Animator>();
    a->setController(ctrl);
    seconds(0.25);
    EXPECT_NEAR(arm->localRotation(), 10, 1e-4);
    EXPECT_NEAR(head->localPosition().x, 3, 1e-4);

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Freed before the rig looks again, or seen going first.
        if (round == 0) {
            world->destroy(arm);
            frames(1);
        } else {
            world->destroyImmediate(arm);
        }
        // Often at the freed arm's address.
        arm = world->createObject("Arm", rig);
        arm->setLocalRotation(20.f + float(round));
        seconds(0.25);
        EXPECT_NEAR(arm->localRotation(), 30 + round, 1e-4);
        EXPECT_NEAR(arm->localScale().x, 2, 1e-4);
    }

    auto* carrier = world->createObject("Carrier");
    head->setParent(carrier, false);
    head->setLocalPosition({0, 0});
    seconds(0.25);
    EXPECT_NEAR(head->localPosition().x, 3, 1e-4);  // still its head, wherever it went
    world->destroy(carrier);
    frames(1);
    // Often where the carrier and the head were.
    auto* stranger = world->createObject("Stranger");
    auto* other = world->createObject("Other");
    seconds(0.25);
    EXPECT_NEAR(stranger->localPosition().x, 0, 1e-4);
    EXPECT_NEAR(other->localPosition().x, 0, 1e-4);
    auto* newHead = world->createObject("Head", rig);
    seconds(0.25);
    EXPECT_NEAR(newHead->localPosition().x, 3, 1e-4);
    EXPECT_NEAR(arm->localRotation(), 32, 1e-4);
}
