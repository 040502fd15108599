/*
 * Checks file storage, saved preferences, the random generator and the log history through their
 * public calls. File and preference tests write a value and then read it back, reload it or look
 * on disk, so the result does not rest on the call's return value alone. The random and log tests
 * need no world and run as plain tests.
 */
#include <fstream>
#include <set>

#include "platform/files.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "test_support.h"

using namespace eng;

using FilesTest = testing_support::WorldTest;

TEST_F(FilesTest, WritesAreAtomicAndStayInsideTheDataFolder) {
    ASSERT_TRUE(files::writeText("Archive/玩家一/levelStatus.json", "{\"1\": true}"));
    EXPECT_EQ(files::readText("Archive/玩家一/levelStatus.json"), "{\"1\": true}");
    ASSERT_TRUE(files::writeText("Archive/玩家一/levelStatus.json", "{}"));
    EXPECT_EQ(files::readText("Archive/玩家一/levelStatus.json"), "{}");
    EXPECT_FALSE(files::exists("Archive/玩家一/levelStatus.json.tmp"));
    EXPECT_EQ(files::listDirectories("Archive"), std::vector<std::string>{"玩家一"});
    // The last path starts inside the data folder but leaves it: the first ".." cancels "Archive"
    // and the second climbs above the root. Looking only at how a path begins would let it
    // through.
    for (const char* bad : {"../outside.txt", "/tmp/abs.txt", "Archive/../../x"}) {
        EXPECT_FALSE(files::writeText(bad, "x")) << bad;
        EXPECT_FALSE(files::resolve(bad).has_value()) << bad;
    }
    EXPECT_FALSE(std::filesystem::exists(dataDir.parent_path() / "outside.txt"));
}

TEST_F(FilesTest, DamagedFileIsKeptAsideNotOverwritten) {
    files::writeText("achievements.json", "garbage");
    auto aside = files::keepAside("achievements.json");
    ASSERT_TRUE(aside.has_value());
    EXPECT_FALSE(files::exists("achievements.json"));
    // The returned path is opened directly, not through files::readText, so it has to be usable as
    // it stands.
    std::ifstream in(*aside);
    std::string body((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(body, "garbage");
}

TEST_F(FilesTest, PreferencesPersistAndSurviveACorruptFile) {
    EXPECT_FLOAT_EQ(prefs::getFloat("MusicVolume", 0.6f), 0.6f);
    prefs::setFloat("MusicVolume", 0.25f);
    prefs::reload();
    EXPECT_FLOAT_EQ(prefs::getFloat("MusicVolume", 0.6f), 0.25f);
    files::writeText("prefs.json", "{not json");
    prefs::reload();
    // With the file unreadable, the caller's default 0.6 comes back instead of the stored 0.25.
    // The damaged text is kept under another name, and the next set must be able to save again.
    EXPECT_FLOAT_EQ(prefs::getFloat("MusicVolume", 0.6f), 0.6f);
    EXPECT_TRUE(files::exists("prefs.json.broken-1"));
    prefs::setFloat("SFXVolume", 1.0f);
    prefs::reload();
    EXPECT_FLOAT_EQ(prefs::getFloat("SFXVolume", 0.6f), 1.0f);
}

TEST(RandomTest, IntegerDrawsExcludeTheTopAndRealDrawsReachBothEnds) {
    Random r(42);
    std::set<int> seen;
    // Each bound starts at the opposite end, so the first draw replaces both.
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        int v = r.range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
        float f = r.range(0.f, 1.f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_LE(lo, 0.001f);
    EXPECT_GE(hi, 0.999f);
    // An empty range (5, 5) and a reversed one (5, 2) both give the lower argument.
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 2), 5);
    Random a(7), b(7);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.next(), b.next());
}

TEST(LogTest, IndexedFormatAndHistory) {
    log::clearHistory();
    EXPECT_EQ(fmt::format("Undefined level: {0}", 21), "Undefined level: 21");
    log::warn("未找到音乐文件: Music_Day");
    EXPECT_TRUE(log::contains("未找到音乐文件", LogLevel::Warning));
    EXPECT_FALSE(log::contains("未找到音乐文件", LogLevel::Error));
}
