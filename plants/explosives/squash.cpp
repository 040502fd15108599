/*
 * Moves a squash through its jump and switches its crush box on and off. The detection region
 * stores the target and clears idle, then the animation's key frames call jumpUp, reachPeak,
 * jumpDown, squashZombie, reachDest and disappear. jumpUp works out both halves of the path, and
 * update moves the squash along them while the matching flag is set. reachPeak has to come before
 * the fall shows, because update gives rising priority.
 */
#include "plants/explosives/squash.h"

#include "platform/log.h"
#include "platform/render.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"

namespace {
constexpr eng::Color kColdTint{0.33f, 0.54f, 1, 1};
constexpr const char* kAirLayer = "PlantBullet";
}  // namespace

eng::BoxCollider* Squash::idleBox() const {
    auto* obj = collider_Idle.get();
    return obj ? obj->getComponent<eng::BoxCollider>() : nullptr;
}

eng::BoxCollider* Squash::attackBox() const {
    auto* obj = collider_attack.get();
    return obj ? obj->getComponent<eng::BoxCollider>() : nullptr;
}

void Squash::setLockedZombie(eng::GameObject* walker) {
    lockedZombie = eng::Ref<eng::GameObject>(walker);
}

namespace {
// One step of `speed`, stopping at `goal` rather than passing it: frames never land exactly on
// the key frames, and a squash that overshoots would sink into the lawn.
eng::Vec2 stepTowards(eng::Vec2 from, eng::Vec2 speed, eng::Vec2 goal, float dt) {
    eng::Vec2 next = from + speed * dt;
    auto clampAxis = [](float f, float n, float g) {
        // The product is negative once n has passed g. From 0 to a goal of 1.3, a step to 1.5
        // gives 1.3 * -0.2, so 1.3 is returned; a step to 1.0 gives 1.3 * 0.3 and stays 1.0. An
        // axis already at its goal gives 0 and stays there.
        return (g - f) * (g - n) <= 0 ? g : n;  // crossed or reached the goal on this axis
    };
    return {clampAxis(from.x, next.x, goal.x), clampAxis(from.y, next.y, goal.y)};
}
}  // namespace

void Squash::update() {
    float dt = static_cast<float>(world().clock().deltaTime());
    auto& go = gameObject();
    if (jumpingUp)
        go.setPosition(stepTowards(go.position(), speed_jumpUp, peak_, dt));
    else if (jumpingDown)
        go.setPosition(stepTowards(go.position(), speed_jumpDown, landing_, dt));
}

int32_t Squash::beAttacked(int32_t hurt, PlantReason form, eng::GameObject*) {
    if (!idle) return 血量;
    血量 -= hurt;
    加载血量文本();
    if (血量 <= 0) die(form, &gameObject());
    return 血量;
}

void Squash::cold() {
    // Unlike the base version, this leaves the animation rate alone, so the key frames keep their
    // timing.
    if (state != PlantState::Normal) return;
    state = PlantState::Cold;
    AudioManager::PlaySoundEffect(kColdSound);
    setOwnColor(kColdTint);
    cancelInvoke("coldHurt");
    invoke("coldHurt", 1.0, [this] { coldHurt(); });
}

void Squash::intensify_specific() {
    // Replaces the base speed-up with a lock-on box twice as wide. The intensified flag in the
    // base keeps doubling and halving paired.
    if (auto* b = idleBox()) b->size.x *= 2;
}

void Squash::cancelIntensify_specific() {
    if (auto* b = idleBox()) b->size.x /= 2;
}

void Squash::hmm() { AudioManager::PlaySoundEffect(kNoticeSound); }

void Squash::jumpUp() {
    eng::log::info("up");
    eng::Vec2 s = gameObject().position();
    // A walker gone by now leaves nothing to aim at: the squash comes down on its own cell.
    auto* target = lockedZombie.get();
    aimed_ = target != nullptr;
    eng::Vec2 p = target ? target->position() : s;
    eng::Vec2 peak{p.x, p.y + kPeakHeight};
    // Speed is distance over time: level with its target, the squash climbs 1.3 in 0.133 s, about
    // 9.8 units per second.
    speed_jumpUp = (peak - s) * (1 / kRiseSeconds);
    // The peak is straight above the target, so the fall has no sideways part and ends at the
    // squash's starting height.
    speed_jumpDown = eng::Vec2{p.x - peak.x, s.y - peak.y} * (1 / kFallSeconds);
    peak_ = peak;
    landing_ = {p.x, s.y};
    if (auto* shadow = gameObject().find("Shadow")) shadow->setActive(false);
    if (auto* sr = ownRenderer()) sr->sortingLayer = kAirLayer;
    if (auto* body = getComponent<eng::BoxCollider>()) body->setEnabled(false);
    jumpingUp = true;
}

void Squash::reachPeak() { jumpingUp = false; }
void Squash::jumpDown() { jumpingDown = true; }

void Squash::squashZombie() {
    // Without a target at take-off the crush box stays off, and the squash only lands with its
    // sound.
    if (auto* hit = attackBox(); hit && aimed_) hit->setEnabled(true);
    AudioManager::PlaySoundEffect(kLandSound);
}

void Squash::reachDest() {
    if (auto* hit = attackBox()) hit->setEnabled(false);
    jumpingDown = false;
}

void Squash::disappear() { die(std::string(), &gameObject()); }

LAWN_COMPONENT(Squash)
