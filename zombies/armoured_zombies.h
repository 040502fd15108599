/*
 * Declares walkers that override the base's hooks for damage, armour looks and the loss of a head
 * or arm, with private flags that keep a step from running twice. The describe templates hand a
 * builder the names of fields and ops, calling the parent's describe first so that inherited
 * entries come along. A new field that should be known by name needs an entry there as well as its
 * declaration.
 */
#pragma once
// Walkers whose difference lies in their armour or their lives: the football player and the
// backup dancer (their own part names), the newspaper reader and its shooting cousin, the
// gargantuar's cracking looks and the bone walker that stands up again twice.
#include <string>
#include <vector>

#include "zombies/zombie.h"

class FootballZombie : public Zombie {
  public:
    void loadBucket(int loadType) override;
    void dropArm() override;
    void hideHead() override;

    template <class B>
    static void describe(B& b) {
        Zombie::describe(b);
    }

  private:
    // Set by the first dropArm and hideHead and not cleared in this class, so later calls return
    // at once.
    bool armDone_ = false, headDone_ = false;
};

class BackupDancer : public Zombie {
  public:
    static constexpr const char* kArmSprite = "Sprites/Zombies/ZombieArms/BackupDancerArm";
    void dropArm() override;
    void hideHead() override;

    template <class B>
    static void describe(B& b) {
        Zombie::describe(b);
    }

  private:
    bool armDone_ = false, headDone_ = false;
};

class PaperZombie : public Zombie {
  public:
    eng::Ref<eng::GameObject> Paper;
    std::vector<std::string> PaperSprites;  // stages 1, 2, 3
    // True from the moment loadPaper(0) takes the paper away; Angry follows separately, in
    // PlayAngerSound.
    bool LostPaper = false;
    bool Angry = false;
    std::string PaperDrop;
    std::string Paper_falling_Sound, Anger_Sound;  // declared; the clips play the sounds

    void start() override;
    // 1 shows the paper, 2 and 3 wear it, 0 removes it and calls Anger; other values do nothing.
    void loadPaper(int loadType);
    void HandleLevel1ArmorDamage(int32_t hurt) override;
    virtual void Anger();
    void PlayAngerSound();
    void hideHead() override;

    template <class B>
    static void describe(B& b) {
        Zombie::describe(b);
        b.field("Paper", &PaperZombie::Paper)
            .field("PaperSprites", &PaperZombie::PaperSprites)
            .field("PaperDrop", &PaperZombie::PaperDrop)
            .field("Paper_falling_Sound", &PaperZombie::Paper_falling_Sound)
            .field("Anger_Sound", &PaperZombie::Anger_Sound)
            .op("PlayAngerSound", &PaperZombie::PlayAngerSound);
    }

  private:
    // One flag for each worn stage, because every later armour hit runs the same threshold tests
    // again.
    bool stage2_ = false, stage3_ = false;
};

// The newspaper reader that shoots once angry (the catalogue's "RepeaterPaperZombie").
class ShooterPaperZombie : public PaperZombie {
  public:
    std::string SuperFirePea;
    std::string JalapenoBullet;
    eng::Ref<eng::GameObject> ShootPoint;
    // The number of ordinary shots that must come before a special one.
    int32_t EnengyMax = 10;
    // Ordinary shots since the last special one. It is left out of describe, being running state
    // and not a setting.
    int32_t energy = 0;

    // With empty bodies, neither this call nor the next has an effect on this walker.
    void HandleLevel2ArmorDamage(int32_t) override {}
    void 附加减速() override {}
    void fireEvent();

    template <class B>
    static void describe(B& b) {
        PaperZombie::describe(b);
        b.field("SuperFirePea", &ShooterPaperZombie::SuperFirePea)
            .field("JalapenoBullet", &ShooterPaperZombie::JalapenoBullet)
            .field("ShootPoint", &ShooterPaperZombie::ShootPoint)
            .field("EnengyMax", &ShooterPaperZombie::EnengyMax)
            .op("fireEvent", &ShooterPaperZombie::fireEvent);
    }
};

class GargantuarZombie : public Zombie {
  public:
    eng::Ref<eng::GameObject> gargantuar_outerarm_lower, gargantuar_head, bucket;
    std::string lower_Broken, head_Broken, bucket_Broken1, bucket_Broken2;
    std::string gargantuarBucketDrop;
    // beAttacked looks at hasHelmet only while hasBucket is false. Dropping the piece clears the
    // flag in use, which ends the checks for it.
    bool hasBucket = false, hasHelmet = false;
    std::string gargantuarThump, gargantuarDeath;  // declared; the clips play the sounds

    void beAttacked(int32_t hurt, int32_t BulletType, int32_t AttackedMusicType) override;
    // The empty body means this hook plays nothing for a gargantuar.
    void playAudioOfBeingAttacked(int32_t) override {}

    template <class B>
    static void describe(B& b) {
        Zombie::describe(b);
        b.field("gargantuar_outerarm_lower", &GargantuarZombie::gargantuar_outerarm_lower)
            .field("gargantuar_head", &GargantuarZombie::gargantuar_head)
            .field("bucket", &GargantuarZombie::bucket)
            .field("lower_Broken", &GargantuarZombie::lower_Broken)
            .field("head_Broken", &GargantuarZombie::head_Broken)
            .field("bucket_Broken1", &GargantuarZombie::bucket_Broken1)
            .field("bucket_Broken2", &GargantuarZombie::bucket_Broken2)
            .field("gargantuarBucketDrop", &GargantuarZombie::gargantuarBucketDrop)
            .field("hasBucket", &GargantuarZombie::hasBucket)
            .field("hasHelmet", &GargantuarZombie::hasHelmet);
    }

  private:
    void dropBucket();
};

class BoneZombie : public Zombie {
  public:
    // Lives left, the current one included: 3 allows two revivals.
    int32_t lifeNumber = 3;

    void beAttacked(int32_t hurt, int32_t BulletType, int32_t AttackedMusicType) override;
    void split();
    void revive();

    template <class B>
    static void describe(B& b) {
        Zombie::describe(b);
        b.field("lifeNumber", &BoneZombie::lifeNumber).op("revive", &BoneZombie::revive);
    }

  private:
    // True from split until revive, and hits are ignored in between. After the last life no revive
    // is scheduled, so it stays true.
    bool apart_ = false;
};
