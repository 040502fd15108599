#pragma once
// What a battle cost and took, counted as it happens, for the run report and the balance
// figures: sun collected, plants lost to walkers, mowers set off, and which walkers got through.
#include <map>
#include <optional>
#include <string>

struct BattleTally {
    static inline int sunCollected = 0;
    static inline int plantsLost = 0;
    static inline int mowersUsed = 0;
    // Walker kind -> times it set off a mower or reached the house.
    static inline std::map<std::string, int> brokeThrough;

    static void sunArrived(int value);
    static void plantDied(const std::optional<std::string>& reason);
    static void walkerBrokeThrough(const std::string& objectName);
    static void resetStatics();
};
