/*
 * Applies a leaf wave's effect as its object is switched on: one kind poisons the walkers on the
 * shared field list, the other turns them berserk. Because onEnable does the work, a wave has to
 * be hidden before it can act again. The leaf decoration stands apart and only drops a short-lived
 * effect and resets its animator flag.
 */
#include "environments/leaf_waves.h"

#include "battle/game_management.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "zombies/forest_zombie.h"
#include "zombies/zombie_management.h"

namespace {
constexpr float kDoublingDifficulty = 3;
}

void Leafs_Good::onEnable() {
    eng::log::info("启用");
    const auto& data = GameManagement::levelData;
    const bool dream = data && data->LevelType == levelType::TheDreamOfWood;
    auto field = ZombieManagement::场上僵尸;  // poison can kill, and the dead leave the list
    for (auto& ref : field) {
        auto* o = ref.get();
        auto* z = o ? o->getComponent<Zombie>() : nullptr;
        if (!z) continue;
        if (dream) {
            z->附加中毒(kDreamLayers);
            z->引爆毒伤(1);
        } else {
            z->附加中毒(kLayers);
        }
    }
}

void Leafs_Bad::onEnable() {
    auto& list = ZombieManagement::场上僵尸;
    // Empty references are removed from the shared list itself; the loop then walks a copy, so a
    // call that changes the list cannot invalidate it.
    std::erase_if(list, [](const eng::Ref<eng::GameObject>& r) { return !r; });
    auto field = list;
    for (auto& ref : field) {
        auto* z = ref ? ref->getComponent<Zombie>() : nullptr;
        if (!z) continue;
        z->切换狂暴状态(true);
        if (GameManagement::GameDifficult >= kDoublingDifficulty &&
            dynamic_cast<ForestZombie*>(z)) {
            // Both values double, so their ratio stays: 100 of 200 becomes 200 of 400.
            z->血量 *= 2;
            z->最大血量 *= 2;
            z->加载血量文本();
        }
    }
}

void Leaf::start() {
    leafAnimator =
        eng::Ref<eng::Animator>(gameObject().getComponentInChildren<eng::Animator>(true));
}

void Leaf::returnStatusToFalse() {
    if (!GameManagement::isPerformance && !leafDrops.empty())
        if (auto* d = world().spawn(leafDrops, gameObject().position())) world().destroy(d, 2.0);
    if (auto* a = leafAnimator.get(); a && a->hasParameter("BeAttacked"))
        a->setBool("BeAttacked", false);
}

LAWN_COMPONENT(Leafs_Good)
LAWN_COMPONENT(Leafs_Bad)
LAWN_COMPONENT(Leaf)
