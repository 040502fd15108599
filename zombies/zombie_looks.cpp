// The walker's looks as it takes damage: cracked cone and bucket, the lost arm and head, and the
// screen door's display lists. Pure presentation; the damage model lives in zombie.cpp.
#include "zombies/zombie.h"

#include <algorithm>

#include "battle/game_management.h"
#include "environments/effect_pool.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"

namespace {
// Sets the object's active flag and its renderer's enabled flag together, and accepts null so
// callers can pass part() straight in. The two flags are separate: showOnly touches only the
// first, so a renderer disabled here stays invisible even if a door list activates its object
// again.
void setPartShown(eng::GameObject* o, bool on) {
    if (!o) return;
    o->setActive(on);
    if (auto* sr = o->getComponent<eng::SpriteRenderer>()) sr->setEnabled(on);
}
}  // namespace

// ---------------------------------------------------------------- damage display

void Zombie::loadArmorStatus() {
    // Type 1 wears the cone, type 2 the bucket. The checks run in falling order with no else, so
    // one heavy hit passes through all of them: with M = 370 the limits are 246 and 123, and going
    // from 370 to 0 shows stage 2, then stage 3, then sheds the piece.
    if (!level1ArmorIsDrop && (基础僵尸类型 == 1 || 基础僵尸类型 == 2)) {
        int32_t M = level1ArmorMaxHealth, h = level1ArmorHealth;
        auto show = [this](int stage) {
            if (基础僵尸类型 == 2)
                loadBucket(stage);
            else
                loadCone(stage);
        };
        // Each latch lets its swap happen once; later calls at the same health leave the sprite
        // alone.
        if (!一类防具半破损已经切换 && h <= (M / 3) * 2) {
            一类防具半破损已经切换 = true;
            show(2);
        }
        if (!一类防具完全破损已经切换 && h <= M / 3) {
            一类防具完全破损已经切换 = true;
            show(3);
        }
        if (h <= 0) {
            level1ArmorIsDrop = true;
            show(0);
        }
    }
    if (铁门类僵尸) 铁门状态();
    int32_t M = 最大血量, h = 血量;
    // Limbs follow body health: with M = 270 the arm goes at 135 or less and the head at 90 or
    // less. Both methods guard themselves, so calling them on each refresh does nothing more, and
    // the alive test does the same for die().
    if (h <= M / 2) dropArm();
    if (血量 <= M / 3) hideHead();
    if (血量 <= 0 && alive) die();
    加载血量文本();
}

// loadType 1 puts the piece on, 2 and 3 swap in damage sprites, 0 sheds it. An empty sprite name
// keeps the present picture. If the part or its renderer is missing, nothing happens at all, not
// even a drop.
void Zombie::loadPendant(const char* newName, const char* classicName, int loadType,
                         const std::string& s1, const std::string& s2, const std::string& s3,
                         const std::string& classicDrop) {
    auto* p = part(newZombie ? newName : classicName);
    if (!p) return;
    auto* sr = p->getComponent<eng::SpriteRenderer>();
    if (!sr) return;
    switch (loadType) {
        case 1:
            p->setActive(true);
            sr->setEnabled(true);
            if (!s1.empty()) sr->sprite = s1;
            break;
        case 2:
            if (!s2.empty()) sr->sprite = s2;
            break;
        case 3:
            if (!s3.empty()) sr->sprite = s3;
            break;
        case 0:
            // The pooled drop takes the sprite the part wears at this moment, so the fallen piece
            // shows the same damage. The classic drop is a template with its own pictures and only
            // needs moving to the walker's sorting layer. In performance mode the piece just
            // vanishes.
            if (!GameManagement::isPerformance) {
                if (newZombie) {
                    spawnPooledDrop(PoolType::ZombiePendantDrop, p, sr->sprite);
                } else if (!classicDrop.empty()) {
                    if (auto* d = world().spawn(classicDrop, p->position())) {
                        std::vector<eng::SpriteRenderer*> rs;
                        d->getComponentsInChildren(rs, true);
                        for (auto* r : rs) r->sortingLayer = currentSortingLayer();
                    }
                }
            }
            p->setActive(false);
            if (!newZombie) sr->setEnabled(false);
            break;
        default:
            break;
    }
}

