#pragma once
// Stand-in for LevelManagerStatic until save slots and level progress are built: completion is
// kept in memory for this run only and nothing is written to disk. The save-slot work replaces
// this file with the real store.
#include <set>
#include <string>

class LevelManagerStatic {
  public:
    static inline std::string currentSaveName = "Player";  // the default slot's name

    static bool IsLevelCompleted(int level) { return completed_.count(level) > 0; }
    static void SetLevelCompleted(int level) { completed_.insert(level); }

    static void resetStatics() {
        currentSaveName = "Player";
        completed_.clear();
    }

  private:
    static inline std::set<int> completed_;
};
