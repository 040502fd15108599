#pragma once
// Sunflowers: a glow, then a sun at the plant, then a wait; cold plants wait twice as long,
// intensified ones a third less. The forest sunflower also heals and clears the plants around it.
#include <functional>
#include <string>
#include <vector>

#include "plants/plant.h"
#include "platform/objects.h"
#include "platform/time.h"

class SunFlower : public Plant {
  public:
    static constexpr float kNormalWait = 24;
    static constexpr float kColdWait = 48;
    static constexpr float kIntensifiedWait = 16;
    static constexpr double kFirstGlow = 5;
    static constexpr double kGlowPhase = 1;

    std::string flowersunTemplate;
    eng::Ref<eng::GameObject> sunManagement;
    float createSunSpeed = kNormalWait;

    void start() override;
    void cold() override;
    void warm() override;
    void normal() override;
    void intensify_specific() override;
    void cancelIntensify_specific() override;

    // Starts the glow that ends in the next sun.
    void createToTruth();
    virtual void createSun();

    template <class B>
    static void describe(B& b) {
        Plant::describe(b);
        b.field("flowersunTemplate", &SunFlower::flowersunTemplate)
            .field("createSunSpeed", &SunFlower::createSunSpeed)
            .op("createToTruth", &SunFlower::createToTruth);
    }

  protected:
    void scheduleNextGlow();
};

class ForestSunFlower : public SunFlower {
  public:
    static constexpr int32_t kRichAbove = 1000;
    static constexpr float kMedicRadius = 1;

    int32_t AttackPower = 0;
    std::string forestflowersunTemplate;
    std::string redflowersunTemplate;

    void createSun() override;
    void Medic();

    template <class B>
    static void describe(B& b) {
        SunFlower::describe(b);
        b.field("AttackPower", &ForestSunFlower::AttackPower)
            .field("forestflowersunTemplate", &ForestSunFlower::forestflowersunTemplate)
            .field("redflowersunTemplate", &ForestSunFlower::redflowersunTemplate);
    }
};

namespace producers {
// The glow colour a producer's materials pass through before each sun. Our material colour
// multiplies, so the yellow keeps the sprite opaque and takes the blue out instead.
constexpr eng::Color kGlowColor{1, 1, 1 - 93.0f / 255.0f, 1};
// Spawns a sun of template `tmpl` at `at` under the battle's sun container (or at top level).
eng::GameObject* spawnSun(Plant& plant, const std::string& tmpl, eng::Vec2 at,
                          const eng::Ref<eng::GameObject>& parent);
// The battle's sun container, when there is one.
eng::Ref<eng::GameObject> sunContainer();
// The sun in the battle's counter; 0 without one.
int currentSun();
// Every plant with a collider within `radius` of `at`, once each, in the order found.
std::vector<Plant*> plantsWithin(Plant& plant, eng::Vec2 at, float radius);
// The one-second fade of every material colour to the glow colour, `onPeak` at the peak, and
// the fade back to the colours it started from.
eng::Routine glow(Plant& plant, std::function<void()> onPeak);
}  // namespace producers