void Zombie::loadCone(int loadType) {
    loadPendant("ZOMBIE_CONE1", "Cone", loadType, coneBroken1, coneBroken2, coneBroken3, coneDrop);
}

// Dresses the walker without reading or changing armour health or latches. The door lists have to
// be built before the display is applied, because showOnly can act only on parts they hold.
void Zombie::wearArmourForShow() {
    if (基础僵尸类型 == 2)
        loadBucket(1);
    else if (基础僵尸类型 == 1)
        loadCone(1);
    if (铁门类僵尸) {
        buildDoorLists();
        应用铁门行走显示();
    }
}

void Zombie::loadBucket(int loadType) {
    loadPendant("ZOMBIE_BUCKET1", "Bucket", loadType, bucketBroken1, bucketBroken2, bucketBroken3,
                bucketDrop);
}

// The flag is set before any early return, so the sound plays once even when the upper arm is
// missing; in that case nothing is hidden and nothing falls. The door display reads the same flag.
void Zombie::dropArm() {
    if (armIsDrop) return;
    armIsDrop = true;
    AudioManager::PlaySoundEffect(Sfx::LimbOff);
    auto* upper = part(newZombie ? "ZOMBIE_OUTERARM_UPPER" : "Zombie_outerarm_upper");
    if (!upper) return;
    if (auto* sr = upper->getComponent<eng::SpriteRenderer>(); sr && !brokenArm.empty())
        sr->sprite = brokenArm;
    eng::GameObject* lower = nullptr;
    if (newZombie) {
        // Kept after hiding, because its position is where the pooled arm appears.
        lower = part("ZOMBIE_OUTERARM_LOWER");
        for (const char* n :
             {"ZOMBIE_OUTERARM_LOWER", "ZOMBIE_OUTERARM_HAND", "ZOMBIE_OUTERARM_HAND2"})
            setPartShown(part(n), false);
    } else {
        lower = part("Zombie_outerarm_lower");
        for (const char* n : {"Zombie_outerarm_lower", "Zombie_outerarm_hand"})
            if (auto* o = part(n))
                if (auto* sr = o->getComponent<eng::SpriteRenderer>()) sr->setEnabled(false);
    }
    if (GameManagement::isPerformance) return;
    if (newZombie) {
        if (!dontHaveDropHead && lower) spawnPooledDrop(PoolType::ZombieNormalArmDrop, lower, {});
    } else if (!zombieArmDrops.empty()) {
        auto* at = part("CreateDropArmPosition");
        world().spawn(zombieArmDrops, (at ? at : upper)->position());
    }
}

void Zombie::hideHead() {
    if (headHidden_) return;
    headHidden_ = true;
    dying = true;
    eng::GameObject* head = part(newZombie ? "ZOMBIE_HEAD" : "Zombie_head");
    // Taken before the head is hidden, with the walker's own position as fallback, so a body
    // lacking this part can still drop a head.
    eng::Vec2 headAt = head ? head->position() : gameObject().position();
    AudioManager::PlaySoundEffect(Sfx::LimbOff);
    if (newZombie) {
        for (const char* n : {"ZOMBIE_HEAD", "ZOMBIE_JAW", "ZOMBIE_HAIR"})
            if (auto* o = part(n)) o->setActive(false);
    } else {
        if (head) head->setActive(false);
        if (auto* jaw = part("Zombie_jaw"))
            if (auto* sr = jaw->getComponent<eng::SpriteRenderer>()) sr->setEnabled(false);
        if (auto* neck = part("Zombie_neck_0")) neck->setActive(true);
    }
    if (!dontHaveDropHead && !GameManagement::isPerformance) {
        if (newZombie) {
            if (auto* d =
                    DynamicObjectPoolManager::GetObject(world(), PoolType::ZombieNormalHeadDrop)) {
                placeDrop(d, headAt, fullHead);
            }
        } else if (!zombieHeadDrops.empty()) {
            world().spawn(zombieHeadDrops, headAt);
        }
    }
    // The headHidden_ guard above keeps this to one bleeding coroutine per walker; without it each
    // hit below a third of health would start another.
    bleeding_ = true;
    startRoutine(流血());
}

