#pragma once
// The record of one level, built by the level controller from the level table and read by
// everything in a battle through GameManagement::levelData.
#include <string>
#include <vector>

enum class levelType : int {
    CommonPlanting = 0,
    TheDreamOfWood = 1,        // stump mini-game
    TheDreamOfPotatoMine = 2,  // potato-mine mini-game
    FaithHill = 3,             // a card fills the free cells of its whole column
    None = 4,                  // behaves as CommonPlanting
};

struct LevelData {
    int level = 0;
    std::string levelName;         // may carry rich-text colour tags
    std::string levelEnviornment;  // "Day", "Forest" or "Steel"; night lawns are "Day"
    std::string mapSuffix;         // "_Forest_P" marks a polluted forest
    int rowCount = 0;
    int landRowCount = 0;
    bool isDay = false;
    std::string plantingManagementSuffix;
    std::string backgroundSuffix;  // battle music "Music"+suffix
    bool 一周目可选卡 = true;
    bool 禁止任何周目选卡 = false;
    bool GloveHaveNoCD = false;
    float TheSizeofNeck = 0.9f;
    bool MustLost = false;
    std::vector<float> zombieInitPosY;  // world y of each row, row 0 first
    levelType LevelType = levelType::CommonPlanting;
    bool ConveyorGame = false;
    bool EnablesForestBushGeneration = true;
    std::vector<std::string> plantCards;
    bool DontFallSun = false;
    int StartSunNumber = -1;  // -1: 150 by day, 50 by night

    // Sun at the start of the battle, the -1 default resolved by day or night.
    int startSun() const;
    // Whether the player picks cards, given whether the level was completed before. The
    // seed-slot scale uses this test; seed selection also excludes conveyor levels.
    bool cardsChoosable(bool levelCompleted) const;
    bool isValidRow(int row) const { return row >= 0 && row < rowCount; }
};
