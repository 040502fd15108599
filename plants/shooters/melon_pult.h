#pragma once
// Lobbers. They are drawn with several sprites, so cold and warm tint every part tagged "Plant"
// rather than the plant's own sprite.
#include <string>
#include <vector>

#include "plants/plant.h"
#include "platform/math.h"
#include "platform/objects.h"

class MultiImagePlant : public Plant {
  public:
    void cold() override;
    void warm() override;
    void normal() override;

    template <class B>
    static void describe(B& b) {
        Plant::describe(b);
    }

  protected:
    void tintParts(eng::Color c);
};

class MelonPult : public MultiImagePlant {
  public:
    static constexpr float kCastEndX = 6;

    eng::Ref<eng::GameObject> rolling;  // declared for templates
    std::vector<std::string> bullets;   // lobbed projectile templates, one drawn per shot
    eng::Vec2 castEndPoint;
    eng::Ref<eng::GameObject> Melon;  // launch point

    void start() override;
    void initialize(PlantGrid* grid, const std::string& sortingLayer, int sortingOrder) override;
    void cold() override;  // melon-pults never get cold
    void beforeDie() override;
    void fireEvent();

    // The walker the next shot goes for: the listed one nearest the house. Prunes dead entries.
    eng::GameObject* chooseTarget();

    template <class B>
    static void describe(B& b) {
        MultiImagePlant::describe(b);
        b.field("rolling", &MelonPult::rolling)
            .field("bullets", &MelonPult::bullets)
            .field("castEndPoint", &MelonPult::castEndPoint)
            .field("Melon", &MelonPult::Melon)
            .op("fireEvent", &MelonPult::fireEvent);
    }
};

// Throws up to three apples per shot along its row and the rows beside it.
class Apple : public MultiImagePlant {
  public:
    static constexpr float kCastEndX = 5.3f;

    std::vector<std::string> bullets;
    eng::Vec2 bulletOffset{0.656f, 0.392f};  // declared for templates
    eng::Vec2 castEndPoint;                  // the lawn is flat: depth is dropped
    eng::Ref<eng::GameObject> ShootPoint;
    int32_t ownHP = 300;  // no catalogue row gives it hit points

    void awake() override;
    void start() override;
    void fireEvent();

    template <class B>
    static void describe(B& b) {
        MultiImagePlant::describe(b);
        b.field("bullets", &Apple::bullets)
            .field("bulletOffset", &Apple::bulletOffset)
            .field("castEndPoint", &Apple::castEndPoint)
            .field("ShootPoint", &Apple::ShootPoint)
            .field("ownHP", &Apple::ownHP)
            .op("fireEvent", &Apple::fireEvent);
    }
};
