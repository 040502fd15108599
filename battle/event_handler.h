#pragma once
// Battle events as callback lists.
#include <cstdint>

#include "platform/statics.h"
#include "platform/world.h"

// Steel bonuses carried by TriggerEnvironmentalBonuses; nothing raises them yet.
enum class SteelBonus : int32_t { 生机 = 0, 防御 = 1, 烈火 = 2, 穿刺 = 3 };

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

LAWN_STATICS(EventHandler)
