// The title, the main menu's mode entries and the save-slot screen, in their real scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "frontend/mode_entries.h"
#include "frontend_fixture.h"
#include "platform/animation.h"
#include "progress/save_screens.h"

namespace {
namespace fs = std::filesystem;
using frontend_testing::MenuTest;

// One row of the double-tap table. The offsets must ascend, since the loop below feeds them front
// to back and looks only at the next one.
struct TapCase {
    std::vector<double> taps;  // seconds after the title appears
    bool starts;
};

TEST_F(MenuTest, TitleStartsOnADoubleTapOnly) {
    const std::vector<TapCase> cases{
        {{0.5}, false},
        {{0.5, 0.81}, false},       // 0.31 s apart
        {{0.5, 0.75}, true},        // within 0.3 s
        {{0.5, 0.81, 1.05}, true},  // the third is within 0.3 s of the second
        {{0.5, 1.0, 1.5, 2.0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.taps));
        // Each row needs a fresh title: a row that starts the game leaves the world in Login, and
        // the next one must not begin there.
        ASSERT_TRUE(world->loadSceneNow("Title"));
        // Offsets count from this moment, so every row runs on its own zero whatever the clock
        // reads by then.
        const double t0 = world->clock().unscaledTime();
        size_t next = 0;
        // The window outlasts the latest tap in the table, at 2.0 s, so the row that never starts
        // still gets all four taps.
        while (world->clock().unscaledTime() - t0 < 2.2) {
            // At most one tap goes in per frame, on the first frame at or past its time. A tap can
            // therefore land almost a frame late: with 10 ms frames a gap of 0.31 s stays above
            // the 0.3 s limit, while frames of 1/60 s could shrink it below.
            if (next < c.taps.size() && world->clock().unscaledTime() - t0 >= c.taps[next]) {
                feed(eng::InputEvent::Kind::PointerDown, {640, 500});
                ++next;
            }
            frames(1, 0.01);  // a frame of 10 ms, so the taps land where they are asked
        }
        // Taps after the start change nothing; the veil is black when the menu loads.
        if (c.starts) {
            EXPECT_TRUE(waitForScene("Login", 2)) << world->sceneName();
        } else {
            EXPECT_EQ(world->sceneName(), "Title");
        }
    }
}

TEST_F(MenuTest, TheVeilFadesOverOneSecondAndLiftsOverTheMenu) {
    ASSERT_TRUE(load("Title"));
    // The pointer is taken on the title but read again after Login has loaded, so the check at
    // full black also relies on the veil outliving the scene change. It must not be used once
    // "Fade" is gone.
    auto* veil = world->find("Fade/Veil")->getComponent<eng::Image>();
    feed(eng::InputEvent::Kind::PointerDown, {640, 500});
    // Six frames keep the two taps well inside the 0.3 s limit, so the second one starts the fade.
    frames(6);
    feed(eng::InputEvent::Kind::PointerDown, {640, 500});
    frames(31);  // about half of the fade
    EXPECT_NEAR(veil->color.a, 0.5f, 0.05f);
    EXPECT_EQ(world->sceneName(), "Title");
    ASSERT_TRUE(waitForScene("Login", 1));
    // The scene changes under a fully opaque veil. A lower alpha here would mean the player sees
    // the swap.
    EXPECT_FLOAT_EQ(veil->color.a, 1.0f);
    // Time for the lift to finish. The veil's object then has to be gone rather than merely
    // transparent.
    seconds(1.2);
    EXPECT_EQ(world->find("Fade"), nullptr);  // lifted and gone
    EXPECT_EQ(world->sceneName(), "Login");
}

TEST_F(MenuTest, OnlyOneSceneCrossingObjectLives) {
    ASSERT_TRUE(load("Login"));
    // Kept only for its identity: the second load of the menu must leave this same object in
    // place, not a replacement.
    auto* first = 场景间持续存在::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(labelText("Persistent/Version").substr(0, 1), "v");
    EXPECT_GT(labelText("Persistent/Version").size(), 1u);
    ASSERT_TRUE(load("Login"));
    EXPECT_EQ(场景间持续存在::instance.get(), first);
    int copies = 0;
    // The static reference names a single object even if a second copy stands beside it, so the
    // copies are counted among the scene roots as well.
    for (auto& r : world->roots())
        if (r->getComponent<场景间持续存在>()) ++copies;
    EXPECT_EQ(copies, 1);
    // The label gives its corner to the battle's progress meter, and is back on the menus.
    ASSERT_TRUE(load("GameScene"));
    EXPECT_FALSE(shown("Persistent/Version"));
    ASSERT_TRUE(load("ChooseGame"));
    EXPECT_TRUE(shown("Persistent/Version"));
}

// The levels won before the menu loads, and what the adventure entry must show for them. An empty
// label means that the level text is hidden, not that it is blank.
struct LookCase {
    std::vector<int> won;
    冒险模式::Look look;
    int level;
    std::string caption, label;
    std::string sprite;
};

// The entry looks for the first gap, not for the highest win: with 1, 2 and 4 won it offers level
// 3. Once levels 1 to 6 are all won it offers the free choice and the stored level stays 0.
TEST_F(MenuTest, TheAdventureEntryShowsTheFirstUnfinishedCheckLevel) {
    const std::vector<LookCase> cases{
        {{}, 冒险模式::Look::Start, 1, "开始冒险", "", "Sprites/Menu/StartAdventure"},
        {{1}, 冒险模式::Look::Level, 2, "冒险模式", "第 2 关", "Sprites/Menu/Adventure"},
        {{1, 2, 4}, 冒险模式::Look::Level, 3, "冒险模式", "第 3 关", "Sprites/Menu/Adventure"},
        {{1, 2, 3, 4, 5, 6},
         冒险模式::Look::FreeChoice,
         0,
         "冒险模式",
         "自由选关",
         "Sprites/Menu/Adventure"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.won));
        // Wins are stored in statics that outlive a scene, so the previous row's wins must go
        // first. The new ones are set before the load because the entry is expected to show them
        // as soon as the menu is up.
        LevelManagerStatic::ResetAllLevelsToNotWin();
        for (int n : c.won) LevelManagerStatic::SetLevelCompleted(n);
        // Cleared so that a value from the row before cannot pass the check. The last row expects
        // 0 and would otherwise still see the 3 of the third row.
        BeginManagement::level = 0;
        ASSERT_TRUE(load("Login"));
        auto* entry = world->find("Adventure")->getComponent<冒险模式>();
        EXPECT_EQ(entry->look(), c.look);
        EXPECT_EQ(entry->allLevelsCompleted, c.look == 冒险模式::Look::FreeChoice);
        EXPECT_EQ(BeginManagement::level, c.level);
        EXPECT_EQ(labelText("Adventure/Caption"), c.caption);
        // Visibility is checked for every row, the text only where there is one: the start look
        // has a caption but no level text.
        EXPECT_EQ(shown("Adventure/LevelText"), !c.label.empty());
        if (!c.label.empty()) {
            EXPECT_EQ(labelText("Adventure/LevelText"), c.label);
        }
        EXPECT_EQ(world->find("Adventure")->getComponent<eng::SpriteRenderer>()->sprite, c.sprite);
        // The hand belongs to the intro and stays hidden until the entry is clicked, whatever the
        // progress.
        EXPECT_FALSE(shown("ZombieHand"));
    }
}

