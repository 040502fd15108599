/*
 * Holds the current slot's level flags in static memory and writes changes through to disk.
 * Queries and changes of slots and flags first pass ensureLoaded, which on first use reads the
 * slot name and then that slot's flags, since the name decides which file is read. The Load and
 * Save methods skip that step and work on whatever state is there. Creating, switching and
 * deleting the current slot meet in CreateOrLoadSaveFile, while failed writes meet in
 * noteWriteFailure for a single notice.
 */
#include "progress/level_manager_static.h"

#include <algorithm>
#include <filesystem>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/statics.h"
#include "platform/ui.h"
#include "progress/slot_name.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kDefaultSaveName = "Player";
constexpr size_t kResetCount = 300;  // the resets touch levels 1 to 300 only

// Without following links: a link in "Archive" is never taken for a slot.
bool isRealDirectory(const std::string& relative) {
    // The error_code overload keeps a failed query from throwing; a path that cannot be resolved,
    // is missing or cannot be queried gives false.
    auto p = eng::files::resolve(relative);
    std::error_code ec;
    return p && fs::symlink_status(*p, ec).type() == fs::file_type::directory;
}

bool usableCurrentName(const std::string& name) {
    return progress::isSafeSlotName(name) && eng::utf16Length(name) <= progress::kMaxSlotNameUnits;
}
}  // namespace

// Joins without checking, so a name from outside must pass isSafeSlotName first: "../x" would lead
// out of the archive folder.
std::string LevelManagerStatic::slotFolder(const std::string& name) {
    return archiveFolderPath + "/" + name;
}

std::string LevelManagerStatic::progressFile() {
    return slotFolder(currentSaveName_) + "/levelStatus.json";
}

std::string LevelManagerStatic::absolute(const std::string& relative) {
    auto p = eng::files::resolve(relative);
    return p ? p->string() : relative;
}

void LevelManagerStatic::noteWriteFailure(const std::string& what) {
    eng::log::error(fmt::format("Could not save {0}; progress is kept for this run only", what));
    writeFailed_ = true;
}

// writeFailed_ stays set for writeFailed() while noticeTaken_ blocks a second notice, so two
// failed saves in one run give true only once.
bool LevelManagerStatic::TakeWriteFailureNotice() {
    if (!writeFailed_ || noticeTaken_) return false;
    noticeTaken_ = true;
    return true;
}

void LevelManagerStatic::ensureLoaded() {
    if (loaded_) return;
    // Set before the work, so a load that fails is not tried again on each query; the run goes on
    // with what it has until resetStatics.
    loaded_ = true;
    currentSaveName_ = kDefaultSaveName;
    levels_.clear();
    if (!eng::files::isDirectory(archiveFolderPath) &&
        !eng::files::createDirectories(archiveFolderPath))
        noteWriteFailure(absolute(archiveFolderPath));
    LoadCurrentSaveName();
    LoadLevelStatus();
}

void LevelManagerStatic::resetStatics() {
    loaded_ = false;
    currentSaveName_ = kDefaultSaveName;
    levels_.clear();
    writeFailed_ = noticeTaken_ = protectFile_ = false;
    reachedLevel_ = 0;
}

const std::string& LevelManagerStatic::GetCurrentSaveName() {
    ensureLoaded();
    return currentSaveName_;
}

// The reference itself stays valid, but loading a slot replaces the entries, so pointers and
// iterators into the list must not be kept across a switch.
const std::vector<LevelManagerStatic::LevelInfo>& LevelManagerStatic::levels() {
    ensureLoaded();
    return levels_;
}

