// The battle controller: set-up steps in the battle scene, seed-slot scale, end of battle and
// the two settings widgets.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/end_menu.h"
#include "battle/settings_widgets.h"
#include "battle/trophies_win.h"
#include "battle/ui_management.h"
#include "battle/zombie_win.h"
#include "battle_fixture.h"
#include "lawn/card.h"
#include "lawn/plant_grid.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "presentation/bg_music_control.h"
#include "zombies/zombie_management.h"

namespace {

using battle_testing::BattleTest;

// Drives the battle scene from set-up to its ending and checks what a running battle shows: scale
// and layout of the seed bank, lawn cells, music, mini-game controllers, end screens and the two
// settings widgets. Apart from the pure scale test, the tests run in a BattleTest world, and those
// that need a battle call startBattle, which stores the level in BeginManagement::level, loads
// GameScene and ticks until 游戏进行 is set. Much of the state is static (GameManagement::level,
// levelData, 局内游戏速度, the save), so it has to be set before the step that reads it. Another
// startBattle replaces the scene, so object pointers must be fetched again afterwards.
struct SlotCase {
    bool choosableFirst;
    bool forbidden;
    bool completed;
    float neck;
    float expected;
};

// Forbidding wins over everything and keeps the record's own scale. Otherwise a level that is
// choosable on the first play, or already completed, takes 0.9, and what remains keeps the
// record's scale. With neck 0.86 and no flag set the result is 0.86; with completed set it is 0.9.
TEST(SeedSlotScaleTest, ChoosingCardsTakesTheStandardScale) {
    const std::vector<SlotCase> cases{
        {false, false, false, 0.86f, 0.86f},  // nothing to choose yet: the level's scale
        {false, false, true, 0.86f, 0.9f},    // completed: cards are chosen, whatever the record
        {true, false, false, 0.82f, 0.9f},    // choosable on the first play
        {true, true, false, 0.82f, 0.82f},    // forbidden always takes the record's scale
        {false, true, true, 0.7f, 0.7f},     {true, true, true, 0.9f, 0.9f},
    };
    for (auto& c : cases) {
        LevelData d;
        d.一周目可选卡 = c.choosableFirst;
        d.禁止任何周目选卡 = c.forbidden;
        d.TheSizeofNeck = c.neck;
        // The message prints the three flags as digits, so a failure in the row {true, true,
        // false} shows "110".
        EXPECT_FLOAT_EQ(GameManagement::seedSlotScale(d, c.completed), c.expected)
            << c.choosableFirst << c.forbidden << c.completed;
    }
    // The conveyor does not enter this test: a conveyor level that allows choosing still scales
    // to 0.9.
    LevelData conveyor;
    // Only the conveyor flag and the scale are set, so the expected 0.9 with completed false also
    // rests on the defaults of a new LevelData: choosable on the first play and not forbidden.
    conveyor.ConveyorGame = true;
    conveyor.TheSizeofNeck = 0.5f;
    EXPECT_FLOAT_EQ(GameManagement::seedSlotScale(conveyor, false), 0.9f);
}

// The seed bank lays its cards out at the level's scale, smaller when they would reach the
// shovel; every card stays on screen, left of the tools, at both window sizes.
TEST_F(BattleTest, SeedBankCardsTakeTheLevelsScaleAndAlwaysFitBeforeTheTools) {
    // gmScale is what the controller asks for, and shrunk tells whether the bank had to go below
    // it. The levels bring their own card lists on a fresh save: 12, 16 and 24 cards.
    struct Case {
        int level;
        bool completed;
        eng::Vec2 window;
        float gmScale;
        bool shrunk;  // laid out smaller than the level asks
    } cases[] = {
        // Twelve cards fit at the usual 0.9; sixteen at 0.86 would reach the shovel; 24 at 0.9
        // would
        // run off the screen.
        {12, false, {1280, 720}, 0.9f, false}, {12, false, {1920, 1080}, 0.9f, false},
        {16, false, {1280, 720}, 0.86f, true}, {16, false, {1920, 1080}, 0.86f, true},
        {60, false, {1280, 720}, 0.9f, true},  {60, false, {1920, 1080}, 0.9f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + (c.completed ? " completed " : " ") +
                     std::to_string(c.window.x));
        // Completion changes the slot scale, so each round starts from a save state with nothing
        // completed rather than from what an earlier round left.
        LevelManagerStatic::resetStatics();
        if (c.completed) LevelManagerStatic::SetLevelCompleted(c.level);
        // The size is set before the scene loads, so the whole start-up, including the layout of
        // the bank, runs with this window.
        world->input().setScreenSize(c.window);
        auto* gm = startBattle(c.level);
        ASSERT_NE(gm, nullptr);
        // slotScale() keeps the level's value even when the bank shrinks; the reduced size shows
        // only in cardScale().
        EXPECT_FLOAT_EQ(gm->slotScale(), c.gmScale);
        auto* ui = componentOn<UIManagement>("HUD/UIManagement");
        ASSERT_NE(ui, nullptr);
        ASSERT_FALSE(ui->cards().empty());
        if (c.shrunk)
            EXPECT_LT(ui->cardScale(), c.gmScale);
        else
            EXPECT_FLOAT_EQ(ui->cardScale(), c.gmScale);
        eng::Rect shovel = ui->shovelBank->getComponent<eng::RectTransform>()->pixelRect();
        // The comparison below is strict, so the first card must start right of x = 0 and two
        // cards at the same x fail.
        float last = 0;
        for (auto& ref : ui->cards()) {
            eng::Rect r = ref->getComponent<eng::RectTransform>()->pixelRect();
            EXPECT_GE(r.x, 0);
            EXPECT_GT(r.x, last);  // side by side, in order
            EXPECT_LE(r.x + r.w, shovel.x);
            // 42/59 is about 0.712. A card scaled in one direction only would leave the 0.02
            // tolerance, for example 0.9 in width alone gives about 0.64.
            EXPECT_NEAR(r.w / r.h, 42.0f / 59.0f, 0.02f);  // shrunk whole, not squeezed
            last = r.x;
        }
    }
}

TEST_F(BattleTest, StartUpRunsEveryStepInOrder) {
    int gameStarts = 0;
    bool runningAtStart = false;
    // Added before startBattle, because GameStart fires while that call is ticking. Reading 游戏进行
    // inside the handler proves the flag was already set when the event fired, which a check after
    // startBattle could not tell.
    EventHandler::GameStart.add([&] {
        ++gameStarts;
        runningAtStart = GameManagement::instance && GameManagement::instance->游戏进行;
    });
    // The sign in front of the house takes its text from the save's name, so the save has to exist
    // before the battle is set up: "小明" gives "小明的房子".
    LevelManagerStatic::CreateOrLoadSaveFile("小明");
    auto* gm = startBattle(3);
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(gm->battleStarted());
    EXPECT_EQ(GameManagement::level, 3);
    ASSERT_NE(GameManagement::levelData, nullptr);
    EXPECT_EQ(GameManagement::levelData->level, 3);

    auto* name = gm->名称显示.get();
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->activeSelf());
    EXPECT_EQ(name->getComponent<eng::TextRenderer>()->text, "小明的房子");