// Without any win, a click on the adventure entry plays an intro inside the menu scene before the
// battle loads. The test follows that sequence through the sound requests, the locked buttons and
// the late scene change.
TEST_F(MenuTest, ANewSaveStartsLevelOneAfterTheZombieHandIntro) {
    ASSERT_TRUE(load("Login"));
    clickWorld(world->find("Adventure")->position());
    EXPECT_TRUE(shown("ZombieHand"));
    EXPECT_TRUE(world->find("ZombieHand")->getComponent<eng::Animator>()->enabled());
    EXPECT_EQ(AudioManager::requestedEffects.back(), 37);
    // The menu is locked while the intro plays.
    EXPECT_FALSE(world->findIncludingInactive("Canvas/Welcome/Switch")
                     ->getComponent<eng::Button>()
                     ->interactable);
    // By 2.1 s the second sound is the latest request but the menu is still loaded. The battle
    // must then follow within 3 s more.
    seconds(2.1);
    EXPECT_EQ(AudioManager::requestedEffects.back(), 38);
    EXPECT_EQ(world->sceneName(), "Login");
    ASSERT_TRUE(waitForScene("GameScene", 3));
    EXPECT_EQ(BeginManagement::level, 1);
    EXPECT_EQ(关卡返回代码::游戏模式, 游戏模式::冒险模式);
}