// ---------------------------------------------------------------- screen door

void Zombie::buildDoorLists() {
    // Clears before filling, so the lists can be rebuilt, and skips parts this body lacks, so a
    // list may be shorter than its names.
    auto fill = [this](std::vector<eng::Ref<eng::GameObject>>& list,
                       std::initializer_list<const char*> names) {
        list.clear();
        for (const char* n : names)
            if (auto* o = part(n)) list.emplace_back(o);
    };
    if (newZombie) {
        fill(铁门僵尸行走显示的, {"ZOMBIE_SCREENDOOR1", "ZOMBIE_OUTERARM_SCREENDOOR",
                                  "ZOMBIE_INNERARM_SCREENDOOR_HAND", "ZOMBIE_INNERARM_SCREENDOOR"});
        fill(铁门僵尸啃咬显示的,
             {"ZOMBIE_OUTERARM_UPPER", "ZOMBIE_OUTERARM_LOWER", "ZOMBIE_OUTERARM_HAND",
              "ZOMBIE_INNERARM_UPPER", "ZOMBIE_INNERARM_LOWER", "ZOMBIE_INNERARM_HAND",
              "ZOMBIE_SCREENDOOR1"});
        // The copy still contains the door itself; 应用铁门无门行走显示 switches it off again through 铁门.
        铁门僵尸无铁门行走时显示的 = 铁门僵尸啃咬显示的;
        fill(铁门, {"ZOMBIE_SCREENDOOR1"});
        fill(铁门断臂时强制不显示, {"ZOMBIE_OUTERARM_SCREENDOOR", "ZOMBIE_INNERARM_SCREENDOOR",
                                    "ZOMBIE_INNERARM_SCREENDOOR_HAND"});
        fill(铁门断臂时强制显示, {"ZOMBIE_OUTERARM_UPPER"});
    } else {
        fill(铁门僵尸行走显示的,
             {"ScreenDoor", "ScreenDoor_outerarm", "Screen_innerhand", "Screen_innerarm"});
        fill(铁门僵尸啃咬显示的, {"ScreenDoor_Eating"});
        fill(铁门僵尸无铁门行走时显示的, {"ScreenDoor"});
        fill(铁门, {"ScreenDoor", "ScreenDoor_Eating"});
        fill(铁门断臂时强制不显示,
             {"ScreenDoor_outerarm", "ScreenDoor_outerarm", "Screen_innerarm", "Screen_innerhand"});
        fill(铁门断臂时强制显示, {"Zombie_outerarm_upper"});
    }
    // The union of the lists, each part once. It must be built after them all: a part left out
    // here could never be hidden by showOnly.
    铁门全部.clear();
    for (auto* list : {&铁门僵尸啃咬显示的, &铁门僵尸行走显示的, &铁门僵尸无铁门行走时显示的, &铁门,
                       &铁门断臂时强制不显示, &铁门断臂时强制显示})
        for (auto& o : *list)
            if (std::find(铁门全部.begin(), 铁门全部.end(), o) == 铁门全部.end())
                铁门全部.push_back(o);
}

// Everything goes off first and the chosen parts on second, since they are in both lists and must
// end up on. Pass only lists that feed 铁门全部, or the next call will not hide their parts.
void Zombie::showOnly(const std::vector<eng::Ref<eng::GameObject>>& shown) {
    for (auto& o : 铁门全部)
        if (o) o->setActive(false);
    for (auto& o : shown)
        if (o) o->setActive(true);
}

