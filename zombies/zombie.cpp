/*
 * Runs a walker from spawn to removal. Start-up finds the rig's renderers, joins the head count
 * and copies hit points from the walker's record; each frame then moves the root, while trigger
 * contacts begin and end its meals. Hits go through beAttacked, which spends armour and body
 * points by damage kind and then calls loadArmorStatus. Paths that kill the walker or take it off
 * the lawn call leaveHeadCount, whose flag keeps the spawner from counting it out twice. The hit
 * flash and the death fade run as routines over several frames.
 */
#include "zombies/zombie.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "battle/battle_tally.h"
#include "battle/game_management.h"
#include "plants/plant.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"
#include "zombies/zombie_management.h"
#include "zombies/zombie_struct.h"

namespace {
constexpr float kFlashPeak = 0.2f;
constexpr double kFlashPhase = 0.15;
constexpr const char* kPlantLabelTemplate = "Prefabs/Effects/血量显示/普通植物血量显示";
constexpr int kRowOrderStep = 1000;

// The singleton comes first and the component on the battle manager's object is the fallback. The
// result is null when neither exists, so callers must test it.
ZombieManagement* spawner() {
    if (auto* z = ZombieManagement::instance.get()) return z;
    if (auto* gm = GameManagement::instance.get())
        if (auto* o = gm->zombieManagement.get()) return o->getComponent<ZombieManagement>();
    return nullptr;
}

bool battleRunning() {
    auto* gm = GameManagement::instance.get();
    return gm && gm->游戏进行;
}
}  // namespace

// ---------------------------------------------------------------- creation and start

void Zombie::awake() {
    // Two walkers that touch have nothing to tell each other (a charmed one is tagged as a
    // plant), and a crowd would otherwise make pairs by the square of its size.
    world().physics().setTagPairsWithItself("Zombie", false);
    myAnimator = eng::Ref<eng::Animator>(gameObject().getComponentInChildren<eng::Animator>(true));
    allRenderers.clear();
    std::vector<eng::SpriteRenderer*> renderers;
    gameObject().getComponentsInChildren(renderers, true);
    for (auto* r : renderers) allRenderers.emplace_back(r);

    if (battleRunning() && spawner()) {
        spawner()->addZombieNumAll(&gameObject());
    } else if (newZombie) {
        playRandomClip("anim_idle", "anim_idle2");
    }

    auto& go = gameObject();
    const char* labelKey =
        eng::resources::exists(kLabelTemplate) ? kLabelTemplate : kPlantLabelTemplate;
    if (auto* label = world().spawn(labelKey, go.position(), 0, &go)) {
        // Hidden until start() applies the show setting.
        label->setActive(false);
        血量显示 = eng::Ref<eng::TextRenderer>(label->getComponent<eng::TextRenderer>());
    }
    随机速度乘区 = eng::rng().range(0.8f, 1.2f);
    加载动画速度();
    // The collider stays off until update() sees the walker reach kEntryX.
    if (auto* c = collider()) c->setEnabled(false);
}