    EXPECT_EQ(gm->background->getComponent<eng::SpriteRenderer>()->sprite,
              "Sprites/Background/Background_Day");
    EXPECT_TRUE(eng::log::contains("init"));
    EXPECT_TRUE(eng::log::contains("UI"));  // the seed bank was built
    EXPECT_TRUE(componentOn<ZombieManagement>("HUD/ZombieManagement")->activated);
    EXPECT_TRUE(gm->游戏进行);
    EXPECT_TRUE(gm->SettingButton->activeSelf());
    EXPECT_EQ(gameStarts, 1);
    EXPECT_TRUE(runningAtStart);
    EXPECT_EQ(gm->outcome(), GameManagement::Outcome::Running);

    // Selection music first; the level's music 2 s after awakeAll, one frame late.
    auto* music = gm->background->getComponent<BGMusicControl>();
    EXPECT_EQ(music->currentMusic(), "Music_ChooseGame");
    // startBattle returns as soon as the battle runs, so the 2 s delay has only just begun. 1.8 s
    // stays short of it, and 1.8 + 0.4 = 2.2 s passes it with room for the late frame.
    seconds(1.8);
    EXPECT_EQ(music->currentMusic(), "Music_ChooseGame");
    seconds(0.4);
    EXPECT_EQ(music->currentMusic(), "Music_Day");
    EXPECT_EQ(gameStarts, 1);
}

