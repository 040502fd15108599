#pragma once
// Wall-nuts: they take bites and show two crack stages on the way down (and lose them when
// healed). The forest nut heals itself and poisons its biter, the wood-shell nut grows armour
// and throws spines, the steel nut strikes back and leaves a plain wall-nut when it goes.
#include <cstdint>
#include <string>

#include "plants/plant.h"
#include "platform/objects.h"

class WallNut : public Plant {
  public:
    float crackedPoint1 = 0;  // 2/3 of the starting hit points
    float crackedPoint2 = 0;  // 1/3

    void start() override;
    int32_t beAttacked(int32_t hurt, PlantReason form, eng::GameObject* zombieObject) override;
    void recover(int32_t value) override;
    void increaseMaxHP(int32_t value) override;

    template <class B>
    static void describe(B& b) {
        Plant::describe(b);
    }

  protected:
    void setThresholds();
    // Death at 0, else the crack stage the hit points have fallen to.
    void afterDamage(const PlantReason& form);
    // The crack flags follow the hit points both ways.
    void followCracks();
    void heal(int32_t value);
};

class ForestWallNut : public WallNut {
  public:
    static constexpr double kSelfHealEvery = 10;
    static constexpr int32_t kSelfHeal = 5;

    void start() override;
    void recover(int32_t value) override;
    void beAttackedMoment(int32_t hurt, const PlantReason& form,
                          eng::GameObject* zombieObject) override;
    void RecoverItself();

    template <class B>
    static void describe(B& b) {
        WallNut::describe(b);
        b.op("RecoverItself", &ForestWallNut::RecoverItself);
    }
};

class WoodWallNut : public WallNut {
  public:
    static constexpr int32_t kForestArmourPerLayer = 50;
    static constexpr int32_t kArmourPerLayer = 20;

    std::string SpineBullet;
    int32_t 坚韧层数 = 0;

    int32_t beAttacked(int32_t hurt, PlantReason form, eng::GameObject* zombieObject) override;
    void recover(int32_t value) override;
    void 计算坚韧();

    template <class B>
    static void describe(B& b) {
        WallNut::describe(b);
        b.field("SpineBullet", &WoodWallNut::SpineBullet).field("坚韧层数", &WoodWallNut::坚韧层数);
    }

  private:
    void fireSpines();
};

class SteelWallNut : public WallNut {
  public:
    static constexpr float kPush = 0.3f;
    static constexpr int32_t kMaxStrike = 100;
    static constexpr const char* kBecomes = "WallNut";

    std::string showEffect;

    void beAttackedMoment(int32_t hurt, const PlantReason& form,
                          eng::GameObject* zombieObject) override;
    void AfterDestroy() override;

    template <class B>
    static void describe(B& b) {
        WallNut::describe(b);
        b.field("showEffect", &SteelWallNut::showEffect);
    }
};
