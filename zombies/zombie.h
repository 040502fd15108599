#pragma once
// The base of every enemy on the lawn: hit points and the two armour pools, the damage model by
// damage kind, walking along its row, eating, cracked armour, the lost arm and head, bleeding,
// death and the fade. Kinds derive from it and override the virtual hooks.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/objects.h"
#include "platform/render.h"
#include "platform/time.h"
#include "zombies/zombie_status.h"

class Plant;
enum class PoolType : int32_t;

class Zombie : public eng::Component {
  public:
    static constexpr const char* kLabelTemplate = "Prefabs/Effects/血量显示/普通僵尸血量显示";
    static constexpr const char* kCharredTemplate = "Prefabs/Zombies/Zombie_Other/Zombie_charred";
    static constexpr float kEntryX = 5.3f;
    // The rig's planted foot slides back this far per second at animation rate 1.
    static constexpr float kWalkSpeed = 0.22f;
    static constexpr int32_t kAshThreshold = 1800;

    // --- Fields, in declared order ---
    bool 可以啃咬 = true;
    bool armIsDrop = false;
    bool level1ArmorIsDrop = false;
    bool level2ArmorIsDrop = false;
    bool 铁门类僵尸 = false;
    int32_t zombieID = 0;
    int32_t 基础僵尸类型 = 0;  // 0 none, 1 cone, 2 bucket
    int32_t pos_row = 0;
    int32_t 血量 = 0;
    int32_t 最大血量 = 0;
    int32_t level1ArmorHealth = 0;
    int32_t level1ArmorMaxHealth = 0;
    int32_t level2ArmorHealth = 0;
    int32_t level2ArmorMaxHealth = 0;
    bool 一类防具半破损已经切换 = false;
    bool 一类防具完全破损已经切换 = false;
    bool 二类半破损已经切换 = false;
    bool 二类完全破损已经切换 = false;
    WalkerFlag alive = true;
    int32_t 攻击力 = 50;
    eng::Ref<Plant> attackPlant;
    eng::Ref<Zombie> attackZombie;
    eng::Ref<eng::Animator> myAnimator;
    int32_t audioIndex = 1;
    std::vector<eng::Ref<eng::SpriteRenderer>> allRenderers;
    float 减速时间 = 5;
    eng::RoutineId 减速计时器;
    bool 中毒效果中 = false;
    bool 冰冻效果中 = false;
    std::string coneBroken1, coneBroken2, coneBroken3;  // sprite keys, stages 1..3
    std::string coneDrop;                               // classic rig's falling cone template
    std::string bucketBroken1, bucketBroken2, bucketBroken3;
    std::string bucketDrop;
    std::string fullHead;                         // picture for the falling head
    std::string brokenArm;                        // upper-arm stump
    std::string zombieHeadDrops, zombieArmDrops;  // classic rig's falling head and arm
    bool dontHaveDropHead = false;
    eng::RoutineId 高亮;
    bool isEating = false;
    eng::Ref<eng::GameObject> zombieForestSlider;
    eng::Ref<eng::GameObject> 正在啃咬目标;
    WalkerFlag dying = false;
    std::vector<std::string> DoorSprite;  // entries 1 and 2: the damaged looks
    std::vector<eng::Ref<eng::GameObject>> 铁门僵尸啃咬显示的;
    std::vector<eng::Ref<eng::GameObject>> 铁门僵尸行走显示的;
    std::vector<eng::Ref<eng::GameObject>> 铁门僵尸无铁门行走时显示的;
    std::vector<eng::Ref<eng::GameObject>> 铁门;
    std::vector<eng::Ref<eng::GameObject>> 铁门断臂时强制不显示;
    std::vector<eng::Ref<eng::GameObject>> 铁门断臂时强制显示;
    std::vector<eng::Ref<eng::GameObject>> 铁门全部;
    float 狂暴速度乘区 = 1;
    float 减速速度乘区 = 1;
    float 随机速度乘区 = 1;
    float 关卡特殊乘区 = 1;
    float _环境速度乘区 = 1;
    eng::Ref<eng::TextRenderer> 血量显示;
    僵尸debuff debuff;
    僵尸buff buff;
    bool newZombie = true;
    bool hasFaded = false;
    bool isEntrance = false;

    // --- Virtual operations, in slot order ---
    virtual float 环境速度乘区() const { return _环境速度乘区; }
    virtual void set环境速度乘区(float v) { _环境速度乘区 = v; }
    void awake() override;  // the creation hook
    void start() override;
    virtual void activate();
    virtual void doAfterStartSomeTimes();
    void update() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;
    virtual void attack();
    virtual void beAttacked(int32_t hurt, int32_t BulletType, int32_t AttackedMusicType);
    virtual void HandleLevel1ArmorDamage(int32_t hurt);
    virtual void HandleLevel2ArmorDamage(int32_t hurt);
    virtual void HandleBodyDamage(int32_t hurt);
    virtual void beBurned(int32_t damage);
    virtual void beSquashed();
    virtual void beChompered();
    virtual void playAudioOfBeingAttacked(int32_t bulletType);
    virtual void playAudioOfBodyBeingAttacked();
    virtual void PlayEatAudio();
    virtual void fallDown();
    virtual void 附加减速();
    virtual void hideHead();
    virtual void loadBucket(int loadType);
    virtual void dropArm();
    virtual void loadArmorStatus();
    virtual void die();
    virtual void LawnMowerDie();
    virtual void setPosRow(int32_t pos);
    virtual void SetSortingOrder(int32_t 排序);
    virtual void TriggerHighlight();
    virtual eng::Routine 受击闪烁();
    virtual void 关闭碰撞箱();
    virtual void 开启碰撞箱();

