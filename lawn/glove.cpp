#include "lawn/glove.h"

#include "battle/static_things.h"
#include "lawn/glove_ui_countdown.h"
#include "plants/plant.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/world.h"

void Glove::awake() {
    if (auto* img = 抓取图像.get())
        图像组件 = eng::Ref<eng::SpriteRenderer>(img->getComponent<eng::SpriteRenderer>());
}

GloveUI倒计时* Glove::cooldown() const {
    auto* obj = GloveUI.get();
    return obj ? obj->getComponent<GloveUI倒计时>() : nullptr;
}

void Glove::clearHeldImage() {
    if (auto* sr = 图像组件.get()) sr->sprite.clear();
}

void Glove::update() {
    auto& held = StaticThingsManagement::glovePlant;
    // A plant that died in the glove is simply let go.
    if (held && held->deathHandled()) held.reset();
    if (!held) clearHeldImage();
    if (auto* sr = 图像组件.get(); sr && sr->sprite.empty() && held && !held->ownSprite.empty())
        sr->sprite = held->ownSprite;
    followPointer();
    // The cells have handled this press: a pick-up keeps the glove out, a drop has let go.
    if (!held && pressedSinceShown()) 取消();
}

void Glove::取消() {
    StaticThingsManagement::glovePlant.reset();
    putBackInto(gloveUI.get());
    clearHeldImage();
}

void Glove::clickGlove() {
    if (auto* cd = cooldown(); cd && cd->冷却中) return;
    if (shown()) {
        取消();
        return;
    }
    takeOutOf(gloveUI.get());
}

void GloveSlot::awake() { clickOpensTool(*this, glove, &Glove::clickGlove); }

LAWN_COMPONENT(Glove)
LAWN_COMPONENT(GloveSlot)
