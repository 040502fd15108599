/*
 * Flies lobbed shots along a parabola fixed at launch and turns a hit or a miss into a burst.
 * initialize has to run first, since it sets the row, the arc and the moving flag without which
 * update does not advance the shot. onTriggerEnter passes a walker of the shot's row to attack;
 * attack and a fall below the launch height both end in blast, which takes effect once. A burst
 * may leave a splash object, and WatermelonSplashing then deals its own damage.
 */
#include "plants/projectiles/throw_bullet.h"

#include <cmath>

#include "battle/game_management.h"
#include "environments/forest_slider.h"
#include "plants/plant.h"
#include "plants/projectiles/straight_bullet.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"
#include "zombies/zombie.h"

void ThrowBullet::initialize(Zombie* targetZombie, Plant* thrower, int32_t r) {
    row = r;
    myPlant = eng::Ref<Plant>(thrower);
    initialPos = gameObject().position();
    float d = targetZombie ? targetZombie->gameObject().position().x - initialPos.x : 0;
    // A target straight below the launch point would make the arc infinitely steep.
    if (std::abs(d) < kMinArcDistance) d = kMinArcDistance;
    moving = true;
    // The arc starts at 0, peaks at h with a height of d / 3 and is back at launch height at d.
    // For d = 6: h = 3, a = -2/9, b = 4/3, so heightAt(3) = 2 and heightAt(6) = 0.
    float h = d * 0.5f;
    a = (d / -3.0f) / (h * h);
    b = h * (-2.0f * a);
}

void ThrowBullet::initialize(Zombie* targetZombie, Plant* thrower, int32_t r, int32_t h) {
    hurt = h;
    initialize(targetZombie, thrower, r);
}

void ThrowBullet::update() {
    auto& go = gameObject();
    if (moving) {
        float dt = static_cast<float>(world().clock().deltaTime());
        float u = (go.position().x - initialPos.x) + speed * dt;
        go.setPosition({initialPos.x + u, initialPos.y + heightAt(u)});
        go.setRotation(go.rotation() - rotateSpeed * dt);
    }
    // The arc goes on below launch height past d, so a shot that met nobody bursts here after
    // dropping kMissDrop.
    if (go.position().y < initialPos.y - kMissDrop) blast();
}

void ThrowBullet::onTriggerEnter(eng::Collider& other) {
    auto& obj = other.gameObject();
    if (auto* z = walkerOf(&obj); z && z->pos_row == row && !boom) attack(z);
    // The line removes the shot without blast, so there is no sound, picture or splash.
    if (projectiles::isDisappearLine(obj)) world().destroy(&gameObject());
}

void ThrowBullet::attack(Zombie* zombie) {
    // A 隐匿 walker takes no effect or damage, yet the shot is still used up.
    if (zombie && !zombie->buff.隐匿) {
        if (bulletType == 2) {
            zombie->附加减速();
        } else if (bulletType == 1) {
            zombie->附加中毒(附加中毒层数);
            zombie->引爆毒伤(引爆中毒层数);
            if (auto* meter = ForestSlider::current()) meter->DecreaseSliderValueSmooth(增加森林值);
        }
        zombie->beAttacked(hurt, 2, 1);
    }
    blast();
}

void ThrowBullet::blast() {
    if (boom) return;
    AudioManager::PlaySoundEffect(AudioManager::anyOf(Sfx::LobLandA, Sfx::LobLandB));
    // Set before anything is spawned, so a further contact or the miss test cannot burst the shot
    // twice.
    boom = true;
    moving = false;
    auto at = gameObject().position();
    projectiles::spawnEffect(boomParticle, at, 0.6);
    if (!splashTemplate.empty())
        if (auto* splash = world().spawn(splashTemplate, at, 0))
            world().destroy(splash, kSplashLifetime);
    world().destroy(&gameObject());
}

void ThrowBullet::HideSpriteRenderer() {
    if (auto* r = getComponent<eng::SpriteRenderer>()) r->setEnabled(false);
}

void ThrowBullet::WaitForSoundAndDestroy() { world().destroy(&gameObject()); }

LAWN_COMPONENT(ThrowBullet)

void WatermelonSplashing::onTriggerEnter(eng::Collider& other) {
    auto* z = walkerOf(&other.gameObject());
    // Unlike the direct hit, the splash also passes over 魅惑 walkers.
    if (!z || z->buff.隐匿 || z->debuff.魅惑) return;
    if (bulletType == 2)
        z->附加减速();
    else if (bulletType == 1)
        z->附加中毒(附加毒伤层数);
    z->beAttacked(splashingHurt, 2, 1);
}

LAWN_COMPONENT(WatermelonSplashing)
