/*
 * Implements the walkers that act at a distance. The shooters and the bowler spawn a projectile
 * per clip event, and each projectile then moves on its own. The sniper runs a loop on two flags
 * and timers: EnterShoot() starts the clip, GetTarget() picks a plant, Shoot() hits it and books
 * the next EnterShoot(). The flame-thrower is a chain of three objects: the walker passes its row
 * to the gun and the gun to the flame, the gun counts plants to switch the flame, and the flame's
 * plant list decides whether the walker stands or walks.
 */
#include "zombies/shooting_zombies.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_tally.h"
#include "battle/game_management.h"
#include "battle/plant_management.h"
#include "plants/plant.h"
#include "plants/projectiles/straight_bullet.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"
#include "zombies/walker_parts.h"

using walker_parts::setBool;

namespace {
// Seconds: the first aim comes 8 after the start, later ones 5 after each shot.
constexpr double kFirstAim = 8, kNextAim = 5;
// The mark arrives after 1 s and lives for 1.2, so it rests on the target point for 0.2 s.
constexpr double kMarkGlide = 1, kMarkLife = 1.2;

// A walker-side shot: flies left at the plants, mirrored to face them. A charmed walker's shot
// is the player's, whichever side its template was made for.
void toSide(eng::GameObject& shot, StraightBullet& b, bool walkerSide) {
    b.Camp = walkerSide ? 1 : 0;
    eng::Vec2 s = shot.localScale();
    // The absolute value makes the result independent of the template's own facing: a scale of 0.5
    // or -0.5 becomes -0.5 for a walker and 0.5 for the player.
    shot.setLocalScale({walkerSide ? -std::abs(s.x) : std::abs(s.x), s.y});
}

// Returns null after a warning when no template is set. The callers then give up the whole volley,
// before its sound.
eng::GameObject* spawnShot(Zombie& z, const std::string& key, eng::Vec2 at) {
    if (key.empty()) {
        eng::log::warn(z.gameObject().name() + ": no projectile template");
        return nullptr;
    }
    return z.world().spawn(key, at, 0);
}
}  // namespace

// ---------------------------------------------------------------- pea walkers

void CommonShooterZ::fireEvent() {
    if (dying) return;
    eng::Vec2 at = ShootPoint ? ShootPoint->position() : gameObject().position();
    for (int32_t i = 0; i < BulletCount; ++i) {
        auto* shot = spawnShot(*this, Bullet, at);
        if (!shot) return;
        if (auto* b = shot->getComponent<StraightBullet>()) {
            b->row = pos_row;
            toSide(*shot, *b, !debuff.魅惑);
        }
    }
    AudioManager::PlaySoundEffect(Sfx::Shoot);
}

// Shots are staggered to the left so they do not overlap: from x = 5, two shots start at 5.0 and
// 4.8.
void BackRepeaterZ::fireEvent() {
    eng::Vec2 at = ShootPoint ? ShootPoint->position() : gameObject().position();
    for (int32_t i = 0; i < BulletCount; ++i) {
        auto* shot = spawnShot(*this, Bullet, at - eng::Vec2{kSpacing * static_cast<float>(i), 0});
        if (!shot) return;
        if (auto* b = shot->getComponent<StraightBullet>()) {
            b->row = pos_row;
            toSide(*shot, *b, true);
            b->speed = -b->speed;  // towards the plants behind it
        }
    }
    AudioManager::PlaySoundEffect(Sfx::Shoot);
}

// ---------------------------------------------------------------- bowling

void BowlingZombie::fireEvent() {
    // A charmed bowler throws nothing.
    if (debuff.魅惑) return;
    eng::Vec2 at = ShootPoint ? ShootPoint->position() : gameObject().position();
    if (BowlingBall.empty() || !world().spawn(BowlingBall, at, 0))
        eng::log::warn("bowling ball template missing: " + BowlingBall);
}

void BowlingBall_Zombie::start() { AudioManager::PlaySoundEffect(Sfx::BallRollStart); }

void BowlingBall_Zombie::update() {
    const float dt = static_cast<float>(world().clock().deltaTime());
    gameObject().translate(direction * (speed * dt));
    eng::Vec2 p = gameObject().position();
    // Leaving the bound on either axis is enough, since bounces send the ball up and down as well
    // as left.
    if (std::fabs(p.x) > kLawnBound || std::fabs(p.y) > kLawnBound) world().destroy(&gameObject());
}

