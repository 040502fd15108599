/*
 * Runs walkers that put further objects into the world. The sunflower and paper-charm walkers work
 * in two steps: a timer raises an animator flag, and a later call to CreateSun or mad clears it
 * and does the work. The chicken walker lets its flock out once, at its first bite or when hurt
 * enough. Paper-charm walkers form a line linked both ways through `prior` and `next`, and the
 * links and the captain mark are updated when one goes mad or dies.
 */
#include "zombies/summoning_zombies.h"

#include <algorithm>

#include "battle/game_management.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"
#include "zombies/walker_parts.h"

using walker_parts::getBool;
using walker_parts::setBool;

namespace {
constexpr double kFirstSun = 5;
constexpr float kSlowedSunPeriod = 48;
constexpr double kMadMin = 15, kMadMax = 30;
}  // namespace

// ---------------------------------------------------------------- sunflower walker

void SunFlowerZ::start() {
    Zombie::start();
    if (auto* gm = GameManagement::instance.get()) sunManagement = gm->sunManagement;
    // A display piece gets no timer and so makes no sun.
    if (!getBool(*this, "Idle")) invoke("createToTruth", kFirstSun, [this] { createToTruth(); });
}

void SunFlowerZ::createToTruth() { setBool(*this, "create", true); }

// Each sun arms the timer for the next one, so the chain goes on only as long as this is called
// after the flag goes up. A missing template is logged, but the timer is still armed.
void SunFlowerZ::CreateSun() {
    setBool(*this, "create", false);
    // A charmed walker works for the other side and gives the ordinary template instead of the
    // black one.
    const std::string& key = debuff.魅惑 ? SunTemplate : SunTemplateZ;
    eng::Vec2 at = CreatePoint ? CreatePoint->position() : gameObject().position();
    if (key.empty() || !world().spawn(key, at, 0, sunManagement.get()))
        eng::log::warn("sun template missing: " + key);
    // Slowing is looked at only when a sun is made; a slow that starts and ends between two suns
    // leaves the period as it was.
    if (debuff.减速 > 0) createDuration = kSlowedSunPeriod;
    invoke("createToTruth", createDuration, [this] { createToTruth(); });
}

// The step is strictly above 3: type 0 costs 25 at difficulty 3 and 50 at 4, type 1 costs 5 and
// then 10. Other types keep the template's value.
int FlowerZSun::valueFor(int sunType, float difficulty, int templateValue) {
    const bool hard = difficulty > 3;
    if (sunType == 0) return hard ? -50 : -25;
    if (sunType == 1) return hard ? -10 : -5;
    return templateValue;
}

void FlowerZSun::start() {
    // The value is settled before commonStart, so whatever runs from there finds the final number.
    sunNumber = valueFor(sunType, GameManagement::GameDifficult, sunNumber);
    commonStart();
    const float offset = eng::rng().range(-kSideways, kSideways);
    const eng::Vec2 here = gameObject().position();
    // Both points share one sideways offset, so the highest lies straight above the lowest, with
    // the starting height midway between them.
    highestPoint = here + eng::Vec2{offset, kHop};
    lowestPoint = here + eng::Vec2{offset, -kHop};
    moveState = 0;
}

void FlowerZSun::drop() {
    // The base step comes first because the test below needs `dropState` as that step leaves it.
    FlowerSun::drop();
    // Nobody collects a black sun: it takes itself to the counter once it has bobbed.
    if (!dropState) bePickedUp();
}

// ---------------------------------------------------------------- chicken walker

void ChickenZombie::start() {
    Zombie::start();
    created = false;
    if (auto* r = Chicken_Rope.get()) r->setActive(true);
}

void ChickenZombie::beAttacked(int32_t hurt, int32_t BulletType, int32_t AttackedMusicType) {
    Zombie::beAttacked(hurt, BulletType, AttackedMusicType);
    // Tested after the base has taken the hit, so the hit that reaches the limit already counts.
    // With a maximum of 500, the flock comes out at 450 or less.
    if (static_cast<float>(最大血量) * 0.9f >= static_cast<float>(血量) && !created)
        CreateChicken();
}

void ChickenZombie::attack() {
    Zombie::attack();
    if (!created) CreateChicken();
}

void ChickenZombie::CreateChicken() {
    // Set before spawning, so a missing template is not tried again on every hit or bite.
    created = true;
    const int32_t lo = std::max(pos_row - 1, 0);
    const int32_t hi = std::min(pos_row + 1, walker_parts::lastRow());
    const float x = gameObject().position().x;
    for (int i = 0; i < kChickens; ++i) {
        // The upper end of an integer range is exclusive, hence the + 1: a walker in row 2 draws
        // from 1 to 3, one in row 0 from 0 to 1. The inner max keeps the range from being empty if
        // the last row lies below `lo`.
        const int32_t row = eng::rng().range(lo, std::max(lo, hi) + 1);
        if (Chicken.empty()) break;
        auto* o =
            world().spawn(Chicken, eng::Vec2{x, walker_parts::rowY(row)}, 0, gameObject().parent());
        if (!o) {
            eng::log::warn("chicken template missing: " + Chicken);
            break;
        }
        if (auto* c = o->getComponent<Zombie>()) {
            c->pos_row = row;
            c->setPosRow(row);
            // The flock of a charmed walker has to change sides along with it.
            if (debuff.魅惑) {
                eng::log::info("鸡切换魅惑");
                c->切换魅惑状态();
            }
        }
    }
    AudioManager::PlaySoundEffect(Sfx::Chickens);
    if (auto* r = Chicken_Rope.get()) r->setActive(false);
}

