#pragma once
// A seed card of the seed bank or the conveyor belt: the plant's picture, cost and environment
// background; greyed while it cools down or cannot be paid; a click puts the plant in hand.
#include <string>
#include <vector>

#include "plants/plant_struct.h"
#include "platform/objects.h"

class Card : public eng::Component {
  public:
    // --- Fields, in declaration order ---
    eng::Ref<eng::GameObject> upperImageObj;  // dark overlay: cooling or unaffordable
    eng::Ref<eng::GameObject> lowerImage;     // cooldown overlay (an Image filled from the top)
    eng::Ref<eng::GameObject> lowerImageObj;  // the cooldown overlay's object
    eng::Ref<eng::GameObject> Probational;    // trial badge
    eng::Ref<eng::GameObject> myButton;
    float coolingTime = 0;
    float timer = 0;
    bool coolingState = true;
    bool sunEnough = false;
    std::string plantName;
    eng::Ref<eng::GameObject> BackgroundImage;
    int sunNeeded = 0;
    bool notCoolingInFirst = false;
    eng::Ref<eng::GameObject> PlantImage;
    eng::Ref<eng::GameObject> SunText;
    std::vector<std::string> BackgroundImages;  // sprite keys, by environment
    ::PlantStruct PlantStruct;                  // set by whoever creates the card
    bool ConveyorCard = false;
    eng::Ref<eng::GameObject> manager;  // the conveyor belt's object

    // Names whose card is ready at the start of a battle (by ChineseName).
    static const std::vector<std::string>& startReadyNames();
    static bool startsReady(const std::string& chineseName);
    // Background entry for an environment; conveyor cards have no collaboration entry.
    static int backgroundIndex(EnvironmentType env, bool conveyor);

    void start() override;
    void update() override;

    void InitCard(const ::PlantStruct& plantStruct);
    void InitConveyorCard(const ::PlantStruct& plantStruct);
    void cooling();
    void endCooling();
    void updateSunEnough(bool state);
    void click();
    void ConveyorInitialize(eng::GameObject* belt);

    // Fraction of the cooldown still to run (1 just planted, 0 ready).
    float cooldownLeft() const;
    bool clickable() const;
    // False for a card whose name is not in the catalogue: it stays empty and cannot be used.
    bool known() const { return known_; }

    template <class B>
    static void describe(B& b) {
        b.field("upperImageObj", &Card::upperImageObj)
            .field("lowerImage", &Card::lowerImage)
            .field("lowerImageObj", &Card::lowerImageObj)
            .field("Probational", &Card::Probational)
            .field("myButton", &Card::myButton)
            .field("coolingTime", &Card::coolingTime)
            .field("plantName", &Card::plantName)
            .field("BackgroundImage", &Card::BackgroundImage)
            .field("sunNeeded", &Card::sunNeeded)
            .field("notCoolingInFirst", &Card::notCoolingInFirst)
            .field("PlantImage", &Card::PlantImage)
            .field("SunText", &Card::SunText)
            .field("BackgroundImages", &Card::BackgroundImages)
            .field("ConveyorCard", &Card::ConveyorCard)
            .op("click", &Card::click)
            .op("cooling", &Card::cooling)
            .op("endCooling", &Card::endCooling);
    }

  private:
    void showPicture();
    void setBackground(bool conveyor);
    void setButton(bool on);
    void setCooldownShown(float fraction);
    int counterSun() const;
    bool known_ = true;
};
