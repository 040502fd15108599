/*
 * Carries the life of a plant from catalogue record to removal. awake loads the record and hit
 * points, start registers the plant and builds its label, and initialize ties it to a cell and
 * row. Damage goes through beAttacked, which spends armour before hit points and ends in die and
 * HandleDeath. Cold, warmth and intensify share state, warmSource and the animation rate, so a
 * change to one has to respect the others.
 */
#include "plants/plant.h"

#include <algorithm>

#include "battle/battle_tally.h"
#include "battle/game_management.h"
#include "battle/plant_management.h"
#include "lawn/plant_grid.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"

namespace {
constexpr eng::Color kWhite{1, 1, 1, 1};
constexpr eng::Color kColdTint{0.33f, 0.54f, 1, 1};
constexpr eng::Color kHighlightTint{0.75f, 0.75f, 0.75f, 1};
constexpr float kFlashPeak = 0.2f;
constexpr double kFlashPhase = 0.15;
constexpr int32_t kColdDamage = 8;
// Shadows draw below every plant; "Default" is the layer under "Plant".
constexpr const char* kShadowSortingLayer = "Default";

void applySortingLayer(eng::GameObject& obj, const std::string& layer) {
    for (auto* g : obj.getComponents<eng::SortingGroup>()) g->sortingLayer = layer;
    // The shadow is recognised by the name of the object holding the renderer, at whatever depth
    // the recursion finds it.
    for (auto* sr : obj.getComponents<eng::SpriteRenderer>())
        sr->sortingLayer = obj.name() == "Shadow" ? kShadowSortingLayer : layer;
    for (size_t i = 0; i < obj.childCount(); ++i) applySortingLayer(*obj.child(i), layer);
}
}  // namespace

void Plant::awake() { 初始化(); }

void Plant::初始化() {
    animator = eng::Ref<eng::Animator>(gameObject().getComponentInChildren<eng::Animator>(true));
    plantStruct = PlantStructManager::GetPlantStructById(ID);
    // The record's own id replaces the requested one, so ID and plantStruct agree from here on.
    ID = plantStruct.id;
    血量 = plantStruct.HP;
    std::string sprite = "Sprites/Plants/" + plantStruct.plantName;
    if (!plantStruct.plantName.empty() && eng::resources::exists(sprite, ".svg"))
        ownSprite = sprite;
    随机速度乘区 = eng::rng().range(0.8f, 1.2f);
    加载动画速度();
}

void Plant::加载动画速度() {
    // The factors multiply: a random factor of 0.8 with the others at 1 plays the animation at
    // 0.8.
    if (animator)
        animator->speed =
            狂暴速度乘区 * 减速速度乘区 * 随机速度乘区 * 关卡特殊乘区 * 环境速度乘区();
}

void Plant::start() {
    PlantManagement::AddPlant(this);
    if (auto* gm = GameManagement::instance.get()) forestSlider = gm->forestSlider;
    allRenderers.clear();
    std::vector<eng::SpriteRenderer*> renderers;
    gameObject().getComponentsInChildren(renderers);
    for (auto* r : renderers) allRenderers.emplace_back(r);
    // Taken from the current points, so a change to 血量 between awake and start also sets the
    // maximum.
    最大血量 = 血量;

    auto& go = gameObject();
    if (auto* label = world().spawn(kLabelTemplate, go.position(), 0, &go)) {
        eng::Vec2 own = go.localScale();
        // Dividing by the plant's scale cancels it for the child label: under a scale of 2 the
        // label gets 0.025 and still appears at 0.05. A zero scale skips the division.
        label->setLocalScale(
            {own.x == 0 ? 0.05f : 0.05f / own.x, own.y == 0 ? 0.05f : 0.05f / own.y});
        label->translate({0, -0.35f});
        血量显示 = eng::Ref<eng::TextRenderer>(label->getComponent<eng::TextRenderer>());
    }
    加载血量文本();
    变更血量显示(GameManagement::是否显示血量);
}

void Plant::onDisable() { PlantManagement::RemovePlant(this); }

void Plant::initialize(PlantGrid* grid, const std::string& sortingLayer, int sortingOrder) {
    auto& go = gameObject();
    applySortingLayer(go, sortingLayer);
    if (auto* group = go.getComponent<eng::SortingGroup>()) group->sortingOrder = 50;
    // Without a grid, myGrid and row keep their earlier values.
    if (grid) {
        myGrid = eng::Ref<PlantGrid>(grid);
        row = grid->row;
    }
    if (auto* own = ownRenderer()) own->sortingOrder = sortingOrder;
    重新计算攻击碰撞箱();
}

