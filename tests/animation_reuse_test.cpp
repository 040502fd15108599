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