void Zombie::start() {
    auto& go = gameObject();
    if (auto* label = 血量显示.get()) {
        // The label is a child of the walker, so the walker's own scale is divided out to keep the
        // text the same size on large and small kinds: at scale 0.5 the label gets 0.1. A zero
        // scale is not divided by.
        eng::Vec2 own = go.localScale();
        label->gameObject().setLocalScale(
            {own.x == 0 ? 0.05f : 0.05f / own.x, own.y == 0 ? 0.05f : 0.05f / own.y});
    }
    变更血量显示(GameManagement::是否显示血量);

    buildDoorLists();
    if (auto* gm = GameManagement::instance.get()) zombieForestSlider = gm->zombieForestSlider;

    if (newZombie) {
        playRandomClip("anim_walk", "anim_walk2");
    } else if (auto* a = myAnimator.get()) {
        if (a->hasParameter("Walk")) a->setBool("Walk", true);
        if (a->hasParameter("Idle")) a->setBool("Idle", false);
    }

    ZombieStruct rec = ZombieStructManager::GetZombieStructById(zombieID);
    血量 = rec.BaseHP;
    level1ArmorHealth = level1ArmorMaxHealth = rec.Armor1HP;
    level2ArmorHealth = level2ArmorMaxHealth = rec.Armor2HP;
    攻击力 = 50;

    if (基础僵尸类型 == 2)
        loadBucket(1);
    else if (基础僵尸类型 == 1)
        loadCone(1);
    if (铁门类僵尸) 应用铁门行走显示();

    // The level factor must be set before 加载动画速度() below, which puts it on the animator. At
    // difficulty 2 a factor of 1 becomes 1 * 2 * 1.5 = 3.
    if (auto& data = GameManagement::levelData;
        data && data->LevelType == levelType::TheDreamOfPotatoMine)
        关卡特殊乘区 *= GameManagement::GameDifficult * 1.5f;

    加载动画速度();
    activate();
    // Taken after activate(), which is virtual, so that hit points changed by an override there
    // also count towards the maximum.
    最大血量 = 血量;

    计算毒伤();
    invokeRepeating("计算毒伤", 2.0, 2.0, [this] { 计算毒伤(); });
    加载血量文本();
}

void Zombie::activate() {
    // Kinds can override doAfterStartSomeTimes() to act once after this random delay; the base
    // does nothing with it.
    int delay = eng::rng().range(15, 80);
    invoke("doAfterStartSomeTimes", double(delay), [this] { doAfterStartSomeTimes(); });
    gameObject().setActive(true);
}

void Zombie::doAfterStartSomeTimes() {}

void Zombie::onEnable() {
    // The list is shared by all walkers, and the search keeps this one from being entered twice.
    auto& list = ZombieManagement::allZombies;
    if (std::find(list.begin(), list.end(), this) == list.end()) list.emplace_back(this);
}

void Zombie::onDisable() {
    auto& list = ZombieManagement::allZombies;
    // References that have gone null are swept out together with this walker.
    std::erase_if(list, [this](const eng::Ref<Zombie>& z) { return !z || z.get() == this; });
    // A walker switched off outside a running battle (scene teardown, a test) must not hold up
    // the count; no failure here may escape a disable.
    try {
        if (!battleRunning()) leaveHeadCount();
    } catch (...) {
    }
}

void Zombie::leaveHeadCount() {
    if (leftCount_) return;
    if (auto* z = spawner()) {
        // Set only once a spawner is found, so a call made without one can still count later. It
        // is set before the spawner is told, so a nested call returns at once.
        leftCount_ = true;
        z->minusZombieNumAll(&gameObject());
    }
}

// ---------------------------------------------------------------- walking and eating

void Zombie::update() {
    auto& go = gameObject();
    // isEntrance lets this happen once; otherwise a collider switched off later, by die() for
    // example, would be switched on again in the next frame.
    if (!isEntrance && go.position().x <= kEntryX) {
        isEntrance = true;
        if (auto* c = collider()) c->setEnabled(true);
    }
    // The target went away without a leave report (a destroyed plant sends none).
    if (isEating && (!正在啃咬目标 || 正在啃咬目标->destroyed() ||
                     (attackPlant && attackPlant->deathHandled())))
        stopEating();

    // The rig's clips never move the root: carry it at the pace of the planted foot.
    if (alive && myAnimator && myAnimator->currentStateName().starts_with("anim_walk")) {
        // A rig mirrored by a negative x scale walks right. With state speed 1, animator speed 0.5
        // and a frame of 0.1 s, the step is 0.22 * 0.5 * 0.1 = 0.011. A negative animator speed
        // counts as 0, so the walker does not slide backwards.
        float dir = go.lossyScale().x < 0 ? 1.f : -1.f;
        // A faster walking state (a runner, an angry walker) steps further per second.
        float dx = dir * kWalkSpeed * myAnimator->currentStateSpeed() *
                   std::max(myAnimator->speed, 0.f) *
                   static_cast<float>(world().clock().deltaTime());
        go.translate({dx, 0});
    }
}

