#pragma once
// The belt of conveyor levels: every few seconds a free card for a random plant of the level's
// list rides in from the right and queues behind the cards ahead; a planted card leaves it.
// Positions along the belt are in world units (canvas units / unitsPerWorld), so speeds and
// gaps read as on the lawn.
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/objects.h"
#include "platform/time.h"

class ConveyorManager : public eng::Component {
  public:
    static constexpr float kQueueGap = 0.625f;
    static constexpr float kArrived = 0.1f;
    static constexpr size_t kMaxCards = 11;

    std::string cardTemplate;               // a Card template
    eng::Ref<eng::GameObject> spawnPoint;   // where new cards appear (their parent)
    eng::Ref<eng::GameObject> targetPoint;  // the end of the belt
    float spawnInterval = 8;
    float moveSpeed = 2;
    float cardWidth = 42;
    float unitsPerWorld = 80.625f;  // canvas units per world unit of the HUD canvas
    std::vector<eng::Ref<eng::GameObject>> activeCards;
    std::vector<eng::RoutineId> moveRoutines;

    static inline eng::Ref<ConveyorManager> instance;
    static void resetStatics() { instance.reset(); }

    void awake() override;
    void start() override;
    void onDestroy() override;

    eng::Routine SpawnCards();
    eng::Routine MoveCard(eng::Ref<eng::GameObject> card, eng::Vec2 target);
    void RemoveCard(eng::GameObject* card);
    void RearrangeCards();
    // One supply step: a card if the belt has room (what the routine does every interval).
    void spawnOne();

    // A card's place along the belt, world units from spawnPoint (x falls toward the end).
    eng::Vec2 beltPosition(const eng::GameObject* card) const;
    void setBeltPosition(eng::GameObject* card, eng::Vec2 p) const;
    eng::Vec2 targetPosition() const;

    template <class B>
    static void describe(B& b) {
        b.field("cardTemplate", &ConveyorManager::cardTemplate)
            .field("spawnPoint", &ConveyorManager::spawnPoint)
            .field("targetPoint", &ConveyorManager::targetPoint)
            .field("spawnInterval", &ConveyorManager::spawnInterval)
            .field("moveSpeed", &ConveyorManager::moveSpeed)
            .field("cardWidth", &ConveyorManager::cardWidth)
            .field("unitsPerWorld", &ConveyorManager::unitsPerWorld)
            .op("RearrangeCards", &ConveyorManager::RearrangeCards);
    }
};

// The belt's moving tread: a strip of repeating tread wider than its mask, slid left and
// wrapped every tile.
class ConveyorTread : public eng::Component {
  public:
    eng::Ref<eng::GameObject> strip;  // RectTransform + a sliced Image
    float tileWidth = 52.8f;          // canvas units
    float speed = 161.25f;            // canvas units per second

    void update() override;

    template <class B>
    static void describe(B& b) {
        b.field("strip", &ConveyorTread::strip)
            .field("tileWidth", &ConveyorTread::tileWidth)
            .field("speed", &ConveyorTread::speed);
    }

  private:
    float offset_ = 0;
};
