/*
 * Changes walkers' looks and state as damage comes in, by swapping sprites, hiding parts and
 * spawning falling pieces. The helmet and the paper take a stage number: 1 puts the piece on, 2
 * and 3 wear it down, 0 removes it. Losing the paper leads to Anger, while PlayAngerSound sets the
 * flag that lets ShooterPaperZombie fire. The gargantuar picks its looks from the health left
 * after each hit, and the bone walker goes back and forth between split and revive on a timer
 * until its lives run out.
 */
#include "zombies/armoured_zombies.h"

#include "battle/game_management.h"
#include "environments/effect_pool.h"
#include "plants/projectiles/straight_bullet.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"
#include "zombies/walker_parts.h"

using walker_parts::find;
using walker_parts::setBool;
using walker_parts::setSprite;
using walker_parts::showRenderer;

namespace {
constexpr double kReviveMin = 20, kReviveMax = 30;

void hideParts(Zombie& z, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (auto* o = find(z, {n})) o->setActive(false);
}

// A pooled falling part (head or arm) showing `sprite`, on the walker's layer.
void pooledDrop(Zombie& z, PoolType type, eng::GameObject* at, const std::string& sprite) {
    if (GameManagement::isPerformance) return;
    auto* d = DynamicObjectPoolManager::GetObject(z.world(), type);
    if (!d) return;
    // The piece comes from a pool and may still carry its last use, so position, rotation and
    // layer are set anew. An empty sprite name leaves the picture as it is.
    d->setPosition(at ? at->position() : z.gameObject().position());
    d->setRotation(0);
    std::vector<eng::SpriteRenderer*> rs;
    d->getComponentsInChildren(rs, true);
    for (auto* r : rs) {
        r->sortingLayer = "Zombie";
        if (!sprite.empty()) r->sprite = sprite;
    }
}
}  // namespace

// ---------------------------------------------------------------- football

void FootballZombie::loadBucket(int loadType) {
    auto* helmet = find(*this, {"ZOMBIE_FOOTBALL_HELMET"});
    auto* sr = helmet ? helmet->getComponent<eng::SpriteRenderer>() : nullptr;
    if (!sr) return;
    // Stage 1 has to undo stage 0, so it switches on both the object and its renderer; 2 and 3
    // only change the picture.
    switch (loadType) {
        case 1:
            helmet->setActive(true);
            sr->setEnabled(true);
            setSprite(helmet, bucketBroken1);
            break;
        case 2:
            setSprite(helmet, bucketBroken2);
            break;
        case 3:
            setSprite(helmet, bucketBroken3);
            break;
        case 0:
            walker_parts::effect(bucketDrop, helmet->position());
            helmet->setActive(false);
            sr->setEnabled(false);
            break;
        default:
            break;
    }
}

void FootballZombie::dropArm() {
    if (armDone_) return;
    armDone_ = true;
    armIsDrop = true;
    AudioManager::PlaySoundEffect(Sfx::LimbOff);
    for (const char* n : {"ZOMBIE_FOOTBALL_LEFTARM_UPPER", "ZOMBIE_FOOTBALL_LEFTARM_LOWER",
                          "ZOMBIE_FOOTBALL_LEFTARM_EATINGLOWER", "ZOMBIE_FOOTBALL_LEFTARM_HAND",
                          "ZOMBIE_FOOTBALL_LEFTARM_EATINGHAND"})
        showRenderer(find(*this, {n}), false);
}

void FootballZombie::hideHead() {
    // The flag is set before the base call, so a repeated or nested call drops no second head.
    if (headDone_) return;
    headDone_ = true;
    for (const char* n : {"ZOMBIE_FOOTBALL_HEAD", "ZOMBIE_JAW", "ZOMBIE_HAIR"})
        showRenderer(find(*this, {n}), false);
    auto* at = find(*this, {"createDropHead", "ZOMBIE_FOOTBALL_HEAD"});
    if (!dontHaveDropHead)
        if (auto* d = walker_parts::effect(zombieHeadDrops,
                                           at ? at->position() : gameObject().position()))
            setSprite(d, fullHead);
    // The base bleed and death; its own head parts are already gone here.
    dontHaveDropHead = true;
    Zombie::hideHead();
}

// ---------------------------------------------------------------- backup dancer

