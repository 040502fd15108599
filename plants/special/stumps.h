#pragma once
// The stumps change the peas that fly through them in their row: the torchwood lights peas, the
// forest stump turns peas and fire peas into forest peas at the cost of its own wood (and makes
// sun from the fire), the symbiotic torchwood does it for free and, once a second one stands,
// puts the whole lawn into resonance.
#include <cstdint>
#include <optional>
#include <string>

#include "plants/plant.h"
#include "platform/objects.h"
#include "sfx.h"

namespace stumps {
// A copy of `tmpl` at the projectile's place, unrotated, given `row` (and `hurt` when set); the
// projectile itself goes away.
eng::GameObject* convert(Plant& stump, eng::GameObject& projectile, const std::string& tmpl,
                         int32_t row, std::optional<int32_t> hurt = std::nullopt);
// Whether `plant` is a stump that changes `projectile` (by its tag) when it flies through. A
// walker's pea does not burst on such a stump: the stump's own contact turns it, whichever of the
// two is told of the contact first.
bool changes(const Plant& plant, const eng::GameObject& projectile);
}  // namespace stumps

class TorchWood : public Plant {
  public:
    std::string firePea = "Prefabs/Bullets/FirePea";
    std::string diamonPea = "Prefabs/Bullets/DiamonPea";
    bool CanCreateDiamonPea = false;
    int32_t firePeaHurt = 40;

    void start() override;
    void onTriggerEnter(eng::Collider& other) override;
    void intensify_specific() override;
    void cancelIntensify_specific() override;

    template <class B>
    static void describe(B& b) {
        Plant::describe(b);
        b.field("firePea", &TorchWood::firePea)
            .field("diamonPea", &TorchWood::diamonPea)
            .field("CanCreateDiamonPea", &TorchWood::CanCreateDiamonPea)
            .field("firePeaHurt", &TorchWood::firePeaHurt);
    }
};

class DiamonWood : public Plant {
  public:
    int32_t BePlantAttacked = 25;
    std::string FlowersunTemplate;
    eng::Ref<eng::GameObject> sunManagement;
    std::string Leaf;
    std::string diamonPea = "Prefabs/Bullets/DiamonPea";
    bool CanCreateDiamonPea = true;  // kept for templates; every fire pea is converted

    void start() override;
    void onTriggerEnter(eng::Collider& other) override;

    template <class B>
    static void describe(B& b) {
        Plant::describe(b);
        b.field("BePlantAttacked", &DiamonWood::BePlantAttacked)
            .field("FlowersunTemplate", &DiamonWood::FlowersunTemplate)
            .field("Leaf", &DiamonWood::Leaf)
            .field("diamonPea", &DiamonWood::diamonPea)
            .field("CanCreateDiamonPea", &DiamonWood::CanCreateDiamonPea);
    }

  private:
    void conversion(eng::GameObject& projectile);
};

class SymbioticForestTorchWood : public Plant {
  public:
    static constexpr Sfx kResonanceSound = Sfx::TorchwoodResonance;

    eng::Ref<eng::GameObject> fireParticleSystem;
    std::string diamonPea = "Prefabs/Bullets/DiamonPea";
    std::string FlowersunTemplate;
    int32_t times = 20;

    void start() override;
    void onTriggerEnter(eng::Collider& other) override;
    void resonance();

    template <class B>
    static void describe(B& b) {
        Plant::describe(b);
        b.field("fireParticleSystem", &SymbioticForestTorchWood::fireParticleSystem)
            .field("diamonPea", &SymbioticForestTorchWood::diamonPea)
            .field("FlowersunTemplate", &SymbioticForestTorchWood::FlowersunTemplate)
            .field("times", &SymbioticForestTorchWood::times);
    }
};

// Marks a warm place; it carries nothing and does nothing by itself.
class WarmPlantRegion : public eng::Component {
  public:
    template <class B>
    static void describe(B&) {}
};
