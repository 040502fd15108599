#include "battle/battle_tally.h"

#include "platform/statics.h"

void BattleTally::sunArrived(int value) {
    if (value > 0) sunCollected += value;
}

void BattleTally::plantDied(const std::optional<std::string>& reason) {
    // Dug up, or gone after its own action (a bomb, a squash): not lost.
    if (reason && (reason->empty() || *reason == "shovelPlant")) return;
    ++plantsLost;
}

void BattleTally::walkerBrokeThrough(const std::string& objectName) {
    std::string kind = objectName;
    if (auto at = kind.find("(Clone)"); at != std::string::npos) kind.erase(at);
    ++brokeThrough[kind.empty() ? "?" : kind];
}

void BattleTally::resetStatics() {
    sunCollected = 0;
    plantsLost = 0;
    mowersUsed = 0;
    brokeThrough.clear();
}

LAWN_STATICS(BattleTally)
