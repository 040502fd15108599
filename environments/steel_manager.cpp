/*
 * Drives a bombardment: the game-start event books StartBombing, which sets SpawnBombs repeating,
 * and each launch takes bombs from a pool, aims them within the level's rows and starts a flight
 * routine for each. The routine bends the velocity, turns the bomb and, when the flight time is
 * up, puts a blast in its place. They share falling_: SpawnBombs adds an entry, flight writes its
 * progress, and lateUpdate drops stale entries and lays the shadows. Since the pool reuses
 * objects, an object counts as the same bomb only while it still bears the name given at launch.
 */
#include "environments/steel_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/event_handler.h"
#include "battle/game_management.h"
#include "environments/effect_pool.h"
#include "environments/steel_signs.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"

namespace {
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
// How far past the outer rows' centres a bomb may still come down.
constexpr float kRowMargin = 0.45f;

float angleOf(eng::Vec2 v) { return std::atan2(v.y, v.x) * kDegrees; }

// The bomb's shadow lies on the lawn of its target row below the bomb, unturned, and darkens
// and grows as the bomb comes down (`progress` 0 at launch, 1 at impact).
void placeShadow(eng::GameObject& bomb, float groundY, float progress) {
    auto* shadow = bomb.find("Shadow");
    if (!shadow) return;
    progress = std::clamp(progress, 0.0f, 1.0f);
    shadow->setPosition({bomb.position().x, groundY});
    shadow->setRotation(0);
    // Size runs from 0.35 to 1 and opacity from 0.2 to 0.8; halfway down they are 0.675 and 0.5.
    float size = 0.35f + 0.65f * progress;
    shadow->setLocalScale({size, size});
    if (auto* sr = shadow->getComponent<eng::SpriteRenderer>())
        sr->color.a = 0.2f + 0.6f * progress;
}
}  // namespace

void SteelManager::awake() {
    // The first manager keeps the slot, and onDestroy empties it only if it is the holder, so
    // destroying a second one leaves the first reachable.
    if (!Instance) Instance = this;
}

void SteelManager::onEnable() {
    gameStartSubscription_ = EventHandler::GameStart.add([this] { onGameStart(); });
}

void SteelManager::onDisable() {
    // The handler captures this, so it must not stay registered once the component is disabled.
    EventHandler::GameStart.remove(gameStartSubscription_);
    gameStartSubscription_ = 0;
}

void SteelManager::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SteelManager::lateUpdate() {
    // Stale entries go first because the loop below dereferences every bomb. A changed name means
    // the object now flies under another entry.
    std::erase_if(falling_, [](const Falling& f) {
        auto* b = f.bomb.get();
        return !b || !b->activeInHierarchy() || b->name() != f.name;
    });
    for (auto& f : falling_) placeShadow(*f.bomb, f.groundY, f.progress);
}

void SteelManager::onGameStart() {
    const auto& data = GameManagement::levelData;
    if (!data || data->levelEnviornment != "Steel") return;
    invoke("StartBombing", kStartDelay);
}

void SteelManager::StartBombing() {
    if (isBombingActive) return;
    // Has to be set before setBombSpawnInterval, which merely stores the number while the bombing
    // is inactive.
    isBombingActive = true;
    if (auto* signs = SteelSignController::Instance)
        signs->ActivateSteelSign(SteelSign::SmallBombing);
    AudioManager::PlaySoundEffect(Sfx::BombingStartB);
    AudioManager::PlaySoundEffect(Sfx::BombingStartA);
    setBombSpawnInterval(kBombingInterval);
    maxBombsPerLaunch = 1;
}

void SteelManager::StopBombing() {
    // Ends further launches only; bombs already in the air finish their own routines.
    isBombingActive = false;
    cancelInvoke("SpawnBombs");
}

void SteelManager::setBombSpawnInterval(float seconds) {
    _bombSpawnInterval = seconds;
    if (!isBombingActive) return;
    // Drops the old repeat first, or both would go on launching.
    cancelInvoke("SpawnBombs");
    // A non-positive interval would fire every frame: it pauses the launches instead.
    if (seconds > 0) invokeRepeating("SpawnBombs", seconds, seconds);
}

float SteelManager::flightTime(eng::Vec2 from, eng::Vec2 to) const {
    // Horizontal speed is constant, so the distance across alone sets the time: 10 units at speed
    // 5 take 2 s.
    return std::abs(to.x - from.x) / bombInitialSpeed;
}

eng::Vec2 SteelManager::launchVelocity(eng::Vec2 from, eng::Vec2 to) const {
    float dx = to.x - from.x, dy = to.y - from.y;
    float t = flightTime(from, to);
    float vx = dx < 0 ? -bombInitialSpeed : bombInitialSpeed;
    // Solves dy = vy * t - gravity * t * t / 2 for vy: with dy -2, t 2 and gravity 9.81 this is
    // (-2 + 19.62) / 2 = 8.81. The two x values must differ, or t is 0 and divides; SpawnBombs
    // skips such targets.
    return {vx, (dy + 0.5f * gravity * t * t) / t};
}

