/*
 * Moves the straight-flying projectiles and settles what they do on contact. update() flies the
 * bullet until boomState is set, and onTriggerEnter picks the target by Camp: 0 strikes walkers,
 * other values strike plants. A hit deals its effect and calls boom(), which in the base class
 * sets boomState and removes the bullet, so that a second contact does nothing. Subclasses replace
 * the target test, the hit or the impact; SunFirePea leaves boomState unset and flies on.
 */
#include "plants/projectiles/straight_bullet.h"

#include <cmath>

#include "battle/game_management.h"
#include "environments/forest_slider.h"
#include "plants/plant.h"
#include "plants/special/stumps.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"
#include "zombies/zombie.h"

namespace projectiles {

Plant* ordinaryPlantOf(eng::GameObject& obj) {
    // A contact may report an object that is already destroyed, so that is checked before the tag
    // and the component.
    if (obj.destroyed() || !obj.compareTag("Plant")) return nullptr;
    auto* p = obj.getComponent<Plant>();
    return p && p->植物类型 == PlantType::正常植物 ? p : nullptr;
}

bool isDisappearLine(const eng::GameObject& obj) { return obj.compareTag("BulletDisappearLine"); }

// Returns null in performance mode, for an empty template or without a world, so game rules must
// not depend on the effect. A lifetime of 0 or less leaves the removal to the effect itself.
eng::GameObject* spawnEffect(const std::string& tmpl, eng::Vec2 at, double lifetime) {
    if (GameManagement::isPerformance || tmpl.empty()) return nullptr;
    auto* w = eng::World::current();
    if (!w) return nullptr;
    auto* fx = w->spawn(tmpl, at, 0);
    if (fx && lifetime > 0) w->destroy(fx, lifetime);
    return fx;
}

bool isForestStump(const Plant& p) {
    // Either the component type or the catalogue name is enough to count as a forest stump.
    return p.typeName() == "DiamonWood" || p.plantStruct.plantName == "DiamonWood";
}

}  // namespace projectiles

namespace {
// Impact effects linger this long unless their own animation removes them sooner.
constexpr double kShatterLifetime = 0.4;
}  // namespace

// ---------------------------------------------------------------- StraightBullet

void StraightBullet::initialize(int32_t r) { row = r; }
void StraightBullet::initialize(int32_t r, int32_t h) {
    row = r;
    hurt = h;
}

// Moves along the bullet's own axis, which comes from its rotation; dir.x gives the sense and
// dir.y is not used. At rotation 90, speed 6 and a frame of 0.02 s, a dir.x of 1 moves it by about
// (0, 0.12).
void StraightBullet::fly(eng::Vec2 dir) {
    auto& go = gameObject();
    float rad = go.rotation() * 3.14159265f / 180.0f;
    eng::Vec2 axis{std::cos(rad), std::sin(rad)};
    float step = speed * static_cast<float>(world().clock().deltaTime());
    go.translate({(axis.x * dir.x) * step, (axis.y * dir.x) * step});
}

void StraightBullet::update() {
    // Camp 1 flies backwards along the axis without being rotated.
    if (!boomState) fly({Camp == 1 ? -1.0f : 1.0f, 0});
}

void StraightBullet::playPlantHitSound() const {
    // Other peaType values make no sound here.
    if (peaType == 0)
        AudioManager::PlaySoundEffect(AudioManager::anyOf(Sfx::HitSplatA, Sfx::HitSplatB));
    else if (peaType == 1)
        AudioManager::PlaySoundEffect(Sfx::FireHit);
}

void StraightBullet::hitPlant(Plant& plant) {
    playPlantHitSound();
    plant.beAttacked(hurt, std::string("BeHit"), nullptr);
    boom();
}

