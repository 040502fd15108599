#pragma once
// The spikeweed: walkers of its row standing on it are struck at the attack animation's key
// frames. Walkers do not eat it. The forest kind also sets off a poison detonation each strike.
#include <cstdint>
#include <set>
#include <vector>

#include "plants/plant.h"
#include "platform/objects.h"
#include "platform/physics.h"

class Spikeweed : public Plant {
  public:
    bool 是森林地刺 = false;
    int32_t hurt = 14;
    std::set<eng::GameObject*> zombiesInRange;  // identities; checked for life before use

    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;
    void 重新计算攻击碰撞箱() override;
    // Called by the attack animation.
    void DamageZombies();

    template <class B>
    static void describe(B& b) {
        Plant::describe(b);
        b.field("是森林地刺", &Spikeweed::是森林地刺)
            .field("hurt", &Spikeweed::hurt)
            .op("DamageZombies", &Spikeweed::DamageZombies);
    }

  private:
    void setAttack(bool on);
    std::vector<eng::Ref<eng::GameObject>> refs_;  // the set's objects, to tell the gone ones
    eng::GameObject* live(eng::GameObject* obj) const;
};
