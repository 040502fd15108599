/*
 * Places a tool's object at the pointer and remembers the frame in which it appeared, so a
 * subclass that polls each frame can tell a later press from the opening one. Without a main
 * camera the tool stays where it is.
 */
#include "lawn/pointer_tool.h"

#include "lawn/cursor_management.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"

void PointerTool::showAtPointer() {
    gameObject().setActive(true);
    shownFrame_ = world().clock().frameCount();
    followPointer();
}

void PointerTool::followPointer() {
    auto* cam = eng::Camera::main();
    if (!cam) return;
    mouseWorldPos = cam->screenToWorld(world().input().pointerScreen());
    gameObject().setPosition(mouseWorldPos);
}

bool PointerTool::pressedSinceShown() const {
    auto& in = world().input();
    bool press =
        in.pointerDown(eng::PointerButton::Left) || in.pointerDown(eng::PointerButton::Right);
    // A tool shown in frame 100 ignores a press in frame 100; one in frame 101 counts.
    return press && world().clock().frameCount() != shownFrame_;
}

void PointerTool::takeOutOf(eng::GameObject* slot) {
    if (slot) slot->setActive(false);
    CursorManagement::setVisible(false);
    showAtPointer();
    AudioManager::PlaySoundEffect(Sfx::ToolTake);
}

void PointerTool::putBackInto(eng::GameObject* slot) {
    CursorManagement::setVisible(true);
    if (slot) slot->setActive(true);
    gameObject().setActive(false);
}
