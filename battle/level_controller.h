#pragma once
// Builds the level record from the level table: one builder "Level"+number per level.
#include <memory>
#include <string>
#include <vector>

#include "battle/level_data.h"

class LevelController {
  public:
    // Builds the record of BeginManagement::level into GameManagement::levelData. A number
    // without a builder logs "Undefined level: {0}", leaves levelData alone and returns false.
    bool init();
    // Once after creation: the first level grants its achievement.
    void runOnce();
    // Called by awakeAll; levels have nothing to do at that step.
    void activate() {}

    // A fresh record of `level`, or null when the table has no builder for it.
    static std::shared_ptr<LevelData> build(int level);
    // The same, by builder name ("Level1", "Level243").
    static std::shared_ptr<LevelData> buildNamed(const std::string& builderName);
    static bool hasLevel(int level);
    // Every level number of the table, ascending.
    static std::vector<int> levelNumbers();
};