void ChickenZombie::hideHead() {
    walker_parts::showRenderer(walker_parts::find(*this, {"Hair"}), false);
    Zombie::hideHead();
}

// ---------------------------------------------------------------- paper-charm walkers

void ChineseZombie::start() {
    // Not the base start: points and bite are the template's, no poison tick, no late turn.
    auto& go = gameObject();
    // The scene links whole objects; the chain needs their components. A link that is already set
    // is kept.
    if (auto* o = priorObject.get(); o && !prior)
        prior = eng::Ref<ChineseZombie>(o->getComponent<ChineseZombie>());
    if (auto* o = nextObject.get(); o && !next)
        next = eng::Ref<ChineseZombie>(o->getComponent<ChineseZombie>());
    if (auto* label = 血量显示.get()) {
        eng::Vec2 own = go.localScale();
        // Dividing by the walker's own scale cancels it, so the label keeps one size: a scale of 2
        // gives 0.025. A mirrored walker gives a negative value, which turns the text back to
        // readable. Zero is caught to avoid a division by it.
        label->gameObject().setLocalScale(
            {own.x == 0 ? 0.05f : 0.05f / own.x, own.y == 0 ? 0.05f : 0.05f / own.y});
    }
    变更血量显示(GameManagement::是否显示血量);
    if (auto* gm = GameManagement::instance.get()) zombieForestSlider = gm->zombieForestSlider;
    血量 = 最大血量 = hitPoints;
    攻击力 = bite;
    setBool(*this, "Walk", true);
    setBool(*this, "Idle", false);
    加载动画速度();
    加载血量文本();
    // The draw is 0 or 1, so about half of these walkers lose their charm, after 15 to 30 seconds.
    if (eng::rng().range(0, 2) == 0)
        invoke("paperDisappear",
               static_cast<double>(
                   eng::rng().range(static_cast<float>(kMadMin), static_cast<float>(kMadMax))),
               [this] { paperDisappear(); });
}

void ChineseZombie::paperDisappear() {
    if (getBool(*this, "Attack"))
        isAttacking = true;
    else
        setBool(*this, "Walk", false);
    setBool(*this, "Mad", true);
}

void ChineseZombie::mad() {
    if (auto* paper = walker_parts::find(*this, {"paper"})) paper->setActive(false);
    walker_parts::setSprite(walker_parts::find(*this, {"head"}), madHead);
    if (!isAttacking) setBool(*this, "Walk", true);
    setBool(*this, "Mad", false);
    // A bite of 50 becomes 100, or 200 for the stronger kind.
    攻击力 *= 可以狂暴暴走 ? 4 : 2;
    const float factor = 可以狂暴暴走 ? eng::rng().range(3.f, 5.f) : eng::rng().range(1.5f, 2.f);
    关卡特殊乘区 *= factor;
    // Has to follow the new factor so that the speed is worked out from it.
    加载动画速度();
    isCaptain = true;
    // The followers are reached through `next`, so they must be set walking before the links are
    // cut below. If B goes mad in the line A, B, C, then A ends without a follower, C becomes
    // captain of what is behind it, and A and C are not joined.
    startFollower();
    if (auto* p = prior.get()) p->next.reset();
    if (auto* n = next.get()) {
        n->isCaptain = true;
        n->prior.reset();
    }
    prior.reset();
    next.reset();
}

void ChineseZombie::startWalk() { setBool(*this, "Walk", true); }
void ChineseZombie::stopWalk() { setBool(*this, "Walk", false); }

void ChineseZombie::startFollower() {
    // The second test ends the walk if the line closes into a ring at this walker.
    for (auto* f = next.get(); f && f != this; f = f->next.get()) f->startWalk();
}

void ChineseZombie::stopFollower() {
    for (auto* f = next.get(); f && f != this; f = f->next.get()) f->stopWalk();
}

void ChineseZombie::SummoningCharmPaper() {
    if (!charmPaper.empty())
        if (auto* o = world().spawn(charmPaper, gameObject().position(), gameObject().rotation()))
            world().destroy(o, 2.0);
    walker_parts::effect(charmPaperComeOut, gameObject().position());
}

void ChineseZombie::die() {
    // A second call must not drop another head or promote the follower again.
    if (died_) return;
    died_ = true;
    if (!GameManagement::isPerformance) {
        if (auto* head = walker_parts::find(*this, {"head"}))
            walker_parts::effect(zombieHeadDrops, head->position());
        else
            eng::log::warn("Zombie_head not found.");
    }
    // The follower takes over before the base death runs, while this walker's link to it is still
    // at hand.
    if (auto* n = next.get()) {
        n->isCaptain = true;
        n->prior.reset();
    }
    Zombie::die();
}

// ---------------------------------------------------------------- markers

void Tombstone::start() { AudioManager::PlaySoundEffect(Sfx::TombstoneRise); }

LAWN_COMPONENT(SunFlowerZ)
LAWN_COMPONENT(FlowerZSun)
LAWN_COMPONENT(ChickenZombie)
LAWN_COMPONENT(ChineseZombie)
LAWN_COMPONENT(Tombstone)
LAWN_COMPONENT(DropZombiePendant)