void BowlingBall_Zombie::onTriggerEnter(eng::Collider& other) {
    auto& obj = other.gameObject();
    if (obj.compareTag("RollingDisappearLine")) {
        world().destroy(&gameObject());
        return;
    }
    if (!obj.compareTag("Plant")) return;
    if (auto* p = obj.getComponent<Plant>()) {
        // Plants with these two ids stop the ball: it is destroyed at once and they take no
        // damage.
        if (p->plantStruct.id == 8 || p->plantStruct.id == 103) {
            AudioManager::PlaySoundEffect(Sfx::BallStop);
            world().destroy(&gameObject());
            return;
        }
        // A tenth of the plant's current health is added, in whole numbers: with hurt at 100, a
        // plant with 305 health takes 130.
        p->beAttacked(hurt + p->血量 / 10, std::nullopt, nullptr);
    }
    AudioManager::PlaySoundEffect(Sfx::BallBounce);
    // The first bounce turns a straight roll into a diagonal, up or down at random; each later
    // bounce flips the vertical part. So (-0.71, 0.71) becomes (-0.71, -0.71). Both diagonals have
    // length 1, which keeps the speed the same. The squared distance is compared with a small
    // limit because the direction is made of floats.
    const eng::Vec2 straight{-1, 0};
    const eng::Vec2 d = direction - straight;
    if (d.x * d.x + d.y * d.y < 1e-10f)
        direction = {-kDiagonal, eng::rng().range(0, 2) == 0 ? kDiagonal : -kDiagonal};
    else
        direction.y = -direction.y;
}

// ---------------------------------------------------------------- sniper

void HunterZombie::start() {
    Zombie::start();
    invoke("EnterShoot", kFirstAim, [this] { EnterShoot(); });
}

void HunterZombie::EnterShoot() { setBool(*this, "Shoot", true); }

void HunterZombie::GetTarget() {
    // Cleared first, so that Shoot() does not hit the plant of the previous round when no plant is
    // found now.
    TargetPlant.reset();
    Plant* best = nullptr;
    for (auto& ref : PlantManagement::场上植物) {
        eng::log::info("寻找植物");
        Plant* p = ref.get();
        if (!p) continue;
        // The plant with the least health wins, and among equals the last in the list: healths of
        // 300, 200, 200 pick the third.
        if (!best || p->血量 <= best->血量) best = p;
    }
    if (!best) return;
    TargetPlant = eng::Ref<Plant>(best);
    eng::Vec2 from = shootPoint ? shootPoint->position() : gameObject().position();
    // Without a mark template the target is still set and the shot still lands; only the mark is
    // left out.
    if (ShootImage.empty()) return;
    if (auto* mark = world().spawn(ShootImage, from, 0)) {
        shootImage = eng::Ref<eng::GameObject>(mark);
        world().destroy(mark, kMarkLife);
        startRoutine(glide(shootImage, from, best->gameObject().position()));
    }
}

// The arguments are taken by value because the routine outlives the call that starts it. The mark
// is looked up again every frame, since it can be destroyed while gliding. Progress is capped at
// 1: after 0.25 s the mark is a quarter of the way, and it ends exactly on the target point.
eng::Routine HunterZombie::glide(eng::Ref<eng::GameObject> mark, eng::Vec2 from, eng::Vec2 to) {
    double t0 = world().clock().time();
    for (;;) {
        auto* m = mark.get();
        if (!m) co_return;
        float t = static_cast<float>(std::min(1.0, (world().clock().time() - t0) / kMarkGlide));
        m->setPosition(from + (to - from) * t);
        if (t >= 1) co_return;
        co_await eng::nextFrame();
    }
}

void HunterZombie::Shoot() {
    if (auto* p = TargetPlant.get(); p && !p->deathHandled()) {
        // Read before the damage, which may remove the plant, so the blast has a place to appear.
        eng::Vec2 at = p->gameObject().position();
        p->beAttacked(kShot, std::nullopt, nullptr);
        walker_parts::effect(Blast, at, 1.0);
        AudioManager::PlaySoundEffect(Sfx::SniperShot);
    }
    // Done even when the target is gone, otherwise the aiming loop would end there.
    setBool(*this, "Shoot", false);
    invoke("EnterShoot", kNextAim, [this] { EnterShoot(); });
}

// ---------------------------------------------------------------- flame-thrower

FireGun* FireGunZ::gun() const {
    // An assigned gun object takes precedence; the children, inactive ones included, are searched
    // only when there is none.
    if (auto* o = myFireGun1.get()) return o->getComponent<FireGun>();
    return gameObject().getComponentInChildren<FireGun>(true);
}

FireGun_Fire* FireGun::fire() const {
    auto* o = myFire.get();
    return o ? o->getComponent<FireGun_Fire>() : nullptr;
}