// testHidden decides whether 隐匿 shields a walker: plain bullets pass true, arrows pass false. A
// walker under 魅惑 is not eligible in either case.
bool StraightBullet::walkerEligible(Zombie& z, bool testHidden) const {
    return z.pos_row == row && !(testHidden && z.buff.隐匿) && !z.debuff.魅惑 && !boomState;
}

void StraightBullet::onTriggerEnter(eng::Collider& other) {
    auto& obj = other.gameObject();
    if (Camp != 0) {
        // The stump is asked last, so only about a live bullet in its own row. When changes()
        // returns true the plant is not hit.
        if (auto* p = projectiles::ordinaryPlantOf(obj);
            p && p->row == row && !boomState && !stumps::changes(*p, gameObject()))
            hitPlant(*p);
    } else if (auto* z = walkerOf(&obj); z && walkerEligible(*z, true)) {
        attack(z);
    }
    // Checked for both camps, whether or not something was hit.
    if (projectiles::isDisappearLine(obj)) world().destroy(&gameObject());
}

void StraightBullet::attack(Zombie* target) {
    if (!target) return;
    if (canFreeze) target->附加减速();
    target->beAttacked(hurt, 1, 1);
    if (可以施加中毒状态) {
        target->附加中毒(附加中毒层数);
        // The meter moves by 1 for each poisoning hit, whatever the number of layers.
        if (auto* meter = ForestSlider::current()) meter->DecreaseSliderValueSmooth(1);
    }
    boom();
}

void StraightBullet::boom() {
    // Set before the removal, so a contact that still arrives in between is refused.
    boomState = true;
    if (HasShatterEffectTemplate)
        projectiles::spawnEffect(shatterEffectTemplate, gameObject().position(), kShatterLifetime);
    world().destroy(&gameObject());
}

void StraightBullet::disappear() { world().destroy(&gameObject()); }

LAWN_COMPONENT(StraightBullet)

// ---------------------------------------------------------------- StraightBulletAnimationSwitch

void StraightBulletAnimationSwitch::boom() {
    // The object stays in the world while the impact animation plays, so this flag is what stops
    // its flight and further hits.
    boomState = true;
    auto* a = getComponent<eng::Animator>();
    if (auto* shadow = gameObject().find("Shadow")) shadow->setActive(false);
    // The parameter is checked first, because a controller without a Bool named "Boom" would leave
    // the bullet hanging in place.
    if (a && a->hasParameter("Boom", eng::anim::ParamKind::Bool)) {
        a->setBool("Boom", true);
        return;
    }
    // Without an impact animation nothing would ever call disappear.
    disappear();
}

LAWN_COMPONENT(StraightBulletAnimationSwitch)

// ---------------------------------------------------------------- FirePea

void FirePea::attack(Zombie* target) {
    if (!target) return;
    boom();
    target->beBurned(hurt);
}

LAWN_COMPONENT(FirePea)

// ---------------------------------------------------------------- SunFirePea

void SunFirePea::boom() {
    // Neither sets boomState nor destroys the bullet, so it goes on to strike others in its row
    // until a disappear line removes it.
    HasShatterEffectTemplate = true;
    projectiles::spawnEffect(shatterEffectTemplate, gameObject().position(), 0.25);
}

void SunFirePea::onTriggerEnter(eng::Collider& other) {
    auto& obj = other.gameObject();
    if (Camp != 0) {
        if (auto* p = projectiles::ordinaryPlantOf(obj); p && p->row == row) {
            if (peaType == 1) AudioManager::PlaySoundEffect(Sfx::FireHit);
            // A forest stump takes no damage, but the sound and the effect still play.
            if (!projectiles::isForestStump(*p)) p->beAttacked(hurt, std::string("BeHit"), nullptr);
            boom();
        }
    } else if (auto* z = walkerOf(&obj); z && z->pos_row == row) {
        boom();
        StraightBullet::attack(z);
    }
    if (projectiles::isDisappearLine(obj)) world().destroy(&gameObject());
}

LAWN_COMPONENT(SunFirePea)

