#include "lawn/shovel.h"

#include "lawn/cursor_management.h"
#include "lawn/glove.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"

void Shovel::followPointer() {
    auto* cam = eng::Camera::main();
    if (!cam) return;
    mouseWorldPos = cam->screenToWorld(world().input().pointerScreen());
    gameObject().setPosition(mouseWorldPos);
}

void Shovel::update() {
    followPointer();
    // The cell under the press has dug already.
    auto& in = world().input();
    bool press =
        in.pointerDown(eng::PointerButton::Left) || in.pointerDown(eng::PointerButton::Right);
    if (press && world().clock().frameCount() != shownFrame_) 取消();
}

void Shovel::取消() {
    CursorManagement::setVisible(true);
    if (auto* slot = shovelUI.get()) slot->setActive(true);
    gameObject().setActive(false);
}

void Shovel::clickShovel() {
    if (shown()) {
        取消();
        return;
    }
    if (auto* g = glove.get())
        if (auto* tool = g->getComponent<Glove>(); tool && tool->shown()) tool->取消();
    if (auto* slot = shovelUI.get()) slot->setActive(false);
    CursorManagement::setVisible(false);
    gameObject().setActive(true);
    shownFrame_ = world().clock().frameCount();
    followPointer();
    AudioManager::PlaySoundEffect(Sfx::ToolTake);
}

void ShovelSlot::awake() {
    if (auto* button = getComponent<eng::Button>())
        button->onClick.add([this] {
            if (auto* obj = shovel.get())
                if (auto* tool = obj->getComponent<Shovel>()) tool->clickShovel();
        });
}

LAWN_COMPONENT(Shovel)
LAWN_COMPONENT(ShovelSlot)
