// The way into a battle in the real battle scene: the pan to the walkers and back, the paged
// seed chooser with its slots and start button, the written card list, the walker preview and
// the plant panel.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "battle/begin_management.h"
#include "battle/ui_management.h"
#include "battle_fixture.h"
#include "frontend/plant_introduction.h"
#include "frontend/show_zombie_manager.h"
#include "lawn/card.h"
#include "lawn/card_click_listener.h"
#include "lawn/choose_card_manager.h"
#include "lawn/glove.h"
#include "lawn/shovel.h"
#include "plants/plant.h"
#include "plants/plant_struct.h"
#include "platform/ui.h"
#include "progress/level_manager_static.h"
#include "zombies/zombie.h"
#include "zombies/zombie_management.h"

namespace {

using battle_testing::BattleTest;

// Shared helpers for the tests below. They drive the chooser through its own components:
// openChooser loads a battle and steps frames until a choice is possible, click presses a card's
// button directly without a pointer position, and the remaining helpers read back names,
// rectangles and the pan position. The expected lists come from the plant catalogue, so most tests
// compare order as well as content.
class SeedChooserTest : public BattleTest {
  protected:
    // Loads the battle of `level` and runs until the chooser opens (or the pan is over).
    ChooseCardManager* openChooser(int level) {
        // The level has to be chosen before the scene is loaded, because the load sets up the
        // battle for it.
        BeginManagement::level = level;
        if (!world->loadSceneNow("GameScene")) return nullptr;
        auto* m = ChooseCardManager::instance.get();
        // Steps one frame at a time, at most 360, and stops as soon as the chooser opens or the
        // pan has finished without one. Running out of frames is not reported here: m is returned
        // either way, which is why callers check choosing() themselves. A null manager ends the
        // loop at once.
        for (int i = 0; i < 60 * 6 && m && !m->choosing() && !m->finished(); ++i) frames(1);
        return m;
    }
    static void completeEveryLevel() {
        for (int n = 1; n <= 550; ++n) LevelManagerStatic::SetLevelCompleted(n);
    }
    // An ASSERT in a helper leaves only the helper, so a null card is reported here and the
    // calling test carries on with its next line.
    static void click(eng::GameObject* card) {
        ASSERT_NE(card, nullptr);
        card->getComponent<eng::Button>()->press();
    }
    static std::string nameOf(const eng::Ref<eng::GameObject>& card) {
        return card->getComponent<CardClickListener>()->plant_Struct.plantName;
    }
    static eng::Rect rectOf(const eng::GameObject* o) {
        return o->getComponent<eng::RectTransform>()->rect();
    }
    // Compares the left edge and the y + h edge rather than the whole rectangle, so a card whose
    // height differs from its slot still counts as in place.
    static void expectOnSlot(ChooseCardManager* m, const eng::GameObject* card, size_t slot) {
        const eng::Rect c = rectOf(card);
        const eng::Rect s = rectOf(m->availableCardPositions[slot].get());
        EXPECT_NEAR(c.x, s.x, 1e-3) << card->name() << " slot " << slot;
        EXPECT_NEAR(c.y + c.h, s.y + s.h, 1e-3) << card->name() << " slot " << slot;
    }
    // The pan moves the background, not the walkers or the chooser, so its local x is the measure
    // of progress: start at rest, start + moveDistance when fully out.
    float backgroundX() { return GameManagement::instance->background->localPosition().x; }
};

// Every leg of the pan is 1 s with the defaults; the battle is set up only once it is back.
TEST_F(SeedChooserTest, PanOutLooksAndPansBackThenSetsUp) {
    // Starts false and becomes true only inside the handler, so the final check also fails if
    // GameStart is not raised at all. The handler runs at the very moment of the start, which a
    // check after the fact could not pin down.
    bool previewsGoneAtStart = false;
    EventHandler::GameStart.add([&] {
        auto* preview = world->find("HUD/ShowZombieManager")->getComponent<ShowZombieManager>();
        // The list must hold entries whose objects are gone. An empty list gives false, so a
        // preview that spawned nothing cannot pass for one that was cleaned up.
        previewsGoneAtStart = !preview->spawnedZombies.empty();
        for (auto& z : preview->spawnedZombies)
            if (z && !z->destroyed()) previewsGoneAtStart = false;
    });
    BeginManagement::level = 1;
    ASSERT_TRUE(world->loadSceneNow("GameScene"));
    frames(1);
    auto* m = ChooseCardManager::instance.get();
    ASSERT_NE(m, nullptr);
    const float start = backgroundX();
    const float out = start + m->moveDistance;

    // The steps add up against a pan of 0.5 s wait, 1 s out, 2 s look and 1 s back: 0.5 s is the
    // end of the wait, 1.0 s is halfway out, 1.52 s is just past arrival, 3.42 s is still inside
    // the look, and 4.62 s is just past the return at 4.5 s.
    seconds(0.5);
    EXPECT_NEAR(backgroundX(), start, 0.02f);  // the half-second wait
    seconds(0.5);
    EXPECT_NEAR(backgroundX(), start + m->moveDistance / 2, 0.1f);
    seconds(0.52);
    // Compared as equal floats, not with a tolerance: the pan must land on its target and not stop
    // a fraction of a frame short or beyond.
    EXPECT_FLOAT_EQ(backgroundX(), out);
    EXPECT_FALSE(m->choosing());  // level 1 offers no choice on its first play
    seconds(1.9);
    EXPECT_FLOAT_EQ(backgroundX(), out);  // the look at the walkers
    EXPECT_EQ(world->find("Planting Management"), nullptr);
    EXPECT_FALSE(GameManagement::instance->游戏进行);
    seconds(1.2);
    EXPECT_FLOAT_EQ(backgroundX(), start);
    EXPECT_NE(world->find("Planting Management"), nullptr);
    // Level 1 has its dialogue: the battle waits until it is clicked through.
    EXPECT_FALSE(GameManagement::instance->游戏进行);
    battle_testing::clickThroughDialogue(*world);
    EXPECT_TRUE(GameManagement::instance->游戏进行);
    EXPECT_TRUE(previewsGoneAtStart);
}

struct AllowCase {
    bool firstPlay, completed, forbidden, conveyor, allowed;
};

// The rows add up to one rule: a first-play permission or a completed level allows choosing, and
// either the forbidden flag or a conveyor level overrules both. Row four, for example, has
// permission and completion but is forbidden, so the answer is no.
TEST(ChooseCardRules, ChoosingDependsOnTheRecordAndProgress) {
    for (const auto& c : std::vector<AllowCase>{{true, false, false, false, true},
                                                {false, false, false, false, false},
                                                {false, true, false, false, true},
                                                {true, true, true, false, false},
                                                {true, false, false, true, false},
                                                {false, true, false, true, false}}) {
        LevelData d;
        d.一周目可选卡 = c.firstPlay;
        d.禁止任何周目选卡 = c.forbidden;
        d.ConveyorGame = c.conveyor;
        EXPECT_EQ(ChooseCardManager::choosingAllowed(d, c.completed), c.allowed)
            << c.firstPlay << c.completed << c.forbidden << c.conveyor;
    }
}

TEST_F(SeedChooserTest, LevelsOpenTheChooserByTheirRules) {
    struct Case {
        int level;
        bool completed, opens;
    };
    // Levels 243 and 81 open on a first play, level 1 only once it is completed, while 242 and 244
    // stay closed even when completed.
    for (const Case c : {Case{243, false, true}, Case{81, false, true}, Case{1, false, false},
                         Case{1, true, true}, Case{242, true, false}, Case{244, true, false}}) {
        // Completion records outlive a scene load, so they are cleared on each round; otherwise an
        // earlier case would decide a later one.
        LevelManagerStatic::ResetAllLevelsToNotWin();
        if (c.completed) LevelManagerStatic::SetLevelCompleted(c.level);
        auto* m = openChooser(c.level);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->choosing(), c.opens) << c.level;
        EXPECT_EQ(m->SeedChooser_Background->activeSelf(), c.opens) << c.level;
        EXPECT_EQ(m->ExitButton->activeSelf(), c.opens) << c.level;
        // The slots are made for a battle that opens the chooser; where it stays shut the list is
        // empty, so code that indexes availableCardPositions needs an open chooser.
        EXPECT_EQ(m->availableCardPositions.size(), c.opens ? 13u : 0u) << c.level;
    }
}