TEST_F(BattleTest, EveryLevelStartsWithItsBackgroundRowsAndSun) {
    for (int n : LevelController::levelNumbers()) {
        auto* gm = startBattle(n);
        ASSERT_NE(gm, nullptr) << n;
        EXPECT_TRUE(gm->游戏进行) << n;
        ASSERT_NE(GameManagement::levelData, nullptr);
        auto& d = *GameManagement::levelData;
        EXPECT_EQ(d.level, n);
        const std::string sprite = gm->background->getComponent<eng::SpriteRenderer>()->sprite;
        EXPECT_EQ(sprite, "Sprites/Background/Background" + d.mapSuffix) << n;
        EXPECT_TRUE(eng::resources::exists(sprite, ".svg")) << sprite;
        // Compared with a freshly built record, so a start-up step that altered the sun of the
        // installed one would show.
        EXPECT_EQ(d.startSun(), LevelController::build(n)->startSun()) << n;

        // The lawn: nine cells per row, row r at the record's height of row r.
        auto* planting = world->find("Planting Management");
        ASSERT_NE(planting, nullptr) << n;
        int cells = 0;
        for (auto* cell : world->findAllWithTag("PlantGrid")) {
            auto* grid = cell->getComponent<PlantGrid>();
            ASSERT_NE(grid, nullptr) << cell->name();
            // Has to stop the test on failure, since the row is used as an index into
            // zombieInitPosY on the next line.
            ASSERT_TRUE(d.isValidRow(grid->row)) << n << " " << cell->name();
            EXPECT_NEAR(cell->position().y, d.zombieInitPosY[grid->row], 1e-3) << n;
            // Column c stands at x = -3.6 + 0.9 * c, and this turns it round: x = 0.9 gives 4.5 /
            // 0.9 = 5, so the cell must be called "Plant-5-" plus its row. Rounding absorbs the
            // float error.
            const int column = static_cast<int>(std::lround((cell->position().x + 3.6f) / 0.9f));
            EXPECT_EQ(cell->name(),
                      "Plant-" + std::to_string(column) + "-" + std::to_string(grid->row));
            ++cells;
        }
        // Gives 9 cells for level 1, 27 for level 2 and 45 for a five-row lawn. Cells surviving
        // from the previous level's scene would push the count over.
        EXPECT_EQ(cells, 9 * d.rowCount) << n;
    }
}

TEST_F(BattleTest, LevelTwoLaysItsExtraStripUnderTheBackground) {
    auto* gm = startBattle(2);
    ASSERT_NE(gm, nullptr);
    auto* strip = gm->background->find("OneRowMap");
    ASSERT_NE(strip, nullptr);
    EXPECT_NEAR(strip->position().x, 0.85f, 1e-4);
    EXPECT_NEAR(strip->position().y, -0.1036548f, 1e-4);
    // Starting another level shows that the strip belongs to level 2 alone and does not carry over
    // into the next battle.
    ASSERT_NE(startBattle(3), nullptr);
    EXPECT_EQ(GameManagement::instance->background->find("OneRowMap"), nullptr);
}

