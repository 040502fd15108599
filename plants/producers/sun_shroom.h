/*
 * Declares the two shrooms so that the second reuses the first one's timers and growth flag,
 * changing only what createSun and AfterDestroy do. The status overrides act on production through
 * createSunSpeed, and describe() publishes the tunable fields by name, with the base class's
 * fields first.
 */
#pragma once
// Sun-shrooms: small suns for their first 80 s, then they grow and make ordinary ones. The
// luminous shroom adds a forest sun around it and poisons its row when it dies.
#include <string>

#include "plants/plant.h"
#include "platform/objects.h"
#include "sfx.h"

class SunShroom : public Plant {
  public:
    // Counted from start() by a single timer, so cold or intensified states do not shift it.
    static constexpr double kGrowAfter = 80;
    static constexpr Sfx kGrowSound = Sfx::SunshroomGrow;

    // The templates for before and after growth; an empty one yields no sun.
    std::string SmallSun;
    std::string BigSun;
    bool grew = false;
    eng::Ref<eng::GameObject> sunManagement;
    // Seconds from one sun to the start of the next glow. The default must match
    // SunFlower::kNormalWait, which warm() and normal() assign.
    float createSunSpeed = 24;

    void start() override;
    void cold() override;
    void warm() override;
    void normal() override;
    void intensify_specific() override;
    void cancelIntensify_specific() override;

    void createToTruth();
    virtual void createSun();
    void grow();

    template <class B>
    static void describe(B& b) {
        Plant::describe(b);
        b.field("SmallSun", &SunShroom::SmallSun)
            .field("BigSun", &SunShroom::BigSun)
            .field("createSunSpeed", &SunShroom::createSunSpeed)
            .op("createToTruth", &SunShroom::createToTruth)
            .op("grow", &SunShroom::grow);
    }
};

class ForestSunShroom : public SunShroom {
  public:
    static constexpr float kExtraRadius = 1;
    static constexpr float kCloudRadius = 0.1f;
    static constexpr int32_t kCloudLayers = 10;
    // The sunNumber given to an extra forest sun while its maker has not grown.
    static constexpr int kSmallExtraValue = 2;

    std::string Smoke;
    std::string ForestSun;

    void createSun() override;
    void CreateEntraSun();
    void AfterDestroy() override;

    template <class B>
    static void describe(B& b) {
        SunShroom::describe(b);
        b.field("Smoke", &ForestSunShroom::Smoke).field("ForestSun", &ForestSunShroom::ForestSun);
    }
};
