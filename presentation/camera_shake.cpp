/*
 * Shakes the object by setting a random offset from its saved position each frame, then puts it
 * back. The static Shake reaches the one registered instance and does nothing without it.
 */
#include "presentation/camera_shake.h"

#include "platform/random.h"
#include "platform/statics.h"
#include "platform/templates.h"
#include "platform/world.h"

void CameraShake::awake() {
    // One shake per run of scenes: a second camera carrying it drops its copy.
    if (auto* other = Instance.get(); other && other != this) {
        world().destroy(this);
        return;
    }
    Instance = eng::Ref<CameraShake>(this);
}

void CameraShake::onDisable() {
    if (!_isShaking) return;
    gameObject().setLocalPosition(_originalPosition);
    _isShaking = false;
}

void CameraShake::onDestroy() {
    // A dropped duplicate also ends here, and must not clear the live instance.
    if (Instance.get() == this) Instance.reset();
}

void CameraShake::Shake(float duration, float magnitude) {
    if (auto* s = Instance.get()) s->shake(duration, magnitude);
}

void CameraShake::shake(float duration, float magnitude) {
    // A request during a shake is ignored; saving the position then would make a displaced point
    // the new resting place.
    if (_isShaking || !gameObject().activeInHierarchy()) return;
    _originalPosition = gameObject().localPosition();
    startRoutine(shaking(duration, magnitude));
}

eng::Routine CameraShake::shaking(float duration, float magnitude) {
    _isShaking = true;
    float elapsed = 0;
    while (elapsed < duration) {
        auto& r = eng::rng();
        // Offsets start from the saved position, so they never add up: with magnitude 0.2, each
        // axis stays within 0.2 of it.
        gameObject().setLocalPosition(
            _originalPosition + eng::Vec2{r.range(-1.0f, 1.0f), r.range(-1.0f, 1.0f)} * magnitude);
        // Counted before the wait: a 0.1 s shake at 0.04 s per frame sets three offsets, then ends
        // at 0.12.
        elapsed += static_cast<float>(world().clock().deltaTime());
        co_await eng::nextFrame();
    }
    gameObject().setLocalPosition(_originalPosition);
    _isShaking = false;
}

LAWN_COMPONENT(CameraShake)
LAWN_STATICS(CameraShake)
