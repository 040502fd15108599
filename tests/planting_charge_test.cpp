// Planting from a seed-bank card in the real battle scene: the card puts its plant in hand,
// the planted cell pays for it in sun and starts the card's cooldown.
#include <gtest/gtest.h>

#include <string>

#include "battle/begin_management.h"
#include "battle/event_handler.h"
#include "battle/ui_management.h"
#include "battle_fixture.h"
#include "lawn/card.h"
#include "plants_fixture.h"
#include "progress/level_manager_static.h"
#include "sun/sun_number.h"

namespace {

using plants_testing::SceneBattleFixture;

class PlantingCharge : public SceneBattleFixture {
  protected:
    // Level 3: a five-row day lawn whose seed bank holds more than one card.
    void startBattle() {
        BeginManagement::level = 3;
        ASSERT_TRUE(world->loadSceneNow("GameScene"));
        battle_testing::runPreBattle(*world);
        seconds(3);  // the seed bank slides in 2.5 s after the battle wakes
        lawn = world->find("Planting Management");
        ASSERT_NE(lawn, nullptr);
        auto* gm = GameManagement::instance.get();
        ASSERT_NE(gm, nullptr);
        auto* ui = gm->uiManagement ? gm->uiManagement->getComponent<UIManagement>() : nullptr;
        ASSERT_NE(ui, nullptr);
        ASSERT_FALSE(ui->cards().empty());
        card = ui->cards()[0].get();
        ASSERT_NE(card, nullptr);
        counter = gm->SunText ? gm->SunText->getComponent<SunNumber>() : nullptr;
        ASSERT_NE(counter, nullptr);
    }
    Card* card = nullptr;
    SunNumber* counter = nullptr;
    eng::GameObject* lawn = nullptr;
};

TEST_F(PlantingCharge, PlantingFromACardPaysAndCoolsTheCard) {
    struct Case {
        const char* what;
        int sunBefore;
        bool paid;
    };
    for (Case c : {Case{"enough sun", 1000, true}, Case{"short of sun", 0, false}}) {
        SCOPED_TRACE(c.what);
        startBattle();
        card->endCooling();
        counter->nowSun = 1000;
        counter->updateCard();
        ASSERT_TRUE(card->clickable());
        card->click();
        auto* ghost = ToBePlanted::instance.get();
        ASSERT_TRUE(ghost && ghost->shown());
        EXPECT_EQ(ghost->plantName, card->plantName);
        EXPECT_EQ(PlantingManagement::instance->nowCard.get(), card);

        // The counter may drop below the cost while the plant is in hand: it is then free.
        counter->nowSun = c.sunBefore;
        PlantGrid* grid = cell(lawn, 3, 2);
        pressAt(grid->gameObject().position());
        ASSERT_TRUE(grid->havePlanted);
        EXPECT_FALSE(ghost->shown());
        EXPECT_EQ(counter->GetSunNum(), c.paid ? c.sunBefore - card->sunNeeded : c.sunBefore);
        EXPECT_TRUE(card->coolingState);
        EXPECT_FALSE(card->clickable());
    }
}

}  // namespace