// The animator's flag decides where the rig has one; isEating serves rigs without it.
bool Zombie::attackSet() {
    if (auto* a = myAnimator.get(); a && a->hasParameter("Attack")) return a->getBool("Attack");
    return isEating;
}

void Zombie::onTriggerEnter(eng::Collider& other) {
    auto& obj = other.gameObject();
    if (obj.compareTag("GameOverLine")) {
        // Only a living, uncharmed walker loses the battle for the player. A charmed or dying one
        // is counted out and removed at the line.
        if (!debuff.魅惑 && alive && !dying) {
            BattleTally::walkerBrokeThrough(gameObject().name());
            if (auto* gm = GameManagement::instance.get()) gm->gameOver();
        } else {
            leaveHeadCount();
            world().destroy(&gameObject());
        }
        return;
    }
    if (obj.compareTag("ZombieDisappearLine")) {
        if (spawner()) {
            leaveHeadCount();
            world().destroy(&gameObject());
        }
        return;
    }
    // The two line triggers above come before this test because they also apply to walkers that
    // can no longer bite.
    if (!可以啃咬 || dying || !alive) return;
    if (&obj == &gameObject()) return;

    // A charmed walker carries the plant tag, so the object may hold either a Plant or a Zombie.
    // Both must share this walker's row, and a plant must also be attackable and not yet handled
    // as dead. The return applies even when nothing was chosen.
    if (!debuff.魅惑 && obj.compareTag("Plant") && !attackSet()) {
        auto* plant = obj.getComponent<Plant>();
        auto* zombie = obj.getComponent<Zombie>();
        if (plant && plant->row == pos_row && plant->植物类型 != PlantType::地刺类植物 &&
            plant->可被攻击 && !plant->deathHandled()) {
            attackPlant = eng::Ref<Plant>(plant);
            startEating(&obj);
        } else if (zombie && zombie->pos_row == pos_row && zombie->debuff.魅惑 != debuff.魅惑) {
            attackZombie = eng::Ref<Zombie>(zombie);
            startEating(&obj);
        }
        return;
    }
    if (obj.compareTag("Zombie") && !attackSet()) {
        auto* zombie = obj.getComponent<Zombie>();
        // Requiring different 魅惑 flags keeps walkers of the same side from eating each other.
        if (zombie && zombie->pos_row == pos_row && zombie->debuff.魅惑 != debuff.魅惑) {
            attackZombie = eng::Ref<Zombie>(zombie);
            startEating(&obj);
        }
    }
}

// The caller sets attackPlant or attackZombie first: attack() bites through those, while 正在啃咬目标 is
// what update() and onTriggerExit() watch to end the meal.
void Zombie::startEating(eng::GameObject* target) {
    正在啃咬目标 = eng::Ref<eng::GameObject>(target);
    if (auto* a = myAnimator.get()) {
        if (a->hasParameter("Walk")) a->setBool("Walk", false);
        if (a->hasParameter("Attack")) a->setBool("Attack", true);
    }
    isEating = true;
    if (铁门类僵尸) 应用铁门啃咬显示();
}

void Zombie::onTriggerExit(eng::Collider& other) {
    // Other objects may leave the trigger during a meal; only the current target ends it.
    if (正在啃咬目标 && &other.gameObject() == 正在啃咬目标.get()) stopEating();
}

void Zombie::stopEating() {
    if (auto* a = myAnimator.get()) {
        if (a->hasParameter("Attack")) a->setBool("Attack", false);
        if (a->hasParameter("Walk")) a->setBool("Walk", true);
    }
    isEating = false;
    attackPlant.reset();
    attackZombie.reset();
    正在啃咬目标.reset();
    // Switching the collider off and on renews its contacts, so something the walker already
    // overlaps can become the next meal. The flags and targets must be cleared before this,
    // because onTriggerEnter() refuses a new target while attackSet() is true. A collider that is
    // off stays off.
    if (auto* c = collider(); c && c->enabled()) {
        c->setEnabled(false);
        c->setEnabled(true);
    }
    if (铁门类僵尸) {
        if (level2ArmorIsDrop)
            应用铁门无门行走显示();
        else
            应用铁门行走显示();
    }
}