TEST_F(MenuTest, ModeEntriesLeadToTheLevelSelectInTheirMode) {
    // The wins stored before the menu loads, the entry to click, and the mode and scene that the
    // click must lead to.
    struct Case {
        const char* entry;
        std::vector<int> won;
        游戏模式 mode;
        std::string scene;
    };
    // The two adventure rows differ only in progress: with levels 1 to 6 won the entry opens the
    // level select, with only level 1 won it goes straight into the next battle. The other two
    // entries open the level select even with nothing won.
    const std::vector<Case> cases{
        {"Adventure", {1, 2, 3, 4, 5, 6}, 游戏模式::冒险模式, "ChooseGame"},
        {"Adventure", {1}, 游戏模式::冒险模式, "GameScene"},
        {"MiniGames", {}, 游戏模式::小游戏模式, "ChooseGame"},
        {"Environments", {}, 游戏模式::环境模式, "ChooseGame"},
        {"Environments", {352}, 游戏模式::环境模式, "ChooseGame"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " " + testing::PrintToString(c.won));
        LevelManagerStatic::ResetAllLevelsToNotWin();
        for (int n : c.won) LevelManagerStatic::SetLevelCompleted(n);
        // Preset to a mode that no row expects, so the check after the click passes only if the
        // click itself wrote the mode.
        关卡返回代码::游戏模式 = 游戏模式::无尽模式;
        ASSERT_TRUE(load("Login"));
        clickWorld(world->find(c.entry)->position());
        EXPECT_TRUE(waitForScene(c.scene, 1));
        EXPECT_EQ(关卡返回代码::游戏模式, c.mode);
        // Only the row with level 1 won gets here, so the first unfinished level is 2.
        if (c.scene == "GameScene") {
            EXPECT_EQ(BeginManagement::level, 2);
        }
    }
}

TEST_F(MenuTest, TheAboutPageLeadsBackToWhereItWasOpened) {
    // From the title (a world link) and from the menu (a canvas button).
    ASSERT_TRUE(load("Title"));
    clickWorld(world->find("AboutButton")->position());
    ASSERT_TRUE(waitForScene("About", 2));
    frames(2);
    clickWorld(world->find("BackButton")->position());
    EXPECT_TRUE(waitForScene("Title", 2));

    // The same back button must now lead to the menu, so its target has to depend on where the
    // page was opened and cannot be one fixed scene.
    ASSERT_TRUE(load("Login"));
    clickUi("Canvas/BottomBar/About");
    ASSERT_TRUE(waitForScene("About", 2));
    frames(2);
    clickWorld(world->find("BackButton")->position());
    EXPECT_TRUE(waitForScene("Login", 2));
}

