#pragma once
// The winter sunflower: a small cold sun every second until it thaws after ten seconds; however
// it goes, an ordinary sunflower stands on its cell afterwards.
#include <string>

#include "plants/plant.h"
#include "platform/objects.h"

class WinterSunFlower : public Plant {
  public:
    static constexpr const char* kAchievement = "青篱守望退化版";
    static constexpr const char* kThawedInto = "SunFlower";

    std::string flowersunTemplate;
    std::string thawEffect;
    eng::Ref<eng::GameObject> sunManagement;
    float createSunSpeed = 1;
    float thawTime = 10;

    void start() override;
    void update() override;
    void cold() override;
    void warm() override;
    void normal() override;
    void AfterDestroy() override;

    void createSun();
    void createNormalSunFlower();

    template <class B>
    static void describe(B& b) {
        Plant::describe(b);
        b.field("flowersunTemplate", &WinterSunFlower::flowersunTemplate)
            .field("thawEffect", &WinterSunFlower::thawEffect)
            .field("createSunSpeed", &WinterSunFlower::createSunSpeed)
            .field("thawTime", &WinterSunFlower::thawTime);
    }
};