// Level 20 has no record, so a test puts the number on a running battle to reach the planting.
TEST_F(BattleTest, LevelTwentyPlantsDiamondStumpsEverywhere) {
    auto* gm = startBattle(3);
    ASSERT_NE(gm, nullptr);
    // With the number still 3 the call must plant nothing, which also proves that the cells are
    // empty before the real check.
    gm->关卡特殊种植();
    for (auto* cell : world->findAllWithTag("PlantGrid"))
        EXPECT_FALSE(cell->getComponent<PlantGrid>()->havePlanted) << cell->name();

    // Only the static number changes. The lawn and the record stay those of level 3, so five rows
    // of nine cells give the 45 plants expected below.
    GameManagement::level = 20;
    gm->关卡特殊种植();
    int planted = 0;
    for (auto* cell : world->findAllWithTag("PlantGrid")) {
        auto* grid = cell->getComponent<PlantGrid>();
        ASSERT_TRUE(grid->nowPlant) << cell->name();
        EXPECT_EQ(grid->nowPlant->plantStruct.plantName, "DiamonWood");
        ++planted;
    }
    EXPECT_EQ(planted, 45);
    // The cells know their plant at once, but livePlants() is read only after a frame has run.
    frames(1);
    EXPECT_EQ(PlantManagement::livePlants().size(), 45u);
}

TEST_F(BattleTest, BattleSpeedComesFromTheSettingAndStretchesTheDelays) {
    // Set before the battle starts, since start-up is what copies it to the clock's time scale.
    GameManagement::局内游戏速度 = 0.5f;
    auto* gm = startBattle(10);
    ASSERT_NE(gm, nullptr);
    EXPECT_DOUBLE_EQ(world->clock().timeScale(), 0.5);
    auto* music = gm->background->getComponent<BGMusicControl>();
    seconds(3);  // 1.5 s of battle time
    EXPECT_EQ(music->currentMusic(), "Music_ChooseGame");
    // 3 + 1.2 = 4.2 s of real time is 2.1 s of battle time at half speed, just past the 2 s delay
    // of the level's music.
    seconds(1.2);
    EXPECT_EQ(music->currentMusic(), "Music_Night");
}

TEST_F(BattleTest, MiniGameLevelsWakeTheirControllers) {
    auto* gm = startBattle(244);
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(gm->树桩的梦想控制器->activeSelf());
    EXPECT_TRUE(gm->树桩的梦想手机适配->activeSelf());
    EXPECT_FALSE(gm->TheDreamOfPotatoMine[0]->activeSelf());

    gm = startBattle(253);
    ASSERT_NE(gm, nullptr);
    EXPECT_FALSE(gm->树桩的梦想控制器->activeSelf());
    EXPECT_TRUE(gm->TheDreamOfPotatoMine[0]->activeSelf());

    // Level 243 uses neither mini-game, so both controllers must be asleep although the two
    // battles before it each woke one.
    gm = startBattle(243);
    EXPECT_FALSE(gm->树桩的梦想控制器->activeSelf());
    EXPECT_FALSE(gm->TheDreamOfPotatoMine[0]->activeSelf());
}

TEST_F(BattleTest, MiniGameScreenKeysLeaveWithTheEndScreen) {
    // One mini-game is won and the other lost, so both ways of ending a battle are covered.
    struct Case {
        int level;
        const char* layout;
        bool won;
    };
    for (const Case& c :
         {Case{244, "StumpDreamTouchLayout", true}, Case{253, "PotatoMineTouchLayout", false}}) {
        auto* gm = startBattle(c.level);
        ASSERT_NE(gm, nullptr) << c.level;
        // Looked up including inactive objects, so a layout that is still hidden is found too. The
        // checks use activeInHierarchy, which also turns false when only a parent is switched off.
        auto* keys = world->findIncludingInactive(c.layout);
        ASSERT_NE(keys, nullptr) << c.layout;
        frames(5);
        EXPECT_TRUE(keys->activeInHierarchy()) << c.level;
        if (c.won)
            gm->win();
        else
            gm->gameOver();
        frames(2);
        EXPECT_FALSE(keys->activeInHierarchy()) << c.level;
    }
}

