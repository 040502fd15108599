// The level select of each mode: which buttons exist, where they sit, what they show, and the
// pages that wrap.
#include <gtest/gtest.h>

#include "frontend/level_select.h"
#include "frontend_fixture.h"

namespace {
using frontend_testing::MenuTest;

class LevelSelectTest : public MenuTest {
  protected:
    生成对应关卡管理* open(游戏模式 mode) {
        // The mode is static and must be set before the scene loads, since the level select builds
        // its buttons for that mode as it starts.
        关卡返回代码::游戏模式 = mode;
        if (!load("ChooseGame")) return nullptr;
        return world->findObjectOfType<生成对应关卡管理>(true);
    }
    // The level buttons by name, with their page, whether shown, and their place.
    struct Shown {
        int page;
        bool active;
        eng::Vec2 at;
        eng::GameObject* obj;
    };
    std::map<std::string, Shown> buttons(生成对应关卡管理& m) {
        std::map<std::string, Shown> out;
        for (size_t p = 0; p < m.Pages.size(); ++p)
            for (size_t i = 0; i < m.Pages[p]->childCount(); ++i) {
                auto* b = m.Pages[p]->child(i);
                auto* l = b->getComponentInChildren<eng::Label>(true);
                // The label text is the key, so two buttons with the same text would count as one.
                // Hidden buttons are listed too, with active set to false.
                out[l->text] = {static_cast<int>(p), b->activeSelf(),
                                b->getComponent<eng::RectTransform>()->anchoredPosition, b};
            }
        return out;
    }
};

TEST_F(LevelSelectTest, AdventureButtonsAppearOnceTheLevelBeforeIsWon) {
    struct Case {
        std::vector<int> won;
        std::vector<std::string> shown;
    };
    // A button shows once the level before it is won, and the first one always shows. Winning
    // levels 1 to 8 therefore shows nine buttons.
    const std::vector<Case> cases{
        {{}, {"1 - 1"}},
        {{1}, {"1 - 1", "1 - 2"}},
        {{1, 2, 3, 4, 5, 6, 7, 8},
         {"1 - 1", "1 - 2", "1 - 3", "1 - 4", "1 - 5", "1 - 6", "1 - 7", "1 - 8", "1 - 9"}},
        {{9}, {"1 - 1", "2 - 1"}},  // key 10 needs level 9 only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.won));
        // Progress outlives a scene load, so wins from the case before must be wiped first.
        LevelManagerStatic::ResetAllLevelsToNotWin();
        for (int n : c.won) LevelManagerStatic::SetLevelCompleted(n);
        auto* m = open(游戏模式::冒险模式);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(labelText("Canvas/Header/Text"), "冒险模式 - 自由选关");
        std::vector<std::string> shown;
        for (auto& [name, b] : buttons(*m))
            if (b.active) shown.push_back(name);
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, c.shown);
        // Locked levels still have a button, merely hidden: nine in the first chapter and seven in
        // the second make 16 whatever has been won.
        EXPECT_EQ(buttons(*m).size(), 16u);
    }
}