TEST_F(MenuTest, CreatingASlotChecksTheNameInOrder) {
    ASSERT_TRUE(load("Login"));
    // This name has eleven characters, one over the limit, and its folder is empty. Typing it must
    // report an existing slot, which shows that the check for existence comes before the one for
    // length.
    fs::create_directories(dataDir / "Archive" / "一二三四五六七八九十一");  // an old long name
    struct Case {
        std::string typed;
        std::string message;  // empty: created
        std::string slot;
    };
    // The rows build on each other: "Bob" is refused only because the padded "  Bob  " was trimmed
    // and created just before. The limit counts characters, not bytes: the ten Chinese characters
    // that pass take 30 bytes in UTF-8.
    const std::vector<Case> cases{
        {"", "请输入一个有效的存档名称！", ""},
        {"   ", "请输入一个有效的存档名称！", ""},
        {"  Bob  ", "", "Bob"},
        {"Bob", "该存档已存在！", ""},
        {"一二三四五六七八九十", "", "一二三四五六七八九十"},
        {"一二三四五六七八九十二", "存档名称不能超过 10 个字符！", ""},
        {"一二三四五六七八九十一", "该存档已存在！", ""},
        {"../Bob2", "请输入一个有效的存档名称！", ""},
        {".hidden", "请输入一个有效的存档名称！", ""},
        {"a\\b", "请输入一个有效的存档名称！", ""},
    };
    clickUi("Canvas/Welcome/Switch");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        clickUi("Canvas/ChoosePanel/Box/New");
        ASSERT_TRUE(shown("Canvas/CreatePanel"));
        auto* input = world->findIncludingInactive("Canvas/CreatePanel/Box/Name")
                          ->getComponent<eng::TextInput>();
        input->setText(c.typed);
        clickUi("Canvas/CreatePanel/Box/Create");
        if (c.message.empty()) {
            EXPECT_FALSE(shown("Canvas/CreatePanel"));
            EXPECT_EQ(LevelManagerStatic::GetCurrentSaveName(), c.slot);
            // The slot has its progress file right after creation, before any level is won.
            EXPECT_TRUE(fs::exists(dataDir / "Archive" / c.slot / "levelStatus.json"));
            auto* d = world->findIncludingInactive("Canvas/ChoosePanel/Box/Saves")
                          ->getComponent<eng::Dropdown>();
            EXPECT_NE(std::find(d->options().begin(), d->options().end(), c.slot),
                      d->options().end());
            // The shown name stays the slot loaded last.
            EXPECT_EQ(labelText("Canvas/Welcome/UserName"), "Player");
        } else {
            // A refusal is written into the name field itself, over what was typed, and the panel
            // stays open.
            EXPECT_EQ(input->text(), c.message);
            EXPECT_TRUE(shown("Canvas/CreatePanel"));
            // Closes the panel so that the next row begins as this one did, with a click on the
            // new-slot button.
            clickUi("Canvas/CreatePanel/Box/Cancel");
        }
    }
    // Seen from the archive folder, "../Bob2" points here, one level up, so this is where a slot
    // that escaped the archive would appear.
    EXPECT_FALSE(fs::exists(dataDir / "Bob2"));
    EXPECT_FALSE(fs::exists(dataDir / "Archive" / ".hidden"));
}