TEST_F(BattleTest, UnknownLevelRefusesToStartAndGoesBack) {
    // A valid battle first, so that there is a record which the refused start must leave in place.
    ASSERT_NE(startBattle(6), nullptr);
    auto previous = GameManagement::levelData;
    int gameStarts = 0;
    // Added after level 6 has started, so its GameStart is not counted. The log is cleared for the
    // same reason: level 6 wrote its own "init".
    EventHandler::GameStart.add([&] { ++gameStarts; });
    eng::log::clearHistory();

    BeginManagement::level = 20;
    // The scene is loaded directly instead of through startBattle, whose ticks would already run
    // the refusal. The test needs the controller before its first frame.
    ASSERT_TRUE(world->loadSceneNow("GameScene"));
    // A Ref turns false once its object is destroyed, which the last check relies on. A raw
    // pointer would dangle after the scene change.
    eng::Ref<GameManagement> gm = GameManagement::instance;
    ASSERT_TRUE(gm);
    gm->初始化游戏();  // nothing runs before the battle has its record
    gm->awakeAll();
    EXPECT_FALSE(gm->游戏进行);

    frames(1);
    EXPECT_TRUE(eng::log::contains("Undefined level: 20", eng::LogLevel::Warning));
    EXPECT_FALSE(eng::log::contains("init"));
    EXPECT_EQ(gameStarts, 0);
    EXPECT_EQ(GameManagement::levelData, previous);
    // Back to the menus; the battle scene and its controller are gone.
    EXPECT_NE(world->sceneName(), "GameScene");
    EXPECT_TRUE(eng::World::sceneExists(world->sceneName()));
    EXPECT_FALSE(gm);
}

// Puts every test into a running battle on level 5. The base SetUp must come first because it
// prepares the world that startBattle uses. gm and menu point into the loaded scene, so a test
// that starts a second battle has to assign both again.
class EndOfBattleTest : public BattleTest {
  protected:
    void SetUp() override {
        BattleTest::SetUp();
        gm = startBattle(5);
        ASSERT_NE(gm, nullptr);
        menu = gm->endMenuPanel->getComponent<EndMenu>();
        ASSERT_NE(menu, nullptr);
    }
    GameManagement* gm = nullptr;
    EndMenu* menu = nullptr;
};

TEST_F(EndOfBattleTest, FirstClearIsToldBeforeTheLevelIsMarked) {
    gm->win();
    EXPECT_FALSE(gm->游戏进行);
    ASSERT_NE(menu->shownEnding(), nullptr);
    EXPECT_NE(menu->shownEnding()->getComponent<TrophiesWin>(), nullptr);
    // The card is the first-clear reward. It is shown although the level is marked as completed by
    // the time win() returns, so win() must look at the save before marking it.
    EXPECT_TRUE(menu->shownEnding()->findDescendant("Card")->activeSelf());
    EXPECT_TRUE(LevelManagerStatic::IsLevelCompleted(5));
    EXPECT_EQ(gm->outcome(), GameManagement::Outcome::Won);

    // The same level again, now completed by the first win: the trophy screen appears without the
    // card.
    gm = startBattle(5);
    menu = gm->endMenuPanel->getComponent<EndMenu>();
    gm->win();
    ASSERT_NE(menu->shownEnding(), nullptr);
    EXPECT_FALSE(menu->shownEnding()->findDescendant("Card")->activeSelf());
}

TEST_F(EndOfBattleTest, LossShowsTheLossScreen) {
    gm->gameOver();
    EXPECT_FALSE(gm->游戏进行);
    ASSERT_NE(menu->shownEnding(), nullptr);
    EXPECT_NE(menu->shownEnding()->getComponent<ZombieWin>(), nullptr);
    EXPECT_EQ(gm->outcome(), GameManagement::Outcome::Lost);
    EXPECT_FALSE(LevelManagerStatic::IsLevelCompleted(5));
}

