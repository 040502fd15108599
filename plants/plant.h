#pragma once
// The base of every plant kind on the lawn: catalogue record and hit points, armour, the
// cold / warm / normal state, intensify, animation rate, hit flash, hit-point label, the plant
// registry and death. Kinds derive from it and override the virtual hooks.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plants/plant_struct.h"
#include "platform/animation.h"
#include "platform/objects.h"
#include "platform/render.h"

class PlantGrid;

enum class PlantState : int32_t { Normal = 0, Warm = 1, Cold = 2 };
enum class PlantType : int32_t { 正常植物 = 0, 地刺类植物 = 1, 低矮植物 = 2 };

// A damage or death reason. std::nullopt is "no reason" (fire lines, bombs...), which is not the
// same as the empty string (a plant removing itself after its action).
using PlantReason = std::optional<std::string>;

class Plant : public eng::Component {
  public:
    static constexpr int32_t kMaxHpCap = 100000;
    static constexpr const char* kLabelTemplate = "Prefabs/Effects/血量显示/普通植物血量显示";

    int32_t ID = 0;
    PlantType 植物类型 = PlantType::正常植物;
    bool tallPlant = false;
    eng::Ref<PlantGrid> myGrid;
    int32_t row = 0;
    PlantStruct plantStruct;
    int32_t 血量 = 0;
    int32_t 最大血量 = 0;
    int32_t Armor = 0;
    PlantState state = PlantState::Normal;
    int32_t warmSource = 0;
    bool intensified = false;
    std::vector<eng::Ref<eng::SpriteRenderer>> allRenderers;
    eng::RoutineId 高亮;
    bool 可死亡 = true;
    bool 可被攻击 = true;
    eng::Ref<eng::GameObject> forestSlider;
    eng::Ref<eng::Animator> animator;
    float 狂暴速度乘区 = 1;
    float 减速速度乘区 = 1;
    float 随机速度乘区 = 1;
    float 关卡特殊乘区 = 1;
    float _环境速度乘区 = 1;
    eng::Ref<eng::GameObject> detectZombieRegion;
    std::string ownSprite;  // "Sprites/Plants/" + plantName when that sprite exists
    eng::Ref<eng::TextRenderer> 血量显示;

    // The environment rate factor, overridable by kinds.
    virtual float 环境速度乘区() const { return _环境速度乘区; }
    virtual void set环境速度乘区(float v) { _环境速度乘区 = v; }

    void awake() override;  // calls 初始化
    void start() override;
    void onDisable() override;

    // Damage entry; returns the remaining hit points.
    virtual int32_t beAttacked(int32_t hurt, PlantReason form, eng::GameObject* zombieObject);
    virtual void beAttackedMoment(int32_t hurt, const PlantReason& form,
                                  eng::GameObject* zombieObject);
    virtual void beBombAttacked(int32_t hurt);
    virtual void cold();
    virtual void coldHurt();
    virtual void warm();
    virtual void stopWarm();
    virtual void normal();
    virtual void recover(int32_t value);
    virtual void increaseMaxHP(int32_t value);
    virtual void intensify_specific();
    virtual void cancelIntensify_specific();
    virtual void attack(bool on);
    virtual void highlight();
    virtual void cancelHighlight();
    virtual void initialize(PlantGrid* grid, const std::string& sortingLayer, int sortingOrder);
    virtual void AfterDestroy();
    virtual void beforeDie();
    virtual void TriggerHighlight();
    virtual eng::Routine 受击闪烁();  // the hit-flash routine
    virtual void 重新计算攻击碰撞箱();
    virtual void 加载血量文本();

    // Kills the plant unless 可死亡 is false; a death is handled once.
    void die(PlantReason reason, eng::GameObject* plant);
    void intensify();
    void cancelIntensify();
    void 变更血量显示(bool show);
    std::string 血量文本() const;
    bool deathHandled() const { return deathHandled_; }
    float flashAlpha() const { return flashAlpha_; }  // current hit-flash strength

    template <class B>
    static void describe(B& b) {
        b.field("ID", &Plant::ID)
            .field("植物类型", &Plant::植物类型)
            .field("tallPlant", &Plant::tallPlant)
            .field("Armor", &Plant::Armor)
            .field("可死亡", &Plant::可死亡)
            .field("可被攻击", &Plant::可被攻击)
            .field("detectZombieRegion", &Plant::detectZombieRegion)
            .op("cold", &Plant::cold)
            .op("warm", &Plant::warm)
            .op("stopWarm", &Plant::stopWarm)
            .op("normal", &Plant::normal)
            .op("intensify", &Plant::intensify)
            .op("cancelIntensify", &Plant::cancelIntensify)
            .op("highlight", &Plant::highlight)
            .op("cancelHighlight", &Plant::cancelHighlight);
    }

  protected:
    // Armour soaks up what it can of a hit; returns what is left for the hit points.
    int32_t armourTakes(int32_t hurt);
    void 初始化();
    void 加载动画速度();
    void setOwnColor(eng::Color c);
    void setAnimationRate(float rate);
    eng::SpriteRenderer* ownRenderer() const;
    PlantGrid* holdingCell() const;

  private:
    void HandleDeath(const PlantReason& reason);
    bool deathHandled_ = false;
    float flashAlpha_ = 0;
};