void LevelManagerStatic::LoadCurrentSaveName() {
    const std::string path = absolute(currentSaveFilePath);
    eng::log::info("Loading current save name from: " + path);
    if (!eng::files::exists(currentSaveFilePath)) {
        eng::log::info("Current save file not found. Creating default save file.");
        SaveCurrentSaveName();
        return;
    }
    auto text = eng::files::readText(currentSaveFilePath);
    const std::string name = text ? progress::trimName(*text) : std::string();
    // A bad name is never used as a path: the slot "Player" is used instead. A usable name whose
    // folder is gone is fine: that slot is made again with default progress.
    const bool usable =
        text && usableCurrentName(name) &&
        (!eng::files::exists(slotFolder(name)) || isRealDirectory(slotFolder(name)));
    if (!usable) {
        eng::log::warn(fmt::format("The save name in {0} is not usable; using \"{1}\"", path,
                                   kDefaultSaveName));
        // Only memory falls back here: the file keeps its text until SaveCurrentSaveName runs
        // again, for example on a slot switch.
        currentSaveName_ = kDefaultSaveName;
        return;
    }
    currentSaveName_ = name;
    eng::log::info("Loaded current save name: " + name);
}

void LevelManagerStatic::SaveCurrentSaveName() {
    const std::string path = absolute(currentSaveFilePath);
    eng::log::info("Saving current save name to: " + path);
    if (!eng::files::writeText(currentSaveFilePath, currentSaveName_)) noteWriteFailure(path);
}

void LevelManagerStatic::LoadLevelStatus() {
    // Protection belongs to one slot's file, so it is lifted before each load; left over from a
    // damaged slot, it would block saves to a healthy one.
    protectFile_ = false;
    const std::string rel = progressFile();
    const std::string path = absolute(rel);
    if (!eng::files::exists(rel)) {
        eng::log::info("Level status file not found. Initializing default level status.");
        InitializeDefaultLevelStatus();
        return;
    }
    std::string why = "cannot be read";
    auto text = eng::files::readText(rel);
    auto parsed = text ? progress::parseLevelStatus(*text, &why) : std::nullopt;
    if (parsed) {
        levels_ = std::move(*parsed);
        eng::log::info("Level status loaded from: " + path);
        return;
    }
    // Damaged: keep it beside the original and start from default progress.
    if (auto aside = eng::files::keepAside(rel)) {
        eng::log::warn(
            fmt::format("Level status file {0} is damaged ({1}); kept as {2}", path, why, *aside));
        // The damaged file has been moved away, so the defaults can take its normal name without
        // overwriting it.
        InitializeDefaultLevelStatus();
        return;
    }
    eng::log::error(fmt::format(
        "Level status file {0} is damaged ({1}) and cannot be moved aside; it is left as it is",
        path, why));
    levels_ = progress::defaultLevels();
    protectFile_ = true;
    // Set directly because the error is already logged above; the player gets the notice although
    // no write was tried.
    writeFailed_ = true;
}

void LevelManagerStatic::SaveLevelStatus() {
    const std::string rel = progressFile();
    const std::string path = absolute(rel);
    if (protectFile_) {
        noteWriteFailure(path);
        return;
    }
    if (!eng::files::writeText(rel, progress::writeLevelStatus(levels_))) {
        noteWriteFailure(path);
        return;
    }
    eng::log::info("Level status saved to: " + path);
}

void LevelManagerStatic::InitializeDefaultLevelStatus() {
    levels_ = progress::defaultLevels();
    SaveLevelStatus();
    eng::log::info("Default level status initialized.");
}

void LevelManagerStatic::CreateOrLoadSaveFile(const std::string& saveName) {
    ensureLoaded();
    if (!progress::isSafeSlotName(saveName)) {
        eng::log::error("Refused an unsafe save name; the current slot is kept");
        return;
    }
    const std::string folder = slotFolder(saveName);
    if (eng::files::exists(folder) && !isRealDirectory(folder)) {
        eng::log::error(
            fmt::format("{0} is not a save folder; the current slot is kept", absolute(folder)));
        return;
    }
    // The name must change before the flags are read, since progressFile builds its path from
    // currentSaveName_; in the other order the former slot's file would be loaded.
    currentSaveName_ = saveName;
    SaveCurrentSaveName();
    if (isRealDirectory(folder)) {
        eng::log::info("Loading existing save folder: " + absolute(folder));
        LoadLevelStatus();
        return;
    }
    eng::log::info("Creating new save folder: " + absolute(folder));
    // This branch does not pass through LoadLevelStatus, so a flag left by the former slot would
    // make the first save of the new one be refused.
    protectFile_ = false;
    if (!eng::files::createDirectories(folder)) noteWriteFailure(absolute(folder));
    InitializeDefaultLevelStatus();
}