TEST_F(SeedChooserTest, OffersUnlockedPlantsOnly) {
    struct Case {
        int getLevel, env;
        bool completed, offered;
    };
    const int other = static_cast<int>(EnvironmentType::Other);
    // A getLevel of -1 asks for no completed level, so it is offered on an empty record. With 5
    // the plant appears only after level 5 is completed. EnvironmentType::Other rules a plant out
    // in both cases.
    for (const Case c : {Case{-1, 0, false, true}, Case{5, 0, false, false}, Case{5, 0, true, true},
                         Case{-1, other, true, false}, Case{5, other, true, false}}) {
        LevelManagerStatic::ResetAllLevelsToNotWin();
        if (c.completed) LevelManagerStatic::SetLevelCompleted(c.getLevel);
        EXPECT_EQ(ChooseCardManager::offered(c.getLevel, c.env), c.offered) << c.getLevel;
    }
    // In the scene: only the plants of completed levels, in catalogue order.
    LevelManagerStatic::ResetAllLevelsToNotWin();
    LevelManagerStatic::SetLevelCompleted(1);
    LevelManagerStatic::SetLevelCompleted(3);
    auto* m = openChooser(243);
    ASSERT_TRUE(m && m->choosing());
    std::vector<std::string> expected;
    for (const auto& p : PlantStructManager::PlantStructDatabase())
        if ((p.GetLevel == 1 || p.GetLevel == 3) && p.envType != EnvironmentType::Other)
            expected.push_back(p.plantName);
    std::vector<std::string> shown;
    for (const auto& c : m->allCards()) shown.push_back(nameOf(c));
    EXPECT_EQ(shown, expected);
    // Two empty lists would also compare equal, so this makes sure that cards were really shown
    // before they are indexed.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], "CommonShooter");
    auto* wallNut = world->find("ChooserCanvas/SeedChooser/Pages/Page1/ChooserCard-WallNut");
    ASSERT_NE(wallNut, nullptr);
    EXPECT_EQ(wallNut->getComponent<CardClickListener>()->SunText->getComponent<eng::Label>()->text,
              "50");
}

