// Projectiles that miss leave the battle area at its edges: none flies on for ever, so a long
// battle does not fill up with them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_fixture.h"
#include "plants/projectiles/straight_bullet.h"

namespace {

using battle_testing::BattleTest;

TEST_F(BattleTest, SpinesFlyingAnyWayFromAnyCornerOfTheLawnAreDestroyedAtAnEdge) {
    ASSERT_NE(startBattle(1), nullptr);
    const eng::Vec2 corners[] = {{-4.5f, -2.3f}, {-4.5f, 1.7f}, {4.5f, -2.3f}, {4.5f, 1.7f}};
    const eng::Vec2 ways[] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    struct Shot {
        eng::Ref<eng::GameObject> spine;
        std::string what;
    };
    std::vector<Shot> shots;
    for (auto at : corners)
        for (auto way : ways) {
            eng::GameObject* o = world->spawn("Prefabs/Bullets/Spine", at, 0);
            ASSERT_NE(o, nullptr);
            auto* b = o->getComponent<SpecialStraightBullet>();
            ASSERT_NE(b, nullptr);
            b->TheWay = way;
            shots.push_back({eng::Ref<eng::GameObject>(o),
                             "from (" + std::to_string(at.x) + ", " + std::to_string(at.y) +
                                 ") towards (" + std::to_string(way.x) + ", " +
                                 std::to_string(way.y) + ")"});
        }
    seconds(6);
    for (const auto& s : shots) EXPECT_FALSE(s.spine) << s.what;
}

}  // namespace
