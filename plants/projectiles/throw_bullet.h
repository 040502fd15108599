#pragma once
// Lobbed projectiles: fly a parabola towards the walker they were thrown at and burst; the burst
// effect may carry a splash region.
#include <cstdint>
#include <string>

#include "platform/math.h"
#include "platform/objects.h"
#include "platform/physics.h"

class Plant;
class Zombie;

class ThrowBullet : public eng::Component {
  public:
    // Below this launch distance the arc would be degenerate; the shot flies this far instead.
    static constexpr float kMinArcDistance = 0.01f;
    static constexpr float kMissDrop = 0.5f;
    static constexpr double kSplashLifetime = 0.3;

    float speed = 4;
    float rotateSpeed = 4;
    int32_t hurt = 60;
    std::string boomParticle;  // burst picture, skipped in performance mode
    // Spawned at every burst, performance mode or not: the splash hurts, so it is no picture.
    std::string splashTemplate;
    eng::Ref<Plant> myPlant;
    int32_t row = 0;
    bool boom = false;
    bool moving = false;
    eng::Vec2 initialPos{};
    float a = 0;
    float b = 0;
    int32_t bulletType = 0;  // 1 poison, 2 slow
    int32_t 附加中毒层数 = 0;
    int32_t 引爆中毒层数 = 0;
    int32_t 增加森林值 = 0;

    void initialize(Zombie* targetZombie, Plant* thrower, int32_t row);
    void initialize(Zombie* targetZombie, Plant* thrower, int32_t row, int32_t hurt);
    void update() override;
    void onTriggerEnter(eng::Collider& other) override;
    virtual void attack(Zombie* zombie);
    void blast();
    void HideSpriteRenderer();
    void WaitForSoundAndDestroy();
    // Height of the arc above the launch point after `u` units flown.
    float heightAt(float u) const { return b * u + a * u * u; }

    template <class B>
    static void describe(B& bd) {
        bd.field("speed", &ThrowBullet::speed)
            .field("rotateSpeed", &ThrowBullet::rotateSpeed)
            .field("hurt", &ThrowBullet::hurt)
            .field("boomParticle", &ThrowBullet::boomParticle)
            .field("splashTemplate", &ThrowBullet::splashTemplate)
            .field("bulletType", &ThrowBullet::bulletType)
            .field("附加中毒层数", &ThrowBullet::附加中毒层数)
            .field("引爆中毒层数", &ThrowBullet::引爆中毒层数)
            .field("增加森林值", &ThrowBullet::增加森林值)
            .op("blast", &ThrowBullet::blast)
            .op("HideSpriteRenderer", &ThrowBullet::HideSpriteRenderer)
            .op("WaitForSoundAndDestroy", &ThrowBullet::WaitForSoundAndDestroy);
    }
};

// The splash region of a melon's burst: hurts every walker that enters it, whatever its row.
class WatermelonSplashing : public eng::Component {
  public:
    int32_t splashingHurt = 20;
    int32_t bulletType = 0;
    int32_t 附加毒伤层数 = 0;

    void onTriggerEnter(eng::Collider& other) override;

    template <class B>
    static void describe(B& b) {
        b.field("splashingHurt", &WatermelonSplashing::splashingHurt)
            .field("bulletType", &WatermelonSplashing::bulletType)
            .field("附加毒伤层数", &WatermelonSplashing::附加毒伤层数);
    }
};