void Plant::重新计算攻击碰撞箱() {
    // A collider that is off stays off; only an enabled one is switched off and on again.
    if (auto* c = getComponent<eng::Collider>(); c && c->enabled()) {
        c->setEnabled(false);
        c->setEnabled(true);
    }
    if (detectZombieRegion) detectZombieRegion->sendMessage("重新计算区域");
}

int32_t Plant::armourTakes(int32_t hurt) {
    if (Armor > 0) {
        // With Armor 20, a hit of 30 uses up all 20 and returns 10; with Armor 50 it leaves 20 and
        // returns 0.
        int32_t absorbed = std::min(hurt, Armor);
        Armor -= absorbed;
        hurt -= absorbed;
    }
    return hurt;
}

int32_t Plant::beAttacked(int32_t hurt, PlantReason form, eng::GameObject* zombieObject) {
    // The hook runs before armour is spent, so it sees the full hit. The flash also shows when
    // armour absorbs everything.
    beAttackedMoment(hurt, form, zombieObject);
    TriggerHighlight();
    hurt = armourTakes(hurt);
    if (hurt > 0) {
        血量 -= hurt;
        // die does nothing while 可死亡 is false, so the plant can stay on the lawn with zero or
        // negative points, and that value is returned.
        if (血量 <= 0) die(form, &gameObject());
    }
    加载血量文本();
    return 血量;
}

void Plant::beAttackedMoment(int32_t, const PlantReason&, eng::GameObject*) {}

void Plant::beBombAttacked(int32_t hurt) { beAttacked(hurt, std::nullopt, nullptr); }

void Plant::die(PlantReason reason, eng::GameObject*) {
    if (可死亡) HandleDeath(reason);
}

void Plant::HandleDeath(const PlantReason& reason) {
    // A dead plant stays reachable until the end of the frame; a second hit must not empty its
    // cell again or leave a second replacement behind.
    if (deathHandled_) return;
    // Set before the hooks run, so a die called from beforeDie or plantDie returns at once.
    deathHandled_ = true;
    BattleTally::plantDied(reason);
    beforeDie();
    PlantManagement::RemovePlant(this);
    // The cell comes from the parent chain rather than myGrid; a plant outside any cell skips this
    // step.
    if (auto* cell = holdingCell()) cell->plantDie(reason, &gameObject());
    world().destroy(&gameObject());
    AfterDestroy();
}

void Plant::beforeDie() {}
void Plant::AfterDestroy() {}

void Plant::cold() {
    // Warmth and intensify both protect from cold, and a plant already cold does not restart its
    // ticks.
    if (state != PlantState::Normal || intensified) return;
    state = PlantState::Cold;
    AudioManager::PlaySoundEffect(Sfx::PlantFrozen);
    setOwnColor(kColdTint);
    setAnimationRate(0.5f);
    // One tick chain per cold spell: a chain left over from an earlier spell would double it.
    cancelInvoke("coldHurt");
    invoke("coldHurt", 1.0, [this] { coldHurt(); });
}

void Plant::coldHurt() {
    if (state != PlantState::Cold || deathHandled_) return;
    // The tick is an ordinary hit, so armour takes it first and it can kill; the check below then
    // ends the chain.
    beAttacked(kColdDamage, std::string("coldHurt"), &gameObject());
    if (!deathHandled_) invoke("coldHurt", 1.0, [this] { coldHurt(); });
}

void Plant::warm() {
    int before = warmSource++;
    // Only the first source changes the state. It also lifts cold, whose next tick sees the new
    // state and stops. An intensified plant just counts the source for later.
    if (before == 0 && !intensified) {
        state = PlantState::Warm;
        setOwnColor(kWhite);
        setAnimationRate(1);
    }
}

void Plant::stopWarm() {
    --warmSource;
    // With two sources, losing one leaves a count of 1 and the plant stays warm.
    if (warmSource <= 0 && !intensified) normal();
}

void Plant::normal() {
    state = PlantState::Normal;
    setOwnColor(kWhite);
    setAnimationRate(1);
}

void Plant::recover(int32_t value) {
    TriggerHighlight();
    // Healing stops at the maximum: 290 of 300 plus 50 gives 300.
    血量 = std::min(血量 + value, 最大血量);
    加载血量文本();
}

void Plant::increaseMaxHP(int32_t value) {
    // Added in 64 bits so that a large value cannot overflow before the cap applies. The current
    // points stay as they are.
    最大血量 = static_cast<int32_t>(std::min<int64_t>(int64_t(最大血量) + value, kMaxHpCap));
    加载血量文本();
}

