/*
 * MimicCloud hands the canvases on its object to world sorting when its flag is set, and removes
 * itself on request. ChargedObject cycles between charging and ready: update raises the elapsed
 * time and the sprite's alpha together, and a click on a ready object spawns the template and
 * starts the cycle again.
 */
#include "plants/special/gift_effects.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/world.h"

// ---------------------------------------------------------------- MimicCloud

void MimicCloud::awake() {
    if (!成就使用) return;
    boundCamera = eng::Ref<eng::Camera>(eng::Camera::main());
    if (!boundCamera) {
        eng::log::warn("拟态云朵找不到摄像机");
        return;
    }
    // A panel's cloud takes its place among the world's drawing, as the camera sees it.
    for (auto* canvas : gameObject().getComponents<eng::Canvas>()) canvas->sortWithWorld = true;
}

void MimicCloud::disappear() {
    if (!gameObject().destroyed()) world().destroy(&gameObject());
}

LAWN_COMPONENT(MimicCloud)

// ---------------------------------------------------------------- ChargedObject

void ChargedObject::start() {
    spriteRenderer = eng::Ref<eng::SpriteRenderer>(getComponent<eng::SpriteRenderer>());
    startCharging();
}

void ChargedObject::startCharging() {
    elapsed_ = 0;
    isCharged = false;
    setAlpha();
}

void ChargedObject::setAlpha() {
    // Alpha is the elapsed seconds held to 0..1, so with a chargeTime of 1 half a second shows as
    // 0.5 and full opacity coincides with being ready.
    if (auto* sr = spriteRenderer.get()) sr->color.a = std::clamp(elapsed_, 0.0f, 1.0f);
}

void ChargedObject::update() {
    if (isCharged) return;
    elapsed_ += static_cast<float>(world().clock().deltaTime());
    setAlpha();
    if (elapsed_ >= chargeTime) isCharged = true;
}

void ChargedObject::onPointerDown() {
    if (!isCharged) return;
    // A missing template only logs a warning; the charge is spent either way.
    if (objectToSpawn.empty() || !world().spawn(objectToSpawn, gameObject().position(), 0))
        eng::log::warn("充能物体的模板缺失：" + objectToSpawn);
    startCharging();
}

LAWN_COMPONENT(ChargedObject)