void BackupDancer::hideHead() {
    if (headDone_) return;
    headDone_ = true;
    auto* head = find(*this, {"ZOMBIE_DANCER__HEAD"});
    // The parts below are only deactivated, so this pointer still tells the drop where the head
    // was.
    eng::GameObject* at = head;
    hideParts(*this, {"ZOMBIE_DANCER__HEAD", "ZOMBIE_JAW", "ZOMBIE_BACKUP_STASH",
                      "ZOMBIE_BACKUP_CHOPS(Zombie_disco_chops_part2)",
                      "ZOMBIE_BACKUP_CHOPS(Zombie_disco_chops_part1)"});
    if (!dontHaveDropHead) pooledDrop(*this, PoolType::ZombieNormalHeadDrop, at, fullHead);
    dontHaveDropHead = true;
    Zombie::hideHead();
}

void BackupDancer::dropArm() {
    if (armDone_) return;
    armDone_ = true;
    armIsDrop = true;
    AudioManager::PlaySoundEffect(Sfx::LimbOff);
    auto* lower = find(*this, {"ZOMBIE_BACKUP_OUTERARM_LOWER"});
    if (auto* upper = find(*this, {"ZOMBIE_BACKUP_OUTERARM_UPPER"})) {
        // The upper arm stays, with the broken picture; only the lower arm and the hand disappear.
        setSprite(upper, brokenArm);
        if (lower) lower->setActive(false);
        hideParts(*this, {"ZOMBIE_BACKUP_OUTERHAND"});
    }
    if (!dontHaveDropHead) pooledDrop(*this, PoolType::ZombieNormalArmDrop, lower, kArmSprite);
}

// ---------------------------------------------------------------- newspaper

void PaperZombie::start() {
    Zombie::start();
    loadPaper(1);
}

void PaperZombie::loadPaper(int loadType) {
    auto* paper = Paper.get();
    if (!paper) return;
    // Stages 1 to 3 use indexes 0 to 2; a list that is too short leaves the previous picture in
    // place.
    auto stage = [&](size_t i) {
        if (i < PaperSprites.size()) setSprite(paper, PaperSprites[i]);
    };
    switch (loadType) {
        case 1:
            paper->setActive(true);
            stage(0);
            break;
        case 2:
            stage(1);
            break;
        case 3:
            stage(2);
            break;
        case 0: {
            // LostPaper keeps HandleLevel1ArmorDamage from coming back here, so later hits bring
            // no second drop or Anger call.
            LostPaper = true;
            eng::Vec2 at = paper->position();
            paper->setActive(false);
            showRenderer(paper, false);
            Anger();
            walker_parts::effect(PaperDrop, at);
            break;
        }
        default:
            break;
    }
}

// Works from the armour left, not from the argument, so the damage must already be subtracted.
// With a maximum of 100 the stages change at 66 and 33. The tests are separate ifs, so one hit
// from 100 to 0 runs through stages 2, 3 and 0 in order, and the flags keep later hits from
// repeating them.
void PaperZombie::HandleLevel1ArmorDamage(int32_t) {
    const int32_t M = level1ArmorMaxHealth, h = level1ArmorHealth;
    if (h <= (2 * M) / 3 && !stage2_) {
        stage2_ = true;
        loadPaper(2);
    }
    if (h <= M / 3 && !stage3_) {
        stage3_ = true;
        loadPaper(3);
    }
    if (h <= 0 && !LostPaper) loadPaper(0);
}

void PaperZombie::Anger() {
    setBool(*this, "Lost", true);
    if (auto* hands = find(*this, {"Zombie_paper_hands"})) hands->setActive(false);
    for (const char* n : {"Zombie_paper_hands2", "Zombie_outerarm_hand"})
        if (auto* o = find(*this, {n})) o->setActive(true);
}

// Losing the paper does not set Angry; this call does, and ShooterPaperZombie holds its fire until
// then. describe registers it as an op.
void PaperZombie::PlayAngerSound() {
    Angry = true;
    AudioManager::PlaySoundEffect(AudioManager::anyOf(Sfx::PaperAngryA, Sfx::PaperAngryB));
}

void PaperZombie::hideHead() {
    if (auto* glasses = find(*this, {"Zombie_paper_glasses"})) glasses->setActive(false);
    Zombie::hideHead();
}

void ShooterPaperZombie::fireEvent() {
    if (!alive || !Angry || dying) return;
    // With EnengyMax 10 the counter climbs from 0 to 10 over ten SuperFirePea shots; the eleventh
    // is a JalapenoBullet and resets it.
    const bool special = energy >= EnengyMax;
    const std::string& key = special ? JalapenoBullet : SuperFirePea;
    energy = special ? 0 : energy + 1;
    auto* muzzle = ShootPoint.get();
    auto* shot = world().spawn(key, muzzle ? muzzle->position() : gameObject().position(), 0);
    if (!shot) return;
    if (auto* b = shot->getComponent<StraightBullet>()) {
        b->row = pos_row;
        // A charmed shooter's shots are the player's, whichever side the template was made for.
        b->Camp = debuff.魅惑 ? 0 : 1;
        eng::Vec2 s = shot->localScale();
        // Taking the absolute value first makes the template's own sign irrelevant: an x scale of
        // 0.5 or -0.5 becomes 0.5 when charmed and -0.5 otherwise.
        shot->setLocalScale({debuff.魅惑 ? std::abs(s.x) : -std::abs(s.x), s.y});
    }
    AudioManager::PlaySoundEffect(Sfx::Shoot);
}