void Zombie::attack() {
    if (dying) return;
    // A plant target takes precedence over a walker. The walker is hit with kind 1, so its armour
    // is spent first, and with -1 for no sound.
    if (auto* p = attackPlant.get()) {
        p->beAttacked(攻击力, std::string("beEated"), &gameObject());
    } else if (auto* z = attackZombie.get()) {
        z->beAttacked(攻击力, 1, -1);
    }
}

// ---------------------------------------------------------------- damage

void Zombie::beAttacked(int32_t hurt, int32_t BulletType, int32_t AttackedMusicType) {
    // Values other than 1 and 2, such as -1, make no sound.
    if (AttackedMusicType == 1)
        playAudioOfBeingAttacked(BulletType);
    else if (AttackedMusicType == 2)
        playAudioOfBodyBeingAttacked();
    TriggerHighlight();

    // Kind 0 goes straight to the body, 1 and 3 pass through level 2 and then level 1 armour, and
    // 2 skips level 2. Any other kind takes no points, yet the flash and loadArmorStatus() still
    // run.
    switch (BulletType) {
        case 0:
            HandleBodyDamage(hurt);
            break;
        case 1:
        case 3: {
            // A hit of 100 on 30 points of level 2 and 50 of level 1 loses 30, then 50, and the
            // last 20 reach the body.
            if (level2ArmorHealth >= 1) {
                int32_t a = std::min(hurt, level2ArmorHealth);
                level2ArmorHealth -= a;
                HandleLevel2ArmorDamage(a);
                hurt -= a;
                if (hurt <= 0) break;
            }
            int32_t a = std::clamp(std::min(hurt, level1ArmorHealth), 0, hurt);
            level1ArmorHealth -= a;
            // Unlike in kind 2, this hook also runs with 0 when level 1 is already empty, so
            // overrides must accept that.
            HandleLevel1ArmorDamage(a);
            hurt -= a;
            if (hurt >= 1) HandleBodyDamage(hurt);
            break;
        }
        case 2: {
            if (level1ArmorHealth >= 1) {
                int32_t a = std::min(hurt, level1ArmorHealth);
                level1ArmorHealth -= a;
                HandleLevel1ArmorDamage(a);
                hurt -= a;
            }
            if (hurt >= 1) HandleBodyDamage(hurt);
            break;
        }
        default:
            break;
    }
    // Called once every pool is settled. Body damage is a plain subtraction in the base, so 血量 may
    // be below 0 here.
    loadArmorStatus();
}

// The armour pools are already reduced when these two hooks run, so an override must not subtract
// again. HandleBodyDamage is different: it does the subtraction itself, and an override has to
// keep doing so.
void Zombie::HandleLevel1ArmorDamage(int32_t) {}
void Zombie::HandleLevel2ArmorDamage(int32_t) {}
void Zombie::HandleBodyDamage(int32_t hurt) { 血量 -= hurt; }

void Zombie::beBurned(int32_t damage) {
    beAttacked(damage, 1, 1);
    解除减速状态();
}

void Zombie::beSquashed() {
    if (buff.隐匿) return;
    beAttacked(kAshThreshold, 1, -1);
    // Removed on the spot only if the hit has left no body points and alive is already false.
    // Otherwise the walker stays, less whatever the 1800 points took from armour and body.
    if (血量 <= 0 && !alive) {
        leaveHeadCount();
        world().destroy(&gameObject());
    }
}

void Zombie::beChompered() {
    leaveHeadCount();
    world().destroy(&gameObject());
}

