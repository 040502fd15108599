#pragma once
// Registry of the plants on the lawn. Plants add themselves when they first become active and
// remove themselves when deactivated or dead.
#include <vector>

#include "platform/objects.h"

class Plant;

class PlantManagement : public eng::Component {
  public:
    static inline eng::Ref<PlantManagement> instance;
    static inline std::vector<eng::Ref<Plant>> 场上植物;

    static void AddPlant(Plant* plant);     // appends and logs "加入植物"
    static void RemovePlant(Plant* plant);  // also drops entries whose plant is gone
    // Live plants of the registry (destroyed ones skipped).
    static std::vector<Plant*> livePlants();

    // A battle scene starts with an empty registry.
    void awake() override;
    void onDestroy() override;

    static void resetStatics() {
        instance.reset();
        场上植物.clear();
    }
};
