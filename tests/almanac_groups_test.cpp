// The almanac's card browser: group numbers to environments and titles, one card per entry in
// catalogue order laid out six to a row, each told its id and the display spot.
#include <gtest/gtest.h>

#include <algorithm>

#include "frontend/card_father_object.h"
#include "frontend/level_catalogue.h"
#include "platform/render.h"
#include "platform/templates.h"
#include "progress/set_achievement.h"
#include "test_support.h"
#include "zombies/zombie_struct.h"

namespace {

// Stands in for a real card and records what the browser hands it, so the tests can compare ids
// and the display spot.
class TestAlmanacCard : public AlmanacCard {
  public:
    // Stays -1 on a card that was never given an entry.
    int id = -1;
    eng::Ref<eng::GameObject> spot;
    void setEntry(int entryId, eng::GameObject* showSpot) override {
        id = entryId;
        spot = eng::Ref<eng::GameObject>(showSpot);
    }
};
LAWN_COMPONENT(TestAlmanacCard)

class AlmanacGroupsTest : public testing_support::WorldTest {
  protected:
    // Builds a browser with the objects it refers to. The mode and all fields are set before the
    // first frame, so they are in place when the component starts.
    CardFatherObject* browser(bool zombies) {
        // The game's own assets stay behind the test card: the walker and plant tables are built
        // once per process from them, whichever test touches them first.
        eng::resources::setRoots(
            {std::filesystem::path(LAWN_TEST_DATA) / "almanac", LAWN_SOURCE_ASSETS});
        关卡返回代码::图鉴模式 = zombies ? 图鉴模式::僵尸图鉴 : 图鉴模式::植物图鉴;
        auto* root = world->createObject("CardFatherObject");
        auto* b = root->addComponent<CardFatherObject>();
        b->CardGroup = eng::Ref<eng::GameObject>(world->createObject("Cards", root));
        auto* title = world->createObject("Title", root);
        title->addComponent<eng::TextRenderer>();
        b->GroupText = eng::Ref<eng::GameObject>(title);
        b->CreateShowPlantPositon = eng::Ref<eng::GameObject>(world->createObject("Spot"));
        b->PlantInroduceCard = b->ZombieInroduceCard = "Prefabs/Test/IntroCard";
        frames(1);
        return b;
    }
    static std::string title(CardFatherObject* b) {
        return b->GroupText->getComponent<eng::TextRenderer>()->text;
    }
    static std::vector<TestAlmanacCard*> cards(CardFatherObject* b) {
        std::vector<TestAlmanacCard*> out;
        // Cards of the previous group remain as children until the frame ends, so destroyed ones
        // are skipped.
        for (size_t i = 0; i < b->CardGroup->childCount(); ++i)
            if (!b->CardGroup->child(i)->destroyed())
                out.push_back(b->CardGroup->child(i)->getComponent<TestAlmanacCard>());
        return out;
    }
};

// Opens on the basic group, then switches back and forth; number 9 has no group of its own and
// must show the basic one while nowGroup keeps the 9.
TEST_F(AlmanacGroupsTest, PlantGroupsListTheirEnvironmentInOrder) {
    auto* b = browser(false);
    EXPECT_FALSE(b->isZombie);
    EXPECT_EQ(title(b), "植物卡组——基础");
    struct Case {
        int group;
        EnvironmentType env;
        const char* title;
    };
    for (const Case c : {Case{1, EnvironmentType::Forest, "植物卡组——森林"},
                         Case{0, EnvironmentType::Day, "植物卡组——基础"},
                         Case{9, EnvironmentType::Day, "植物卡组——基础"},
                         Case{3, EnvironmentType::Steel, "植物卡组——钢铁"},
                         Case{6, EnvironmentType::Phonograph, "植物卡组——留声机"}}) {
        b->ChangeGroup(c.group);
        EXPECT_EQ(b->nowGroup, c.group);
        EXPECT_EQ(title(b), c.title);
        // Taken from the plant table itself, so the test follows the catalogue when plants are
        // added.
        const auto expected = PlantStructManager::GetPlantStructByEnvironment(c.env);
        const auto shown = cards(b);
        ASSERT_EQ(shown.size(), expected.size()) << c.group;
        for (size_t k = 0; k < shown.size(); ++k) {
            EXPECT_EQ(shown[k]->id, expected[k].id) << c.group << " " << k;
            EXPECT_EQ(shown[k]->spot.get(), b->CreateShowPlantPositon.get());
            const eng::Vec2 p = shown[k]->gameObject().localPosition();
            // Card 7 sits in column 1 of row 1, at x -1.35 and y 0.1. The division by 6 is done on
            // integers, before the cast, to give whole rows.
            EXPECT_NEAR(p.x, -2 + 0.65f * static_cast<float>(k % 6), 1e-4);
            EXPECT_NEAR(p.y, 1 - 0.9f * static_cast<float>(k / 6), 1e-4);
        }
        frames(1);  // the group's cards replace the last group's
    }
    // Browsing the plant groups must have reported this achievement; the walker test expects no
    // report at all.
    const auto& got = SetAchievement::reported();
    EXPECT_NE(std::find(got.begin(), got.end(), "这植物怎么玩啊？"), got.end());
}

// Group 5 shows a notice in place of a group title, yet its card count is checked like the others.
TEST_F(AlmanacGroupsTest, WalkerGroupsHaveTheirOwnTitlesAndNoAchievement) {
    auto* b = browser(true);
    EXPECT_TRUE(b->isZombie);
    EXPECT_EQ(title(b), "僵尸卡组——基础");
    for (const auto& [group, text] : std::vector<std::pair<int, std::string>>{
             {5, "此卡组将在后续版本出现"}, {2, "僵尸卡组——雪地"}, {0, "僵尸卡组——基础"}}) {
        b->ChangeGroup(group);
        EXPECT_EQ(title(b), text);
        // The environment comes from the browser's own groupFor(), so this checks the number of
        // cards and not the mapping from group to environment.
        const auto expected = ZombieStructManager::GetZombieStructByEnvironment(
            CardFatherObject::groupFor(group).env);
        EXPECT_EQ(cards(b).size(), expected.size()) << group;
        frames(1);
    }
    EXPECT_TRUE(SetAchievement::reported().empty());
}

}  // namespace
