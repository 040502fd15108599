/*
 * Keeps a coin count and copies it to the screen after each change; when persistent is set, the
 * count is loaded in awake() and saved after every gain or payment. A second component logs left
 * presses that land on the coin layer.
 */
#include "sun/money.h"

#include <string>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "sun/coin_store.h"

void MoneyManager::awake() {
    if (persistent) Money = CoinStore::Load(Money);
}

void MoneyManager::start() { show(); }

void MoneyManager::AddMoney(int Count) {
    Money += Count;
    if (persistent) CoinStore::Save(Money);
    show();
}

void MoneyManager::SubMoney(int Count) {
    // An exact balance is enough: with 50 coins, SubMoney(50) leaves 0, while SubMoney(51) logs
    // the refusal and changes nothing.
    if (Money < Count) {
        eng::log::info(kTooPoor);
        return;
    }
    Money -= Count;
    if (persistent) CoinStore::Save(Money);
    show();
}

void MoneyManager::show() {
    auto* obj = MoneyText.get();
    if (!obj) return;
    const std::string text = std::to_string(Money);
    if (auto* t = obj->getComponent<eng::TextRenderer>()) t->text = text;
    if (auto* l = obj->getComponent<eng::Label>()) l->text = text;
}

// update() builds its query mask from this layer name, so it is defined first.
void 货币管理器::awake() { eng::layers::define(kLayer); }

void 货币管理器::update() {
    auto& input = world().input();
    if (!input.pointerDown(eng::PointerButton::Left)) return;
    auto* cam = eng::Camera::main();
    if (!cam) return;
    const eng::Vec2 at = cam->screenToWorld(input.pointerScreen());
    if (world().physics().overlapPoint(at, eng::layerMask({kLayer}))) eng::log::info("点击");
}

LAWN_COMPONENT(MoneyManager)
LAWN_COMPONENT(货币管理器)
LAWN_COMPONENT(普通货币)
