#include "dialogue/squash_for_dialog.h"

#include "platform/templates.h"
#include "platform/world.h"

void SquashForDialog::awake() {
    初始化();
    auto& go = gameObject();
    landingY = go.position().y;
    go.setPosition(go.position() + eng::Vec2{0, kRise});
    velocity = eng::Vec2{0, -kRise / kFallSeconds};
}

void SquashForDialog::update() {
    if (!drop) return;
    auto& go = gameObject();
    eng::Vec2 p = go.position() + velocity * static_cast<float>(world().clock().deltaTime());
    if (p.y < landingY) p.y = landingY;
    go.setPosition(p);
}

// It lands where it was placed, whatever the frame times were on the way down.
void SquashForDialog::playAudio() {
    drop = false;
    auto& go = gameObject();
    go.setPosition({go.position().x, landingY});
}

LAWN_COMPONENT(SquashForDialog)
