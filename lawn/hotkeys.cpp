/*
 * Polls the battle keys each frame and passes them to the shovel, the glove, the settings panel or
 * the hit-point labels. Keys are tested in an else-if chain, so one frame carries out at most one
 * of them.
 */
#include "lawn/hotkeys.h"

#include <algorithm>

#include "battle/game_management.h"
#include "battle/plant_management.h"
#include "frontend/settings_panel.h"
#include "lawn/glove.h"
#include "lawn/shovel.h"
#include "plants/plant.h"
#include "platform/input.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "zombies/zombie.h"
#include "zombies/zombie_management.h"

namespace {
template <class T>
T* tool(const eng::Ref<eng::GameObject>& obj) {
    return obj ? obj->getComponent<T>() : nullptr;
}
}  // namespace

void 快捷键::update() {
    auto& in = world().input();
    auto* shovel = tool<::Shovel>(Shovel);
    auto* glove = tool<::Glove>(Glove);
    // The tools wait for the battle: nothing is taken out during the pan before it.
    auto* gm = GameManagement::instance.get();
    const bool running = gm && gm->游戏进行;
    // Leaves the whole frame, so key 3 or Escape pressed together with a tool key is dropped too;
    // alone they work before the battle.
    if (!running && (in.keyDown(eng::Key::Num1) || in.keyDown(eng::Key::Num2))) return;
    if (in.keyDown(eng::Key::Num1)) {
        // The other tool is put away first, which also lets go of a plant held in the glove.
        if (glove && glove->shown()) glove->取消();
        if (shovel) shovel->clickShovel();
    } else if (in.keyDown(eng::Key::Num2)) {
        if (shovel && shovel->shown()) shovel->取消();
        if (glove) glove->clickGlove();
    } else if (in.keyDown(eng::Key::Num3)) {
        切换血量显示();
    } else if (in.keyDown(eng::Key::Escape)) {
        if (auto* panel = UI控制器 ? UI控制器->getComponent<LoginUIManagement>() : nullptr)
            panel->ToggleGameSettings();
    }
}

void 快捷键::切换血量显示() {
    auto& plants = PlantManagement::场上植物;
    if (ZombieManagement::场上僵尸.empty() && plants.empty()) return;
    // Flipped once and handed to all, so labels cannot fall out of step.
    bool show = !GameManagement::是否显示血量;
    GameManagement::是否显示血量 = show;
    for (const auto& z : ZombieManagement::allZombies)
        if (auto* zombie = z.get()) zombie->变更血量显示(show);
    std::erase_if(plants, [](const eng::Ref<Plant>& p) { return !p; });
    for (auto* p : PlantManagement::livePlants()) p->变更血量显示(show);
}

LAWN_COMPONENT(快捷键)
