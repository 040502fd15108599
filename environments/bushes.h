#pragma once
// A forest bush on a lawn cell: walkers of its row hide while they walk through it, it now and
// then lets out a walker of the level, and it pays four suns when destroyed. Only forest peas
// hurt it by contact.
#include <string>
#include <vector>

#include "zombies/zombie.h"

class Bushes : public Zombie {
  public:
    static constexpr int kSuns = 4;
    std::string Sun;

    void start() override;
    void update() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerStay(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;
    void die() override;
    void CreateZombie();

    template <class B>
    static void describe(B& b) {
        Zombie::describe(b);
        b.field("Sun", &Bushes::Sun).op("CreateZombie", &Bushes::CreateZombie);
    }

  private:
    bool died_ = false;
    std::vector<eng::Ref<Zombie>> hidden_;
};
