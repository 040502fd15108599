#pragma once
// Pole vaulters: a sensor in front of the walker meets the first plant of its row and the vault
// clip carries the walker over it, unless the plant is tall; after that it walks and eats.
#include "zombies/forest_zombie.h"

class PlantGrid;

class 撑杆跳子物体翻越判定 : public eng::Component {
  public:
    bool 已经翻越 = false;
    int32_t row = 0;
    eng::Ref<Plant> plant;
    eng::Ref<PlantGrid> plantGrid;

    void onTriggerEnter(eng::Collider& other) override;
};

// The vault steps both vaulters share; each passes itself.
namespace vaulting {
// Distance carried forward over one vault, at animation rate 1.
constexpr float kVaultDistance = 1.5f;
constexpr float kVaultSeconds = 1.2f;
撑杆跳子物体翻越判定* sensorOf(const Zombie& z, const eng::Ref<eng::GameObject>& sensor);
void start(Zombie& z, const eng::Ref<eng::GameObject>& sensor);
void update(Zombie& z);
void biteOff(Zombie& z);
void biteOn(Zombie& z);
void detectInterrupt(Zombie& z, 撑杆跳子物体翻越判定* sensor);
void dropPole(Zombie& z, eng::Ref<eng::GameObject>& pole);
void dropArm(Zombie& z, bool& done);
}  // namespace vaulting

class PolevaulterZombie : public Zombie {
  public:
    eng::Ref<eng::GameObject> 子物体;  // carries the vault sensor
    eng::Ref<eng::GameObject> 杆子;

    void start() override;
    void update() override;
    void 关闭碰撞箱() override;
    void 开启碰撞箱() override;
    void DetectIfInterrupt();
    void 删除杆子();
    void dropArm() override;

    template <class B>
    static void describe(B& b) {
        Zombie::describe(b);
        b.field("子物体", &PolevaulterZombie::子物体)
            .field("杆子", &PolevaulterZombie::杆子)
            .op("关闭碰撞箱", &PolevaulterZombie::关闭碰撞箱)
            .op("开启碰撞箱", &PolevaulterZombie::开启碰撞箱)
            .op("DetectIfInterrupt", &PolevaulterZombie::DetectIfInterrupt)
            .op("删除杆子", &PolevaulterZombie::删除杆子);
    }

  private:
    bool armDone_ = false;
};

class ForestPolevaulterZombie : public ForestZombie {
  public:
    eng::Ref<eng::GameObject> 子物体;  // carries the vault sensor
    eng::Ref<eng::GameObject> 杆子;

    void start() override;
    void update() override;
    void onTriggerEnter(eng::Collider& other) override;
    void 关闭碰撞箱() override;
    void 开启碰撞箱() override;
    void DetectIfInterrupt();
    void 删除杆子();
    void dropArm() override;

    template <class B>
    static void describe(B& b) {
        ForestZombie::describe(b);
        b.field("子物体", &ForestPolevaulterZombie::子物体)
            .field("杆子", &ForestPolevaulterZombie::杆子)
            .op("关闭碰撞箱", &ForestPolevaulterZombie::关闭碰撞箱)
            .op("开启碰撞箱", &ForestPolevaulterZombie::开启碰撞箱)
            .op("DetectIfInterrupt", &ForestPolevaulterZombie::DetectIfInterrupt)
            .op("删除杆子", &ForestPolevaulterZombie::删除杆子);
    }

  private:
    bool armDone_ = false;
};
