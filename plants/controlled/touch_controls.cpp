/*
 * Turns presses of the on-screen buttons into named operations sent to the steered unit. The
 * handlers are added once, in start, but the unit is looked up at each press, so a unit assigned
 * or switched off later is respected.
 */
#include "plants/controlled/touch_controls.h"

#include "battle/game_management.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "platform/ui.h"

void TouchControls::start() {
    wire(upButton, "上移动");
    wire(downButton, "下移动");
    wire(leftButton, "左移动");
    wire(rightButton, "右移动");
    wire(switchButton, "SwitchWoodActiveState");
    wire(skillButton, "Skill");
}

void TouchControls::update() {
    auto* gm = GameManagement::instance.get();
    if (gm && gm->outcome() != GameManagement::Outcome::Running) gameObject().setActive(false);
}

void TouchControls::wire(const eng::Ref<eng::GameObject>& button, std::string op) {
    if (!button) return;
    auto* b = button->getComponent<eng::Button>();
    if (!b) {
        eng::log::warn(button->name() + ": 屏幕按键缺少按钮组件");
        return;
    }
    // The handler is kept by the button, which may outlive this component, so it holds a Ref and
    // checks it.
    eng::Ref<TouchControls> self(this);
    b->onClick.add([self, op] {
        auto* controls = self.get();
        if (!controls) return;
        auto* target = controls->unit.get();
        // The operation is sent only if the unit exists and is active.
        if (!target || !target->activeInHierarchy() || !target->sendMessage(op))
            eng::log::warn("屏幕按键没有可操控的对象：" + op);
    });
}

LAWN_COMPONENT(TouchControls)
