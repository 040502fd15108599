#pragma once
// Flags shared by unrelated objects; they outlive scenes.
#include <vector>

#include "platform/objects.h"
#include "platform/statics.h"

class Plant;

class StaticThingsManagement {
  public:
    static inline int forestBuff = 0;          // 0 or 1, chosen before a forest battle
    static inline eng::Ref<Plant> glovePlant;  // the plant the glove holds
    static inline std::vector<eng::Ref<eng::GameObject>> 保存上次选择卡牌;  // last chosen cards
    static inline bool 打开二级界面 = false;  // a modal panel is open: world hovers are ignored

    static void resetStatics() {
        forestBuff = 0;
        glovePlant.reset();
        保存上次选择卡牌.clear();
        打开二级界面 = false;
    }
};

LAWN_STATICS(StaticThingsManagement)