LAWN_COMPONENT(DiamonPea)

// ---------------------------------------------------------------- JalapenoBullet

eng::GameObject* JalapenoBullet::makeFireLine(int32_t side) {
    auto* line = world().spawn(JalanopeFireLine, gameObject().position(), 0);
    if (!line) return nullptr;
    bool ok = eng::setIntField(*line, "Camp", side);
    // The call stands before "&& ok" so that it runs even after an earlier failure; the other way
    // round, one missing field would leave the rest unset.
    ok = eng::setIntField(*line, "Attack", hurt) && ok;
    ok = eng::setIntField(*line, "Row", row) && ok;
    if (!ok) eng::log::warn(fmt::format("火线模板缺少字段: {0}", JalanopeFireLine));
    return line;
}

void JalapenoBullet::onTriggerEnter(eng::Collider& other) {
    auto& obj = other.gameObject();
    if (Camp != 0) {
        // The boomState test keeps one bullet from making several fire lines when it touches
        // several plants.
        if (auto* p = projectiles::ordinaryPlantOf(obj); p && p->row == row && !boomState) {
            if (peaType == 1) AudioManager::PlaySoundEffect(Sfx::FireHit);
            // A forest stump turns the fire around: the line gets side 0, which burns walkers,
            // instead of side 1.
            makeFireLine(projectiles::isForestStump(*p) ? 0 : 1);
            boom();
        }
    } else if (auto* z = walkerOf(&obj); z && z->pos_row == row && !boomState) {
        boom();
        makeFireLine(0);
    }
    if (projectiles::isDisappearLine(obj)) world().destroy(&gameObject());
}

LAWN_COMPONENT(JalapenoBullet)

// ---------------------------------------------------------------- SpecialStraightBullet

void SpecialStraightBullet::start() {
    // TheWay must be set before start(), since the direction is turned into a rotation once. A
    // TheWay of (1, 1) gives 45 degrees, and fly() then follows that angle.
    gameObject().setRotation(std::atan2(TheWay.y, TheWay.x) * 180.0f / 3.14159265f);
}

void SpecialStraightBullet::update() {
    // The sense is forward for both camps, because the rotation already holds the direction.
    if (!boomState) fly({1, 0});
}

void SpecialStraightBullet::onTriggerEnter(eng::Collider& other) {
    auto& obj = other.gameObject();
    if (Camp != 0) {
        // Rows are not compared, as a slanted path can cross them.
        if (auto* p = projectiles::ordinaryPlantOf(obj); p && !boomState) hitPlant(*p);
    } else if (auto* z = walkerOf(&obj); z && !z->buff.隐匿 && !boomState) {
        StraightBullet::attack(z);
    }
    if (projectiles::isDisappearLine(obj)) world().destroy(&gameObject());
}

LAWN_COMPONENT(SpecialStraightBullet)

// ---------------------------------------------------------------- arrow

void arrow::start() { world().destroy(&gameObject(), kLifetime); }

void arrow::onTriggerEnter(eng::Collider& other) {
    auto& obj = other.gameObject();
    if (Camp != 0) {
        if (auto* p = projectiles::ordinaryPlantOf(obj); p && p->row == row && !boomState)
            hitPlant(*p);
    } else if (auto* z = walkerOf(&obj); z && walkerEligible(*z, false)) {
        attack(z);
    }
    if (projectiles::isDisappearLine(obj)) world().destroy(&gameObject());
}

void arrow::attack(Zombie* target) {
    if (!target) return;
    // Each poison layer on the target adds kHurtPerPoisonLayer, so a walker with 3 layers takes
    // hurt + 3 * kHurtPerPoisonLayer and one without poison takes just hurt. The layers are read,
    // not used up here.
    target->beAttacked(hurt + kHurtPerPoisonLayer * target->debuff.中毒, 1, 1);
    boom();
}

LAWN_COMPONENT(arrow)
