#pragma once
// The device's achievements, in "achievements.json" of the data folder (not per save slot).
// Loaded on first use, written through at every change (atomically). A damaged file is kept
// aside and the list starts again from the defaults; nothing else is touched.
#include <string>
#include <vector>

#include "progress/achievement_file.h"

class AchievementManager {
  public:
    using Achievement = progress::Achievement;
    // Relative to the data folder.
    static inline const std::string filePath = "achievements.json";

    // The list in file order, loaded first if it was not yet.
    static std::vector<Achievement>& achievements();
    static void LoadAchievements();
    static void SaveAchievements();
    static void CheckAndAddMissingAchievements();
    // The first entry of that name, or null.
    static Achievement* find(const std::string& name);

    // Run after every save (the list screen rebuilds itself through this).
    static inline void (*afterSave)() = nullptr;

    static void resetStatics();

  private:
    static void ensureLoaded();
    static inline bool loaded_ = false;
    static inline std::vector<Achievement> achievements_;
    // The file could neither be read nor moved aside: never write over it.
    static inline bool protectFile_ = false;
};