TEST_F(MenuTest, LoadingAndDeletingSlotsFromTheList) {
    // The order matters: a win goes to the slot that is current, so Ann must be current when level
    // 1 is stored. Player then becomes the current slot and has no wins.
    LevelManagerStatic::CreateOrLoadSaveFile("Ann");
    LevelManagerStatic::SetLevelCompleted(1);
    LevelManagerStatic::CreateOrLoadSaveFile("Player");
    ASSERT_TRUE(load("Login"));
    EXPECT_EQ(labelText("Canvas/Welcome/UserName"), "Player");
    clickUi("Canvas/Welcome/Switch");
    EXPECT_TRUE(StaticThingsManagement::打开二级界面);
    auto* d =
        world->findIncludingInactive("Canvas/ChoosePanel/Box/Saves")->getComponent<eng::Dropdown>();
    EXPECT_EQ(d->options(), (std::vector<std::string>{"Ann", "Player"}));
    EXPECT_EQ(d->selectedText(), "Player");
    // Choosing an entry only moves the selection; the slot changes when the load button is
    // clicked. Index 0 is Ann, as the list checked above shows.
    d->setValue(0);
    clickUi("Canvas/ChoosePanel/Box/Load");
    EXPECT_FALSE(shown("Canvas/ChoosePanel"));
    EXPECT_FALSE(StaticThingsManagement::打开二级界面);
    EXPECT_EQ(LevelManagerStatic::GetCurrentSaveName(), "Ann");
    EXPECT_EQ(labelText("Canvas/Welcome/UserName"), "Ann");
    EXPECT_EQ(labelText("Adventure/LevelText"), "第 2 关");  // the entry follows the slot

    // Deleting the current slot loads and shows the first other one.
    clickUi("Canvas/Welcome/Switch");
    clickUi("Canvas/ChoosePanel/Box/Delete");
    ASSERT_TRUE(shown("Canvas/DeletePanel"));
    EXPECT_EQ(labelText("Canvas/DeletePanel/Box/SaveName"), "Ann");
    // Refusing must leave the folder alone and the slot list open, because the delete button is
    // clicked again right after.
    clickUi("Canvas/DeletePanel/Box/No");
    EXPECT_TRUE(fs::exists(dataDir / "Archive" / "Ann"));
    clickUi("Canvas/ChoosePanel/Box/Delete");
    clickUi("Canvas/DeletePanel/Box/Yes");
    EXPECT_FALSE(shown("Canvas/DeletePanel"));
    EXPECT_FALSE(fs::exists(dataDir / "Archive" / "Ann"));
    EXPECT_EQ(LevelManagerStatic::GetCurrentSaveName(), "Player");
    EXPECT_EQ(labelText("Canvas/Welcome/UserName"), "Player");
    EXPECT_EQ(d->options(), std::vector<std::string>{"Player"});
    // Player has no wins, so the entry falls back to its start look. Ann's level 2 must not linger
    // on it.
    EXPECT_EQ(labelText("Adventure/Caption"), "开始冒险");
}

TEST_F(MenuTest, ResettingTheSlotKeepsTheMarkerAndReloadsTheMenu) {
    // Levels 1 and 2 are progress that the reset clears; 352 is the one that must survive it.
    for (int n : {1, 2, 352}) LevelManagerStatic::SetLevelCompleted(n);
    ASSERT_TRUE(load("Login"));
    clickUi("Canvas/Welcome/Switch");
    clickUi("Canvas/ChoosePanel/Box/Reset");
    ASSERT_TRUE(shown("Canvas/ResetPanel"));
    // A speed other than 1 is set first, otherwise the check for 1.0 after the reset would pass
    // without anything restoring it.
    world->clock().setTimeScale(0.5);
    clickUi("Canvas/ResetPanel/Box/Yes");
    frames(2);
    EXPECT_FALSE(LevelManagerStatic::IsLevelCompleted(1));
    EXPECT_TRUE(LevelManagerStatic::IsLevelCompleted(352));
    EXPECT_DOUBLE_EQ(world->clock().timeScale(), 1.0);
    EXPECT_EQ(labelText("Adventure/Caption"), "开始冒险");
}

TEST_F(MenuTest, AFailedSaveIsToldOnce) {
    ASSERT_TRUE(load("Login"));

    // The data folder turns unwritable: the next save fails and the player is told once.
    std::ofstream(dataDir / "blocker") << "";
    // The data folder is placed below a regular file, so it cannot be created whatever rights the
    // test runs with. Merely removing write permission would not stop a run as root.
    eng::files::setDataDir(dataDir / "blocker" / "data");
    LevelManagerStatic::CreateOrLoadSaveFile("Elsewhere");
    frames(1);
    EXPECT_TRUE(shown("Persistent/Note"));
    EXPECT_EQ(labelText("Persistent/Note/Text"), "存档无法写入，本次进度只保存在内存中");
    // Long enough for the note to vanish by itself. The win stored next has no writable folder
    // either, and the note must stay away this time.
    seconds(4);
    LevelManagerStatic::SetLevelCompleted(3);
    frames(2);
    EXPECT_FALSE(shown("Persistent/Note"));
    // Put back so that nothing after this point still works with a folder below the blocker file.
    eng::files::setDataDir(dataDir);
}

}  // namespace
