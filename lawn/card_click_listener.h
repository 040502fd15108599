#pragma once
// A card of the seed chooser: the plant's picture, cost and environment background. A click
// hands it to the chooser, which moves it into the next seed-bank slot or back again.
#include <string>
#include <vector>

#include "plants/plant_struct.h"
#include "platform/objects.h"

class ChooseCardManager;

class CardClickListener : public eng::Component {
  public:
    ::PlantStruct plant_Struct;
    eng::Ref<ChooseCardManager> manager;
    eng::Ref<eng::GameObject> BackgroundImage;
    eng::Ref<eng::GameObject> PlantImage;
    std::vector<std::string> BackgroundImages;  // sprite keys, by environment
    eng::Ref<eng::GameObject> SunText;

    void Initialize(ChooseCardManager* chooser, const ::PlantStruct& my_struct);
    void Click();
    void awake() override;
    void update() override;

    template <class B>
    static void describe(B& b) {
        b.field("BackgroundImage", &CardClickListener::BackgroundImage)
            .field("PlantImage", &CardClickListener::PlantImage)
            .field("BackgroundImages", &CardClickListener::BackgroundImages)
            .field("SunText", &CardClickListener::SunText)
            .op("Click", &CardClickListener::Click);
    }

  private:
    bool hovered_ = false;
};
