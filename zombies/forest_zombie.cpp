/*
 * Runs the forest walkers and what they leave behind, with the polluted meter as the state that
 * ties them together. Starting, turning into a tuft, hits on a tuft, withering and hits on the
 * screen door each take a fixed amount off that meter through lowerPollutedMeter(). Tufts and ice
 * shields are spawned through release(), which gives them their row, while summonFromLevel() asks
 * the spawner for a walker of the level. The snow walker and its shield work as a pair: the walker
 * stops and raises the shield at half health, and the shield's die() can set it walking again.
 */
#include "zombies/forest_zombie.h"

#include "battle/game_management.h"
#include "environments/effect_pool.h"
#include "environments/forest_slider.h"
#include "plants/plant.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/resources.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"
#include "zombies/zombie_management.h"

namespace {
// Amounts taken off the meter. A walker that starts, turns into a tuft and whose tuft withers
// unhit takes 2 + 7 + 2 + 20 = 31, because the tuft inherits ForestZombie::start() and pays the
// starting 2 as well.
constexpr int32_t kStartPollution = 2;
constexpr int32_t kTuftPollution = 7;
constexpr int32_t kWitherPollution = 20;
constexpr int kTuftDifficulty = 4;
// Seconds: summons come 20, 50, 80 and so on after the start.
constexpr double kFirstSummon = 20, kSummonPeriod = 30;
constexpr float kShieldOffset = 0.3f;

// The parameter is looked up first, so walkers whose animator lacks it can share this code.
void setBool(Zombie& z, const char* p, bool v) {
    if (auto* a = z.myAnimator.get(); a && a->hasParameter(p)) a->setBool(p, v);
}

// A missing animator or parameter reads as false. HiddenZombie::start() then goes on to summon,
// and IceShield::die() then lets its walker go.
bool getBool(const Zombie& z, const char* p) {
    auto* a = z.myAnimator.get();
    return a && a->hasParameter(p) && a->getBool(p);
}

void hidePartRenderer(eng::GameObject* o) {
    if (!o) return;
    if (auto* sr = o->getComponent<eng::SpriteRenderer>()) sr->setEnabled(false);
}
}  // namespace

// ---------------------------------------------------------------- shared

namespace forest {

ZombieForestSlider* meterOf(const Zombie& z) {
    return ZombieForestSlider::of(z.zombieForestSlider.get());
}

// Does nothing for a walker that has no meter, so callers need no check of their own.
void lowerPollutedMeter(const Zombie& z, int32_t decrement) {
    if (auto* m = meterOf(z)) m->DecreaseSliderValueSmooth(decrement);
}

// Returns null after a warning when the key is empty or unknown or the spawn fails, so callers
// must check the result. A template without a Zombie is still returned, just without a row.
eng::GameObject* release(const std::string& key, eng::Vec2 at, int32_t row,
                         eng::GameObject* parent) {
    if (key.empty() || !eng::resources::exists(key)) {
        eng::log::warn("release template missing: " + (key.empty() ? std::string("(none)") : key));
        return nullptr;
    }
    auto* w = eng::World::current();
    auto* o = w ? w->spawn(key, at, 0, parent) : nullptr;
    if (!o) {
        eng::log::warn("release template unusable: " + key);
        return nullptr;
    }
    if (auto* z = o->getComponent<Zombie>()) z->setPosRow(row);
    return o;
}

eng::GameObject* summonFromLevel(float x, int32_t row) {
    auto* zm = ZombieManagement::instance.get();
    if (!zm) return nullptr;
    auto t = zm->GenerateZombieInlevel();
    if (!t) {
        eng::log::warn("no walker of the level to summon");
        return nullptr;
    }
    const auto& data = GameManagement::levelData;
    // The height comes from the level's table of rows. Without level data, or with a row outside
    // the table, y stays 0.
    float y = 0;
    if (data && row >= 0 && row < static_cast<int32_t>(data->zombieInitPosY.size()))
        y = data->zombieInitPosY[row];
    auto* o = zm->world().spawn(*t, eng::Vec2{x, y}, 0, &zm->gameObject());
    if (o)
        if (auto* z = o->getComponent<Zombie>()) {
            z->pos_row = row;
            z->setPosRow(row);
        }
    return o;
}

}  // namespace forest

// ---------------------------------------------------------------- forest walker

void ForestZombie::start() {
    Zombie::start();
    forest::lowerPollutedMeter(*this, kStartPollution);
}

// The tuft is released before die(), while this walker's position, row and parent can still be
// read.
void ForestZombie::becomeTuft() {
    forest::lowerPollutedMeter(*this, kTuftPollution);
    forest::release(ZombieLeaf, gameObject().position(), pos_row, gameObject().parent());
    die();
}

void ForestZombie::doAfterStartSomeTimes() {
    // The alive check keeps a walker that died before the delay ran out from leaving a tuft.
    if (alive && GameManagement::GameDifficult >= kTuftDifficulty) becomeTuft();
}

