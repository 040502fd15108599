// Seed cards in the seed bank: set-up from the catalogue, cooldown, affordability, clicks, and
// the bank's widths and slide-in.
#include <gtest/gtest.h>

#include "hud_fixture.h"
#include "platform/log.h"

namespace {

using hud_testing::HudTest;

TEST_F(HudTest, CardCoolsDownAndFollowsTheCounter) {
    ASSERT_NE(startBattle(1), nullptr);
    auto cards = rebuild({"WallNut"});
    ASSERT_EQ(cards.size(), 1u);
    Card* card = cards[0];
    EXPECT_EQ(card->sunNeeded, 50);
    EXPECT_FLOAT_EQ(card->coolingTime, 30);
    EXPECT_EQ(card->SunText->getComponent<eng::Label>()->text, "50");
    EXPECT_EQ(card->PlantImage->getComponent<eng::Image>()->sprite, "Sprites/Plants/WallNut");

    // Not start-ready: the battle begins with a full cooldown.
    EXPECT_TRUE(card->coolingState);
    EXPECT_TRUE(shown(card->lowerImageObj));
    EXPECT_TRUE(shown(card->upperImageObj));
    EXPECT_FALSE(buttonOn(card));
    seconds(15);
    EXPECT_NEAR(fill(card), 0.5f, 0.02f);
    card->click();
    EXPECT_FALSE(asked(39));
    EXPECT_EQ(PlantingManagement::instance->nowCard.get(), nullptr);

    seconds(15.1);
    EXPECT_FALSE(card->coolingState);
    EXPECT_FALSE(shown(card->lowerImageObj));
    EXPECT_FALSE(shown(card->upperImageObj));
    EXPECT_TRUE(buttonOn(card));

    // Too little sun darkens it; enough again lights it.
    const int sun = counter()->GetSunNum();
    counter()->subSun(sun - 49);
    EXPECT_FALSE(card->sunEnough);
    EXPECT_TRUE(shown(card->upperImageObj));
    EXPECT_FALSE(buttonOn(card));
    card->click();
    EXPECT_FALSE(asked(39));
    counter()->addSun(1);
    EXPECT_TRUE(card->sunEnough);
    EXPECT_FALSE(shown(card->upperImageObj));
    EXPECT_TRUE(buttonOn(card));

    // Affordable but cooling stays dark; the cooldown ends lit because sun is enough.
    card->cooling();
    EXPECT_FLOAT_EQ(fill(card), 1);
    counter()->addSun(100);
    EXPECT_TRUE(shown(card->upperImageObj));
    EXPECT_FALSE(buttonOn(card));
}

TEST_F(HudTest, ClickPutsThePlantInHand) {
    ASSERT_NE(startBattle(1), nullptr);
    auto cards = rebuild({"CommonShooter"});
    Card* card = cards[0];
    // The peashooter is on the start-ready list.
    EXPECT_TRUE(card->notCoolingInFirst);
    EXPECT_FALSE(card->coolingState);
    ASSERT_TRUE(card->sunEnough);
    card->myButton->getComponent<eng::Button>()->press();
    EXPECT_TRUE(asked(39));
    EXPECT_EQ(PlantingManagement::instance->nowCard.get(), card);
    EXPECT_EQ(ToBePlanted::instance->plantName, "CommonShooter");
}

TEST_F(HudTest, ZeroCooldownEndsTheNextFrame) {
    struct Case {
        const char* name;
        float difficulty;
        bool developer;
        bool cooledAfterAFrame;
        int cost;
    };
    // WallNut costs 50 and cools 30 s; the phonograph keeps its cooldown at difficulty 1.
    const Case cases[] = {{"WallNut", 2, false, false, 50},
                          {"WallNut", 1, false, true, 50},
                          {"WallNut", 2, true, true, 0},
                          {"Phonograph", 1, false, false, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " difficulty " + std::to_string(c.difficulty) +
                     (c.developer ? " developer" : ""));
        GameManagement::GameDifficult = c.difficulty;
        DeveloperSwitch::开发者模式 = c.developer;
        ASSERT_NE(startBattle(1), nullptr);
        Card* card = rebuild({c.name})[0];
        card->cooling();
        frames(1);
        EXPECT_EQ(!card->coolingState, c.cooledAfterAFrame);
        EXPECT_EQ(card->sunNeeded, c.cost);
        // The price on the card is always the catalogue's.
        EXPECT_EQ(card->SunText->getComponent<eng::Label>()->text, "50");
        EXPECT_FALSE(std::isnan(fill(card)));
    }
}

TEST_F(HudTest, UnknownPlantGivesAnEmptyCardThatCannotBeUsed) {
    ASSERT_NE(startBattle(1), nullptr);
    auto cards = rebuild({"NoSuchPlant", "CommonShooter"});
    ASSERT_EQ(cards.size(), 2u);
    Card* empty = cards[0];
    EXPECT_TRUE(eng::log::contains("NoSuchPlant", eng::LogLevel::Warning));
    EXPECT_FALSE(empty->known());
    EXPECT_TRUE(empty->plantName.empty());
    EXPECT_TRUE(shown(empty->upperImageObj));
    EXPECT_FALSE(buttonOn(empty));
    counter()->addSun(500);
    frames(2);
    EXPECT_FALSE(buttonOn(empty));
    empty->click();
    EXPECT_FALSE(asked(39));
    EXPECT_EQ(PlantingManagement::instance->nowCard.get(), nullptr);
    // The real card next to it still works, and both count for the width.
    EXPECT_TRUE(cards[1]->clickable());
    EXPECT_FLOAT_EQ(width(ui()->cardGroup), (2 * 43 - 1) * ui()->cardScale());
}

TEST_F(HudTest, TrialBadgeUntilTheUnlockingLevelIsDone) {
    ASSERT_NE(startBattle(1), nullptr);
    // The peashooter is unlocked by level 1, the sunflower by level 2.
    LevelManagerStatic::SetLevelCompleted(1);
    auto cards = rebuild({"CommonShooter", "SunFlower", "ForestSunFlower"});
    EXPECT_FALSE(shown(cards[0]->Probational));
    EXPECT_TRUE(shown(cards[1]->Probational));
    auto background = [](Card* c) {
        return c->BackgroundImage->getComponent<eng::Image>()->sprite;
    };
    EXPECT_EQ(background(cards[0]), cards[0]->BackgroundImages[0]);
    EXPECT_EQ(background(cards[2]), cards[2]->BackgroundImages[2]);
}

TEST_F(HudTest, SeedBankWidthsAndSlideIn) {
    ASSERT_NE(startBattle(1), nullptr);
    GameManagement::levelData->plantCards.clear();
    ui()->initUI();
    EXPECT_FLOAT_EQ(width(ui()->seedBank), 77);
    EXPECT_FLOAT_EQ(width(ui()->cardGroup), -1);
    GameManagement::levelData->plantCards.assign(13, "CommonShooter");
    ui()->initUI();
    EXPECT_EQ(ui()->cards().size(), 13u);
    // Level 1 lays its cards out at 0.9, and thirteen of them fit at that scale.
    EXPECT_FLOAT_EQ(ui()->cardScale(), 0.9f);
    EXPECT_FLOAT_EQ(width(ui()->cardGroup), 558 * 0.9f);
    EXPECT_FLOAT_EQ(width(ui()->seedBank), 558 * 0.9f + 78);
    EXPECT_FALSE(ui()->seedBank->activeSelf());

    ui()->appear();
    seconds(2.4);
    EXPECT_FALSE(ui()->seedBank->activeSelf());
    seconds(0.2);
    EXPECT_TRUE(ui()->seedBank->activeSelf());
    seconds(1);
    auto* bar = ui()->topMotionPanel->getComponent<eng::RectTransform>();
    EXPECT_FLOAT_EQ(bar->anchoredPosition.y, 0);
}

TEST_F(HudTest, ConveyorLevelShowsTheBeltNeverTheBank) {
    ASSERT_NE(startBattle(1), nullptr);
    ui()->conveyorBelt = eng::Ref<eng::GameObject>(world->createObject("Belt"));
    GameManagement::levelData->ConveyorGame = true;
    ui()->appear();
    seconds(3);
    EXPECT_TRUE(ui()->conveyorBelt->activeSelf());
    EXPECT_FALSE(ui()->seedBank->activeSelf());
    EXPECT_FALSE(ui()->cardGroup->activeSelf());
}

}  // namespace

namespace {

// The counter's number stays on one line for any amount it can hold: long numbers are drawn
// smaller rather than wrapped onto a second, cut-off line.
TEST_F(HudTest, SunCounterFitsEveryAmountOnOneLine) {
    ASSERT_NE(startBattle(1), nullptr);
    ui()->showCardSource();
    seconds(1);
    auto* label = counter()->myText->getComponent<eng::Label>();
    ASSERT_NE(label, nullptr);
    struct Case {
        int sun;
        bool fullSize;
    } cases[] = {
        {150, true}, {9990, true}, {20000000, false}, {2147483647, false}, {-2147483647, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sun);
        counter()->nowSun = c.sun;
        counter()->addSun(0);  // shows it
        frames(1);
        auto canvas = eng::createSoftwareCanvas(1280, 720);
        eng::drawWorld(*world, canvas->painter());
        EXPECT_EQ(label->text, std::to_string(c.sun));
        EXPECT_FALSE(label->wrap);
        if (c.fullSize)
            EXPECT_FLOAT_EQ(label->shownFontSize(), label->fontSize);
        else
            EXPECT_LT(label->shownFontSize(), label->fontSize);
        EXPECT_GE(label->shownFontSize(), label->minFontSize);
    }
}

}  // namespace
