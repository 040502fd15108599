// Achievements: the device-wide file, the queue that handles one report every 1.1 s, and the
// pop-up that leaves by itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontend_fixture.h"
#include "platform/json.h"
#include "platform/ui.h"
#include "progress/achievement_manager.h"
#include "progress/achievement_ui.h"
#include "progress/level_manager_static.h"
#include "progress/set_achievement.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// Helpers that look at the achievements from three sides: the file on disk, the pop-ups in the
// world and the manager's list in memory.
class AchievementsTest : public testing_support::WorldTest {
  protected:
    // Read in binary mode, so comparisons see the exact bytes, line ends included. A file that
    // does not exist gives an empty string.
    std::string fileText() const {
        std::ifstream in(dataDir / "achievements.json", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Names and flags as the file holds them now.
    std::vector<std::pair<std::string, bool>> onDisk() const {
        std::vector<std::pair<std::string, bool>> out;
        auto list = progress::parseAchievements(fileText(), nullptr);
        // Text that does not parse yields an empty list, which the callers' size or equality
        // checks then report as a failure.
        if (list)
            for (auto& a : *list) out.push_back({a.name, a.isCompleted});
        return out;
    }
    void writeFile(const std::string& text) {
        std::ofstream(dataDir / "achievements.json", std::ios::binary) << text;
    }
    int popups() const {
        int n = 0;
        // A destroyed object can still be listed among the roots, so it is left out of the count.
        // Each comparison adds 0 or 1.
        for (auto& r : world->roots()) n += r->name() == "ShowAchievement" && !r->destroyed();
        return n;
    }
    // A name the manager does not know counts as not completed instead of dereferencing null.
    bool completed(const std::string& name) {
        auto* a = AchievementManager::find(name);
        return a && a->isCompleted;
    }
};

// Follows one report through every output: the stored flags, the pop-up with its label, the log
// line and the layout of the file.
TEST_F(AchievementsTest, FirstReportCreatesTheFileShowsThePopupAndWritesThrough) {
    SetAchievement::SetAchievementCompleted("百花齐放、百家争鸣");
    frames(1);
    auto disk = onDisk();
    // Asserted rather than expected, because the loop below indexes eight entries.
    ASSERT_EQ(disk.size(), 8u);
    const auto& defaults = progress::defaultAchievements();
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(disk[i].first, defaults[i].name);
        // Only the reported achievement, first in the defaults, may be set; the other seven must
        // be written as open.
        EXPECT_EQ(disk[i].second, i == 0) << disk[i].first;
    }
    ASSERT_EQ(popups(), 1);
    auto* label = SetAchievement::FindChildByName(world->find("ShowAchievement"), "成就描述");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getComponent<eng::Label>()->text, "百花齐放、百家争鸣");
    EXPECT_TRUE(eng::log::contains("成就 '百花齐放、百家争鸣' 已完成"));
    // Written indented, members in their order.
    EXPECT_NE(fileText().find("{\n  \"achievements\": [\n    {\n      \"name\": "),
              std::string::npos);
}

// The three reports are due at 0, 1.1 and 2.2 s. The steps sample 0.05 s before and after each
// later one, so handling that comes early or late both fail.
TEST_F(AchievementsTest, ReportsInOneFrameAreHandledOneEvery1_1Seconds) {
    for (const char* n : {"9990", "如听仙乐耳暂明", "我不是毒神"})
        SetAchievement::SetAchievementCompleted(n);
    struct Step {
        double until;  // seconds since the reports
        bool a, b, c;
    };
    // clang-format off
    const Step steps[] = {
        {0.05, true,  false, false},
        {1.05, true,  false, false},
        {1.15, true,  true,  false},
        {2.15, true,  true,  false},
        {2.25, true,  true,  true},
    };
    // clang-format on
    double t = 0;
    for (const auto& s : steps) {
        // The steps hold absolute times, so only the difference is run: from 0.05 to 1.05 that is
        // 1.0 s.
        seconds(s.until - t);
        t = s.until;
        EXPECT_EQ(completed("9990"), s.a) << t;
        EXPECT_EQ(completed("如听仙乐耳暂明"), s.b) << t;
        EXPECT_EQ(completed("我不是毒神"), s.c) << t;
    }
    // A report made while the worker waits joins the same run: handled at 3.3 s, 1.1 s after
    // the third.
    SetAchievement::SetAchievementCompleted("青篱守望退化版");
    // The loop ended at 2.25 s, so this reaches 3.15 s, still before the fourth report is due; the
    // next 0.2 s passes 3.3 s.
    seconds(0.9);
    EXPECT_FALSE(completed("青篱守望退化版"));
    seconds(0.2);
    EXPECT_TRUE(completed("青篱守望退化版"));
    // Now at 4.55 s, more than 1.1 s after the fourth report was handled: the worker must have
    // ended its run and left the queue empty.
    seconds(1.2);
    EXPECT_FALSE(SetAchievement::isProcessing);
    EXPECT_TRUE(SetAchievement::achievementQueue.empty());
}

