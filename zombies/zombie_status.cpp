// The walker's status effects: slow, poison, berserk, charm and toughness, and their tints.
#include "zombies/zombie.h"

#include <algorithm>

#include "platform/physics.h"
#include "platform/world.h"
#include "progress/set_achievement.h"

namespace {
// How strongly a status colour shows through the walker's own colours.
constexpr float kTintStrength = 0.45f;
// The default, white, means no tint at all, because applyTint() leaves a channel of 1 at exactly
// 1.
eng::Color tintOf(僵尸材质状态 s) {
    switch (s) {
        case 僵尸材质状态::减速:
            return {0, 0.279f, 1, 1};
        case 僵尸材质状态::中毒:
            return {0, 0.647f, 0.165f, 1};
        case 僵尸材质状态::魅惑:
            return {1, 0, 0.787f, 1};
        case 僵尸材质状态::狂暴:
            return {0.729f, 0.053f, 0, 1};
        default:
            return {1, 1, 1, 1};
    }
}
}  // namespace

// ---------------------------------------------------------------- status

void Zombie::切换材质状态(僵尸材质状态 状态类型) {
    eng::Color c = tintOf(状态类型);
    // Alpha is carried over, so a status change never alters the walker's opacity.
    blendColor_ = {c.r, c.g, c.b, blendColor_.a};
    applyTint();
}

void Zombie::applyTint() {
    // Pulls each channel towards 1, so even a tint channel of 0 keeps part of the sprite: 0
    // becomes 1 - 0.45 = 0.55, and the slow tint ends up near (0.55, 0.68, 1).
    auto mix = [](float t) { return 1 + (t - 1) * kTintStrength; };
    eng::Color shown{mix(blendColor_.r), mix(blendColor_.g), mix(blendColor_.b), blendColor_.a};
    for (auto& r : allRenderers)
        if (auto* sr = r.get(); sr && sr->gameObject().name() != "Shadow") sr->color = shown;
}

void Zombie::切换冰冻状态(bool 开始) {
    if (冰冻效果中 == 开始) return;
    if (开始) {
        // Poison must end before the slow tint is set, because ending it repaints the walker in
        // the normal colour.
        切换中毒状态(false);
        冰冻效果中 = true;
        减速速度乘区 = 0.5f;
        切换材质状态(僵尸材质状态::减速);
    } else {
        冰冻效果中 = false;
        减速速度乘区 = 1;
        切换材质状态(僵尸材质状态::正常);
    }
    加载动画速度();
}

void Zombie::附加减速() {
    debuff.减速 = 减速时间;
    // A new slow restarts the full duration instead of adding to it. The old timer has to stop, or
    // it would end the new slow early.
    if (减速计时器) stopRoutine(减速计时器);
    减速计时器 = startRoutine(减速计时());
}

eng::Routine Zombie::减速计时() {
    切换冰冻状态(true);
    float elapsed = 0;
    while (elapsed < 减速时间) {
        co_await eng::nextFrame();
        elapsed += static_cast<float>(world().clock().deltaTime());
    }
    // If another status has already ended the slow, the guard in the switch makes this call do
    // nothing.
    切换冰冻状态(false);
    减速计时器 = {};
}

void Zombie::解除减速状态() { 切换冰冻状态(false); }

void Zombie::切换中毒状态(bool 开始) {
    if (中毒效果中 == 开始) return;
    if (开始) {
        切换冰冻状态(false);
        切换狂暴状态(false);
        中毒效果中 = true;
        切换材质状态(僵尸材质状态::中毒);
    } else {
        // Whatever ends the poison discards all its layers at once.
        debuff.中毒 = 0;
        中毒效果中 = false;
        切换材质状态(僵尸材质状态::正常);
    }
    加载动画速度();
    加载血量文本();
}

void Zombie::附加中毒(int32_t 附加中毒层数) {
    debuff.中毒 += 附加中毒层数;
    切换狂暴状态(false);
    // One delayed call per layer lets every batch run out by itself: 3 layers, then 2 more at time
    // 4, give 5 until time 6 and 2 until time 10.
    for (int i = 0; i < 附加中毒层数; ++i)
        invoke("DecreasePoisonLayer", 6.0, [this] { DecreasePoisonLayer(); });
    if (debuff.中毒 > 60) SetAchievement::SetAchievementCompleted("我不是毒神");
    if (debuff.中毒 > 0 && !中毒效果中) 切换中毒状态(true);
    加载血量文本();
}

void Zombie::DecreasePoisonLayer() { DecreasePoisonLayer(1); }

void Zombie::DecreasePoisonLayer(int32_t 减少的层数) {
    // Delayed calls can outlast layers that another status cleared, hence the floor of 0.
    debuff.中毒 = std::max(debuff.中毒 - 减少的层数, 0);
    if (debuff.中毒 == 0 && 中毒效果中) 切换中毒状态(false);
    加载血量文本();
}

void Zombie::计算毒伤() {
    if (debuff.中毒 > 0) beAttacked(debuff.中毒 * 3, 1, -1);
}

void Zombie::引爆毒伤(int32_t 引爆次数) {
    // Each detonation takes as many percent of maximum health as there are layers: 5 layers on 300
    // health deal 15, and two detonations 30.
    if (引爆次数 > 0 && debuff.中毒 > 0)
        beAttacked(引爆次数 * ((debuff.中毒 * 最大血量) / 100), 3, -1);
}

void Zombie::切换狂暴状态(bool 开) {
    if (debuff.狂暴 == 开) return;
    if (开) {
        切换冰冻状态(false);
        切换中毒状态(false);
        debuff.狂暴 = true;
        狂暴速度乘区 = 3;
        切换材质状态(僵尸材质状态::狂暴);
    } else {
        debuff.狂暴 = false;
        狂暴速度乘区 = 1;
        切换材质状态(僵尸材质状态::正常);
    }
    加载动画速度();
}

void Zombie::切换魅惑状态() {
    // Charm is applied once; a second pass would negate the scales again and turn the walker back.
    if (debuff.魅惑) return;
    debuff.魅惑 = true;
    auto& go = gameObject();
    eng::Vec2 s = go.localScale();
    go.setLocalScale({-s.x, s.y});
    if (auto* label = 血量显示.get()) {
        eng::Vec2 ls = label->gameObject().localScale();
        label->gameObject().setLocalScale({-ls.x, ls.y});
    }
    // The other statuses end first, since each one that ends repaints the normal tint over the
    // charm colour.
    切换中毒状态(false);
    if (减速计时器) stopRoutine(减速计时器);
    减速计时器 = {};
    切换冰冻状态(false);
    切换狂暴状态(false);
    切换材质状态(僵尸材质状态::魅惑);
    leaveHeadCount();
    go.setTag("Plant");
    if (auto* c = collider(); c && c->enabled()) {
        c->setEnabled(false);
        c->setEnabled(true);
    }
}

// Adds to the current armour, so every call adds again: 3 layers give 150 each time.
void Zombie::计算坚韧() { level1ArmorHealth += buff.坚韧 * 50; }
