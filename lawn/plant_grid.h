#pragma once
// One lawn cell. Named "Plant-<column>-<row>" and tagged "PlantGrid"; holds at most one plant,
// knows its row and environment, and whether a crater blocks it. Hover shows the plant in hand,
// a press plants, digs, or picks up and drops with the glove.
#include <string>
#include <vector>

#include "plants/plant.h"
#include "platform/objects.h"
#include "platform/render.h"

class PlantGrid : public eng::Component {
  public:
    static constexpr const char* kVariantTable = "Json/EnviornmentPlants";
    static constexpr double kCraterStage = 90;  // two stages, 180 s in all

    int row = 0;
    eng::Ref<eng::GameObject> toBePlanted;
    eng::Ref<eng::GameObject> selectedShovel;
    eng::Ref<eng::GameObject> selectedGlove;
    eng::Ref<eng::SpriteRenderer> spriteRenderer;
    bool havePlanted = false;
    eng::Ref<Plant> nowPlant;  // kept after the plant dies
    eng::Ref<eng::GameObject> gameManagement;
    std::string 种植特效;               // template key
    std::vector<std::string> 变化特效;  // template keys: Day, Forest, SnowIce, Forest_P
    std::string EnvironmentString;
    bool hasCrater = false;
    eng::Ref<eng::GameObject> craterInstance;

    void awake() override;
    void start() override;
    void update() override;  // a right press anywhere clears the preview
    void onPointerEnter() override;
    void onPointerExit() override;
    void onPointerDown() override;

    // A card from the hand put on the cell.
    void plant(const std::string& Name);
    // Planting without a card: no lookup, effects, sound or charge. Null when refused.
    Plant* plantByGod(const std::string& name);
    Plant* plantByGod(const std::string& name, bool 可以变种);
    void plantDie(const PlantReason& reason, eng::GameObject* plantObject);
    void SpawnCrater();
    // The other crater-free cells of this cell's column.
    std::vector<eng::GameObject*> FindMatchingPlants();
    // The variant of `raw` in `enviornment`, or `raw` when the table has none.
    static std::string GetNameFromJson(const std::string& enviornment, const std::string& raw);

    template <class B>
    static void describe(B& b) {
        b.field("row", &PlantGrid::row)
            .field("EnvironmentString", &PlantGrid::EnvironmentString)
            .op("SpawnCrater", &PlantGrid::SpawnCrater);
    }

  private:
    Plant* spawnPlant(const std::string& name);
    void showPreview(const std::string& sprite);
    void clearPreview();
    bool ghostShown() const;
    bool shown(const eng::Ref<eng::GameObject>& tool) const;
    void gloveDrop();
    void craterStageTwo();
    void craterEnd();
};
