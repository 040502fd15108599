/*
 * Declares the walkers that act at a distance together with the ball, gun and flame objects they
 * use. The walkers build on Zombie, while the ball, gun and flame are plain components on objects
 * of their own. Each describe() lists the fields and operations known by name, with Zombie's own
 * first for the walkers. Objects refer to each other through eng::Ref, which can turn empty when
 * its target is destroyed, so the code checks a reference before using it.
 */
#pragma once
// Walkers that act at a distance: the pea walkers and the back shooter, the bowler and its ball,
// the sniper, and the flame-thrower with its sensor and flame. Their clips fire them.
#include <string>
#include <vector>

#include "platform/math.h"
#include "zombies/zombie.h"

class CommonShooterZ : public Zombie {
  public:
    // Shots per fireEvent(); zero spawns none.
    int32_t BulletCount = 1;
    std::string Bullet;
    // Where shots appear; when empty, the walker's own position is used.
    eng::Ref<eng::GameObject> ShootPoint;

    void fireEvent();

    template <class B>
    static void describe(B& b) {
        Zombie::describe(b);
        b.field("BulletCount", &CommonShooterZ::BulletCount)
            .field("Bullet", &CommonShooterZ::Bullet)
            .field("ShootPoint", &CommonShooterZ::ShootPoint)
            .op("fireEvent", &CommonShooterZ::fireEvent);
    }
};

// Shoots behind itself: its shots get the walkers' side but a reversed speed.
class BackRepeaterZ : public Zombie {
  public:
    // Gap between neighbouring shots of one volley, along x.
    static constexpr float kSpacing = 0.2f;
    int32_t BulletCount = 2;
    std::string Bullet;
    eng::Ref<eng::GameObject> ShootPoint;

    void fireEvent();

    template <class B>
    static void describe(B& b) {
        Zombie::describe(b);
        b.field("BulletCount", &BackRepeaterZ::BulletCount)
            .field("Bullet", &BackRepeaterZ::Bullet)
            .field("ShootPoint", &BackRepeaterZ::ShootPoint)
            .op("fireEvent", &BackRepeaterZ::fireEvent);
    }
};

class BowlingZombie : public Zombie {
  public:
    // Template of the ball; when empty, fireEvent() only logs a warning.
    std::string BowlingBall;
    eng::Ref<eng::GameObject> ShootPoint;

    void fireEvent();

    template <class B>
    static void describe(B& b) {
        Zombie::describe(b);
        b.field("BowlingBall", &BowlingZombie::BowlingBall)
            .field("ShootPoint", &BowlingZombie::ShootPoint)
            .op("fireEvent", &BowlingZombie::fireEvent);
    }
};

class BowlingBall_Zombie : public eng::Component {
  public:
    // Half the square root of 2, so a diagonal direction has length 1 and rolls as fast as a
    // straight one.
    static constexpr float kDiagonal = 0.7071068f;
    static constexpr float kLawnBound = 9;  // gone once this far from the lawn's middle
    std::string startSound, collideSound;   // declared; the code plays the numbered effects
    // The fixed part of the damage; a tenth of the plant's health is added on impact.
    int32_t hurt = 100;
    float speed = 5;
    // Should have length 1, because it is multiplied by speed. It also tells the bounce code
    // whether the ball has bounced yet: exactly left means not.
    eng::Vec2 direction{-1, 0};

    void start() override;
    void update() override;
    void onTriggerEnter(eng::Collider& other) override;

    template <class B>
    static void describe(B& b) {
        b.field("startSound", &BowlingBall_Zombie::startSound)
            .field("collideSound", &BowlingBall_Zombie::collideSound)
            .field("hurt", &BowlingBall_Zombie::hurt)
            .field("speed", &BowlingBall_Zombie::speed)
            .field("direction", &BowlingBall_Zombie::direction);
    }
};

// Declared only, which is enough for the references below; the source file includes the full
// class.
class Plant;

class HunterZombie : public Zombie {
  public:
    static constexpr int32_t kShot = 500;
    std::string ShootImage;
    eng::Ref<eng::GameObject> shootPoint;
    std::string Blast;
    // Chosen by GetTarget() and used by Shoot(), so GetTarget() has to run first in each round;
    // without a target the shot does nothing.
    eng::Ref<Plant> TargetPlant;
    eng::Ref<eng::GameObject> shootImage;

    void start() override;
    void EnterShoot();
    void GetTarget();
    void Shoot();

    template <class B>
    static void describe(B& b) {
        Zombie::describe(b);
        b.field("ShootImage", &HunterZombie::ShootImage)
            .field("shootPoint", &HunterZombie::shootPoint)
            .field("Blast", &HunterZombie::Blast)
            .op("EnterShoot", &HunterZombie::EnterShoot)
            .op("GetTarget", &HunterZombie::GetTarget)
            .op("Shoot", &HunterZombie::Shoot);
    }

  private:
    eng::Routine glide(eng::Ref<eng::GameObject> mark, eng::Vec2 from, eng::Vec2 to);
};

class FireGun_Fire;

// The sensor between walker and flame: it counts the plants of its row that touch it and shows the
// flame while there are some.
class FireGun : public eng::Component {
  public:
    eng::Ref<eng::GameObject> myFire;  // carries the FireGun_Fire
    // Overwritten by FireGunZ on every update, so a value set elsewhere does not last.
    int32_t pos_row = 0;
    FireGun_Fire* fire() const;
    int32_t Plant_Count = 0;
    // Whether the flame is switched on at present.
    bool Attacking = false;

    void start() override;
    void update() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;

    template <class B>
    static void describe(B& b) {
        b.field("myFire", &FireGun::myFire);
    }
};

// The burning part. It keeps its own list of touched plants, separate from the gun's count, and
// deals damage only when Attack() is called.
class FireGun_Fire : public eng::Component {
  public:
    eng::Ref<eng::GameObject> FatherZombie;
    int32_t pos_row = 0;
    int32_t attack = 40;
    // Holds each plant once. FireGunZ reads it to choose between standing and walking.
    std::vector<eng::Ref<Plant>> Plants;

    void update() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;
    // A hidden flame must forget its plants, or old entries would still be there when it is shown
    // again.
    void onDisable() override { Plants.clear(); }
    void Attack();

    template <class B>
    static void describe(B& b) {
        b.field("FatherZombie", &FireGun_Fire::FatherZombie)
            .field("attack", &FireGun_Fire::attack)
            .op("Attack", &FireGun_Fire::Attack);
    }
};

class FireGunZ : public Zombie {
  public:
    // Optional: when empty, gun() searches the children instead.
    eng::Ref<eng::GameObject> myFireGun1;  // carries the FireGun
    FireGun* gun() const;

    void start() override;
    void update() override;
    void onTriggerEnter(eng::Collider& other) override;
    // Overridden to do nothing, so the inherited effect does not apply to this walker.
    void 附加减速() override {}

    template <class B>
    static void describe(B& b) {
        Zombie::describe(b);
        b.field("myFireGun1", &FireGunZ::myFireGun1);
    }
};
