#pragma once
// The gift boxes. A plant gift box sits on its cell and, at the key frames of its opening
// animation, puffs a cloud, becomes a plant drawn from its list and vanishes; a walker gift box
// releases a walker of the level's weighted choice in its row instead.
#include <string>
#include <vector>

#include "plants/plant.h"
#include "platform/objects.h"

class PlantGrid;

class Present : public eng::Component {
  public:
    static constexpr const char* kLuckyAchievement = "我是幸运礼盒！我才是幸运礼盒！";

    std::string cloud;                        // effect template
    std::vector<std::string> plantTemplates;  // one is drawn uniformly
    eng::Ref<PlantGrid> plantGrid;            // the cell it sits on

    void start() override;
    void createCloud();
    void createRandomPlant();
    void disappear();

    template <class B>
    static void describe(B& b) {
        b.field("cloud", &Present::cloud)
            .field("plantTemplates", &Present::plantTemplates)
            .op("createCloud", &Present::createCloud)
            .op("createRandomPlant", &Present::createRandomPlant)
            .op("disappear", &Present::disappear);
    }

  private:
    PlantGrid* cell();
};

class PresentZ : public Plant {
  public:
    std::string cloud;
    std::vector<std::string> ZombieTemplates;  // only whether it is empty matters
    int32_t ownHP = 300;                       // no catalogue row gives it hit points

    void awake() override;
    void createCloud();
    void createRandomZombie();
    void disappear();

    template <class B>
    static void describe(B& b) {
        Plant::describe(b);
        b.field("cloud", &PresentZ::cloud)
            .field("ZombieTemplates", &PresentZ::ZombieTemplates)
            .field("ownHP", &PresentZ::ownHP)
            .op("createCloud", &PresentZ::createCloud)
            .op("createRandomZombie", &PresentZ::createRandomZombie)
            .op("disappear", &PresentZ::disappear);
    }
};

namespace presents {
// The cloud of an opening gift box, skipped in performance mode.
void puff(eng::Component& box, const std::string& cloud);
}  // namespace presents
