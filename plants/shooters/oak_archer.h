#pragma once
// The forest archer: shoots arrows along its row and draws on the forest meter for each.
#include <string>
#include <vector>

#include "plants/plant.h"
#include "platform/objects.h"

class OakArcher : public Plant {
  public:
    static constexpr int32_t kForestCostPerArrow = 2;

    std::vector<eng::Ref<eng::GameObject>> zombieGenericList;  // declared for templates
    std::string Arrow;                                         // arrow template
    eng::Ref<eng::GameObject> ShootPoint;

    void FireEvent();

    template <class B>
    static void describe(B& b) {
        Plant::describe(b);
        b.field("zombieGenericList", &OakArcher::zombieGenericList)
            .field("Arrow", &OakArcher::Arrow)
            .field("ShootPoint", &OakArcher::ShootPoint)
            .op("FireEvent", &OakArcher::FireEvent);
    }
};