void Zombie::应用铁门行走显示() {
    showOnly(铁门僵尸行走显示的);
    // Has to follow showOnly, which switches arm parts without regard to a lost arm.
    应用断臂强制显示();
}

void Zombie::应用铁门啃咬显示() {
    showOnly(铁门僵尸啃咬显示的);
    应用断臂强制显示();
}

void Zombie::应用铁门无门行走显示() {
    showOnly(铁门僵尸无铁门行走时显示的);
    for (auto& o : 铁门)
        if (o) o->setActive(false);
    应用断臂强制显示();
}

// Swaps the arms that hold the door for the bare upper arm once the arm is lost; before that it
// does nothing.
void Zombie::应用断臂强制显示() {
    if (!armIsDrop) return;
    for (auto& o : 铁门断臂时强制不显示)
        if (o) o->setActive(false);
    for (auto& o : 铁门断臂时强制显示)
        if (o) o->setActive(true);
    // The display lists name the whole arm; the lost forearm must stay gone.
    if (newZombie)
        for (const char* n :
             {"ZOMBIE_OUTERARM_LOWER", "ZOMBIE_OUTERARM_HAND", "ZOMBIE_OUTERARM_HAND2"})
            setPartShown(part(n), false);
}

void Zombie::铁门状态() {
    应用断臂强制显示();
    if (!level2ArmorIsDrop) {
        int32_t M = level2ArmorMaxHealth, h = level2ArmorHealth;
        // Stages use entries 1 and 2; a short list or an empty entry leaves the door's picture as
        // it is.
        auto doorSprite = [this](size_t i) {
            if (i >= DoorSprite.size() || DoorSprite[i].empty()) return;
            for (auto& o : 铁门)
                if (o)
                    if (auto* sr = o->getComponent<eng::SpriteRenderer>())
                        sr->sprite = DoorSprite[i];
        };
        // Same integer thresholds as the first armour: M = 1100 gives 732 and 366.
        if (!二类半破损已经切换 && h <= (M / 3) * 2) {
            二类半破损已经切换 = true;
            doorSprite(1);
        }
        if (!二类完全破损已经切换 && h <= M / 3) {
            二类完全破损已经切换 = true;
            doorSprite(2);
        }
        if (h <= 0) {
            eng::GameObject* door = 铁门.empty() ? nullptr : 铁门.front().get();
            std::string sprite;
            if (door)
                if (auto* sr = door->getComponent<eng::SpriteRenderer>()) sprite = sr->sprite;
            应用铁门无门行走显示();
            level2ArmorIsDrop = true;
            if (auto* a = myAnimator.get(); a && a->hasParameter("LostDoor"))
                a->setBool("LostDoor", true);
            if (newZombie && door && !GameManagement::isPerformance)
                spawnPooledDrop(PoolType::ZombiePendantDrop, door, sprite);
        }
    }
    // Also covers a walker that dies with door armour left: the door disappears, but no drop is
    // made and level2ArmorIsDrop stays false.
    if (血量 <= 0) 应用铁门无门行走显示();
}

// ---------------------------------------------------------------- drops

void Zombie::placeDrop(eng::GameObject* d, eng::Vec2 at, const std::string& sprite) {
    // Position, rotation and layer are set on each use because a pooled object can still carry
    // those of its last one. An empty sprite leaves the pictures alone; otherwise each renderer
    // found gets the same one.
    d->setPosition(at);
    d->setRotation(0);
    std::string layer = currentSortingLayer();
    std::vector<eng::SpriteRenderer*> rs;
    d->getComponentsInChildren(rs, true);
    for (auto* r : rs) {
        r->sortingLayer = layer;
        if (!sprite.empty()) r->sprite = sprite;
    }
}

// `at` must not be null. It may already be inactive, as only its position is read. If the pool
// hands out nothing, there is simply no drop.
void Zombie::spawnPooledDrop(PoolType type, eng::GameObject* at, const std::string& sprite) {
    if (auto* d = DynamicObjectPoolManager::GetObject(world(), type))
        placeDrop(d, at->position(), sprite);
}