// The second report is handled at 1.1 s, so at 1.6 s its pop-up has had half a second to slide in.
TEST_F(AchievementsTest, PopupsStillShownKeepTheirPlaceAndANewOneStopsBelow) {
    for (const char* n : {"9990", "如听仙乐耳暂明"}) SetAchievement::SetAchievementCompleted(n);
    seconds(1.6);  // the second has slid in while the first still shows
    // Collected in root order; the checks below need the older pop-up to come first.
    std::vector<float> ys;
    for (auto& r : world->roots())
        if (r->name() == "ShowAchievement" && !r->destroyed())
            ys.push_back(r->find("Banner")->getComponent<eng::RectTransform>()->anchoredPosition.y);
    ASSERT_EQ(ys.size(), 2u);
    EXPECT_FLOAT_EQ(ys[0], -24);
    // One pop-up's step lower: -174 against -24 for the first.
    EXPECT_FLOAT_EQ(ys[1], -24 - 150);
}

// A repeat of a completed achievement and a name outside the list must both pass through the queue
// without a pop-up, a log line or a new entry.
TEST_F(AchievementsTest, RepeatedAndUnknownReportsShowNothingMore) {
    for (int i = 0; i < 5; ++i) SetAchievement::SetAchievementCompleted("9990");
    SetAchievement::SetAchievementCompleted("我是幸运礼盒！我才是幸运礼盒！");
    int most = 0;
    // Six reports 1.1 s apart take until 5.5 s to handle; 480 frames are 8 s at 60 frames a
    // second. The count is taken every frame because a pop-up removes itself, so a look at the end
    // alone would miss an extra one.
    for (int i = 0; i < 8 * 60; ++i) {
        frames(1);
        most = std::max(most, popups());
    }
    EXPECT_EQ(most, 1);
    int shown = 0;
    // Compares the whole line and sums the matches, since a plain contains() could not tell one
    // completion from five.
    for (auto& l : eng::log::history()) shown += l.text == "成就 '9990' 已完成";
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(AchievementManager::achievements().size(), 8u);
    EXPECT_EQ(AchievementManager::find("我是幸运礼盒！我才是幸运礼盒！"), nullptr);
}

// With the time scale at 0, scaled time stands still, so the slide and the removal have to run on
// real time.
TEST_F(AchievementsTest, ThePopupRemovesItselfEvenWhenTheGameIsFrozen) {
    world->clock().setTimeScale(0);  // the end screen freezes the battle
    SetAchievement::SetAchievementCompleted("梦开始的地方！");
    frames(1);
    ASSERT_EQ(popups(), 1);
    auto* banner = world->find("ShowAchievement/Banner");
    ASSERT_NE(banner, nullptr);
    seconds(1.0);
    ASSERT_EQ(popups(), 1);
    // Shown: slid down to its place under the top edge.
    EXPECT_FLOAT_EQ(banner->getComponent<eng::RectTransform>()->anchoredPosition.y, -24);
    // 3.5 s after the first frame in total, by when the pop-up must have gone.
    seconds(2.5);
    EXPECT_EQ(popups(), 0);
    EXPECT_TRUE(completed("梦开始的地方！"));
}