void ForestZombie::attack() {
    if (dying) return;
    // The bite is doubled while 狂暴 is set: an attack value of 50 deals 100. With no plant held,
    // nothing happens.
    if (auto* p = attackPlant.get())
        p->beAttacked(debuff.狂暴 ? 2 * 攻击力 : 攻击力, std::string("beEated"), &gameObject());
}

// ---------------------------------------------------------------- polluted forest walker

void ForestZombie_P::start() {
    ForestZombie::start();
    buff.坚韧 = kToughness;
}

void ForestZombie_P::HandleBodyDamage(int32_t hurt) {
    血量 -= hurt;
    // Besides the health loss, each body hit adds to the first armour: at the toughness of 4 set
    // in start() that is 4 * 50 = 200, whatever the size of the hit.
    level1ArmorHealth += buff.坚韧 * 50;
}

void ForestZombie_P::doAfterStartSomeTimes() {
    if (alive) becomeTuft();
}

// ---------------------------------------------------------------- forest screen door

void ForestScreenDoorZombie::HandleLevel2ArmorDamage(int32_t) {
    // The size of the hit is ignored; each call costs the meter 2.
    forest::lowerPollutedMeter(*this, 2);
}

// ---------------------------------------------------------------- grass tuft

void ZombieLeaf::update() {
    // Stands where it grew: no walking, only the entry check that switches its box on.
    if (!isEntrance && gameObject().position().x <= kEntryX) {
        // Set once, so the box is not switched on again in later frames.
        isEntrance = true;
        if (auto* c = collider()) c->setEnabled(true);
    }
}

// Empty on purpose of the override: contacts with a tuft do not run the inherited handler.
void ZombieLeaf::onTriggerEnter(eng::Collider&) {}

void ZombieLeaf::onTriggerExit(eng::Collider& other) {
    if (!other.gameObject().compareTag("ZombieDisappearLine")) return;
    leaveHeadCount();
    world().destroy(&gameObject());
}

void ZombieLeaf::beAttacked(int32_t hurt, int32_t BulletType, int32_t AttackedMusicType) {
    ForestZombie::beAttacked(hurt, BulletType, AttackedMusicType);
    // A flat 1 for each hit, however strong, on top of the damage handled by the base.
    forest::lowerPollutedMeter(*this, 1);
    if (!GameManagement::isPerformance && !leafDrops.empty())
        if (auto* d = world().spawn(leafDrops, gameObject().position())) world().destroy(d, 2.0);
}

// Only this timed end costs the meter 20; die() by itself leaves the meter alone.
void ZombieLeaf::doAfterStartSomeTimes() {
    die();
    forest::lowerPollutedMeter(*this, kWitherPollution);
}

void ZombieLeaf::die() {
    // A second call must not leave the head count or destroy the object again.
    if (died_) return;
    died_ = true;
    alive = false;
    if (auto* c = collider()) c->setEnabled(false);
    leaveHeadCount();
    world().destroy(&gameObject());
}

// ---------------------------------------------------------------- hidden walker

void HiddenZombie::start() {
    ForestZombie::start();
    // Walkers whose animator has Idle set do not summon at all.
    if (!getBool(*this, "Idle"))
        invokeRepeating("CreateZombie", kFirstSummon, kSummonPeriod, [this] { CreateZombie(); });
}

void HiddenZombie::update() {
    // Set before the base update, so that step already sees it in the same frame.
    buff.隐匿 = true;
    ForestZombie::update();
    if (Timer < HiddingTime)
        Timer += static_cast<float>(world().clock().deltaTime());
    else
        setBool(*this, "Hidding", false);
}

void HiddenZombie::CreateZombie() {
    // The repeating timer can still fire while the walker is dying, so the state is checked here.
    if (dying || !alive) return;
    forest::summonFromLevel(gameObject().position().x, pos_row);
}

// ---------------------------------------------------------------- snow walker

void SnowZombie::beAttacked(int32_t hurt, int32_t BulletType, int32_t AttackedMusicType) {
    ForestZombie::beAttacked(hurt, BulletType, AttackedMusicType);
    // haveIce limits this to one shield per walker. The half is an integer division: with a
    // maximum of 501 the limit is 250. Walk is cleared so the walker stands still until recover()
    // or the broken shield sets it again.
    if (!haveIce && alive && 血量 <= 最大血量 / 2) {
        haveIce = true;
        setBool(*this, "CreateIce", true);
        setBool(*this, "Walk", false);
    }
}

void SnowZombie::createIce() {
    // Cleared before the spawn, so a missing shield template does not leave the flag set.
    setBool(*this, "CreateIce", false);
    eng::Vec2 at = gameObject().position() - eng::Vec2{kShieldOffset, 0};
    auto* o = forest::release(iceShield, at, pos_row, gameObject().parent());
    if (!o) return;
    if (auto* s = o->getComponent<IceShield>()) {
        s->init(pos_row, &gameObject());
        // A charmed walker passes its charm on to the new shield.
        if (debuff.魅惑) s->切换魅惑状态();
    }
}

