/*
 * Declares walkers that inherit nearly everything from the common walker and override only the
 * hooks in which they differ. The ice-shell walker alone adds data of its own: its body parts, its
 * sprite path and the stage of its shell. Each describe registers the base fields before any of
 * its own.
 */
#pragma once
// Snow, steel and special walkers: the ice-shell walker, the yeti, the steel walker, the
// tree-people walker that hides while it is not eating, and the ghost.
#include <string>

#include "zombies/zombie.h"

// Armour damage moves the stage forward one step at a time, from IceComplete to NoIce. NoArm lies
// outside that sequence and is set by dropArm from whatever stage holds then.
enum class IceBlockZombieState : int32_t {
    IceComplete = 0,
    IceIncomplete1 = 1,
    IceIncomplete2 = 2,
    NoIce = 3,
    NoArm = 4
};

class IceBlockZombie : public Zombie {
  public:
    IceBlockZombieState iceState = IceBlockZombieState::IceComplete;
    // References may be empty, so the arm parts and the jaw are tested before use. `hat` is the
    // part that shows the ice stages.
    eng::Ref<eng::GameObject> outerarm_upper, outerarm_lower, outerarm_hand, hat, jaw;
    // Looks by category and label: spriteLibrary + category + "/" + label.
    std::string spriteLibrary = "Sprites/Zombies/IceBlock/";

    void HandleLevel1ArmorDamage(int32_t hurt) override;
    void beBurned(int32_t damage) override;
    void dropArm() override;
    void 附加减速() override;
    // The library path has to end in a slash. By default, look("Head", "NoIce") gives
    // "Sprites/Zombies/IceBlock/Head/NoIce".
    std::string look(const char* category, const char* label) const {
        return spriteLibrary + category + "/" + label;
    }

    template <class B>
    static void describe(B& b) {
        Zombie::describe(b);
        b.field("outerarm_upper", &IceBlockZombie::outerarm_upper)
            .field("outerarm_lower", &IceBlockZombie::outerarm_lower)
            .field("outerarm_hand", &IceBlockZombie::outerarm_hand)
            .field("hat", &IceBlockZombie::hat)
            .field("jaw", &IceBlockZombie::jaw)
            .field("spriteLibrary", &IceBlockZombie::spriteLibrary);
    }

  private:
    // Makes dropArm run once, so a repeated call brings no second sound or effect.
    bool armDone_ = false;
};

class YetiZombie : public Zombie {
  public:
    void beBurned(int32_t damage) override;

    template <class B>
    static void describe(B& b) {
        Zombie::describe(b);
    }
};

// Its rate is fixed: the getter answers 0.75 whatever value has been set.
class SteelZombie : public Zombie {
  public:
    static constexpr float kRate = 0.75f;
    float 环境速度乘区() const override { return kRate; }
    void set环境速度乘区(float v) override { _环境速度乘区 = v; }  // stored, without effect

    template <class B>
    static void describe(B& b) {
        Zombie::describe(b);
    }
};

class TreePeopleZombie : public Zombie {
  public:
    void update() override;
    // Losing the head only marks the walker as dying; no body part is hidden.
    void hideHead() override { dying = true; }
    // Only the flag is set, without the sound, sprite change or falling arm that other walkers
    // have.
    void dropArm() override { armIsDrop = true; }

    template <class B>
    static void describe(B& b) {
        Zombie::describe(b);
    }
};

// Stays hidden even while eating, unlike the tree-people walker.
class Ghost : public Zombie {
  public:
    void start() override;
    void update() override;
    void onTriggerEnter(eng::Collider& other) override;

    template <class B>
    static void describe(B& b) {
        Zombie::describe(b);
    }
};