TEST_F(EndOfBattleTest, MustLostTurnsALossIntoAWin) {
    // No record in the table sets this flag, so it is put on the live record. gameOver() reads it
    // when the battle ends, so setting it after the start is early enough.
    GameManagement::levelData->MustLost = true;
    gm->gameOver();
    EXPECT_FALSE(gm->游戏进行);
    ASSERT_NE(menu->shownEnding(), nullptr);
    EXPECT_NE(menu->shownEnding()->getComponent<TrophiesWin>(), nullptr);
    EXPECT_TRUE(LevelManagerStatic::IsLevelCompleted(5));
    EXPECT_EQ(gm->outcome(), GameManagement::Outcome::Won);
}

TEST_F(EndOfBattleTest, DeactivatingTheControllerStopsTheBattle) {
    ASSERT_TRUE(gm->游戏进行);
    // Neither win() nor gameOver() is called; switching the object off is enough to clear the
    // running flag.
    gm->gameObject().setActive(false);
    EXPECT_FALSE(gm->游戏进行);
}

class WidgetTest : public BattleTest {
  protected:
    // Sets the range before any widget sees the slider. Callers pick one that holds every value
    // they use, so no expected value depends on clamping.
    eng::Slider* makeSlider(const char* name, float lo, float hi) {
        auto* o = world->createObject(name);
        o->addComponent<eng::RectTransform>();
        auto* s = o->addComponent<eng::Slider>();
        s->setRange(lo, hi);
        return s;
    }
};

TEST_F(WidgetTest, SpeedButtonNearPausesAndReturnsToTheSliderSpeed) {
    auto* slider = makeSlider("Speed", 0, 3);
    auto* buttonObj = world->createObject("Pause");
    buttonObj->addComponent<eng::RectTransform>();
    auto* button = buttonObj->addComponent<eng::Button>();
    auto* widget = world->createObject("SpeedWidget")->addComponent<GameSpeedManagement>();
    // Both references must be in place before the first frame, in which the widget attaches itself
    // and moves the slider to 1.
    widget->speedSlider = eng::Ref<eng::GameObject>(&slider->gameObject());
    widget->Button = eng::Ref<eng::GameObject>(buttonObj);
    // Differs from every value the slider takes here, so the widget reading or overwriting this
    // setting would show up in the checks.
    GameManagement::局内游戏速度 = 1.7f;
    frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 1);

    slider->setValue(2);
    EXPECT_DOUBLE_EQ(world->clock().timeScale(), 2);
    button->press();
    EXPECT_TRUE(widget->IsTimeout);
    // The button slows the clock to 0.1 instead of stopping it, and the second press restores the
    // slider's 2, not the initial 1.
    EXPECT_DOUBLE_EQ(world->clock().timeScale(), 0.1);
    button->press();
    EXPECT_FALSE(widget->IsTimeout);
    EXPECT_DOUBLE_EQ(world->clock().timeScale(), 2);
    EXPECT_FLOAT_EQ(GameManagement::局内游戏速度, 1.7f);  // the widget never writes it

    // Destroyed, it no longer listens.
    world->destroy(&widget->gameObject());
    frames(1);
    // The clock still holds 2 from the second press. A listener left behind would make it 0.5
    // here, or 0.1 at the press below.
    slider->setValue(0.5f);
    EXPECT_DOUBLE_EQ(world->clock().timeScale(), 2);
    button->press();
    EXPECT_DOUBLE_EQ(world->clock().timeScale(), 2);
}

TEST_F(WidgetTest, DifficultySliderShowsAndWritesTheDifficulty) {
    auto* slider = makeSlider("Difficulty", 1, 4);
    // The value travels both ways: the static 3 moves the slider on the first frame, and after
    // that the slider writes the static.
    GameManagement::GameDifficult = 3;
    auto* widget =
        world->createObject("DifficultyWidget")->addComponent<GameDifficultyManagement>();
    widget->difficultySlider = eng::Ref<eng::GameObject>(&slider->gameObject());
    frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 3);
    // Showing the value must not write anything else back, such as the slider's lower end of 1.
    EXPECT_FLOAT_EQ(GameManagement::GameDifficult, 3);
    slider->setValue(1.5f);
    EXPECT_FLOAT_EQ(GameManagement::GameDifficult, 1.5f);
}

}  // namespace
