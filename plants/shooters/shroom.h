#pragma once
// Mushroom shooters: puff-shrooms fire short-range spores, fume-shrooms hit a whole stretch of
// their row at once. The forest kinds poison, and leave a poison cloud when they die.
#include <string>

#include "plants/plant.h"
#include "platform/objects.h"

class Shroom : public Plant {
  public:
    template <class B>
    static void describe(B& b) {
        Plant::describe(b);
    }
};

class SmallPuff : public Shroom {
  public:
    std::string pea;
    eng::Ref<eng::GameObject> createPeaPosition;

    void fireEvent();

    template <class B>
    static void describe(B& b) {
        Shroom::describe(b);
        b.field("pea", &SmallPuff::pea)
            .field("createPeaPosition", &SmallPuff::createPeaPosition)
            .op("fireEvent", &SmallPuff::fireEvent);
    }
};

class ForestSmallPuff : public SmallPuff {
  public:
    std::string Smoke;  // death cloud effect template

    void AfterDestroy() override;

    template <class B>
    static void describe(B& b) {
        SmallPuff::describe(b);
        b.field("Smoke", &ForestSmallPuff::Smoke);
    }
};

class FumeShroom : public Shroom {
  public:
    static constexpr int32_t kFumeDamage = 20;

    eng::Ref<eng::GameObject> Shoot;     // where the cloud starts
    std::string Fume;                    // cloud effect template
    eng::Ref<eng::GameObject> EndPoint;  // far end of the fume

    virtual void fireEvent();

    template <class B>
    static void describe(B& b) {
        Shroom::describe(b);
        b.field("Shoot", &FumeShroom::Shoot)
            .field("Fume", &FumeShroom::Fume)
            .field("EndPoint", &FumeShroom::EndPoint)
            .op("fireEvent", &FumeShroom::fireEvent);
    }

  protected:
    // Every uncharmed walker of the plant's row on the line from the plant to EndPoint.
    std::vector<eng::GameObject*> fumeTargets();
    void puffCloud();
};

class ForestFumeShroom : public FumeShroom {
  public:
    std::string Smoke;

    void fireEvent() override;
    void AfterDestroy() override;

    template <class B>
    static void describe(B& b) {
        FumeShroom::describe(b);
        b.field("Smoke", &ForestFumeShroom::Smoke);
    }
};

namespace shooters {
constexpr float kDeathCloudRadius = 0.3f;
constexpr int32_t kDeathCloudLayers = 10;
// The forest mushrooms' death cloud: spawns `smoke` and poisons the walkers of the plant's row
// within `radius`; `detonations` > 0 also sets the poison off that many times.
void deathCloud(Plant& plant, const std::string& smoke, float radius, int32_t detonations);
}  // namespace shooters