void Zombie::beAshAttacked() {
    // Only body points are compared. At 2000 the walker takes an 1800 hit, armour first; at 1800
    // or less it is replaced by the charred corpse, however much armour it still wears.
    if (血量 > kAshThreshold) {
        beAttacked(kAshThreshold, 1, -1);
        return;
    }
    eng::Vec2 at = gameObject().position() + eng::Vec2{0.137f, -0.088f};
    if (auto* corpse = world().spawn(kCharredTemplate, at)) {
        // The corpse is a separate object, so it has to be given the walker's layer to be drawn
        // among the same things.
        std::string layer = currentSortingLayer();
        std::vector<eng::SpriteRenderer*> rs;
        corpse->getComponentsInChildren(rs, true);
        for (auto* r : rs) r->sortingLayer = layer;
        world().destroy(corpse, 2.5);
    }
    alive = false;
    leaveHeadCount();
    world().destroy(&gameObject());
}

void Zombie::LawnMowerDie() {
    血量 = 0;
    level1ArmorHealth = 0;
    level2ArmorHealth = 0;
    // Runs with all pools at 0 but before alive and dying are changed below, so it still sees the
    // flags as they were before the mower.
    loadArmorStatus();
    leaveHeadCount();
    world().destroy(&gameObject());
    alive = false;
    dying = true;
}

// Every surface has two hit sounds, played in turn.
void Zombie::playAudioOfBeingAttacked(int32_t bulletType) {
    // The order matters: a door still in place answers kind 1 before any cone or bucket does. A
    // worn first armour of another type makes no sound, and without armour the body splat remains.
    std::optional<std::pair<Sfx, Sfx>> hit{{Sfx::HitSplatA, Sfx::HitSplatB}};
    if (铁门类僵尸 && !level2ArmorIsDrop && bulletType == 1)
        hit = {Sfx::ArmourBucketA, Sfx::ArmourBucketB};  // the door rings like a bucket
    else if (!level1ArmorIsDrop && 基础僵尸类型 == 1)
        hit = {Sfx::ArmourConeA, Sfx::ArmourConeB};
    else if (!level1ArmorIsDrop && 基础僵尸类型 == 2)
        hit = {Sfx::ArmourBucketA, Sfx::ArmourBucketB};
    else if (!level1ArmorIsDrop && 基础僵尸类型 != 0)
        hit.reset();
    if (hit) AudioManager::PlaySoundEffect(audioIndex == 1 ? hit->first : hit->second);
    // The turn passes even when nothing was played.
    audioIndex = audioIndex == 1 ? 2 : 1;
}

void Zombie::playAudioOfBodyBeingAttacked() {
    AudioManager::PlaySoundEffect(audioIndex == 1 ? Sfx::HitSplatA : Sfx::HitSplatB);
    audioIndex = audioIndex == 1 ? 2 : 1;
}

void Zombie::PlayEatAudio() {
    AudioManager::PlaySoundEffect(AudioManager::anyOf(Sfx::BiteA, Sfx::BiteB));
}
void Zombie::fallDown() { AudioManager::PlaySoundEffect(Sfx::WalkerFall); }

// ---------------------------------------------------------------- death

eng::Routine Zombie::流血() {
    // Ten ticks a second apart each take a tenth of the maximum. Integer division drops the rest:
    // a maximum of 275 gives 27 a tick, 270 in all, and die() after the loop covers what is left.
    // Kind 2 means level 1 armour still absorbs its share.
    for (int tick = 0; tick < 10; ++tick) {
        if (!alive) co_return;
        beAttacked(最大血量 / 10, 2, -1);
        co_await eng::wait(1.0);
    }
    if (alive) {
        die();
        leaveHeadCount();
    }
}

