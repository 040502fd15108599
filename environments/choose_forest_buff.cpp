/*
 * Lets the player choose between two exclusive options in a dialog box. start() hides the box and
 * connects the buttons and toggles, open() shows it with both toggles off, and confirm() stores
 * the choice in StaticThingsManagement::forestBuff and hides it again.
 */
#include "environments/choose_forest_buff.h"

#include "battle/static_things.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "platform/ui.h"

namespace {
eng::Toggle* toggleOf(const eng::Ref<eng::GameObject>& o) {
    return o ? o->getComponent<eng::Toggle>() : nullptr;
}
eng::Button* buttonOf(const eng::Ref<eng::GameObject>& o) {
    return o ? o->getComponent<eng::Button>() : nullptr;
}
}  // namespace

void ChooseForestBuff::start() {
    if (auto* box = dialogBox.get()) box->setActive(false);
    if (auto* b = buttonOf(triggerButton)) b->onClick.add([this] { open(); });
    if (auto* b = buttonOf(confirmButton)) b->onClick.add([this] { confirm(); });
    // The two options exclude each other.
    auto* t1 = toggleOf(toggleOption1);
    auto* t2 = toggleOf(toggleOption2);
    if (t1 && t2) {
        // Switching one toggle on switches the other off. The other's handler ignores the value
        // false, so the two cannot call each other endlessly.
        t1->onValueChanged.add([t2](bool on) {
            if (on) t2->setIsOn(false);
        });
        t2->onValueChanged.add([t1](bool on) {
            if (on) t1->setIsOn(false);
        });
    }
}

void ChooseForestBuff::open() {
    if (auto* t = toggleOf(toggleOption1)) t->setIsOnWithoutNotify(false);
    if (auto* t = toggleOf(toggleOption2)) t->setIsOnWithoutNotify(false);
    if (auto* box = dialogBox.get()) box->setActive(true);
}

void ChooseForestBuff::confirm() {
    auto* t1 = toggleOf(toggleOption1);
    auto* t2 = toggleOf(toggleOption2);
    // Option 1 is stored as 0 and option 2 as 1. With neither selected, forestBuff keeps its
    // earlier value and the box still closes.
    if (t1 && t1->isOn()) {
        StaticThingsManagement::forestBuff = 0;
        eng::log::info("选择1");
    } else if (t2 && t2->isOn()) {
        StaticThingsManagement::forestBuff = 1;
        eng::log::info("选择2");
    }
    if (auto* box = dialogBox.get()) box->setActive(false);
}

LAWN_COMPONENT(ChooseForestBuff)
