#pragma once
// One mower per row: parked at the house until the first walker of its row touches it, then
// drives across the row once, mowing down every walker of that row it meets.
#include "platform/objects.h"

class Zombie;

class LawnMower : public eng::Component {
  public:
    static constexpr float kParkedBelowRow = 0.3f;  // the mower stands on the row's ground line

    eng::Ref<eng::GameObject> animator;    // default: this object
    int row = 0;                           // scene
    eng::Ref<eng::GameObject> myCollider;  // default: this object
    bool canMove = false;
    float speed = 0.1f;
    // Parks on the current level's row height, and stays away from rows the level lacks.
    bool placeOnLevelRow = true;

    void start() override;
    void update() override;
    void onTriggerEnter(eng::Collider& other) override;

    // The walker that owns `obj` (on it or on an ancestor), or null.
    static Zombie* zombieOf(eng::GameObject* obj);

    template <class B>
    static void describe(B& b) {
        b.field("animator", &LawnMower::animator)
            .field("row", &LawnMower::row)
            .field("myCollider", &LawnMower::myCollider)
            .field("speed", &LawnMower::speed)
            .field("placeOnLevelRow", &LawnMower::placeOnLevelRow);
    }

  private:
    void startDriving();
};
