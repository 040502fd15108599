#pragma once
// Stand-in for the planting manager until cards and sun are built: it counts the charges the
// lawn cells ask for and takes no sun and starts no cooldown. The planting-tools work replaces
// this file.
#include "platform/objects.h"

class PlantingManagement : public eng::Component {
  public:
    static inline eng::Ref<PlantingManagement> instance;
    int chargesRequested = 0;

    void awake() override { instance = eng::Ref<PlantingManagement>(this); }
    void plant();
    static void resetStatics() { instance.reset(); }
};