TEST_F(SeedChooserTest, PickingFillsSlotsInOrderAndUnpickingClosesTheGap) {
    completeEveryLevel();
    auto* m = openChooser(243);
    ASSERT_TRUE(m && m->choosing());
    const auto& cards = m->allCards();
    ASSERT_GE(cards.size(), 14u);
    // Taken by value before any click, since the card's rectangle changes once it moves to a slot.
    const eng::Rect home = rectOf(cards[0].get());
    for (int i = 0; i < 3; ++i) click(cards[static_cast<size_t>(i)].get());
    ASSERT_EQ(m->selectedCards.size(), 3u);
    for (size_t i = 0; i < 3; ++i) expectOnSlot(m, cards[i].get(), i);

    click(cards[0].get());  // back to its place; the other two move up
    ASSERT_EQ(m->selectedCards.size(), 2u);
    EXPECT_EQ(m->selectedCards[0], cards[1]);
    EXPECT_EQ(m->selectedCards[1], cards[2]);
    expectOnSlot(m, cards[1].get(), 0);
    expectOnSlot(m, cards[2].get(), 1);
    EXPECT_NEAR(rectOf(cards[0].get()).x, home.x, 1e-3);
    EXPECT_NEAR(rectOf(cards[0].get()).y, home.y, 1e-3);
    EXPECT_TRUE(eng::log::contains("回收卡片"));

    // Thirteen slots: the fourteenth pick does nothing.
    click(cards[0].get());
    // The selection is now cards 1, 2 and 0, so indices 3 to 12 fill it to thirteen and the click
    // on 13 at the end of this loop is already refused. The order no longer matches the card
    // indices, which is why the slots are checked through selectedCards.
    for (size_t i = 3; i < 14; ++i) click(cards[i].get());
    EXPECT_EQ(m->selectedCards.size(), 13u);
    for (size_t i = 0; i < 13; ++i) expectOnSlot(m, m->selectedCards[i].get(), i);
    const eng::Rect before = rectOf(cards[13].get());
    click(cards[13].get());
    EXPECT_EQ(m->selectedCards.size(), 13u);
    EXPECT_NEAR(rectOf(cards[13].get()).x, before.x, 1e-3);
    // Exactly one entry: a refused pick must neither take the card out of the waiting list nor add
    // it a second time.
    EXPECT_EQ(std::count(m->waitingCards.begin(), m->waitingCards.end(), cards[13]), 1);
}

