// The level dialogue in real battles: which levels have a script and how many clicks it takes,
// the battle starting only at its end and only once, the closing 1.5 s, the level-6 stump
// demonstration, and the neighbour speaking through his animation.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "battle/level_controller.h"
#include "battle_fixture.h"
#include "dialogue/dialog_script.h"
#include "dialogue/neighbour.h"
#include "dialogue/speech_bubble.h"
#include "dialogue/squash_for_dialog.h"
#include "frontend/settings_panel.h"
#include "lawn/plant_grid.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/templates.h"

namespace {

using battle_testing::clickAside;
using Kind = DialogAction::Kind;

// Clicks each script takes, its closing one included; every other level has no dialogue.
const std::map<int, int> kClicks = {
    {1, 6},   {2, 5},   {3, 3},   {4, 2},   {5, 3},   {6, 10},  {7, 3},   {8, 5},   {9, 4},
    {10, 4},  {12, 3},  {13, 2},  {14, 3},  {15, 3},  {16, 3},  {51, 15}, {52, 9},  {53, 4},
    {54, 6},  {55, 8},  {56, 7},  {57, 8},  {58, 10}, {59, 9},  {241, 2}, {243, 5}, {244, 8},
    {245, 7}, {246, 6}, {247, 6}, {253, 6}, {201, 8}, {202, 8},
};

class DialogueTest : public battle_testing::BattleTest {
  protected:
    // Loads the battle and runs through the pan (pressing the chooser's start where it opens)
    // until the battle runs or the dialogue waits for its first click.
    GameManagement* openBattle(int level) {
        BeginManagement::level = level;
        if (!world->loadSceneNow("GameScene")) return nullptr;
        auto* gm = GameManagement::instance.get();
        for (int i = 0; i < 60 * 12 && gm && !gm->游戏进行 && !panel(); ++i) {
            if (auto* chooser = ChooseCardManager::instance.get(); chooser && chooser->choosing())
                battle_testing::pressStart();
            frames(1);
        }
        frames(1);
        return gm;
    }
    DialogLevel* panel() { return world->findObjectOfType<DialogLevel>(); }
    // A click anywhere, then `gap` frames.
    void click(int gap = 2) {
        clickAside(*world);
        frames(gap);
    }
    bool running() { return GameManagement::instance && GameManagement::instance->游戏进行; }
    Neighbour* neighbour() {
        auto* o = world->findIncludingInactive("HUD/DialogUI/DialogPanel-Level/Neighbour");
        return o ? o->getComponent<Neighbour>() : nullptr;
    }
    std::string neighbourLine() {
        auto* n = neighbour();
        auto* b = n ? n->bubble() : nullptr;
        return b ? b->shownText() : "";
    }
    int played(const std::string& prefix) {
        return static_cast<int>(
            std::count_if(eng::audio().played.begin(), eng::audio().played.end(),
                          [&](const std::string& k) { return k.rfind(prefix, 0) == 0; }));
    }
};

TEST(DialogueScripts, EachListedLevelHasItsScriptWithItsClicksAndNoOtherLevelHasOne) {
    for (const auto& [level, clicks] : kClicks) {
        const DialogScript* s = DialogScripts::find(DialogScripts::nameFor(level));
        ASSERT_NE(s, nullptr) << level;
        EXPECT_EQ(static_cast<int>(s->steps.size()) + 1, clicks) << level;
        for (const auto& step : s->steps)
            for (const auto& a : step) {
                if (a.kind != Kind::Show) {
                    EXPECT_FALSE(a.text.empty()) << level;
                }
            }
    }
    for (int level : LevelController::levelNumbers())
        EXPECT_EQ(DialogScripts::find(DialogScripts::nameFor(level)) != nullptr,
                  kClicks.count(level) == 1)
            << level;
    // The shipped file reads without a single complaint.
    eng::log::clearHistory();
    DialogScripts::resetStatics();
    DialogScripts::find("LevelDialog1");
    for (const auto& line : eng::log::history())
        EXPECT_LT(line.level, eng::LogLevel::Warning) << line.text;
}

TEST(DialogueScripts, TheGivenLinesStandAsWritten) {
    struct Line {
        int level;
        size_t step;
        Kind kind;
        const char* text;
    };
    // clang-format off
    const std::vector<Line> lines = {
        {1, 0, Kind::Talk, "欢迎来到萤川冒险模式"},
        {1, 1, Kind::Talk, "这部分的关卡大多为基础内容，并有更深度的机制教学"},
        {1, 2, Kind::Talk, "如果想体验本游戏特色，请游玩环境模式"},
        {1, 3, Kind::Talk, "冒险模式仅供解锁植物"},
        {1, 4, Kind::SmallTalk, "游戏愉快！"},
        {6, 0, Kind::Talk, "在萤川中，植物可以根据环境进行变种。"},
        {6, 1, Kind::Talk, "让我们用一棵原始树桩作演示"},
        {6, 2, Kind::Talk, "现在种下一棵原始树桩"},
        {6, 3, Kind::Talk, "它变成了火炬树桩！\n这就是环境变种机制。"},
        {7, 0, Kind::Pea, "为什么我看到了鸡？"},
        {8, 3, Kind::SmallTalk, "一击毙命！"},
        {51, 0, Kind::Pea, "欢迎来到森林环境！"},
        {54, 1, Kind::SmallTalk, "通过地刺进行穿透攻击吧"},
        {241, 0, Kind::Talk, "随机礼盒可以产生随机植物！"},
        {201, 6, Kind::SmallTalk, "加油吧！"},
        {202, 5, Kind::SmallTalk, "战斗！"},
        {202, 6, Kind::SmallTalk, "加油吧！"},
    };
    // clang-format on
    for (const auto& l : lines) {
        const DialogScript* s = DialogScripts::find(DialogScripts::nameFor(l.level));
        ASSERT_NE(s, nullptr);
        ASSERT_LT(l.step, s->steps.size()) << l.level;
        const auto& step = s->steps[l.step];
        auto it = std::find_if(step.begin(), step.end(),
                               [&](const DialogAction& a) { return a.kind == l.kind; });
        ASSERT_NE(it, step.end()) << l.level << " step " << l.step;
        EXPECT_EQ(it->text, l.text) << l.level << " step " << l.step;
    }
}

TEST(DialogueScripts, BrokenEntriesAreReportedWhereTheyStandAndTheRestIsKept) {
    struct Case {
        const char* json;
        std::vector<size_t> stepSizes;  // per script "LevelDialog1"; empty: no script
        const char* problem;            // part of the one problem reported
    };
    const std::string longLine(DialogScripts::kMaxLineChars + 5, 'x');
    // clang-format off
    const std::vector<Case> cases = {
        {R"({"LevelDialog1": {"steps": [["show", {"talk": "a"}], [{"sing": "b"}], [{"talk": "c"}]]}})",
         {2, 0, 1}, "/LevelDialog1/steps/1/0: unknown action \"sing\""},
        {R"({"LevelDialog1": {"steps": [7, [{"talk": "c"}]]}})", {0, 1}, "/LevelDialog1/steps/0"},
        {R"({"LevelDialog1": {"steps": [[{"plant": "../Zombies/Gargantuar"}]]}})", {0},
         "is not a plant name"},
        {R"({"LevelDialog1": {"steps": [[{"talk": 5}]]}})", {0}, "/LevelDialog1/steps/0/0/talk"},
        {R"({"LevelDialog1": {"steps": [[{"talk": "a", "pea": "b"}]]}})", {0}, "2 keys"},
        {R"({"LevelDialog1": {"lines": []}})", {}, "/LevelDialog1/steps: is missing"},
        {R"({"LevelDialog1": []})", {}, "a script should be an object"},
        {R"([1, 2])", {}, "the scripts should be an object"},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::vector<std::string> problems;
        auto table = DialogScripts::read(eng::Json::parse(c.json), "d.json", problems);
        auto it = table.find("LevelDialog1");
        if (c.stepSizes.empty()) {
            EXPECT_EQ(it, table.end()) << c.json;
        } else {
            ASSERT_NE(it, table.end()) << c.json;
            std::vector<size_t> sizes;
            for (const auto& step : it->second.steps) sizes.push_back(step.size());
            EXPECT_EQ(sizes, c.stepSizes) << c.json;
        }
        ASSERT_EQ(problems.size(), 1u) << c.json;
        EXPECT_EQ(problems[0].rfind("d.json: ", 0), 0u) << problems[0];
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
    std::vector<std::string> problems;
    auto table = DialogScripts::read(
        eng::Json::parse("{\"LevelDialog1\": {\"steps\": [[{\"talk\": \"" + longLine + "\"}]]}}"),
        "d.json", problems);
    EXPECT_EQ(table.at("LevelDialog1").steps[0][0].text.size(), DialogScripts::kMaxLineChars);
    EXPECT_EQ(problems.size(), 1u);
}

// Every level of the table, played: a level with a script waits for exactly its clicks with the
// neighbour hidden until the first; a level without one is running once the pan is over.
TEST_F(DialogueTest, EveryLevelWithAScriptWaitsForItsClicksAndNoOtherLevelWaits) {
    for (int level : LevelController::levelNumbers()) {
        auto* gm = openBattle(level);
        ASSERT_NE(gm, nullptr) << level;
        auto it = kClicks.find(level);
        if (it == kClicks.end()) {
            EXPECT_TRUE(running()) << level;
            EXPECT_TRUE(!panel()) << level << ": the panel hides in its first frame";
            continue;
        }
        ASSERT_NE(panel(), nullptr) << level;
        frames(30);
        EXPECT_FALSE(running()) << level;
        auto* n = neighbour();
        ASSERT_NE(n, nullptr) << level;
        EXPECT_FALSE(n->gameObject().activeSelf()) << level;
        for (int c = 1; c < it->second; ++c) click();
        EXPECT_FALSE(running()) << level << " after " << it->second - 1 << " clicks";
        click();
        EXPECT_TRUE(running()) << level << " after " << it->second << " clicks";
    }
}

TEST_F(DialogueTest, TheBattleStartsOnceAtTheEndAndThePanelGoesAfterOneAndAHalfSeconds) {
    int starts = 0;
    EventHandler::GameStart.add([&] { ++starts; });
    ASSERT_NE(openBattle(3), nullptr);  // three clicks: show + talk, talk, the end
    auto* d = panel();
    ASSERT_NE(d, nullptr);
    // Holding the button down is one click, however long it is held.
    eng::InputEvent down;
    down.kind = eng::InputEvent::Kind::PointerDown;
    down.screen = {4, 4};
    world->input().feed(down);
    frames(20);
    eng::InputEvent up = down;
    up.kind = eng::InputEvent::Kind::PointerUp;
    world->input().feed(up);
    frames(1);
    EXPECT_EQ(d->count, 2);
    click();
    EXPECT_FALSE(running());
    EXPECT_EQ(starts, 0);
    click();
    EXPECT_TRUE(running());
    EXPECT_EQ(starts, 1);
    const int after = d->count;
    // Clicks while the neighbour leaves do nothing, and start nothing again.
    for (int i = 0; i < 10; ++i) click(6);  // about 1.1 s
    EXPECT_EQ(d->count, after);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(d->gameObject().activeInHierarchy());
    seconds(0.5);
    EXPECT_FALSE(d->gameObject().activeInHierarchy());
    EXPECT_FALSE(neighbour()->gameObject().activeSelf());  // his leave animation has ended
    EXPECT_EQ(starts, 1);
}

TEST_F(DialogueTest, PressesOnAnOpenSettingsPanelAreNotDialogueClicks) {
    ASSERT_NE(openBattle(3), nullptr);
    auto* d = panel();
    ASSERT_NE(d, nullptr);
    click();
    ASSERT_EQ(d->count, 2);
    // The panel can be up while the dialogue waits (opened in the frame the pan ended).
    auto* settings = componentOn<LoginUIManagement>("SettingsCanvas");
    ASSERT_NE(settings, nullptr);
    settings->ShowGameSettings();
    frames(1);
    auto pressOn = [&](const char* path) {
        auto* o = world->findIncludingInactive(path);
        ASSERT_NE(o, nullptr) << path;
        const eng::Rect r = o->getComponent<eng::RectTransform>()->pixelRect();
        for (auto kind : {eng::InputEvent::Kind::PointerMove, eng::InputEvent::Kind::PointerDown,
                          eng::InputEvent::Kind::PointerUp}) {
            eng::InputEvent e;
            e.kind = kind;
            e.screen = {r.x + r.w / 2, r.y + r.h / 2};
            world->input().feed(e);
            frames(1);
        }
    };
    const bool collect = GameManagement::CollectSun;
    pressOn("SettingsCanvas/Panel/Box/CollectSun");
    EXPECT_NE(GameManagement::CollectSun, collect);  // the press reached the panel
    pressOn("SettingsCanvas/Panel/Box/Close");
    EXPECT_FALSE(settings->shown());
    EXPECT_EQ(d->count, 2);
    // The next click on the lawn goes on with the dialogue.
    click();
    EXPECT_EQ(d->count, 3);
}

TEST_F(DialogueTest, LevelSixPlantsAPrimitiveStumpAndTurnsItIntoATorchwood) {
    ASSERT_NE(openBattle(6), nullptr);
    click();
    click();
    auto* cell = panel()->demonstrationCell();
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->havePlanted);
    click();  // third: the primitive stump
    ASSERT_TRUE(cell->nowPlant);
    EXPECT_EQ(cell->nowPlant->plantStruct.plantName, "Wood");
    eng::Ref<Plant> wood = cell->nowPlant;
    click();  // fourth: swapped for the torchwood
    ASSERT_TRUE(cell->nowPlant);
    EXPECT_EQ(cell->nowPlant->plantStruct.plantName, "Torchwood");
    EXPECT_FALSE(wood);
    while (!running() && panel()) click();
    EXPECT_TRUE(running());
    ASSERT_TRUE(cell->nowPlant);
    EXPECT_EQ(cell->nowPlant->plantStruct.plantName, "Torchwood");
    ASSERT_EQ(PlantManagement::livePlants().size(), 1u);
    EXPECT_EQ(PlantManagement::livePlants()[0], cell->nowPlant.get());
}

TEST_F(DialogueTest, ACraterOnTheDemonstrationCellPlantsNothingAndTheScriptGoesOn) {
    ASSERT_NE(openBattle(6), nullptr);
    auto* cell = panel()->demonstrationCell();
    ASSERT_NE(cell, nullptr);
    cell->SpawnCrater();
    eng::log::clearHistory();
    for (int c = 1; c < kClicks.at(6); ++c) click();
    EXPECT_FALSE(cell->havePlanted);
    EXPECT_TRUE(PlantManagement::livePlants().empty());
    bool told = false;
    for (const auto& line : eng::log::history())
        told = told || line.text.find("Torchwood") != std::string::npos;
    EXPECT_TRUE(told);
    click();
    EXPECT_TRUE(running());
}

TEST_F(DialogueTest, TheNeighbourShowsHisLineAtTheAnimationsCueWithHisVoice) {
    ASSERT_NE(openBattle(2), nullptr);
    const int voicesBefore = played("Sounds/Neighbour/Neighbour_Talk");
    click(1);  // show + talk
    EXPECT_TRUE(neighbour()->gameObject().activeSelf());
    EXPECT_EQ(neighbourLine(), "");  // he walks in first; the bubble waits for the cue
    seconds(1.2);
    const std::string first = neighbourLine();
    EXPECT_NE(first.find("向日葵"), std::string::npos) << first;
    EXPECT_EQ(played("Sounds/Neighbour/Neighbour_Talk"), voicesBefore + 1);
    click(1);  // the click takes the line away; the next one comes at the next cue
    EXPECT_EQ(neighbourLine(), "");
    seconds(1.5);
    EXPECT_NE(neighbourLine().find("难度"), std::string::npos) << neighbourLine();
    click(1);  // a short exclamation, with a short voice
    seconds(1);
    EXPECT_EQ(neighbourLine(), "难度越高，阳光越少！");
    EXPECT_EQ(played("Sounds/Neighbour/Neighbour_Short"), 1);
}

TEST_F(DialogueTest, TalkingTwiceBeforeTheCueShowsOnlyTheSecondLine) {
    ASSERT_NE(openBattle(4), nullptr);
    auto* n = neighbour();
    ASSERT_NE(n, nullptr);
    n->gameObject().setActive(true);
    seconds(1);  // in and idle
    n->talk("第一句");
    n->talk("第二句");
    std::vector<std::string> seen;
    for (int i = 0; i < 90; ++i) {
        frames(1);
        const std::string line = neighbourLine();
        if (!line.empty() && (seen.empty() || seen.back() != line)) seen.push_back(line);
    }
    EXPECT_EQ(seen, std::vector<std::string>{"第二句"});
}

TEST_F(DialogueTest, ALineForAShownBubbleWaitsForTheNextClick) {
    ASSERT_NE(openBattle(7), nullptr);
    auto* pea = panel()->peaSpeechBubble->getComponent<SpeechBubble>();
    EXPECT_EQ(pea->shownText(), "点击任意位置以开始对话");  // the panel opens with the prompt
    click();                                                // show + the pea's line
    EXPECT_EQ(pea->shownText(), "为什么我看到了鸡？");
    pea->showDialog("后来的话");
    frames(10);
    EXPECT_EQ(pea->shownText(), "为什么我看到了鸡？");
    click();
    EXPECT_EQ(pea->shownText(), "后来的话");
}

TEST_F(DialogueTest, AMissingVoiceIsNamedInTheLogAndTheLinesStillComeAndEnd) {
    // The source assets only: no rendered sounds at all.
    eng::resources::setRoots({LAWN_SOURCE_ASSETS});
    eng::resources::clearCache();
    eng::setAudio(eng::createHeadlessAudio());  // a device that has loaded no clips yet
    ASSERT_NE(openBattle(4), nullptr);
    eng::log::clearHistory();
    click(1);
    seconds(1.2);
    EXPECT_NE(neighbourLine().find("手套"), std::string::npos) << neighbourLine();
    bool named = false;
    for (const auto& line : eng::log::history())
        named = named || line.text.find("Sounds/Neighbour/Neighbour_Talk") != std::string::npos;
    EXPECT_TRUE(named);
    click();
    EXPECT_TRUE(running());
    eng::resources::clearCache();
    eng::setAudio(eng::createHeadlessAudio());
}

TEST_F(DialogueTest, TheSquashPropFallsFourUnitsInASixthOfASecondAndStaysWhereItLands) {
    auto* o = world->spawn("Prefabs/Plants/SquashForDialog", eng::Vec2{1, -0.5f}, 0);
    ASSERT_NE(o, nullptr);
    auto* squash = o->getComponent<SquashForDialog>();
    ASSERT_NE(squash, nullptr);
    EXPECT_FLOAT_EQ(o->position().y, 3.5f);
    EXPECT_NEAR(squash->velocity.y, -23.95f, 0.01f);
    frames(5);
    EXPECT_TRUE(squash->drop);
    EXPECT_LT(o->position().y, 3.5f);
    seconds(1);
    EXPECT_FALSE(squash->drop);
    EXPECT_FLOAT_EQ(o->position().y, -0.5f);
    EXPECT_FLOAT_EQ(o->position().x, 1);
    EXPECT_TRUE(PlantManagement::livePlants().empty());  // a prop, not a plant of the lawn
}

}  // namespace