void Zombie::die() {
    if (!alive) return;
    // Cleared before anything else, so that a nested die() from the calls below returns at once.
    alive = false;
    bleeding_ = false;
    切换中毒状态(false);
    // Stopped so that the slow timer does not run on after death.
    if (减速计时器) stopRoutine(减速计时器);
    减速计时器 = {};
    切换冰冻状态(false);
    切换狂暴状态(false);
    if (auto* a = myAnimator.get()) {
        if (a->hasParameter("Walk"))
            a->setBool("Walk", false);
        else
            eng::log::warn("Animator 缺少参数: Walk");
        if (a->hasParameter("Die"))
            a->setBool("Die", true);
        else
            eng::log::warn("Animator 缺少参数: Die");
    } else {
        eng::log::error("myAnimator 未被赋值！");
    }
    // Emptied before loadArmorStatus(), so that armour still worn when the body gave out is
    // treated as spent.
    level1ArmorHealth = 0;
    level2ArmorHealth = 0;
    血量 = 0;
    loadArmorStatus();
    if (auto* c = collider())
        c->setEnabled(false);
    else
        eng::log::warn("未找到 Collider2D 组件");

    // These lookups only choose a warning; leaveHeadCount() finds the spawner by itself.
    auto* gm = GameManagement::instance.get();
    auto* zmObj = gm ? gm->zombieManagement.get() : nullptr;
    if (!ZombieManagement::instance && !zmObj)
        eng::log::warn("GameManagement.zombieManagement 为 null");
    else if (!ZombieManagement::instance && !zmObj->getComponent<ZombieManagement>())
        eng::log::warn("zombieManagement 对象上没有 ZombieManagement 组件");
    leaveHeadCount();
}

void Zombie::fadeDisappear() {
    if (hasFaded) return;
    // The flag also makes 加载动画速度() return early; without that, a later change of rate would set
    // the frozen animator moving again.
    hasFaded = true;
    if (auto* a = myAnimator.get()) a->speed = 0;
    startRoutine(淡出());
}

eng::Routine Zombie::淡出() {
    co_await eng::wait(0.5);
    // The fade starts from the present alpha and falls in a straight line over one second: from
    // 0.8 it is at 0.6 after 0.25 s.
    float start = blendColor_.a;
    double t0 = world().clock().time();
    for (;;) {
        float t = static_cast<float>(world().clock().time() - t0);
        if (t >= 1) break;
        blendColor_.a = std::clamp(start * (1 - t), 0.f, 1.f);
        applyTint();
        co_await eng::nextFrame();
    }
    // The loop stops at the first frame past one second without writing, so the final 0 is set
    // here.
    blendColor_.a = 0;
    applyTint();
    disappear();
}

void Zombie::disappear() { world().destroy(&gameObject()); }

// ---------------------------------------------------------------- effects

void Zombie::TriggerHighlight() {
    if (GameManagement::isPerformance) return;
    if (!gameObject().activeInHierarchy()) return;
    // A new hit restarts the flash, so that two routines never write the same colours in turn.
    if (高亮) stopRoutine(高亮);
    高亮 = startRoutine(受击闪烁());
}

// The flash strength (0 .. 0.2) dims the parts' material colour; the tint stays as it is.
eng::Routine Zombie::受击闪烁() {
    auto apply = [this](float a) {
        flashAlpha_ = a;
        // References gone null and the shadow are passed over, and each material keeps its own
        // alpha.
        for (auto& r : allRenderers)
            if (auto* sr = r.get(); sr && sr->gameObject().name() != "Shadow")
                sr->materialColor = {1 - a, 1 - a, 1 - a, sr->materialColor.a};
    };
    // The strength climbs for 0.15 s and falls for another 0.15 s. Halfway up it is 0.1, which
    // gives a material colour of 0.9.
    double t0 = world().clock().time();
    for (;;) {
        double t = (world().clock().time() - t0) / kFlashPhase;
        if (t >= 1) break;
        apply(kFlashPeak * static_cast<float>(std::clamp(t, 0.0, 1.0)));
        co_await eng::nextFrame();
    }
    double t1 = world().clock().time();
    for (;;) {
        double t = (world().clock().time() - t1) / kFlashPhase;
        if (t >= 1) break;
        apply(kFlashPeak * (1 - static_cast<float>(std::clamp(t, 0.0, 1.0))));
        co_await eng::nextFrame();
    }
    // The falling loop ends before it writes exactly 0, so full colour is restored here.
    apply(0);
    // Cleared so that the next hit does not try to stop a finished routine.
    高亮 = {};
}

