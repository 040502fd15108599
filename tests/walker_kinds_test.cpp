// Every walker kind on one lawn: each walks, eats and dies without an error in the log.
#include <gtest/gtest.h>

#include <map>

#include "plants/plant.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "zombie_fixture.h"
#include "zombies/armoured_zombies.h"
#include "zombies/walker_templates.h"
#include "zombies/zombie_struct.h"

namespace {

class WalkerKinds : public zombie_testing::ZombieTest {
  protected:
    void SetUp() override {
        ZombieTest::SetUp();
        level = std::make_shared<LevelData>();
        level->levelEnviornment = "Forest";
        for (int r = 0; r < 5; ++r) level->zombieInitPosY.push_back(-2.3f + r);
        GameManagement::levelData = level;
    }
    std::shared_ptr<LevelData> level;
};

TEST_F(WalkerKinds, EveryKindWalksEatsAndDiesWithoutAnErrorInTheLog) {
    struct Lane {
        std::string kind;
        bool walks = true, eats = true;
        eng::Ref<Zombie> z;
        eng::Ref<Plant> p, behind;  // a vaulter clears the first plant and eats the second
        float startX = 0;
        int plantStart = 0;
        bool walked = false, ate = false;
    };
    // Kinds that stand still or never bite.
    const std::map<std::string, std::pair<bool, bool>> exceptions = {
        {"LeafZombie", {false, false}},  // a grass tuft
        {"IceShield", {false, false}},
        {"Bushes", {false, false}},
        {"Ghost", {true, false}},  // passes every plant by
    };
    std::vector<std::string> kinds;
    for (const auto& rec : ZombieStructManager::ZombieStructDatabase())
        kinds.push_back(rec.zombieName);
    for (const char* extra : {"GargantuarZombie", "BoneZombie", "BackRepeaterZ", "ChineseZombie"})
        kinds.push_back(extra);
    ASSERT_EQ(kinds.size(), 42u);

    std::vector<Lane> lanes;
    float y = 0;
    for (const auto& kind : kinds) {
        Lane l;
        l.kind = kind;
        if (auto it = exceptions.find(kind); it != exceptions.end())
            std::tie(l.walks, l.eats) = it->second;
        // Far enough apart that the flame-thrower walks before its flame reaches the plant.
        auto* po = world->spawn("Prefabs/Plants/WallNut", eng::Vec2{1.2f, y});
        auto* behind = world->spawn("Prefabs/Plants/WallNut", eng::Vec2{-0.6f, y});
        auto* zo = world->spawn("Prefabs/Zombies/" + kind, eng::Vec2{5.2f, y});
        ASSERT_NE(po, nullptr);
        ASSERT_NE(zo, nullptr) << kind;
        l.p = eng::Ref<Plant>(po->getComponent<Plant>());
        l.behind = eng::Ref<Plant>(behind->getComponent<Plant>());
        l.z = eng::Ref<Zombie>(zo->getComponent<Zombie>());
        ASSERT_TRUE(l.z) << kind;
        y += 4;  // every lane far from the others
        lanes.push_back(std::move(l));
    }
    frames(2);
    for (auto& l : lanes) {
        l.startX = l.z->gameObject().position().x;
        for (auto* p : {l.p.get(), l.behind.get()}) p->最大血量 = p->血量 = 100000;
        l.plantStart = 100000;  // outlives every bite, shot and flame
    }
    for (int i = 0; i < 60 * 30; ++i) {
        frames(1);
        for (auto& l : lanes) {
            if (!l.z) continue;
            l.walked |= l.z->gameObject().position().x < l.startX - 0.3f;
            l.ate |= l.z->isEating || (l.p && l.p->血量 < l.plantStart) ||
                     (l.behind && l.behind->血量 < l.plantStart);
        }
    }
    for (auto& l : lanes) {
        SCOPED_TRACE(l.kind);
        ASSERT_TRUE(l.z) << "gone before its end";
        EXPECT_EQ(l.walked, l.walks);
        EXPECT_EQ(l.ate, l.eats);
        // A bone walker stands up twice; the others fall at the first blow.
        for (int blow = 0; blow < 3 && l.z && l.z->alive; ++blow) {
            l.z->beAttacked(100000, 0, -1);
            if (auto* bone = dynamic_cast<BoneZombie*>(l.z.get()); bone && bone->alive)
                bone->revive();
        }
    }
    seconds(5);
    for (auto& l : lanes) {
        SCOPED_TRACE(l.kind);
        EXPECT_TRUE(!l.z || !l.z->alive) << "still standing";
    }
    for (const auto& line : eng::log::history())
        EXPECT_LT(line.level, eng::LogLevel::Error) << line.text;
    EXPECT_FALSE(eng::log::contains("不存在"));
    EXPECT_FALSE(eng::log::contains("not found"));
    EXPECT_FALSE(eng::log::contains("missing"));
}

}  // namespace

// The spawner knows every kind by name before building any: the names must be the built
// templates' own, in the same order.
TEST_F(WalkerKinds, TheCatalogueNamesEveryTemplateAsBuilt) {
    walker_templates::Catalogue catalogue;
    catalogue.list();
    const auto built = walker_templates::loadAll();
    ASSERT_EQ(catalogue.size(), built.size());
    ASSERT_FALSE(catalogue.empty());
    for (size_t i = 0; i < built.size(); ++i) {
        SCOPED_TRACE(built[i]->roots.front().name);
        EXPECT_EQ(catalogue.names()[i], built[i]->roots.front().name);
        auto t = catalogue.at(i);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->roots.front().name, catalogue.names()[i]);
    }
    EXPECT_EQ(catalogue.at(built.size()), nullptr);
}
