#pragma once
// The pooled explosion region: each time the pool hands it out it blasts once, at the end of
// that frame, everything of the other side its shape covers in the rows its kind reaches. Plant
// bombs turn walkers to ash (or take 1800 from the toughest); enemy bombs hit plants.
#include <cstdint>

#include "environments/effect_pool.h"
#include "platform/objects.h"
#include "platform/physics.h"

enum class BombType : int32_t { Plant = 0, Zombie = 1 };

class Boom : public eng::Component {
  public:
    static constexpr const char* kNoCollider = "需要挂载 Collider2D！";

    PoolType poolType = PoolType::CherryBigBoom;
    int32_t row = 0;
    eng::Ref<eng::Collider> col2d;
    eng::Ref<eng::BoxCollider> box;
    eng::Ref<eng::CircleCollider> circle;
    BombType bombType = BombType::Plant;
    int32_t hurt = 1800;

    void awake() override;
    void onEnable() override;
    void lateUpdate() override;

    bool IsInRowRange(int32_t r) const;
    // Every collider the blast covers now.
    std::vector<eng::Collider*> covered();
    void blast();

    template <class B>
    static void describe(B& b) {
        b.field("poolType", &Boom::poolType)
            .field("row", &Boom::row)
            .field("bombType", &Boom::bombType)
            .field("hurt", &Boom::hurt);
    }

  private:
    bool armed_ = false;
};