void Zombie::关闭碰撞箱() {
    if (auto* c = collider()) c->setEnabled(false);
}

void Zombie::开启碰撞箱() {
    if (auto* c = collider()) c->setEnabled(true);
}

// ---------------------------------------------------------------- rows and label

void Zombie::setPosRow(int32_t pos) {
    pos_row = pos;
    // The layer list is fixed, so rows share "Zombie" and lower rows take higher order blocks.
    if (auto* g = gameObject().getComponent<eng::SortingGroup>()) {
        g->sortingLayer = "Zombie";
        // Row 2 with one sorting step gives 2 * 1000 + 50 = 2050. Twenty steps would fill the
        // whole block of 1000 and reach the next row's.
        g->sortingOrder = pos * kRowOrderStep + 50 * sortingStep_;
    }
}

void Zombie::SetSortingOrder(int32_t 排序) {
    // The argument is a change, not a position. The sum is kept so that a later setPosRow() does
    // not lose it.
    sortingStep_ += 排序;
    if (auto* g = gameObject().getComponent<eng::SortingGroup>()) g->sortingOrder += 50 * 排序;
}

std::string Zombie::currentSortingLayer() const {
    if (auto* g = gameObject().getComponent<eng::SortingGroup>()) return g->sortingLayer;
    return "Zombie";
}

void Zombie::变更血量显示(bool show) {
    if (auto* label = 血量显示.get()) label->gameObject().setActive(show);
}

std::string Zombie::血量文本() const {
    std::string s;
    // Each line appears only while its value is above 0, so a walker with nothing left has an
    // empty label.
    if (血量 > 0) s += "本体：" + std::to_string(血量) + "/" + std::to_string(最大血量) + "\n";
    if (level1ArmorHealth > 0)
        s += "一类：" + std::to_string(level1ArmorHealth) + "/" +
             std::to_string(level1ArmorMaxHealth) + "\n";
    if (level2ArmorHealth > 0)
        s += "二类：" + std::to_string(level2ArmorHealth) + "/" +
             std::to_string(level2ArmorMaxHealth) + "\n";
    if (debuff.中毒 > 0) s += "毒素：" + std::to_string(debuff.中毒);
    return s;
}

void Zombie::加载血量文本() {
    if (auto* label = 血量显示.get()) label->text = 血量文本();
}

float Zombie::animationRate() const {
    // Being a product, the rate is 0 as soon as one factor is. update() scales the step by the
    // animator's speed, so these factors change the walking pace as well as the animation.
    return 狂暴速度乘区 * 减速速度乘区 * 随机速度乘区 * 关卡特殊乘区 * 环境速度乘区();
}

void Zombie::加载动画速度() {
    if (hasFaded) return;
    if (auto* a = myAnimator.get()) a->speed = animationRate();
}

// ---------------------------------------------------------------- helpers

Zombie* walkerOf(eng::GameObject* obj) {
    if (!obj || obj->destroyed() || !obj->compareTag("Zombie")) return nullptr;
    return obj->getComponent<Zombie>();
}

eng::GameObject* Zombie::part(std::string_view name) const {
    return gameObject().findDescendant(name, true);
}

eng::Collider* Zombie::collider() const { return getComponent<eng::Collider>(); }

void Zombie::playRandomClip(const char* a, const char* b) {
    const char* name = eng::rng().range(0, 2) == 0 ? a : b;
    auto* anim = myAnimator.get();
    // A rig without the chosen state keeps its current clip and logs a warning; the other name is
    // not tried.
    if (anim && anim->hasState(name))
        anim->play(name);
    else
        eng::log::warn(std::string("动画 '") + name + "' 不存在，无法播放");
}

LAWN_COMPONENT(Zombie)
