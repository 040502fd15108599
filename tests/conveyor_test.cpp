// The belt of the conveyor levels in the real battle scene: a card every 8 s up to eleven,
// the queue behind the first card, free plantings that take the card off the belt, and an
// empty card list that leaves an empty belt.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/begin_management.h"
#include "battle/ui_management.h"
#include "battle_fixture.h"
#include "lawn/card.h"
#include "lawn/conveyor_manager.h"
#include "lawn/plant_grid.h"
#include "lawn/planting_management.h"
#include "plants_fixture.h"
#include "sun/sun_number.h"

namespace {

using plants_testing::SceneBattleFixture;

class ConveyorTest : public SceneBattleFixture {
  protected:
    // A conveyor level through its pan, until the belt has slid in and started.
    ConveyorManager* startBelt(int level = 242) {
        BeginManagement::level = level;
        if (!world->loadSceneNow("GameScene")) return nullptr;
        battle_testing::runPreBattle(*world);
        seconds(2.6);  // the belt slides in 2.5 s after the battle wakes
        return ConveyorManager::instance.get();
    }
    size_t onBelt(ConveyorManager* belt) {
        size_t n = 0;
        for (auto& c : belt->activeCards) n += c ? 1 : 0;
        return n;
    }
    Card* cardAt(ConveyorManager* belt, size_t i) {
        return belt->activeCards[i]->getComponent<Card>();
    }
};

TEST_F(ConveyorTest, ACardEveryEightSecondsUpToEleven) {
    auto* belt = startBelt();
    ASSERT_NE(belt, nullptr);
    EXPECT_TRUE(belt->gameObject().activeInHierarchy());
    auto* ui = world->findIncludingInactive("HUD/UIManagement")->getComponent<UIManagement>();
    EXPECT_FALSE(ui->seedBank->activeSelf());  // the belt replaces the bank
    EXPECT_EQ(onBelt(belt), 0u);
    seconds(7.8);
    EXPECT_EQ(onBelt(belt), 0u);
    seconds(0.3);
    ASSERT_EQ(onBelt(belt), 1u);
    const auto& listed = GameManagement::levelData->plantCards;
    Card* first = cardAt(belt, 0);
    EXPECT_NE(std::find(listed.begin(), listed.end(), first->PlantStruct.plantName), listed.end());
    EXPECT_TRUE(eng::log::contains("选中的卡片是: " + first->PlantStruct.plantName));
    seconds(8);
    EXPECT_EQ(onBelt(belt), 2u);

    for (int i = 0; i < 12; ++i) belt->spawnOne();
    EXPECT_EQ(onBelt(belt), ConveyorManager::kMaxCards);
    EXPECT_EQ(belt->moveRoutines.size(), belt->activeCards.size());
}

TEST_F(ConveyorTest, CardsQueueBehindTheFirstAtTheEnd) {
    auto* belt = startBelt();
    ASSERT_NE(belt, nullptr);
    for (int i = 0; i < 4; ++i) belt->spawnOne();
    frames(1);
    // Started together at the spawn point: the ones behind wait until the gap opens.
    seconds(6);
    const eng::Vec2 end = belt->targetPosition();
    ASSERT_LT(end.x, -1);  // the end lies to the left
    // A card stops once within 0.1 of the end; one behind stops in the frame its gap falls
    // below 0.625, so by less than one frame's step (2 units/s at 60 frames).
    const float step = belt->moveSpeed / 60;
    EXPECT_NEAR(belt->beltPosition(belt->activeCards[0].get()).x, end.x, ConveyorManager::kArrived);
    for (size_t i = 1; i < 4; ++i) {
        const float ahead = belt->beltPosition(belt->activeCards[i - 1].get()).x;
        const float here = belt->beltPosition(belt->activeCards[i].get()).x;
        EXPECT_LT(here - ahead, ConveyorManager::kQueueGap) << i;
        EXPECT_GT(here - ahead, ConveyorManager::kQueueGap - step - 1e-4f) << i;
    }
    // The first card leaves; the rest close up and the next one rests at the end.
    eng::GameObject* second = belt->activeCards[1].get();
    belt->RemoveCard(belt->activeCards[0].get());
    EXPECT_EQ(belt->activeCards.size(), 3u);
    EXPECT_EQ(belt->moveRoutines.size(), 3u);
    EXPECT_EQ(belt->activeCards[0].get(), second);
    seconds(2);
    EXPECT_NEAR(belt->beltPosition(second).x, end.x, ConveyorManager::kArrived);
    EXPECT_LT(belt->beltPosition(second).x, belt->beltPosition(belt->activeCards[1].get()).x);
    EXPECT_TRUE(eng::log::contains("Card has been used and removed."));
}

TEST_F(ConveyorTest, ABeltCardPlantsForNothingAndLeavesTheBeltOnce) {
    auto* belt = startBelt();
    ASSERT_NE(belt, nullptr);
    GameManagement::levelData->plantCards = {"TallNut"};
    belt->spawnOne();
    belt->spawnOne();
    frames(2);  // the cards set themselves up
    Card* card = cardAt(belt, 0);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->ConveyorCard);
    EXPECT_EQ(card->sunNeeded, 0);
    auto* counter = GameManagement::instance->SunText->getComponent<SunNumber>();
    counter->nowSun = 0;
    counter->updateCard();
    ASSERT_TRUE(card->clickable());
    card->click();
    auto* lawn = world->find("Planting Management");
    ASSERT_NE(lawn, nullptr);
    PlantGrid* grid = cell(lawn, 2, 1);
    pressAt(grid->gameObject().position());
    frames(1);
    // A whole-column level: the one card fills every free cell of the column.
    for (int row = 0; row < GameManagement::levelData->rowCount; ++row)
        EXPECT_TRUE(cell(lawn, 2, row)->havePlanted) << row;
    EXPECT_EQ(counter->GetSunNum(), 0);
    EXPECT_EQ(belt->activeCards.size(), 1u);  // the other card stays
    EXPECT_EQ(onBelt(belt), 1u);
}