TEST_F(LevelSelectTest, EachCatalogueLaysOutInRowsAndPages) {
    // With all levels won no button is hidden, so the checks below are about layout alone.
    LevelManagerStatic::ResetAllLevelsToWin();
    struct Place {
        std::string name;
        int page, column, row;
    };
    struct Case {
        游戏模式 mode;
        std::string title;
        std::vector<Place> places;
        size_t count;
    };
    // A page holds three rows of six. In adventure mode a new chapter starts a new row: "1 - 9"
    // ends at column 3 of row 2, "2 - 1" opens row 3, and "2 - 7" moves to the next page. The
    // environment chapters run on within a row instead, as "雪地 - 1 - 1" does at column 4.
    const std::vector<Case> cases{
        {游戏模式::冒险模式,
         "冒险模式 - 自由选关",
         {{"1 - 1", 0, 1, 1},
          {"1 - 6", 0, 6, 1},
          {"1 - 7", 0, 1, 2},
          {"1 - 9", 0, 3, 2},
          {"2 - 1", 0, 1, 3},
          {"2 - 6", 0, 6, 3},
          {"2 - 7", 1, 1, 1}},
         16},
        {游戏模式::环境模式,
         "环境模式",
         {{"森林 - 1 - 1", 0, 1, 1},
          {"森林 - 1 - 6", 0, 6, 1},
          {"森林 - 2 - 1", 0, 1, 2},
          {"森林 - 3 - 1", 0, 3, 2},
          {"雪地 - 1 - 1", 0, 4, 2},
          {"钢铁 - 1 - 1", 0, 1, 3},
          {"测试关卡", 0, 2, 3},
          {"随机礼盒", 0, 3, 3}},
         13},
        {游戏模式::小游戏模式,
         "迷你游戏",
         {{"真正的排山倒海！", 0, 1, 1},
          {"树桩的梦想·娱乐模式", 0, 6, 1},
          {"滑步的诀窍！", 0, 1, 2},
          {"狂轰滥炸！·一", 0, 2, 2},
          {"<color=red>琥珀联动：\n辣椒机枪射手！</color>", 0, 1, 3},
          {"<color=green>松塔联动：\n树人僵尸！</color>", 0, 2, 3}},
         10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        auto* m = open(c.mode);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(labelText("Canvas/Header/Text"), c.title);
        auto all = buttons(*m);
        EXPECT_EQ(all.size(), c.count);
        for (const auto& p : c.places) {
            SCOPED_TRACE(p.name);
            // Looking up a missing name with [] would insert an empty entry, so the name is
            // checked first.
            ASSERT_TRUE(all.count(p.name));
            const auto& b = all[p.name];
            EXPECT_TRUE(b.active);
            EXPECT_EQ(b.page, p.page);
            // Columns and rows count from 1, 300 apart across and 275 apart downwards. "1 - 9" at
            // column 3, row 2 sits at (600, -275).
            EXPECT_EQ(b.at, (eng::Vec2{300.f * (p.column - 1), (1.f - p.row) * 275.f}));
        }
    }
}

TEST_F(LevelSelectTest, ButtonsShowTheirPlantsBackgroundAndWonMark) {
    LevelManagerStatic::SetLevelCompleted(1);
    auto* m = open(游戏模式::冒险模式);
    auto all = buttons(*m);
    auto* first = all["1 - 1"].obj;
    auto* second = all["1 - 2"].obj;
    EXPECT_TRUE(first->findDescendant("是否通关")->activeSelf());
    EXPECT_FALSE(second->findDescendant("是否通关")->activeSelf());
    // Level 1 unlocks one plant: its own picture is shown.
    auto plants = PlantStructManager::GetPlantStructsByGetLevel(1);
    // The picture checks depend on there being exactly one plant: it fills the first picture and
    // leaves the second hidden.
    ASSERT_EQ(plants.size(), 1u);
    EXPECT_EQ(first->findDescendant("显示植物")->getComponent<eng::Image>()->sprite,
              "Sprites/Plants/" + plants[0].plantName);
    EXPECT_FALSE(first->findDescendant("显示植物2")->activeSelf());
    EXPECT_EQ(first->findDescendant("显示背景")->getComponent<eng::Image>()->sprite,
              "Sprites/Background/Background_Day");
    EXPECT_EQ(all["2 - 1"].obj->findDescendant("显示背景")->getComponent<eng::Image>()->sprite,
              "Sprites/Background/Background_Night");

    // Pressing a button starts its battle.
    m->切换到页面(0);
    // One frame lets the page change take effect before the button's place on screen is read.
    frames(1);
    clickUi("Canvas/Pages/Page0/LevelButton");
    EXPECT_TRUE(waitForScene("GameScene", 1));
    EXPECT_EQ(BeginManagement::level, 1);
}

TEST_F(LevelSelectTest, PagesWrapBothWaysAndTheEndlessModeIsEmpty) {
    auto* m = open(游戏模式::冒险模式);
    ASSERT_EQ(m->Pages.size(), 3u);
    EXPECT_TRUE(m->Pages[0]->activeSelf());
    // Going back from page 0 wraps to the last page, 2. The two clicks on Next below then wrap to
    // 0 and go on to 1.
    m->LastPage();
    EXPECT_EQ(m->nowPage, 2);
    EXPECT_TRUE(m->Pages[2]->activeSelf());
    EXPECT_FALSE(m->Pages[0]->activeSelf());
    clickUi("Canvas/Next");
    EXPECT_EQ(m->nowPage, 0);
    clickUi("Canvas/Next");
    EXPECT_EQ(m->nowPage, 1);

    // With a single page the walk stops before "2 - 7".
    m->Pages.resize(1);
    m->初始化关卡();
    // Nine buttons of the first chapter and six of the second fill the three rows of the one page
    // left: 9 + 6 = 15.
    EXPECT_EQ(buttons(*m).size(), 15u);

    // This loads the scene again, so m from the first open() must not be used after it.
    auto* endless = open(游戏模式::无尽模式);
    EXPECT_TRUE(buttons(*endless).empty());
    EXPECT_EQ(labelText("Canvas/Header/Text"), "");
}

}  // namespace