// ---------------------------------------------------------------- gargantuar

void GargantuarZombie::dropBucket() {
    auto* b = bucket.get();
    if (!b) return;
    showRenderer(b, false);
    walker_parts::effect(gargantuarBucketDrop, b->position());
}

void GargantuarZombie::beAttacked(int32_t hurt, int32_t BulletType, int32_t AttackedMusicType) {
    // The base call comes first, so h below is the health after this hit.
    Zombie::beAttacked(hurt, BulletType, AttackedMusicType);
    const int32_t M = 最大血量, h = 血量;
    if (hasBucket) {
        // Thresholds are points lost, tested from the heaviest down, so a big hit drops the bucket
        // without passing through the cracks. With M 6000, h 4000 shows bucket_Broken2 and h 3000
        // drops it. The helmet branch works the same way at twice the distances.
        if (h <= M - 3000) {
            dropBucket();
            hasBucket = false;
        } else if (h <= M - 2000) {
            setSprite(bucket.get(), bucket_Broken2);
        } else if (h <= M - 1000) {
            setSprite(bucket.get(), bucket_Broken1);
        }
    } else if (hasHelmet) {
        if (h <= M - 6000) {
            dropBucket();
            hasHelmet = false;
        } else if (h <= M - 4000) {
            setSprite(bucket.get(), bucket_Broken2);
        } else if (h <= M - 2000) {
            setSprite(bucket.get(), bucket_Broken1);
        }
    }
    // These thresholds are shares of the maximum, whatever the headgear: with M 3000 the arm
    // breaks at 2000 and the head at 1000.
    if (h <= 2 * (M / 3)) setSprite(gargantuar_outerarm_lower.get(), lower_Broken);
    if (h <= M / 3) setSprite(gargantuar_head.get(), head_Broken);
}

// ---------------------------------------------------------------- bone walker

void BoneZombie::beAttacked(int32_t hurt, int32_t, int32_t) {
    if (apart_) return;  // a heap of bones takes nothing more
    // Zombie::beAttacked is not called, so the whole effect of a hit is here: less health, new
    // text and, at 0, split.
    血量 -= hurt;
    加载血量文本();
    if (血量 <= 0) split();
}

void BoneZombie::split() {
    if (auto* c = collider()) c->setEnabled(false);
    apart_ = true;
    // Holds the count with the life now being lost: 3 and 2 schedule a revive, 1 is the end. While
    // lives remain alive stays true in the heap, and revive depends on that.
    const int32_t before = lifeNumber;
    lifeNumber -= 1;
    setBool(*this, "Walk", false);
    setBool(*this, "Die", true);
    setBool(*this, "Attack", false);
    // The heap must let go of whatever it was eating.
    isEating = false;
    attackPlant.reset();
    attackZombie.reset();
    if (before <= 1) {
        alive = false;
        leaveHeadCount();
        invoke("disappear", 2.0, [this] { disappear(); });
        return;
    }
    AudioManager::PlaySoundEffect(Sfx::BoneRattle);
    // The delay is drawn afresh for each revival, between 20 and 30 seconds.
    invoke("revive",
           static_cast<double>(
               eng::rng().range(static_cast<float>(kReviveMin), static_cast<float>(kReviveMax))),
           [this] { revive(); });
}

void BoneZombie::revive() {
    if (!alive) return;
    // Undoes split: with apart_ still set beAttacked would go on ignoring hits, and the collider
    // has to come back on. Health returns to the full maximum for every life.
    apart_ = false;
    setBool(*this, "Die", false);
    setBool(*this, "Walk", true);
    血量 = 最大血量;
    加载血量文本();
    if (auto* c = collider()) c->setEnabled(true);
}

LAWN_COMPONENT(FootballZombie)
LAWN_COMPONENT(BackupDancer)
LAWN_COMPONENT(PaperZombie)
LAWN_COMPONENT(ShooterPaperZombie)
LAWN_COMPONENT(GargantuarZombie)
LAWN_COMPONENT(BoneZombie)