// Loads two files that differ from the defaults and expects the stored order, flags and unknown
// entries to survive, with missing defaults added at the end.
TEST_F(AchievementsTest, StoredOrderExtraEntriesAndFlagsAreKept) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::pair<std::string, bool>> expected;
    };
    const auto& d = progress::defaultAchievements();
    std::vector<progress::Achievement> older;
    for (auto& a : d)
        if (a.name != "我不是毒神") older.push_back(a);
    // A flag set in the middle of the list shows that completion is carried over rather than
    // rebuilt from the defaults.
    older[1].isCompleted = true;
    std::vector<progress::Achievement> shuffled(d.rbegin(), d.rend());
    // Inserted near the front, so an entry unknown to the defaults has to keep its position as
    // well as its flag.
    shuffled.insert(shuffled.begin() + 2, {"旧版本的成就", "以前的版本写下的", true});
    shuffled[0].isCompleted = true;
    std::vector<std::pair<std::string, bool>> olderExpected, shuffledExpected;
    for (auto& a : older) olderExpected.push_back({a.name, a.isCompleted});
    olderExpected.push_back({"我不是毒神", false});  // appended at the end
    // Every default is already present, so nothing is appended and nine entries are expected.
    for (auto& a : shuffled) shuffledExpected.push_back({a.name, a.isCompleted});
    const Case cases[] = {
        {"an older file", progress::writeAchievements(older), olderExpected},
        {"reordered with an extra entry", progress::writeAchievements(shuffled), shuffledExpected},
    };
    for (const auto& c : cases) {
        // The manager's state is static and would carry the previous case's list into this one.
        eng::statics::resetAll();
        writeFile(c.file);
        AchievementManager::LoadAchievements();
        std::vector<std::pair<std::string, bool>> mem;
        for (auto& a : AchievementManager::achievements()) mem.push_back({a.name, a.isCompleted});
        EXPECT_EQ(mem, c.expected) << c.what;
        // Loading alone has to write the merged list back: in the older file's case the appended
        // entry is not in the text written above.
        EXPECT_EQ(onDisk(), c.expected) << c.what;
    }
}

TEST_F(AchievementsTest, ADamagedFileIsKeptAsideAndNothingElseIsLost) {
    LevelManagerStatic::SetLevelCompleted(3);
    // Level progress lives in its own file; its write time is compared at the end to prove that
    // repairing the achievements did not touch it.
    const fs::path slot = dataDir / "Archive" / "Player" / "levelStatus.json";
    ASSERT_TRUE(fs::exists(slot));
    const auto slotBefore = fs::last_write_time(slot);
    // Four kinds of damage: text cut off inside a value, an object where the list belongs, an
    // array at the top level, and a number in place of a flag.
    const std::string damaged[] = {
        "{\"achievements\": [{\"name\": \"9990\", \"isCompleted\": tru",
        "{\"achievements\": {\"name\": \"9990\"}}",
        "[1, 2, 3]",
        "{\"achievements\": [{\"name\": \"9990\", \"description\": \"\", \"isCompleted\": 1}]}",
    };
    for (const auto& text : damaged) {
        eng::statics::resetAll();
        // Clears the previous round's copy, so the comparison below can only match the text of
        // this round.
        fs::remove(dataDir / "achievements.json.broken-1");
        writeFile(text);
        // The report is what makes the manager meet the damaged file; no explicit load is needed.
        SetAchievement::SetAchievementCompleted("9990");
        frames(1);
        std::ifstream kept(dataDir / "achievements.json.broken-1", std::ios::binary);
        std::stringstream s;
        s << kept.rdbuf();
        EXPECT_EQ(s.str(), text);
        auto disk = onDisk();
        ASSERT_EQ(disk.size(), 8u) << text;
        // The file starts over from the defaults and holds just the new report, even where the
        // damaged text already named that achievement.
        for (auto& [name, done] : disk) EXPECT_EQ(done, name == "9990") << text;
        EXPECT_TRUE(eng::log::contains("is damaged", eng::LogLevel::Warning)) << text;
    }
    EXPECT_EQ(fs::last_write_time(slot), slotBefore);
    EXPECT_TRUE(LevelManagerStatic::IsLevelCompleted(3));
}

}  // namespace

