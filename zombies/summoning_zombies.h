#pragma once
// Walkers that bring others into play: the sunflower walker and its black sun, the chicken
// walker, the hopping paper-charm walkers, and two markers (the tombstone, the falling pendant).
#include <string>

#include "sun/flower_sun.h"
#include "zombies/zombie.h"

class SunFlowerZ : public Zombie {
  public:
    std::string SunTemplateZ;
    std::string SunTemplate;
    eng::Ref<eng::GameObject> CreatePoint;
    eng::Ref<eng::GameObject> sunManagement;
    float createDuration = 24;

    void start() override;
    void createToTruth();
    void CreateSun();

    template <class B>
    static void describe(B& b) {
        Zombie::describe(b);
        b.field("SunTemplateZ", &SunFlowerZ::SunTemplateZ)
            .field("SunTemplate", &SunFlowerZ::SunTemplate)
            .field("CreatePoint", &SunFlowerZ::CreatePoint)
            .field("createDuration", &SunFlowerZ::createDuration)
            .op("CreateSun", &SunFlowerZ::CreateSun);
    }
};

// A black sun: it bobs like a flower's sun and then takes its value from the counter.
class FlowerZSun : public FlowerSun {
  public:
    void start() override;
    static int valueFor(int sunType, float difficulty, int templateValue);

    template <class B>
    static void describe(B& b) {
        FlowerSun::describe(b);
    }

  protected:
    void drop() override;
};

class ChickenZombie : public Zombie {
  public:
    static constexpr int kChickens = 5;
    std::string Chicken;
    eng::Ref<eng::GameObject> Chicken_Rope;
    bool created = false;

    void start() override;
    void beAttacked(int32_t hurt, int32_t BulletType, int32_t AttackedMusicType) override;
    void attack() override;
    virtual void CreateChicken();
    void hideHead() override;

    template <class B>
    static void describe(B& b) {
        Zombie::describe(b);
        b.field("Chicken", &ChickenZombie::Chicken)
            .field("Chicken_Rope", &ChickenZombie::Chicken_Rope);
    }
};

class ChineseZombie : public Zombie {
  public:
    std::string charmPaper, charmPaperComeOut;
    bool isCaptain = false;
    eng::Ref<ChineseZombie> prior, next;
    eng::Ref<eng::GameObject> priorObject, nextObject;  // the scene's links, read at start
    bool isAttacking = false;
    bool 可以狂暴暴走 = false;
    int32_t hitPoints = 400;  // its points and bite come from the template
    int32_t bite = 50;
    std::string madHead;  // the head's look once the charm is gone

    void start() override;
    void paperDisappear();
    void mad();
    void startFollower();
    void stopFollower();
    void startWalk();
    void stopWalk();
    void SummoningCharmPaper();
    void die() override;
    void playSkipAudio() {}

    template <class B>
    static void describe(B& b) {
        Zombie::describe(b);
        b.field("charmPaper", &ChineseZombie::charmPaper)
            .field("charmPaperComeOut", &ChineseZombie::charmPaperComeOut)
            .field("isCaptain", &ChineseZombie::isCaptain)
            .field("prior", &ChineseZombie::priorObject)
            .field("next", &ChineseZombie::nextObject)
            .field("可以狂暴暴走", &ChineseZombie::可以狂暴暴走)
            .field("hitPoints", &ChineseZombie::hitPoints)
            .field("bite", &ChineseZombie::bite)
            .field("madHead", &ChineseZombie::madHead)
            .op("mad", &ChineseZombie::mad)
            .op("SummoningCharmPaper", &ChineseZombie::SummoningCharmPaper)
            .op("playSkipAudio", &ChineseZombie::playSkipAudio);
    }

  private:
    bool died_ = false;
};

class Tombstone : public eng::Component {
  public:
    void start() override;
};

// Marks the falling-armour effect template; no behaviour of its own.
class DropZombiePendant : public eng::Component {};
