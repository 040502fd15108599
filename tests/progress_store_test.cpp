// The progress store on a real data folder: first run, slots, resets and deletion, and what it
// does with damaged files, hostile names and folders it cannot write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/json.h"
#include "platform/log.h"
#include "progress/level_manager_static.h"
#include "progress/level_status_file.h"
#include "progress/slot_name.h"
#include "test_support.h"

namespace {
namespace fs = std::filesystem;
using Store = LevelManagerStatic;

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// the same to the caller. Binary mode keeps every byte as it is on disk, which the comparisons of
// damaged files rely on.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces the whole content of an existing file. The stream is a temporary, so it is flushed and
// closed before the function returns and the store can read the text at once.
void spit(const fs::path& p, std::string_view text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Every file and folder below `root`, as relative paths.
std::vector<std::string> tree(const fs::path& root) {
    std::vector<std::string> out;
    // With an error code in place of an exception, a root that is missing gives an empty list.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         it != fs::recursive_directory_iterator(); ++it)
        out.push_back(fs::relative(it->path(), root).string());
    // Directory order is unspecified, so the sort is what makes two snapshots comparable with ==.
    // Only names are compared, not what the files hold.
    std::sort(out.begin(), out.end());
    return out;
}

class StoreTest : public testing_support::WorldTest {
  protected:
    fs::path archive() const { return dataDir / "Archive"; }
    fs::path progressOf(const std::string& slot) const {
        return archive() / slot / "levelStatus.json";
    }
    // A restart: the store forgets everything and reads the folder again.
    void restart() { Store::resetStatics(); }
    // Reads the slot's file directly, past whatever the store holds in memory. Text that does not
    // parse gives an empty list, so expecting 550 entries also proves that the file is well
    // formed.
    std::vector<Store::LevelInfo> onDisk(const std::string& slot) const {
        auto parsed = progress::parseLevelStatus(slurp(progressOf(slot)), nullptr);
        return parsed ? *parsed : std::vector<Store::LevelInfo>{};
    }
};

TEST_F(StoreTest, FirstRunOnAnEmptyFolderMakesTheDefaultSlot) {
    // Asking for the name is the first use of the store here, and it is enough to create the slot:
    // the file checks below depend on this call coming first.
    EXPECT_EQ(Store::GetCurrentSaveName(), "Player");
    EXPECT_EQ(slurp(archive() / "currentSave.txt"), "Player");
    auto text = slurp(progressOf("Player"));
    auto json = eng::Json::parse(text);
    // Entry i holds level i + 1, so the 550 entries run from level 1 to level 550.
    ASSERT_EQ(json["levels"].size(), 550u);
    for (size_t i = 0; i < 550; ++i) {
        EXPECT_EQ(json["levels"][i]["levelNumber"], static_cast<int>(i) + 1);
        EXPECT_EQ(json["levels"][i]["isCompleted"], false);
    }
    // Members in the written order, indented.
    EXPECT_LT(text.find("levelNumber"), text.find("isCompleted"));
    EXPECT_NE(text.find("\n  "), std::string::npos);
    EXPECT_TRUE(eng::log::contains("Current save file not found. Creating default save file."));
    EXPECT_TRUE(eng::log::contains("Default level status initialized."));
    EXPECT_FALSE(Store::writeFailed());
}

TEST_F(StoreTest, ProgressSurvivesARestartAndSlotsKeepTheirOwn) {
    Store::SetLevelCompleted(3);
    Store::CreateOrLoadSaveFile("小明");
    EXPECT_FALSE(Store::IsLevelCompleted(3));
    Store::SetLevelCompleted(5);
    // Dropping the store's memory here means that the slot name and the progress checked below can
    // only come from the files.
    restart();
    EXPECT_EQ(Store::GetCurrentSaveName(), "小明");
    EXPECT_TRUE(Store::IsLevelCompleted(5));
    EXPECT_FALSE(Store::IsLevelCompleted(3));
    Store::CreateOrLoadSaveFile("Player");
    EXPECT_TRUE(Store::IsLevelCompleted(3));
    EXPECT_EQ(Store::SaveNames(), (std::vector<std::string>{"Player", "小明"}));
}

TEST_F(StoreTest, ASlotWhoseFolderIsGoneComesBackWithDefaultProgress) {
    // The name is trimmed before use, so the spaces and the newline around it do not become part
    // of the folder's name. No such folder exists yet; asking for the current name creates it.
    spit(archive() / "currentSave.txt", "  Gone \n");
    EXPECT_EQ(Store::GetCurrentSaveName(), "Gone");
    EXPECT_EQ(onDisk("Gone").size(), 550u);
    EXPECT_TRUE(
        eng::log::contains("Level status file not found. Initializing default level status."));
}

TEST_F(StoreTest, NumbersWithoutAnEntryAreFalseAndChangeNothing) {
    // Completing the last valid level first puts a real file on disk to compare with. That save
    // also logs a message, so the log history is cleared before the loop; otherwise the check for
    // "saved to" would find it.
    Store::SetLevelCompleted(550);
    auto before = slurp(progressOf("Player"));
    eng::log::clearHistory();
    for (int n : {0, 551, -1}) {
        EXPECT_FALSE(Store::IsLevelCompleted(n)) << n;
        Store::SetLevelCompleted(n);
        EXPECT_FALSE(Store::IsLevelCompleted(n)) << n;
    }
    EXPECT_EQ(slurp(progressOf("Player")), before);
    EXPECT_FALSE(eng::log::contains("saved to"));
    EXPECT_TRUE(Store::IsLevelCompleted(550));
}

TEST_F(StoreTest, ResetsTouchLevelsOneToThreeHundredOnly) {
    // 300 and 301 sit on either side of the limit, and 352 lies well beyond it. After the reset to
    // won, 302 is still false because nothing ever set it, while 301 and 352 keep the values given
    // here.
    for (int n : {1, 300, 301, 352}) Store::SetLevelCompleted(n);
    Store::ResetAllLevelsToNotWin();
    EXPECT_FALSE(Store::IsLevelCompleted(1));
    EXPECT_FALSE(Store::IsLevelCompleted(300));
    EXPECT_TRUE(Store::IsLevelCompleted(301));
    EXPECT_TRUE(Store::IsLevelCompleted(352));
    Store::ResetAllLevelsToWin();
    restart();
    EXPECT_TRUE(Store::IsLevelCompleted(1));
    EXPECT_TRUE(Store::IsLevelCompleted(300));
    EXPECT_FALSE(Store::IsLevelCompleted(302));
    EXPECT_TRUE(Store::IsLevelCompleted(352));
}

TEST_F(StoreTest, DeletingTheOnlyTheCurrentAndAnotherSlot) {
    // Level 1 is completed in Player only, so finding it complete later shows that Player's own
    // progress was loaded when that slot took over.
    Store::SetLevelCompleted(1);
    Store::DeleteUserSaveFile("Player");  // the only slot stays
    EXPECT_TRUE(fs::exists(progressOf("Player")));
    EXPECT_TRUE(eng::log::contains("Cannot delete the only remaining save folder."));

    Store::CreateOrLoadSaveFile("Bob");
    Store::SetLevelCompleted(2);
    Store::CreateOrLoadSaveFile("Ann");
    Store::DeleteUserSaveFile("Bob");  // not current: current slot untouched
    EXPECT_FALSE(fs::exists(archive() / "Bob"));
    EXPECT_EQ(Store::GetCurrentSaveName(), "Ann");
    // Level 4 belongs to Ann. Once Ann is deleted it must read as false, or progress from the
    // deleted slot would have leaked into the one that takes over.
    Store::SetLevelCompleted(4);

    Store::DeleteUserSaveFile("Ann");  // current: the first listed other slot takes over
    EXPECT_FALSE(fs::exists(archive() / "Ann"));
    EXPECT_EQ(Store::GetCurrentSaveName(), "Player");
    EXPECT_EQ(slurp(archive() / "currentSave.txt"), "Player");
    EXPECT_TRUE(Store::IsLevelCompleted(1));
    EXPECT_FALSE(Store::IsLevelCompleted(4));
    Store::DeleteUserSaveFile("Nobody");  // silently nothing
    EXPECT_EQ(Store::SaveNames(), std::vector<std::string>{"Player"});
}

// Names that must never reach the file system as a path.
const std::vector<std::string> kHostileNames{
    "..",
    ".",
    "../victim",
    "../../victim",
    "/tmp",
    "/",
    "a/b",
    "a\\b",
    "..\\victim",
    ".hidden",
    "name.",
    "name ",
    std::string("a\0b", 3),
    "\x01start",
    "tab\tname",
    "del\x7f",
    "\xc2\x85next",
    "C:",
    "C:victim",
    "\xff\xfe",
    "\xc0\xaf",
    "\xed\xa0\x80",
    "\xe2\x80",
    std::string(300, 'a'),
    "...",
    "./victim",
    "victim/.",
    "\n",
};

TEST_F(StoreTest, HostileNamesCreateAndDeleteNothingOutsideTheArchive) {
    // A victim next to the archive that a climbing name would reach, and one inside the store.
    spit(dataDir / "victim" / "levelStatus.json", "keep");
    // The name ".." would lead to this file, since Archive/../levelStatus.json is levelStatus.json
    // in the data folder itself.
    spit(dataDir / "levelStatus.json", "keep");
    Store::SetLevelCompleted(7);
    // The snapshot is taken after the first save, so the archive and the Player slot are already
    // in it and any later difference comes from a hostile name. It lists names only, which is why
    // the victim's content is checked separately after the loop.
    const auto before = tree(dataDir);
    for (const auto& name : kHostileNames) {
        SCOPED_TRACE(testing::PrintToString(name));
        EXPECT_FALSE(progress::isSafeSlotName(name));
        Store::CreateOrLoadSaveFile(name);
        EXPECT_EQ(Store::GetCurrentSaveName(), "Player");
        // Deleting is tried as well as creating, because a name that climbs out of the archive
        // could remove a folder just as it could make one.
        Store::DeleteUserSaveFile(name);
        EXPECT_EQ(tree(dataDir), before);
    }
    EXPECT_EQ(slurp(dataDir / "victim" / "levelStatus.json"), "keep");
    EXPECT_TRUE(Store::IsLevelCompleted(7));
    // Plain names, including ones that merely look odd, are fine.
    for (std::string ok : {"Player", "小明", "a.b", "~", "x y", "😀"})
        EXPECT_TRUE(progress::isSafeSlotName(ok)) << ok;
}

TEST_F(StoreTest, ALinkInTheArchiveIsNotASlotAndIsNeverFollowed) {
    spit(dataDir / "outside" / "levelStatus.json", "keep");
    spit(dataDir / "outside" / "precious.txt", "keep");
    Store::SetLevelCompleted(1);
    // This link stands where a slot folder would and has a readable levelStatus.json behind it, so
    // only the fact that it is a link can rule it out as a slot.
    fs::create_directory_symlink(dataDir / "outside", archive() / "Link");
    // A slot with a link inside it: deleting the slot removes the link, not what it points at.
    Store::CreateOrLoadSaveFile("Other");
    fs::create_directory_symlink(dataDir / "outside", archive() / "Other" / "inner");
    // Player is made current again so that the refused switch to Link has a known slot to stay on,
    // and so that Other is not the current slot when it is deleted.
    Store::CreateOrLoadSaveFile("Player");

    EXPECT_EQ(Store::SaveNames(), (std::vector<std::string>{"Other", "Player"}));
    Store::CreateOrLoadSaveFile("Link");
    EXPECT_EQ(Store::GetCurrentSaveName(), "Player");
    Store::DeleteUserSaveFile("Link");
    Store::DeleteUserSaveFile("Other");
    EXPECT_FALSE(fs::exists(archive() / "Other"));
    EXPECT_EQ(slurp(dataDir / "outside" / "levelStatus.json"), "keep");
    EXPECT_EQ(slurp(dataDir / "outside" / "precious.txt"), "keep");

    // The link's name is now tried by way of the stored current slot, not a direct call. The store
    // must fall back to Player with its progress intact.
    spit(archive() / "currentSave.txt", "Link");
    restart();
    EXPECT_EQ(Store::GetCurrentSaveName(), "Player");
    EXPECT_TRUE(Store::IsLevelCompleted(1));
}

TEST_F(StoreTest, AnUnusableCurrentSaveNameFallsBackToPlayer) {
    // The two long entries have eleven characters each, one over the limit. The limit is not
    // counted in bytes: the ten-character Chinese name accepted at the end takes 30 bytes in
    // UTF-8.
    const std::vector<std::string> bad{
        "",    "   ", "../victim", "12345678901", "\xff\xfe",
        "a/b", ".",   "bad\x01",   "C:",          "一二三四五六七八九十一"};
    for (const auto& name : bad) {
        SCOPED_TRACE(testing::PrintToString(name));
        spit(archive() / "currentSave.txt", name);
        restart();
        // The file is read on the first query after a restart, not by the restart itself, so
        // clearing the log here still catches the warning and ties it to this name alone.
        eng::log::clearHistory();
        EXPECT_EQ(Store::GetCurrentSaveName(), "Player");
        EXPECT_TRUE(eng::log::contains("is not usable", eng::LogLevel::Warning));
        EXPECT_FALSE(fs::exists(dataDir / "victim"));
    }
    // Exactly ten units is a good name.
    spit(archive() / "currentSave.txt", "一二三四五六七八九十");
    restart();
    EXPECT_EQ(Store::GetCurrentSaveName(), "一二三四五六七八九十");
}

TEST_F(StoreTest, DamagedProgressIsKeptAsideAndTheSlotStartsAfresh) {
    const std::string good = progress::writeLevelStatus(progress::defaultLevels());
    // The cases go from no JSON at all, through the wrong shape, to wrong value types: a quoted
    // number, 1 in place of true, a fraction, and a number too big for 32 bits. One holds a null
    // byte, kept by giving the length 15 explicitly. The last is valid JSON padded with spaces to
    // 14 bytes over the size limit.
    const std::vector<std::string> damaged{
        "",
        "garbage",
        "{",
        good.substr(0, good.size() / 2),  // cut off mid-write
        "[]",
        "{}",
        R"({"levels": 5})",
        R"({"levels": [1, 2]})",
        R"({"levels": [{"levelNumber": "1", "isCompleted": false}]})",
        R"({"levels": [{"levelNumber": 1, "isCompleted": 1}]})",
        R"({"levels": [{"levelNumber": 1.5, "isCompleted": true}]})",
        R"({"levels": [{"levelNumber": 99999999999, "isCompleted": true}]})",
        R"({"levels": [{"isCompleted": true}]})",
        std::string("{\"levels\": [\0]}", 15),
        "{\"levels\": [" + std::string(progress::kMaxFileBytes, ' ') + "]}",
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        // Clearing the archive each time lets every case expect the suffix broken-1; copies left
        // by earlier cases would push the number up.
        fs::remove_all(archive());
        spit(progressOf("Player"), damaged[i]);
        restart();
        eng::log::clearHistory();
        EXPECT_FALSE(Store::IsLevelCompleted(1));
        EXPECT_TRUE(eng::log::contains("is damaged", eng::LogLevel::Warning));
        // The copy must match the damaged text byte for byte, while the slot's own file has been
        // replaced by a full default list.
        EXPECT_EQ(slurp(archive() / "Player" / "levelStatus.json.broken-1"), damaged[i]);
        EXPECT_EQ(onDisk("Player").size(), 550u);
        EXPECT_FALSE(Store::writeFailed());
    }
    // A second damage keeps both copies.
    spit(progressOf("Player"), "again");
    restart();
    // Any query would do here: it makes the store load the file, find it damaged and set it aside.
    // The last case's broken-1 is still there, so this copy gets number 2.
    Store::levels();
    EXPECT_EQ(slurp(archive() / "Player" / "levelStatus.json.broken-2"), "again");
}

TEST_F(StoreTest, ShortDuplicatedAndOddFilesAreReadLeniently) {
    spit(progressOf("Player"), R"({"version": 3, "levels": [
        {"levelNumber": 2, "isCompleted": true, "stars": 3},
        {"levelNumber": 2, "isCompleted": false},
        {"levelNumber": 700, "isCompleted": true},
        {"isCompleted": false, "levelNumber": 1}]})");
    const auto& levels = Store::levels();
    EXPECT_TRUE(Store::IsLevelCompleted(2));  // the first of the two wins
    EXPECT_TRUE(Store::IsLevelCompleted(700));
    EXPECT_FALSE(Store::IsLevelCompleted(1));
    // Four entries are in the file, but the second one for level 2 is dropped, leaving 2, 700 and
    // 1. Of the numbers 1 to 550 only 1 and 2 are present, so 548 are added.
    EXPECT_EQ(levels.size(), 551u);  // 3 read + 548 missing numbers appended
    // The added levels follow those read, so index 3 holds level 3, the lowest missing number. In
    // such a file an entry's position does not give its level number.
    EXPECT_EQ(levels[3], (Store::LevelInfo{3, false}));
    EXPECT_FALSE(fs::exists(archive() / "Player" / "levelStatus.json.broken-1"));
    Store::SetLevelCompleted(550);
    restart();
    EXPECT_TRUE(Store::IsLevelCompleted(550));
    EXPECT_TRUE(Store::IsLevelCompleted(2));
}