namespace {

class AchievementListTest : public frontend_testing::MenuTest {};

// Checks that the open list redraws itself after a save and that closing it sends the scroll
// position back to the top.
TEST_F(AchievementListTest, RowsAreGoldWhenDoneGreyWhenOpenAndFollowEachSave) {
    ASSERT_TRUE(load("Login"));
    auto* ui = AchievementUI::Instance.get();
    ASSERT_NE(ui, nullptr);
    // The list as the menu button opens it.
    clickUi("Canvas/BottomBar/Achievements");
    ASSERT_TRUE(shown("AchievementScreen/Screen"));
    frames(2);  // the launch report is handled
    auto rowColours = [&] {
        std::vector<std::pair<std::string, eng::Color>> out;
        auto* content = ui->contentPanel.get();
        for (size_t i = 0; i < content->childCount(); ++i) {
            auto* row = content->child(i);
            // Rows replaced by a redraw may still be children until they are removed, and would be
            // counted twice.
            if (row->destroyed()) continue;
            auto* name = row->find("成就名")->getComponent<eng::Label>();
            out.push_back({name->text, name->color});
        }
        return out;
    };
    // Gold is 235 and 4 out of 255 in green and blue, written as floats because the colours are
    // compared exactly.
    const eng::Color gold{1, 0.92156863f, 0.015686275f, 1}, grey{0.5f, 0.5f, 0.5f, 1};
    auto rows = rowColours();
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0].first, "百花齐放、百家争鸣");
    EXPECT_EQ(rows[0].second, gold);
    for (size_t i = 1; i < 8; ++i) EXPECT_EQ(rows[i].second, grey) << rows[i].first;

    SetAchievement::SetAchievementCompleted("9990");
    // Long enough for the 1.1 s spacing after the launch report, which was handled first.
    seconds(1.2);
    rows = rowColours();
    ASSERT_EQ(rows.size(), 8u);
    // The finished row changes colour but keeps its place in the list.
    EXPECT_EQ(rows[3].first, "9990");
    EXPECT_EQ(rows[3].second, gold);

    // Scrolled down, then left: the list glides back to its top over 0.8 s and stops there.
    auto* scroll =
        world->find("AchievementScreen/Screen/Box/List")->getComponent<eng::ScrollView>();
    // 0 is the bottom of the list and 1 the top.
    scroll->setVerticalNormalizedPosition(0);
    clickUi("AchievementScreen/Screen/Box/Close");
    // The screen hides at once, while the glide goes on behind it with vertical scrolling switched
    // off.
    EXPECT_FALSE(shown("AchievementScreen/Screen"));
    EXPECT_FALSE(scroll->vertical);
    seconds(0.4);
    // Halfway through the glide; the wide band checks that it is under way without fixing its
    // easing.
    EXPECT_GT(scroll->verticalNormalizedPosition(), 0.2f);
    EXPECT_LT(scroll->verticalNormalizedPosition(), 0.8f);
    seconds(0.5);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
}

TEST_F(AchievementListTest, ContentHeightAndFirstRowFollowThePitch) {
    ASSERT_TRUE(load("Login"));
    auto* ui = AchievementUI::Instance.get();
    ASSERT_NE(ui, nullptr);
    // The offset is negative because rows run downwards; it is set before the rows are generated
    // so that they use it.
    ui->yOffset = -562;
    ui->GenerateAchievements();
    frames(1);
    auto* content = ui->contentPanel.get();
    // Eight rows of 562 each.
    EXPECT_FLOAT_EQ(content->getComponent<eng::RectTransform>()->sizeDelta.y, 4496);
    ASSERT_EQ(content->childCount(), 8u);
    auto* first = content->child(0)->getComponent<eng::RectTransform>();
    // 2248 is half the content height, so positions count from the middle and the first row hangs
    // from the top edge with a gap of 57.
    EXPECT_FLOAT_EQ(first->anchoredPosition.y, 2248 - first->sizeDelta.y - 57);
    EXPECT_FLOAT_EQ(content->child(7)->getComponent<eng::RectTransform>()->anchoredPosition.y,
                    first->anchoredPosition.y - 7 * 562);
}

}  // namespace