bool LevelManagerStatic::IsLevelCompleted(int levelNumber) {
    ensureLoaded();
    for (const auto& e : levels_)
        if (e.levelNumber == levelNumber) return e.isCompleted;
    return false;
}

// A number without an entry changes nothing and writes nothing. Stopping at the first match is
// enough because parsing drops duplicate numbers.
void LevelManagerStatic::SetLevelCompleted(int levelNumber) {
    ensureLoaded();
    for (auto& e : levels_) {
        if (e.levelNumber != levelNumber) continue;
        e.isCompleted = true;
        SaveLevelStatus();
        eng::log::info(fmt::format("Level {0} marked as completed.", levelNumber));
        return;
    }
}

void LevelManagerStatic::SetReachedLevel(int levelNumber) { reachedLevel_ = levelNumber; }

bool LevelManagerStatic::IsUnlockedIn(int unlockLevel, int battleLevel) {
    // With reached level 50, a battle of level 50 has what levels 1 to 49 unlock, whatever the
    // save says. For unlock level 50, or in a battle of level 51, the saved flag decides.
    if (reachedLevel_ > 0 && battleLevel == reachedLevel_ && unlockLevel >= 1 &&
        unlockLevel < reachedLevel_)
        return true;
    return IsLevelCompleted(unlockLevel);
}

void LevelManagerStatic::ResetAllLevelsToNotWin() {
    ensureLoaded();
    // Counts entries by position: in a fresh slot, entries 0 to 299 are levels 1 to 300, so level
    // 301 keeps its flag.
    for (size_t i = 0; i < std::min(kResetCount, levels_.size()); ++i)
        levels_[i].isCompleted = false;
    SaveLevelStatus();
    eng::log::info("All levels reset to not completed.");
}

void LevelManagerStatic::ResetAllLevelsToWin() {
    ensureLoaded();
    for (size_t i = 0; i < std::min(kResetCount, levels_.size()); ++i)
        levels_[i].isCompleted = true;
    SaveLevelStatus();
    eng::log::info("All levels reset to completed.");
}

std::vector<std::string> LevelManagerStatic::SaveNames() {
    ensureLoaded();
    std::vector<std::string> out;
    for (auto& name : eng::files::listDirectories(archiveFolderPath))
        if (progress::isSafeSlotName(name) && isRealDirectory(slotFolder(name)))
            out.push_back(name);
    return out;
}

bool LevelManagerStatic::SaveExists(const std::string& name) {
    ensureLoaded();
    return progress::isSafeSlotName(name) && eng::files::exists(slotFolder(name));
}

void LevelManagerStatic::DeleteUserSaveFile(const std::string& username) {
    ensureLoaded();
    if (!progress::isSafeSlotName(username)) {
        eng::log::error("Refused to delete a save with an unsafe name");
        return;
    }
    const std::string folder = slotFolder(username);
    if (!isRealDirectory(folder)) return;
    if (username != currentSaveName_) {
        if (eng::files::removeAll(folder))
            eng::log::info("Deleted save folder: " + absolute(folder));
        else
            eng::log::error("Could not delete save folder: " + absolute(folder));
        return;
    }
    auto names = SaveNames();
    if (names.size() < 2) {
        eng::log::info("Cannot delete the only remaining save folder.");
        return;
    }
    if (!eng::files::removeAll(folder)) {
        eng::log::error("Could not delete save folder: " + absolute(folder));
        return;
    }
    // The list was taken before the removal and still holds the deleted name; left in, it could
    // come first and the call below would make that slot anew. With "A" and "Player", deleting
    // "Player" leads to "A".
    std::erase(names, username);
    CreateOrLoadSaveFile(names.front());
    eng::log::info("Deleted current save folder and switched to: " + names.front());
}

LAWN_STATICS(LevelManagerStatic)
