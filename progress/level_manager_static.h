#pragma once
// The progress store: named save slots under "Archive" in the data folder, the current slot's
// name in "Archive/currentSave.txt" and its level flags in "Archive/<slot>/levelStatus.json".
// Every change is written through at once (atomically); nothing is saved on exit. When a file
// cannot be written the game carries on with the progress in memory and says so once.
#include <string>
#include <vector>

#include "progress/level_status_file.h"

class LevelManagerStatic {
  public:
    using LevelInfo = progress::LevelInfo;
    // Relative to the data folder.
    static inline const std::string archiveFolderPath = "Archive";
    static inline const std::string currentSaveFilePath = "Archive/currentSave.txt";

    static const std::string& GetCurrentSaveName();
    static void CreateOrLoadSaveFile(const std::string& saveName);
    static void LoadCurrentSaveName();
    static void SaveCurrentSaveName();
    static void LoadLevelStatus();
    static void SaveLevelStatus();
    static void InitializeDefaultLevelStatus();

    static bool IsLevelCompleted(int levelNumber);
    static void SetLevelCompleted(int levelNumber);
    // A battle started straight at level N (`--level N`) is played as by a player who has got
    // there: what the levels below N unlock is to be had in battles of level N as well. It lasts
    // for the run and is never written into the save; a win writes only the level's own flag.
    static void SetReachedLevel(int levelNumber);
    // What winning `unlockLevel` gives (a plant) is to be had in a battle of `battleLevel`.
    static bool IsUnlockedIn(int unlockLevel, int battleLevel);
    static void ResetAllLevelsToNotWin();
    static void ResetAllLevelsToWin();
    static void DeleteUserSaveFile(const std::string& username);

    // The current slot's entries in file order (entry i of a fresh slot is level i + 1).
    static const std::vector<LevelInfo>& levels();
    // Slot folders in listing order (by name); links are not slots.
    static std::vector<std::string> SaveNames();
    // A real slot folder of that (safe) name exists.
    static bool SaveExists(const std::string& name);
    // True once after a write failed, so the notice is shown a single time.
    static bool TakeWriteFailureNotice();
    static bool writeFailed() { return writeFailed_; }

    static void resetStatics();

  private:
    static void ensureLoaded();
    static std::string slotFolder(const std::string& name);
    static std::string progressFile();
    static std::string absolute(const std::string& relative);
    static void noteWriteFailure(const std::string& what);

    static inline bool loaded_ = false;
    static inline std::string currentSaveName_ = "Player";
    static inline std::vector<LevelInfo> levels_;
    static inline bool writeFailed_ = false;
    static inline bool noticeTaken_ = false;
    // The slot's file could neither be read nor moved aside: never write over it.
    static inline bool protectFile_ = false;
    static inline int reachedLevel_ = 0;  // 0: no level was started straight away
};
