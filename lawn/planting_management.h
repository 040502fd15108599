#pragma once
// One per battle, spawned with the level's lawn: finds the lawn cells and answers lookups by
// row and column, charges the card in hand when a cell was planted, and runs the lawn events
// of the level (forest bushes, polluted cells that hurt every plant).
#include <string>
#include <vector>

#include "platform/objects.h"
#include "platform/time.h"

class Card;
class PlantGrid;
class ToBePlanted;

class PlantingManagement : public eng::Component {
  public:
    static constexpr int kPollutedCells = 25;
    static constexpr double kPollutionPeriod = 5;
    static constexpr double kBushPeriod = 60;

    static inline eng::Ref<PlantingManagement> instance;
    eng::Ref<eng::GameObject> toBePlanted_Object;
    eng::Ref<ToBePlanted> toBePlanted_Script;
    eng::Ref<Card> nowCard;                       // the card whose plant is in hand
    std::vector<eng::Ref<PlantGrid>> plantgrids;  // every cell below, in hierarchy order
    int plantingsCharged = 0;                     // calls of plant() in this battle

    void awake() override;
    void start() override;
    void onDestroy() override;

    // A card was clicked: its plant goes into the hand.
    void clickPlant(const std::string& plant, Card* card);
    // A cell was planted from the hand: pay for the card and start its cooldown.
    void plant();

    // Empty, with a log line, for a row outside the lawn.
    std::vector<PlantGrid*> GetRowGrids(int row) const;
    std::vector<PlantGrid*> GetColGrids(int col) const;
    PlantGrid* GetTheGrid(int row, int col) const;

    void CreateSomethingByLevel();
    void generateBushes();
    void GenerateBushes(int minBushes, int maxBushes);
    eng::Routine GenerateBushesWithInterval(int minBushes, int maxBushes, int generateTimes,
                                            float generationInterval);
    void AttackPlant();
    static bool HasBushesUnderParent(const eng::GameObject* parent);

    // The bush counts drawn for a difficulty: minBushes from [lo, hi], maxBushes likewise.
    struct BushRange {
        int minLo, minHi, maxLo, maxHi;
    };
    static BushRange bushRangeFor(float difficulty);

    static void resetStatics() { instance.reset(); }

    template <class B>
    static void describe(B& b) {
        b.field("toBePlanted_Object", &PlantingManagement::toBePlanted_Object)
            .op("generateBushes", &PlantingManagement::generateBushes)
            .op("AttackPlant", &PlantingManagement::AttackPlant)
            .op("CreateSomethingByLevel", &PlantingManagement::CreateSomethingByLevel);
    }

  private:
    void collectCells(eng::GameObject* obj);
    void pollute();
};