void FireGunZ::start() {
    Zombie::start();
    if (auto* g = gun()) {
        g->pos_row = pos_row;
        if (auto* f = g->fire()) {
            // The flame names this walker as the source of its damage. It starts hidden until the
            // gun senses a plant.
            f->FatherZombie = eng::Ref<eng::GameObject>(&gameObject());
            f->gameObject().setActive(false);
        }
    }
}

void FireGunZ::update() {
    auto* g = gun();
    auto* f = g ? g->fire() : nullptr;
    // The walker stops only when the flame is showing and has a plant in its list; a plant sensed
    // by the gun alone does not halt it.
    const bool burning = f && f->gameObject().activeInHierarchy() && !f->Plants.empty();
    if (alive && !dying) {
        setBool(*this, "Attack", burning);
        setBool(*this, "Walk", !burning);
    }
    // Copied every frame, so a change of row reaches the gun, which hands it on to the flame.
    if (g) g->pos_row = pos_row;
    Zombie::update();
}

void FireGunZ::onTriggerEnter(eng::Collider& other) {
    // Only the game-over line matters here, and a charmed or dead walker cannot lose the game by
    // crossing it.
    if (!other.gameObject().compareTag("GameOverLine") || debuff.魅惑 || !alive) return;
    BattleTally::walkerBrokeThrough(gameObject().name());
    if (auto* gm = GameManagement::instance.get()) gm->gameOver();
}

void FireGun::start() {
    Plant_Count = 0;
    if (auto* f = fire()) f->pos_row = pos_row;
    Attacking = false;
}

void FireGun::onTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().compareTag("Plant")) return;
    auto* p = other.gameObject().getComponent<Plant>();
    if (p && p->row == pos_row) ++Plant_Count;
}

void FireGun::onTriggerExit(eng::Collider& other) {
    if (!other.gameObject().compareTag("Plant")) return;
    auto* p = other.gameObject().getComponent<Plant>();
    // The same row test as on entry, so plants of other rows change the count in neither
    // direction.
    if (p && p->row == pos_row) --Plant_Count;
}

void FireGun::update() {
    auto* f = fire();
    if (!f) return;
    f->pos_row = pos_row;
    // Attacking remembers the last switch, so the flame is toggled only when the count crosses
    // zero, not every frame.
    if (Plant_Count > 0 && !Attacking) {
        Attacking = true;
        f->gameObject().setActive(true);
    } else if (Plant_Count <= 0 && Attacking) {
        Attacking = false;
        f->gameObject().setActive(false);
    }
}

void FireGun_Fire::onTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().compareTag("Plant")) return;
    // The duplicate check matters because each list entry is burnt once per Attack(). Plants of
    // any row are listed; the row is checked when the damage is dealt.
    if (auto* p = other.gameObject().getComponent<Plant>())
        if (std::find(Plants.begin(), Plants.end(), p) == Plants.end()) Plants.emplace_back(p);
}

void FireGun_Fire::onTriggerExit(eng::Collider& other) {
    auto* p = other.gameObject().getComponent<Plant>();
    if (!p) return;
    std::erase_if(Plants, [p](const eng::Ref<Plant>& r) { return !r || r.get() == p; });
}

void FireGun_Fire::update() {
    // Plants destroyed or already dying are dropped each frame, so the clip stops even without an
    // exit contact.
    std::erase_if(Plants, [](const eng::Ref<Plant>& r) { return !r || r->deathHandled(); });
    if (auto* a = gameObject().getComponent<eng::Animator>(); a && a->hasParameter("Attack"))
        a->setBool("Attack", !Plants.empty());
}

void FireGun_Fire::Attack() {
    auto plants = Plants;  // a burnt plant may leave the list
    if (!plants.empty()) AudioManager::PlaySoundEffect(Sfx::FlameThrow);
    // Only plants in the flame's own row are burnt, though the sound plays for any listed plant.
    for (auto& ref : plants)
        if (auto* p = ref.get(); p && p->row == pos_row)
            p->beAttacked(attack, std::nullopt, FatherZombie.get());
}

LAWN_COMPONENT(CommonShooterZ)
LAWN_COMPONENT(BackRepeaterZ)
LAWN_COMPONENT(BowlingZombie)
LAWN_COMPONENT(BowlingBall_Zombie)
LAWN_COMPONENT(HunterZombie)
LAWN_COMPONENT(FireGun)
LAWN_COMPONENT(FireGun_Fire)
LAWN_COMPONENT(FireGunZ)