void Plant::intensify() {
    if (intensified) return;
    intensified = true;
    // Ends a cold spell too, as the pending tick finds the state changed. warmSource is left
    // untouched.
    normal();
    if (auto* halo = gameObject().find("Halo")) halo->setActive(true);
    intensify_specific();
}

void Plant::cancelIntensify() {
    if (!intensified) return;
    intensified = false;
    if (auto* halo = gameObject().find("Halo")) halo->setActive(false);
    // Sources may have come or gone while intensified, so the state is rebuilt from the count.
    state = warmSource > 0 ? PlantState::Warm : PlantState::Normal;
    cancelIntensify_specific();
}

void Plant::intensify_specific() { setAnimationRate(1.5f); }
void Plant::cancelIntensify_specific() { setAnimationRate(1); }
void Plant::attack(bool) {}
void Plant::highlight() { setOwnColor(kHighlightTint); }
void Plant::cancelHighlight() { setOwnColor(kWhite); }

void Plant::TriggerHighlight() {
    // A plant that died in this hit is only waiting for the end of the frame to go.
    if (GameManagement::isPerformance || deathHandled_) return;
    if (!gameObject().activeInHierarchy()) return;
    // Stops a flash still running, so two routines never write the same material colours.
    if (高亮) stopRoutine(高亮);
    高亮 = startRoutine(受击闪烁());
}

// The flash brightness (0 .. 0.2) dims the renderers' material colour by that much; the sprite
// itself stays opaque.
eng::Routine Plant::受击闪烁() {
    auto apply = [this](float a) {
        for (auto& r : allRenderers)
            if (auto* sr = r.get(); sr && sr->gameObject().name() != "Shadow")
                sr->materialColor = {1 - a, 1 - a, 1 - a, sr->materialColor.a};
    };
    float alpha = 0;
    double t0 = world().clock().time();
    for (;;) {
        double t = (world().clock().time() - t0) / kFlashPhase;
        if (t >= 1) break;
        // Each frame closes the fraction t of the remaining gap: from 0, t = 0.5 gives 0.1, then t
        // = 0.75 gives 0.175. The curve therefore depends on the frame rate.
        alpha += (kFlashPeak - alpha) * static_cast<float>(std::clamp(t, 0.0, 1.0));
        flashAlpha_ = alpha;
        apply(alpha);
        co_await eng::nextFrame();
    }
    double t1 = world().clock().time();
    for (;;) {
        double t = (world().clock().time() - t1) / kFlashPhase;
        if (t >= 1) break;
        // The fade is linear from the full peak, whatever the rise reached: halfway through it is
        // 0.1.
        alpha = kFlashPeak * (1 - static_cast<float>(std::clamp(t, 0.0, 1.0)));
        flashAlpha_ = alpha;
        apply(alpha);
        co_await eng::nextFrame();
    }
    // The loop leaves before drawing its last step, so full brightness is restored here.
    flashAlpha_ = 0;
    apply(0);
    // Clears the handle so that the next hit does not try to stop a finished routine.
    高亮 = {};
}

std::string Plant::血量文本() const {
    if (Armor <= 0) {
        // No armour and no points left gives an empty label; with armour left, both lines are
        // shown even at zero points.
        if (血量 <= 0) return "";
        return std::to_string(血量) + "/" + std::to_string(最大血量) + "\n";
    }
    return "护甲:" + std::to_string(Armor) + "\n" + std::to_string(血量) + "/" +
           std::to_string(最大血量) + "\n";
}

void Plant::加载血量文本() {
    // There is no label before start has run, or when its template could not be spawned.
    if (auto* label = 血量显示.get()) label->text = 血量文本();
}

void Plant::变更血量显示(bool show) {
    if (auto* label = 血量显示.get()) label->gameObject().setActive(show);
}

void Plant::setOwnColor(eng::Color c) {
    if (auto* sr = ownRenderer()) sr->color = c;
}

void Plant::setAnimationRate(float rate) {
    if (animator) animator->speed = rate;
}

eng::SpriteRenderer* Plant::ownRenderer() const { return getComponent<eng::SpriteRenderer>(); }

PlantGrid* Plant::holdingCell() const {
    // The search starts at the parent, so a plant without one has no cell.
    auto* parent = gameObject().parent();
    return parent ? parent->getComponentInParent<PlantGrid>() : nullptr;
}

LAWN_COMPONENT(Plant)