TEST_F(SeedChooserTest, PagesWrapAndChosenCardsStayInTheirSlots) {
    completeEveryLevel();
    auto* m = openChooser(243);
    ASSERT_TRUE(m && m->choosing());
    const auto& cards = m->allCards();
    ASSERT_GT(cards.size(), 30u) << "the catalogue fills two pages";
    const int pages = m->pageCount();
    // Rounds up to whole pages of 30: 31 cards give 60 / 30 = 2, 60 cards give 89 / 30 = 2, and 61
    // give 90 / 30 = 3.
    EXPECT_EQ(pages, static_cast<int>((cards.size() + 29) / 30));
    eng::GameObject* first = cards[0].get();
    eng::GameObject* second = cards[30].get();  // first card of page 2
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());

    click(first);
    m->NextPage();
    EXPECT_EQ(m->nowPage, 1);
    EXPECT_TRUE(second->activeSelf());
    EXPECT_FALSE(cards[1]->activeSelf());
    EXPECT_TRUE(first->activeSelf());  // chosen: stays in its slot
    expectOnSlot(m, first, 0);

    // One page was already turned above, so pages - 1 more make a full round. With two pages
    // nowPage goes 0, 1, 0.
    for (int i = 1; i < pages; ++i) m->NextPage();
    EXPECT_EQ(m->nowPage, 0);  // past the last page: the first again
    m->LastPage();
    EXPECT_EQ(m->nowPage, pages - 1);

    // A card sent back while another page is shown waits hidden on its own page.
    click(first);
    EXPECT_FALSE(first->activeSelf());
    m->NextPage();
    EXPECT_TRUE(first->activeSelf());
}

TEST_F(SeedChooserTest, StartWritesTheChoiceAndTheBankIsBuiltFromIt) {
    completeEveryLevel();
    auto* m = openChooser(243);
    ASSERT_TRUE(m && m->choosing());
    const auto& cards = m->allCards();
    // Deliberately out of catalogue order, so a list written in catalogue order instead of the
    // order of picking would fail.
    const std::vector<size_t> picks{4, 0, 2};
    std::vector<std::string> expected;
    for (size_t i : picks) {
        click(cards[i].get());
        expected.push_back(nameOf(cards[i]));
    }
    const float out = backgroundX();
    battle_testing::pressStart();
    EXPECT_TRUE(m->FinishChoosing);
    EXPECT_FALSE(m->choosing());
    EXPECT_FALSE(m->SeedChooser_Background->activeSelf());
    EXPECT_EQ(GameManagement::levelData->plantCards, expected);
    ASSERT_EQ(StaticThingsManagement::保存上次选择卡牌.size(), 3u);
    EXPECT_EQ(StaticThingsManagement::保存上次选择卡牌[0], cards[4]);

    // A second press (a stale click) changes nothing: the pan back runs once.
    battle_testing::pressStart();
    // At 2.4 s after the press the look has 0.1 s left; the next step reaches 3.6 s, just past the
    // return at 3.5 s.
    seconds(2.4);
    EXPECT_FLOAT_EQ(backgroundX(), out);  // half a second, then the 2 s look
    EXPECT_FALSE(GameManagement::instance->游戏进行);
    seconds(1.2);
    EXPECT_FLOAT_EQ(backgroundX(), out - m->moveDistance);
    battle_testing::clickThroughDialogue(*world);
    ASSERT_TRUE(GameManagement::instance->游戏进行);
    // The bank is read only after the battle is running, because it is built from plantCards
    // during the setup that follows the pan.
    auto* ui = componentOn<UIManagement>("HUD/UIManagement");
    std::vector<std::string> bank;
    for (auto& c : ui->cards()) bank.push_back(c->PlantStruct.plantName);
    EXPECT_EQ(bank, expected);
}