TEST_F(StoreTest, AFolderThatCannotBeWrittenKeepsProgressInMemoryAndSaysSoOnce) {
    // A data folder below a plain file cannot be made, whoever runs the test.
    spit(dataDir / "blocker", "");
    // Only the engine's data folder moves; the fixture's dataDir still names the original one,
    // which is put back at the end of the test.
    eng::files::setDataDir(dataDir / "blocker" / "data");
    Store::SetLevelCompleted(1);
    EXPECT_TRUE(Store::IsLevelCompleted(1));
    EXPECT_TRUE(Store::writeFailed());
    EXPECT_TRUE(eng::log::contains("Could not save", eng::LogLevel::Error));
    EXPECT_FALSE(eng::log::contains("Level status saved to"));
    // Taking the notice uses it up. The next save fails too, yet gives no second notice, so a
    // player would be told once and not at every completed level.
    EXPECT_TRUE(Store::TakeWriteFailureNotice());
    Store::SetLevelCompleted(2);
    EXPECT_FALSE(Store::TakeWriteFailureNotice());
    eng::files::setDataDir(dataDir);
}

TEST_F(StoreTest, AWriteThatFailsLaterLeavesTheOldFileWhole) {
    Store::SetLevelCompleted(1);
    const auto before = slurp(progressOf("Player"));
    // The temporary file's place is taken, so the next write cannot be made.
    fs::create_directory(archive() / "Player" / "levelStatus.json.tmp");
    // Root ignores permission bits, so for root the directory sitting at the temporary file's name
    // is the only obstacle. Other users also get a read-only folder, whose mode is restored at the
    // end so that its contents can be removed again.
    if (::geteuid() != 0) ::chmod((archive() / "Player").c_str(), 0555);
    Store::SetLevelCompleted(2);
    EXPECT_TRUE(Store::IsLevelCompleted(2));
    EXPECT_TRUE(Store::TakeWriteFailureNotice());
    // The new level counts in memory, but the file keeps its earlier bytes: a save that cannot
    // write its temporary file must not touch the real one.
    EXPECT_EQ(slurp(progressOf("Player")), before);
    ::chmod((archive() / "Player").c_str(), 0755);
}

}  // namespace