eng::Vec2 SteelManager::landingPoint(eng::Vec2 target) const {
    const auto& data = GameManagement::levelData;
    if (!data || data->zombieInitPosY.empty()) return target;
    // The row count is held to the heights actually listed; the empty test above keeps the upper
    // bound at 1 or more, as clamp needs.
    int rows = std::clamp(data->rowCount, 1, static_cast<int>(data->zombieInitPosY.size()));
    auto first = data->zombieInitPosY.begin();
    auto [lo, hi] = std::minmax_element(first, first + rows);
    // With outer rows at -2 and 2, a target at y 5 comes down at 2.45.
    float y = std::clamp(target.y, *lo - kRowMargin, *hi + kRowMargin);
    if (y != target.y)
        eng::log::warn(fmt::format("炸弹目标 y={} 不在草坪上，落在最近的一行", target.y));
    return {target.x, y};
}

void SteelManager::SpawnBombs() {
    // Takes the smaller and larger of the two limits, so a minimum set above the maximum still
    // gives a valid range. The + 1 lets the larger count be drawn too.
    int lo = std::min(minBombsPerLaunch, maxBombsPerLaunch);
    int count = eng::rng().range(lo, std::max(minBombsPerLaunch, maxBombsPerLaunch) + 1);
    for (int i = 0; i < count; ++i) {
        auto* from = launchPoint.get();
        if (!from) break;
        eng::Vec2 start = from->position();
        eng::Vec2 target{eng::rng().range(endAreaX - endAreaWidth / 2, endAreaX + endAreaWidth / 2),
                         eng::rng().range(endAreaYMin, endAreaYMax)};
        target = landingPoint(target);
        if (target.x == start.x) {
            eng::log::error("炸弹目标与发射点在同一竖线上，不发射");
            continue;
        }
        auto* bomb = DynamicObjectPoolManager::GetObject(world(), PoolType::SteelBullet);
        bomb->setPosition(start);
        // Launch time tells one launch from the next, and the index tells apart bombs of the same
        // launch.
        std::string name = fmt::format("Bomb_{0}_{1}", world().clock().time(), i);
        bomb->setName(name);
        auto* body = bomb->getComponent<eng::Rigidbody>();
        if (!body) body = bomb->addComponent<eng::Rigidbody>();
        // The flight routine applies gravity itself, so the body must not add its own.
        body->gravityScale = 0;
        body->angularVelocity = 0;
        body->velocity = launchVelocity(start, target);
        // The - 90 gives a bomb flying straight up rotation 0, before the offset.
        bomb->setRotation(angleOf(body->velocity) + initialRotationOffset - 90);
        placeShadow(*bomb, target.y, 0);
        falling_.push_back({eng::Ref<eng::GameObject>(bomb), name, target.y, 0});
        startRoutine(flight(eng::Ref<eng::GameObject>(bomb), name, flightTime(start, target)));
    }
}

void SteelManager::updateRotation(eng::GameObject& bomb, eng::Vec2 velocity, float dt) const {
    if (!enableInFlightRotation) return;
    if (!faceTowardsVelocity) {
        bomb.setRotation(bomb.rotation() + inFlightRotationSpeed * dt);
        return;
    }
    if (std::hypot(velocity.x, velocity.y) <= 0.1f) return;
    // Brings the turn into -180 to 180 so the bomb takes the short way round: from 170 to -170 the
    // difference of -340 becomes 20. The factor below is capped at 1, so a long frame does not
    // turn past the heading.
    float turn = std::fmod(angleOf(velocity) - 90 - bomb.rotation(), 360.0f);
    if (turn < 0) turn += 360;
    if (turn > 180) turn -= 360;
    bomb.setRotation(bomb.rotation() + turn * std::min(dt * 5, 1.0f));
}

// The reference and the name are taken by value, because the routine outlives the loop step that
// starts it.
eng::Routine SteelManager::flight(eng::Ref<eng::GameObject> bomb, std::string name, float t) {
    // A bomb taken away mid-flight (switched off, handed out again, destroyed) ends quietly.
    auto still = [&] {
        auto* b = bomb.get();
        return b && b->activeInHierarchy() && b->name() == name;
    };
    // The bomb flies one frame at its launch speed before gravity bends it, so it comes down
    // where it was aimed rather than a frame's fall short.
    float elapsed = 0;
    while (elapsed < t) {
        co_await eng::nextFrame();
        // Checked anew after each wait, since the bomb may have been taken away in between.
        auto* body = still() ? bomb->getComponent<eng::Rigidbody>() : nullptr;
        if (!body) co_return;
        float dt = static_cast<float>(world().clock().deltaTime());
        body->velocity.y -= gravity * dt;
        updateRotation(*bomb, body->velocity, dt);
        elapsed += dt;
        for (auto& f : falling_)
            if (f.bomb.get() == bomb.get() && f.name == name) f.progress = t > 0 ? elapsed / t : 1;
    }
    if (!still()) co_return;
    bomb->setRotation(270);
    auto* blast = DynamicObjectPoolManager::GetObject(world(), PoolType::SteelBomb);
    blast->setPosition(bomb->position());
    // Being inactive also makes lateUpdate drop the bomb's entry and stop laying its shadow.
    bomb->setActive(false);
    AudioManager::PlaySoundEffect(Sfx::BombMove);
}

LAWN_COMPONENT(SteelManager)
