#pragma once
// Battle events as callback lists.
#include "platform/world.h"

// Steel bonuses raised through TriggerEnvironmentalBonuses; the steel environment defines the
// values, nothing raises them yet.
enum class SteelBonus : int {};

class EventHandler {
  public:
    // Raised once per battle at the end of awakeAll.
    static inline eng::Event<> GameStart;
    static inline eng::Event<SteelBonus> TriggerEnvironmentalBonuses;

    static void CallGameStart() { GameStart(); }
    static void CallTriggerEnvironmentalBonuses(SteelBonus b) { TriggerEnvironmentalBonuses(b); }

    static void resetStatics() {
        GameStart.clear();
        TriggerEnvironmentalBonuses.clear();
    }
};