// A battle started straight at a level is played as by a player who got there: the chooser
// also offers what the levels below it unlock. Only in battles of that level, and the save file
// is not touched by it.
TEST_F(SeedChooserTest, AStraightStartOffersWhatTheLevelsBelowUnlock) {
    LevelManagerStatic::ResetAllLevelsToNotWin();
    // Level 253 lies above the reached level, so it can come only from the save. That shows the
    // two sources are joined and neither replaces the other.
    LevelManagerStatic::SetLevelCompleted(253);  // won in the save itself
    const auto file = dataDir / "Archive" / "Player" / "levelStatus.json";
    auto slurp = [&] {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string saved = slurp();
    // Proves the file was written and read; without this, two failed reads would give equal empty
    // strings at the end of the test.
    ASSERT_NE(saved.find("253"), std::string::npos);
    LevelManagerStatic::SetReachedLevel(243);

    auto shownIn = [&](int level) {
        std::vector<std::string> shown;
        auto* m = openChooser(level);
        EXPECT_TRUE(m && m->choosing()) << level;
        if (m)
            for (const auto& c : m->allCards()) shown.push_back(nameOf(c));
        return shown;
    };
    auto unlockedBy = [](auto pick) {
        std::vector<std::string> names;
        for (const auto& p : PlantStructManager::PlantStructDatabase())
            if (pick(p.GetLevel) && p.envType != EnvironmentType::Other)
                names.push_back(p.plantName);
        return names;
    };
    // Levels 1 to 242 count through the reached level and 253 through the save. Level 243 itself
    // is not included, as the player has arrived there but not won it.
    const auto below = unlockedBy([](int n) { return n < 243 || n == 253; });
    EXPECT_EQ(shownIn(243), below);
    EXPECT_GT(below.size(), unlockedBy([](int n) { return n == 253; }).size());
    // Another level of the same run sees the save alone.
    EXPECT_EQ(shownIn(81), unlockedBy([](int n) { return n == 253; }));
    EXPECT_EQ(slurp(), saved);
    EXPECT_FALSE(LevelManagerStatic::IsLevelCompleted(1));
}

TEST_F(SeedChooserTest, StartingWithNothingChosenGivesAnEmptyBank) {
    auto* m = openChooser(243);  // nothing completed: nothing offered
    ASSERT_TRUE(m && m->choosing());
    // This relies on the catalogue: a plant with a GetLevel of -1 and an ordinary environment
    // would be offered even on an empty record.
    EXPECT_TRUE(m->allCards().empty());
    battle_testing::runPreBattle(*world);
    ASSERT_TRUE(GameManagement::instance->游戏进行);
    EXPECT_TRUE(GameManagement::levelData->plantCards.empty());
    EXPECT_TRUE(componentOn<UIManagement>("HUD/UIManagement")->cards().empty());
}

TEST_F(SeedChooserTest, NothingHappensBeforeTheChooserOpens) {
    completeEveryLevel();
    BeginManagement::level = 243;
    ASSERT_TRUE(world->loadSceneNow("GameScene"));
    seconds(1);  // panning out
    auto* m = ChooseCardManager::instance.get();
    ASSERT_FALSE(m->choosing());
    // A copy, so the comparison below would notice if the early call rewrote the level's own card
    // list.
    const auto listed = GameManagement::levelData->plantCards;
    m->ExitChoosingCard();
    EXPECT_FALSE(m->FinishChoosing);
    EXPECT_EQ(GameManagement::levelData->plantCards, listed);
    // Neither tool comes out by its key.
    for (eng::Key k : {eng::Key::Num1, eng::Key::Num2}) {
        eng::InputEvent e;
        e.kind = eng::InputEvent::Kind::KeyDown;
        e.key = k;
        // Fed input is handled when a frame runs, so each key gets a frame of its own before the
        // tools are looked at.
        world->input().feed(e);
        frames(1);
    }
    // The search includes inactive objects, so a tool that is put away is still found and can be
    // asked whether it is shown.
    EXPECT_FALSE(world->findIncludingInactive("Shovel")->getComponent<Shovel>()->shown());
    EXPECT_FALSE(world->findIncludingInactive("Glove")->getComponent<Glove>()->shown());
    seconds(1);
    EXPECT_TRUE(m->choosing());  // the pan went on as before
}

TEST_F(SeedChooserTest, PlantPanelShowsOneStillCopyOfThePointedPlant) {
    completeEveryLevel();
    auto* m = openChooser(243);
    ASSERT_TRUE(m && m->choosing());
    auto* panel = m->plantIntroduction->getComponent<PlantIntroduction>();
    frames(1);
    EXPECT_EQ(panel->PlantNameText->getComponent<eng::Label>()->text,
              PlantIntroduction::kPromptName);

    click(m->allCards()[0].get());
    // Both clicks fall in the same frame, and the panel is read after the next one: the later card
    // must win and leave no copy of the earlier plant behind.
    click(m->allCards()[2].get());
    frames(1);
    const auto& plant = m->allCards()[2]->getComponent<CardClickListener>()->plant_Struct;
    EXPECT_EQ(panel->PlantNameText->getComponent<eng::Label>()->text, plant.ChineseName);
    EXPECT_EQ(panel->PlantInfoText->getComponent<eng::Label>()->text, plant.briefIntroduction);
    auto* spot = panel->plantSpawnLocation.get();
    ASSERT_EQ(spot->childCount(), 1u);  // the first copy is gone
    eng::GameObject* still = spot->child(0);
    EXPECT_EQ(still->name(), plant.plantName);
    // The copy has the plant's look but no Plant component, so it cannot act and does not enter
    // livePlants.
    EXPECT_EQ(still->getComponent<Plant>(), nullptr);
    EXPECT_TRUE(PlantManagement::livePlants().empty());

    // It leaves with the chooser.
    battle_testing::pressStart();
    frames(1);
    EXPECT_EQ(panel->shownPlant(), nullptr);
    EXPECT_FALSE(m->plantIntroduction->activeSelf());
}

TEST_F(SeedChooserTest, CardWithoutItsPictureStaysReadable) {
    // Nothing needs to be offered here: the test takes only the card prefab and the first page
    // from the manager, then fills a card by hand.
    auto* m = openChooser(243);
    ASSERT_NE(m, nullptr);
    auto* card = world->spawn(m->卡片, m->Pages[0].get());
    ASSERT_NE(card, nullptr);
    auto* listener = card->getComponent<CardClickListener>();
    PlantStruct made;
    // No picture exists under this name, so Initialize has to log the failed lookup, still write
    // the cost and leave some background sprite in place.
    made.plantName = "NoSuchPlant";
    made.Cost = 125;
    listener->Initialize(m, made);
    EXPECT_TRUE(eng::log::contains("卡片查找图片失败"));
    EXPECT_EQ(listener->SunText->getComponent<eng::Label>()->text, "125");
    EXPECT_FALSE(listener->BackgroundImage->getComponent<eng::Image>()->sprite.empty());
}

TEST(ShowZombieWeights, EveryKindOnceAndTheRestToTheFirst) {
    using W = std::vector<ShowZombieWeight>;
    struct Case {
        W mix;
        std::vector<int> counts;
    };
    W twelve;
    for (int i = 0; i < 12; ++i) twelve.push_back({"Z" + std::to_string(i), 1});
    // With ten places and three kinds, B and C get one each and A takes the remaining 8. Twelve
    // kinds exceed the ten places, yet each still gets one, so the sum can be more than the total
    // asked for. Tiny weights do not drop a kind, and an empty mix gives an empty result.
    for (const auto& c : std::vector<Case>{{{{"A", 2}, {"B", 1}, {"C", 1}}, {8, 1, 1}},
                                           {{{"A", 1}}, {10}},
                                           {twelve, std::vector<int>(12, 1)},
                                           {{{"A", 0.001f}, {"B", 0.001f}}, {9, 1}},
                                           {{}, {}}}) {
        EXPECT_EQ(ShowZombieManager::previewCounts(c.mix, 10), c.counts) << c.mix.size();
    }
}

TEST_F(SeedChooserTest, PreviewWalkersStandStillOnTheStreet) {
    BeginManagement::level = 3;
    ASSERT_TRUE(world->loadSceneNow("GameScene"));
    // At 2 s the pan is out and the look has begun, so the previews are standing and have not yet
    // been removed.
    seconds(2);
    auto* preview = world->find("HUD/ShowZombieManager")->getComponent<ShowZombieManager>();
    ASSERT_EQ(preview->spawnedZombies.size(), 10u);
    for (auto& z : preview->spawnedZombies) {
        ASSERT_TRUE(z);
        EXPECT_TRUE(z->isChildOf(preview->generateArea.get()));
        EXPECT_EQ(z->getComponent<Zombie>(), nullptr);
        const eng::Vec2 p = z->localPosition();
        // Positions are local to generateArea, the parent checked above, so these bounds do not
        // shift while the background pans.
        EXPECT_GE(p.x, 3.861f);
        EXPECT_LE(p.x, 6.09f);
        EXPECT_GE(p.y, -2.373f);
        EXPECT_LE(p.y, 1.81f);
    }
    const eng::Vec2 before = preview->spawnedZombies[0]->localPosition();
    seconds(1);
    EXPECT_EQ(preview->spawnedZombies[0]->localPosition(), before);
    // The previews must stay out of the battle's own bookkeeping; counted as live walkers, they
    // would affect a battle that has not started.
    EXPECT_EQ(ZombieManagement::liveCount(), 0);
    EXPECT_TRUE(ZombieManagement::allZombies.empty());
}

}  // namespace