    // --- Registration with the spawner's list ---
    void onEnable() override;
    void onDisable() override;

    // --- Other operations ---
    void beAshAttacked();
    void loadCone(int loadType);
    // Puts on the kind's cone, bucket and door without starting the walker: for still pictures.
    void wearArmourForShow();
    void 变更血量显示(bool show);
    void fadeDisappear();
    void disappear();
    std::string 血量文本() const;
    void 加载血量文本();
    void 加载动画速度();  // re-applies the product of the rate factors
    float animationRate() const;

    // --- Status operations ---
    void 解除减速状态();
    void 切换冰冻状态(bool 开始);
    void 附加中毒(int32_t 附加中毒层数);
    void 引爆毒伤(int32_t 引爆次数);
    void DecreasePoisonLayer();
    void DecreasePoisonLayer(int32_t 减少的层数);
    void 计算毒伤();
    void 切换中毒状态(bool 开始);
    void 切换狂暴状态(bool 开);
    void 切换魅惑状态();
    void 计算坚韧();
    void 切换材质状态(僵尸材质状态 状态类型);

    // Whether the dying bleed is running, and the hit-flash strength now (0 .. 0.2).
    bool bleeding() const { return bleeding_; }
    float flashAlpha() const { return flashAlpha_; }
    eng::Color blendColor() const { return blendColor_; }
    // Removes this walker from the spawner's head count (never counts twice).
    void leaveHeadCount();

    template <class B>
    static void describe(B& b) {
        b.field("可以啃咬", &Zombie::可以啃咬)
            .field("铁门类僵尸", &Zombie::铁门类僵尸)
            .field("zombieID", &Zombie::zombieID)
            .field("基础僵尸类型", &Zombie::基础僵尸类型)
            .field("减速时间", &Zombie::减速时间)
            .field("coneBroken1", &Zombie::coneBroken1)
            .field("coneBroken2", &Zombie::coneBroken2)
            .field("coneBroken3", &Zombie::coneBroken3)
            .field("coneDrop", &Zombie::coneDrop)
            .field("bucketBroken1", &Zombie::bucketBroken1)
            .field("bucketBroken2", &Zombie::bucketBroken2)
            .field("bucketBroken3", &Zombie::bucketBroken3)
            .field("bucketDrop", &Zombie::bucketDrop)
            .field("fullHead", &Zombie::fullHead)
            .field("brokenArm", &Zombie::brokenArm)
            .field("zombieHeadDrops", &Zombie::zombieHeadDrops)
            .field("zombieArmDrops", &Zombie::zombieArmDrops)
            .field("dontHaveDropHead", &Zombie::dontHaveDropHead)
            .field("DoorSprite", &Zombie::DoorSprite)
            .field("newZombie", &Zombie::newZombie)
            .op("attack", &Zombie::attack)
            .op("PlayEatAudio", &Zombie::PlayEatAudio)
            .op("fallDown", &Zombie::fallDown)
            .op("fadeDisappear", &Zombie::fadeDisappear)
            .op("disappear", &Zombie::disappear)
            .op("die", &Zombie::die)
            .op("activate", &Zombie::activate)
            .op("doAfterStartSomeTimes", &Zombie::doAfterStartSomeTimes);
    }

  protected:
    eng::GameObject* part(std::string_view name) const;
    eng::Collider* collider() const;
    bool attackSet();
    void startEating(eng::GameObject* target);
    void stopEating();
    void 应用铁门行走显示();
    void 应用铁门啃咬显示();
    void 应用铁门无门行走显示();
    void 应用断臂强制显示();
    void 铁门状态();
    void buildDoorLists();
    void showOnly(const std::vector<eng::Ref<eng::GameObject>>& shown);
    void loadPendant(const char* newName, const char* classicName, int loadType,
                     const std::string& s1, const std::string& s2, const std::string& s3,
                     const std::string& classicDrop);
    eng::Routine 流血();
    eng::Routine 淡出();
    eng::Routine 减速计时();
    void playRandomClip(const char* a, const char* b);
    void spawnPooledDrop(PoolType type, eng::GameObject* at, const std::string& sprite);
    void placeDrop(eng::GameObject* d, eng::Vec2 at, const std::string& sprite);
    void applyTint();
    std::string currentSortingLayer() const;

  private:
    bool bleeding_ = false;
    bool leftCount_ = false;  // already taken off the spawner's head count
    bool headHidden_ = false;
    float flashAlpha_ = 0;
    int32_t sortingStep_ = 0;
    eng::Color blendColor_{1, 1, 1, 1};  // the status tint, alpha fades at death
};

// The walker of an object tagged "Zombie", or null (charmed walkers carry another tag).
Zombie* walkerOf(eng::GameObject* obj);