// Each call adds 200 health. From 250 of 500 the first call gives 450, and the second reaches the
// maximum and restarts the walk. The label is refreshed last, after the new value is in place.
void SnowZombie::recover() {
    血量 += kRecoverStep;
    if (血量 >= 最大血量) setBool(*this, "Walk", true);
    加载血量文本();
}

void SnowZombie::frozePlant() {
    if (auto* p = attackPlant.get()) p->cold();
    // Cleared even when the plant is already gone, so the flag does not stay set.
    setBool(*this, "FrozePlant", false);
}

void SnowZombie::dropArm() {
    // Keeps the sound, the sprite change and the dropped arm to one time.
    if (armDone_) return;
    armDone_ = true;
    armIsDrop = true;
    AudioManager::PlaySoundEffect(Sfx::LimbOff);
    if (auto* upper = part("outerarm_upper")) {
        if (auto* sr = upper->getComponent<eng::SpriteRenderer>(); sr && !brokenArm.empty())
            sr->sprite = brokenArm;
        hidePartRenderer(part("outerarm_lower"));
        hidePartRenderer(part("outerarm_hand"));
    }
    if (!GameManagement::isPerformance && !zombieArmDrops.empty()) {
        auto* at = part("DropArmPosition");
        // Falls back to the walker's own position when the drop point is missing.
        eng::Vec2 p = at ? at->position() : gameObject().position();
        if (auto* d = world().spawn(zombieArmDrops, p)) world().destroy(d, 2.0);
    }
}

void SnowZombie::hideHead() {
    if (headDone_) return;
    headDone_ = true;
    auto* head = part("head");
    // Taken before the base death step and kept for the dropped head, which is spawned after it.
    eng::Vec2 at = head ? head->position() : gameObject().position();
    hidePartRenderer(head);
    hidePartRenderer(part("jaw"));
    // The base bleed and death, with our own parts already hidden.
    dontHaveDropHead = true;
    Zombie::hideHead();
    if (!GameManagement::isPerformance && !zombieHeadDrops.empty())
        if (auto* d = world().spawn(zombieHeadDrops, at)) world().destroy(d, 2.0);
}

// ---------------------------------------------------------------- ice shield

void IceShield::awake() {
    // Not counted and no random rate: only the parts the other steps need.
    myAnimator = eng::Ref<eng::Animator>(gameObject().getComponentInChildren<eng::Animator>(true));
    // Inactive children are included, so parts hidden at this moment are still in the list.
    std::vector<eng::SpriteRenderer*> renderers;
    gameObject().getComponentsInChildren(renderers, true);
    allRenderers.clear();
    for (auto* r : renderers) allRenderers.emplace_back(r);
    if (auto* label = gameObject().findDescendant("HpLabel", true)) {
        label->setActive(false);
        血量显示 = eng::Ref<eng::TextRenderer>(label->getComponent<eng::TextRenderer>());
    }
}

void IceShield::die() {
    // A second call must not play the sound or wake the walker again.
    if (gone_) return;
    gone_ = true;
    alive = false;
    AudioManager::PlaySoundEffect(Sfx::IceBreak);
    // The walker may be gone before its shield. One that is attacking keeps its attack and is not
    // told to walk.
    if (auto* o = myZombie.get())
        if (auto* z = o->getComponent<Zombie>(); z && !getBool(*z, "Attack"))
            setBool(*z, "Walk", true);
    world().destroy(&gameObject());
}

// Fire counts twentyfold: a burn of 10 becomes a hit of 200. It goes through beAttacked(), so it
// is handled like other hits.
void IceShield::beBurned(int32_t damage) {
    解除减速状态();
    beAttacked(20 * damage, 1, 1);
}

void IceShield::beSquashed() {
    // Decided before the subtraction: 1800 health or less breaks the shield, while 2000 leaves
    // 200.
    const bool breaks = 血量 <= kSquash;
    血量 -= kSquash;
    if (breaks) world().destroy(&gameObject());
}

void IceShield::init(int32_t row, eng::GameObject* zombie) {
    // Rows share the "Zombie" layer; the row's order block keeps the shield in its row.
    setPosRow(row);
    myZombie = eng::Ref<eng::GameObject>(zombie);
}

LAWN_COMPONENT(ForestZombie)
LAWN_COMPONENT(ForestZombie_P)
LAWN_COMPONENT(ForestScreenDoorZombie)
LAWN_COMPONENT(ZombieLeaf)
LAWN_COMPONENT(HiddenZombie)
LAWN_COMPONENT(SnowZombie)
LAWN_COMPONENT(IceShield)
