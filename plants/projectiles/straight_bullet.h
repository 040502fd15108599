#pragma once
// Straight projectiles: fly along their own x axis and act on the first eligible target they
// touch. Camp 0 flies right and hits walkers; camp 1 flies left and hits plants.
#include <cstdint>
#include <string>

#include "platform/math.h"
#include "platform/objects.h"
#include "platform/physics.h"

class Plant;
class Zombie;

namespace projectiles {
// The plant of a "Plant"-tagged object when it is an ordinary plant, else null.
Plant* ordinaryPlantOf(eng::GameObject& obj);
bool isDisappearLine(const eng::GameObject& obj);
// The forest stump turns walker fire back on the walkers.
bool isForestStump(const Plant& p);
// Spawns an effect template unrotated at `at` unless performance mode is on; null if skipped.
eng::GameObject* spawnEffect(const std::string& tmpl, eng::Vec2 at, double lifetime = 0);
}  // namespace projectiles

class StraightBullet : public eng::Component {
  public:
    float speed = 4;
    int32_t hurt = 20;
    bool boomState = false;
    int32_t row = 0;
    bool HasShatterEffectTemplate = false;
    int32_t Camp = 0;
    int32_t peaType = 0;
    bool canFreeze = false;
    std::string shatterEffectTemplate;
    bool 可以施加中毒状态 = false;
    int32_t 附加中毒层数 = 0;

    void update() override;
    void onTriggerEnter(eng::Collider& other) override;
    virtual void boom();
    virtual void attack(Zombie* target);

    void initialize(int32_t row);
    void initialize(int32_t row, int32_t hurt);
    void disappear();

    template <class B>
    static void describe(B& b) {
        b.field("speed", &StraightBullet::speed)
            .field("hurt", &StraightBullet::hurt)
            .field("HasShatterEffectTemplate", &StraightBullet::HasShatterEffectTemplate)
            .field("Camp", &StraightBullet::Camp)
            .field("peaType", &StraightBullet::peaType)
            .field("canFreeze", &StraightBullet::canFreeze)
            .field("shatterEffectTemplate", &StraightBullet::shatterEffectTemplate)
            .field("可以施加中毒状态", &StraightBullet::可以施加中毒状态)
            .field("附加中毒层数", &StraightBullet::附加中毒层数)
            .op("disappear", &StraightBullet::disappear);
    }

  protected:
    // Walker side: hits an ordinary plant of the row. Plant side: hits a walker of the row.
    void hitPlant(Plant& plant);
    void playPlantHitSound() const;
    bool walkerEligible(Zombie& z, bool testHidden) const;
    void fly(eng::Vec2 dir);
};

// Plays its "Boom" animation on impact and vanishes when the animation calls disappear.
class StraightBulletAnimationSwitch : public StraightBullet {
  public:
    void boom() override;
    template <class B>
    static void describe(B& b) {
        StraightBullet::describe(b);
    }
};

// Burns instead of the ordinary hit.
class FirePea : public StraightBulletAnimationSwitch {
  public:
    void attack(Zombie* target) override;
    template <class B>
    static void describe(B& b) {
        StraightBulletAnimationSwitch::describe(b);
    }
};

// A fire pea that passes through: hits every walker of its row once, as it enters it.
class SunFirePea : public StraightBulletAnimationSwitch {
  public:
    void onTriggerEnter(eng::Collider& other) override;
    void boom() override;
    template <class B>
    static void describe(B& b) {
        StraightBulletAnimationSwitch::describe(b);
    }
};

// The forest pea; its poison comes with its template.
class DiamonPea : public StraightBullet {
  public:
    template <class B>
    static void describe(B& b) {
        StraightBullet::describe(b);
    }
};

// Sets the whole row on fire where it hits.
class JalapenoBullet : public StraightBullet {
  public:
    std::string JalanopeFireLine;  // fire-line template

    void onTriggerEnter(eng::Collider& other) override;
    // Spawns the fire line here: side 0 burns walkers, 1 burns plants.
    eng::GameObject* makeFireLine(int32_t side);

    template <class B>
    static void describe(B& b) {
        StraightBullet::describe(b);
        b.field("JalanopeFireLine", &JalapenoBullet::JalanopeFireLine);
    }
};

// Flies in any direction and ignores rows (the wood-shell nut's spines).
class SpecialStraightBullet : public StraightBullet {
  public:
    eng::Vec2 TheWay{1, 0};

    void start() override;
    void update() override;
    void onTriggerEnter(eng::Collider& other) override;

    template <class B>
    static void describe(B& b) {
        StraightBullet::describe(b);
        b.field("TheWay", &SpecialStraightBullet::TheWay);
    }
};

// The oak archer's arrow: lives 1 s, hits hidden walkers, and deals more per poison layer.
class arrow : public StraightBullet {
  public:
    static constexpr int32_t kHurtPerPoisonLayer = 20;
    static constexpr double kLifetime = 1;

    void start() override;
    void onTriggerEnter(eng::Collider& other) override;
    void attack(Zombie* target) override;

    template <class B>
    static void describe(B& b) {
        StraightBullet::describe(b);
    }
};
