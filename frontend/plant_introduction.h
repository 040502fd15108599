#pragma once
// The seed chooser's plant panel: the name and short text of the plant last pointed at, and a
// still copy of it on a display spot.
#include <string>

#include "platform/objects.h"

class PlantIntroduction : public eng::Component {
  public:
    static constexpr const char* kPromptName = "点击植物以查看介绍";
    static constexpr const char* kPromptInfo = "请点击需要查看介绍的植物";

    eng::Ref<eng::GameObject> PlantNameText;
    eng::Ref<eng::GameObject> PlantInfoText;
    eng::Ref<eng::GameObject> plantSpawnLocation;
    // Drawn over the chooser's canvas, which the plant layer lies below.
    std::string stillSortingLayer = "BottomUI";

    void start() override;
    void ShowIntroduction(const std::string& Name, const std::string& Info,
                          const std::string& templateKey);
    // The still copy on the display spot, if one is shown.
    eng::GameObject* shownPlant() const;

    // Spawns `templateKey` under `spot` as a picture: no plant behaviour, no walker detection.
    static eng::GameObject* showStill(const std::string& templateKey, eng::GameObject* spot,
                                      const std::string& sortingLayer);
    static void clearSpot(eng::GameObject* spot);

    template <class B>
    static void describe(B& b) {
        b.field("PlantNameText", &PlantIntroduction::PlantNameText)
            .field("PlantInfoText", &PlantIntroduction::PlantInfoText)
            .field("plantSpawnLocation", &PlantIntroduction::plantSpawnLocation)
            .field("stillSortingLayer", &PlantIntroduction::stillSortingLayer);
    }
};
