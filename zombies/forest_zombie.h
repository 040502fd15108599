#pragma once
// Forest walkers: they feed the polluted forest meter when they start and, at high difficulty,
// turn into a grass tuft after a while; the tuft itself, the polluted and hidden kinds, the
// forest screen door, the snow walker that raises an ice shield, and the shield.
#include <string>
#include <vector>

#include "zombies/zombie.h"

class ZombieForestSlider;

// Shared by the walkers that touch the polluted meter.
namespace forest {
ZombieForestSlider* meterOf(const Zombie& z);
void lowerPollutedMeter(const Zombie& z, int32_t decrement);
// A copy of `key` for row `row` at `at` under `parent`; logged and skipped when missing.
eng::GameObject* release(const std::string& key, eng::Vec2 at, int32_t row,
                         eng::GameObject* parent);
// A walker of the level picked uniformly, at `x` on row `row`, under the spawner.
eng::GameObject* summonFromLevel(float x, int32_t row);
}  // namespace forest

class ForestZombie : public Zombie {
  public:
    std::string ZombieLeaf;  // the grass tuft it turns into

    void start() override;
    void doAfterStartSomeTimes() override;
    void attack() override;
    // Leaves a tuft where it stands, then dies.
    void becomeTuft();

    template <class B>
    static void describe(B& b) {
        Zombie::describe(b);
        b.field("ZombieLeaf", &ForestZombie::ZombieLeaf);
    }
};

class ForestZombie_P : public ForestZombie {
  public:
    static constexpr int32_t kToughness = 4;
    void start() override;
    void HandleBodyDamage(int32_t hurt) override;
    void doAfterStartSomeTimes() override;

    template <class B>
    static void describe(B& b) {
        ForestZombie::describe(b);
    }
};

class ForestScreenDoorZombie : public Zombie {
  public:
    void HandleLevel2ArmorDamage(int32_t hurt) override;

    template <class B>
    static void describe(B& b) {
        Zombie::describe(b);
    }
};

// A grass tuft left by a forest walker: it neither walks nor bites, sheds leaves when hit and
// withers after a while.
class ZombieLeaf : public ForestZombie {
  public:
    std::string leafDrops;

    void update() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;
    void beAttacked(int32_t hurt, int32_t BulletType, int32_t AttackedMusicType) override;
    void doAfterStartSomeTimes() override;
    void die() override;
    void init(int32_t row) { setPosRow(row); }
    void returnStatusToFalse() {}
    void good() {}
    void bad() {}

    template <class B>
    static void describe(B& b) {
        ForestZombie::describe(b);
        b.field("leafDrops", &ZombieLeaf::leafDrops)
            .op("returnStatusToFalse", &ZombieLeaf::returnStatusToFalse)
            .op("good", &ZombieLeaf::good)
            .op("bad", &ZombieLeaf::bad);
    }

  private:
    bool died_ = false;
};

class HiddenZombie : public ForestZombie {
  public:
    float HiddingTime = 120;
    float Timer = 0;
    std::vector<eng::Ref<Zombie>> zombieList;  // declared; not used

    void start() override;
    void update() override;
    void CreateZombie();

    template <class B>
    static void describe(B& b) {
        ForestZombie::describe(b);
        b.field("HiddingTime", &HiddenZombie::HiddingTime)
            .op("CreateZombie", &HiddenZombie::CreateZombie);
    }
};

class SnowZombie : public ForestZombie {
  public:
    static constexpr int32_t kRecoverStep = 200;
    std::string iceShield;
    bool haveIce = false;

    void beAttacked(int32_t hurt, int32_t BulletType, int32_t AttackedMusicType) override;
    void createIce();
    void recover();
    void frozePlant();
    void PlayEatAudio() override {}
    void dropArm() override;
    void hideHead() override;

    template <class B>
    static void describe(B& b) {
        ForestZombie::describe(b);
        b.field("iceShield", &SnowZombie::iceShield)
            .op("createIce", &SnowZombie::createIce)
            .op("recover", &SnowZombie::recover)
            .op("frozePlant", &SnowZombie::frozePlant);
    }

  private:
    bool armDone_ = false, headDone_ = false;
};

class IceShield : public Zombie {
  public:
    static constexpr int32_t kSquash = 1800;
    eng::Ref<eng::GameObject> myZombie;

    void awake() override;
    void die() override;
    void beBurned(int32_t damage) override;
    void beSquashed() override;
    void 附加减速() override {}
    void onTriggerEnter(eng::Collider&) override {}
    void init(int32_t row, eng::GameObject* zombie);

    template <class B>
    static void describe(B& b) {
        Zombie::describe(b);
        b.field("myZombie", &IceShield::myZombie);
    }

  private:
    bool gone_ = false;
};