TEST_F(ConveyorTest, AnEmptyListWarnsAtEveryIntervalAndTheBattleGoesOn) {
    auto* belt = startBelt();
    ASSERT_NE(belt, nullptr);
    GameManagement::levelData->plantCards.clear();
    seconds(16.2);
    EXPECT_EQ(onBelt(belt), 0u);
    int warnings = 0;
    for (const auto& line : eng::log::history())
        warnings +=
            line.text.find("plantCards 列表为空或为 null，无法选取卡片！") != std::string::npos;
    EXPECT_EQ(warnings, 2);
    EXPECT_TRUE(GameManagement::instance->游戏进行);
}

TEST_F(ConveyorTest, ANameListedTwiceComesTwiceAsOften) {
    auto* belt = startBelt();
    ASSERT_NE(belt, nullptr);
    GameManagement::levelData->plantCards = {"WallNut", "TallNut", "WallNut"};
    int wallNuts = 0, tallNuts = 0;
    for (int round = 0; round < 30; ++round) {
        for (size_t i = 0; i < ConveyorManager::kMaxCards; ++i) belt->spawnOne();
        while (!belt->activeCards.empty()) {
            const std::string name = cardAt(belt, 0)->PlantStruct.plantName;
            (name == "WallNut" ? wallNuts : tallNuts) += 1;
            EXPECT_TRUE(name == "WallNut" || name == "TallNut") << name;
            belt->RemoveCard(belt->activeCards[0].get());
        }
        frames(1);
    }
    EXPECT_EQ(wallNuts + tallNuts, 330);
    // Two in three draws; far from an even split over 330 draws.
    EXPECT_GT(wallNuts, 190);
    EXPECT_LT(wallNuts, 250);
}

}  // namespace
