#pragma once
// The almanac's introduction cards: a plant card and a walker card. Clicking one fills the
// information panel and stands a still copy of the plant or walker on the display spot.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frontend/card_father_object.h"
#include "plants/plant_struct.h"
#include "platform/objects.h"
#include "zombies/zombie_struct.h"

namespace eng {
class Template;
}
class InfoDisplay;

class PlantButtonHandler : public AlmanacCard {
  public:
    static constexpr const char* kStillLayer = "Plant";

    int plantId = 0;
    eng::Ref<eng::GameObject> plantSpawnLocation;
    PlantStruct myPlantStruct;
    eng::Ref<eng::GameObject> SunText;          // a world text
    eng::Ref<eng::GameObject> PlantImage;       // a sprite
    eng::Ref<eng::GameObject> BackgroundImage;  // a sprite; this object's own when unset
    std::vector<std::string> BackgroundImages;  // 7, by environment group
    std::string shownTemplate;                  // the plant template last shown
    eng::Ref<InfoDisplay> plantInfoDisplay;

    // Background index of an environment group (index 1 is not used).
    static int backgroundIndex(EnvironmentType env);

    void setEntry(int id, eng::GameObject* showSpot) override;
    void start() override;
    void InitUI(const PlantStruct& plant);
    void OnButtonClick();

    template <class B>
    static void describe(B& b) {
        b.field("plantId", &PlantButtonHandler::plantId)
            .field("plantSpawnLocation", &PlantButtonHandler::plantSpawnLocation)
            .field("SunText", &PlantButtonHandler::SunText)
            .field("PlantImage", &PlantButtonHandler::PlantImage)
            .field("BackgroundImage", &PlantButtonHandler::BackgroundImage)
            .field("BackgroundImages", &PlantButtonHandler::BackgroundImages)
            .op("OnButtonClick", &PlantButtonHandler::OnButtonClick);
    }
};

class ZombieButtonHandler : public AlmanacCard {
  public:
    static constexpr const char* kPictureFolder = "Sprites/Zombies/僵尸图鉴/";

    int Id = 0;
    eng::Ref<eng::GameObject> SpawnLocation;
    ZombieStruct zombieStruct;
    eng::Ref<eng::GameObject> ZombieImage;  // a sprite
    eng::Ref<eng::GameObject> SunText;      // a world text
    bool isZombie = false;                  // set in the template: only then clicks count
    std::vector<std::shared_ptr<const eng::Template>> zombiePrefabs;
    std::map<std::string, std::shared_ptr<const eng::Template>> prefabsByName;
    eng::Ref<InfoDisplay> zombieInfoDisplay;

    void setEntry(int id, eng::GameObject* showSpot) override;
    void awake() override;
    void start() override;
    void InitUI();
    void OnButtonClick();
    // The walker template for a catalogue id, or null.
    std::shared_ptr<const eng::Template> templateFor(int id) const;

    template <class B>
    static void describe(B& b) {
        b.field("Id", &ZombieButtonHandler::Id)
            .field("SpawnLocation", &ZombieButtonHandler::SpawnLocation)
            .field("ZombieImage", &ZombieButtonHandler::ZombieImage)
            .field("SunText", &ZombieButtonHandler::SunText)
            .field("isZombie", &ZombieButtonHandler::isZombie)
            .op("OnButtonClick", &ZombieButtonHandler::OnButtonClick);
    }
};
