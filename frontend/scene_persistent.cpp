/*
 * Keeps one object alive through scene changes to show the version and timed notices. The first
 * copy to wake registers itself as the instance; later ones mark themselves as duplicates and are
 * destroyed. Other code posts notices through the static ShowNote, and update hides them when
 * their time is up.
 */
#include "frontend/scene_persistent.h"

#include "battle/static_things.h"
#include "build_settings.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/statics.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "progress/level_manager_static.h"
#include "progress/set_achievement.h"

namespace {
constexpr const char* kWriteFailedNote = "存档无法写入，本次进度只保存在内存中";
}

void 场景间持续存在::awake() {
    // Runs before the duplicate test, so a later copy waking in a new scene also resets the
    // open-panel flag.
    StaticThingsManagement::打开二级界面 = false;
    if (instance && instance.get() != this) {
        duplicate_ = true;
        world().destroy(&gameObject());
        return;
    }
    instance = eng::Ref<场景间持续存在>(this);
    world().keepAcrossScenes(&gameObject());
}

void 场景间持续存在::start() {
    if (duplicate_) return;
    world().input().setSystemPointerHidden(false);
    if (版本号)
        if (auto* l = 版本号->getComponent<eng::Label>())
            l->text = std::string("v") + build_settings::kVersion;
    if (提示框) 提示框->setActive(false);
    SetAchievement::SetAchievementCompleted("百花齐放、百家争鸣");
}

void 场景间持续存在::update() {
    if (duplicate_) return;
    if (LevelManagerStatic::TakeWriteFailureNotice()) show(kWriteFailedNote);
    // The battle's progress meter sits in the corner the label takes on the menus.
    if (版本号) 版本号->setActive(world().sceneName() != "GameScene");
    // Unscaled time lets a notice run out even while the game clock is stopped.
    if (提示框 && 提示框->activeSelf() && world().clock().unscaledTime() >= hideAt_)
        提示框->setActive(false);
}

void 场景间持续存在::onDestroy() {
    // A duplicate being destroyed must not clear the reference to the surviving copy.
    if (instance.get() == this) instance.reset();
}

void 场景间持续存在::show(const std::string& text) {
    shown_ = text;
    hideAt_ = world().clock().unscaledTime() + 提示时长;
    if (提示文字)
        if (auto* l = 提示文字->getComponent<eng::Label>()) l->text = text;
    if (提示框) 提示框->setActive(true);
}

void 场景间持续存在::ShowNote(const std::string& text) {
    eng::log::info(text);
    if (auto* p = instance.get()) p->show(text);
}

LAWN_COMPONENT(场景间持续存在)
LAWN_STATICS(场景间持续存在)
