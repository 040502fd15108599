/*
 * Animates objects through small independent components. The shake and the spin advance in
 * update(), while the blink and the colour flash are routines begun in start(). The remaining two
 * do not run per frame: one stacks sorting orders through a static counter shared by its
 * instances, and the other computes a volume whenever apply() is called.
 */
#include "presentation/object_effects.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/random.h"
#include "platform/statics.h"
#include "platform/templates.h"
#include "platform/world.h"

// --- click shake ---

void ClickToShake::start() { originalPosition_ = gameObject().position(); }

// Takes the current position, not the one from start(), as the place to return to.
void ClickToShake::StartShake() {
    originalPosition_ = gameObject().position();
    elapsedTime_ = 0;
    isShaking_ = true;
}

// The press is tested before the shake step, so a click already moves the object in the same
// frame.
void ClickToShake::update() {
    auto& in = world().input();
    if (in.pointerDown() && !in.pointerOverUi()) {
        if (auto* cam = eng::Camera::main()) {
            eng::Vec2 p = cam->screenToWorld(in.pointerScreen());
            // Only the collider returned for this point counts; a press that lands on another
            // object's collider is ignored.
            auto* hit = world().physics().overlapPoint(p, static_cast<uint32_t>(targetLayer));
            if (hit && &hit->gameObject() == &gameObject()) StartShake();
        }
    }
    if (!isShaking_) return;
    if (elapsedTime_ >= shakeDuration) {
        isShaking_ = false;
        gameObject().setPosition(originalPosition_);
        return;
    }
    auto& r = eng::rng();
    // Offsets are taken from the saved position rather than the current one, so they do not add up
    // over frames. With a magnitude of 0.1 each axis strays by at most 0.1.
    gameObject().setPosition(originalPosition_ +
                             eng::Vec2{r.range(-1.f, 1.f), r.range(-1.f, 1.f)} * shakeMagnitude);
    elapsedTime_ += static_cast<float>(world().clock().deltaTime());
}

void ClickToShake::onDisable() {
    if (!isShaking_) return;
    isShaking_ = false;
    gameObject().setPosition(originalPosition_);
}

// --- random blink ---

void RandomBlink::start() {
    if (!animator) animator = eng::Ref<eng::GameObject>(&gameObject());
    startRoutine(blinking());
}

eng::Routine RandomBlink::blinking() {
    for (;;) {
        // A maxInterval below minInterval is raised to it: 5 and 3 give a fixed wait of 5 seconds.
        co_await eng::wait(eng::rng().range(minInterval, std::max(minInterval, maxInterval)));
        if (auto* o = animator.get())
            if (auto* a = o->getComponent<eng::Animator>()) a->setTrigger(triggerName);
    }
}

// --- colour and width flashes ---

void SpriteColorScaleRandomSwitcher::start() { startRoutine(switching()); }

eng::Routine SpriteColorScaleRandomSwitcher::switching() {
    constexpr float kChange = 0.2f, kRest = 0.3f;
    for (;;) {
        auto* r = gameObject().getComponent<eng::SpriteRenderer>();
        // Without a renderer the routine ends for good.
        if (!r) co_return;
        auto& rng = eng::rng();
        if (!sprites.empty()) r->sprite = sprites[size_t(rng.range(0, int(sprites.size())))];
        const eng::Color target =
            rng.range(0.f, 1.f) > 0.5f ? eng::Color{1, 0, 0, 1} : eng::Color{1, 1, 1, 1};
        const float targetX = rng.range(1.3f, 1.5f);
        const eng::Color fromColor = r->color;
        const float fromX = gameObject().localScale().x;
        float elapsed = 0;
        while (elapsed < kChange) {
            const float t = std::clamp(elapsed / kChange, 0.f, 1.f);
            // The renderer is looked up again after each suspension, because it may have been
            // removed meanwhile.
            if (auto* rr = gameObject().getComponent<eng::SpriteRenderer>())
                rr->color = eng::lerp(fromColor, target, t);
            eng::Vec2 s = gameObject().localScale();
            gameObject().setLocalScale({fromX + (targetX - fromX) * t, s.y});
            co_await eng::nextFrame();
            elapsed += static_cast<float>(world().clock().deltaTime());
        }
        // The loop can end before t reaches 1 (0.15 s gives 0.75, and the next frame may pass 0.2
        // s), so the exact target is set here.
        if (auto* rr = gameObject().getComponent<eng::SpriteRenderer>()) rr->color = target;
        gameObject().setLocalScale({targetX, gameObject().localScale().y});
        co_await eng::wait(kRest);
    }
}

// --- spin ---

void RotateObject::update() {
    gameObject().setLocalRotation(gameObject().localRotation() -
                                  rotationSpeed * static_cast<float>(world().clock().deltaTime()));
}

// --- per-object materials ---

void UniqueMaterialController::awake() {
    // Every renderer already owns its colour and material colour, so tints never leak between
    // objects; what is left is the stacked drawing order.
    for (auto& ref : spriteRenderers)
        if (auto* o = ref.get())
            for (auto* d : o->getComponents<eng::Drawable>())
                d->sortingOrder += sortingOrderIncrement;
    // The first object adds 0, the second 30, the third 60. The step is added to existing orders,
    // so the layering inside one object survives.
    sortingOrderIncrement += kStep;
}

// --- culling volume ---

void InfiniteFrustum::apply() {
    // Keeps the far plane beyond the near one: extent 0.2 with near 0.3 gives 0.31.
    const float e = std::max(extent, nearDistance + 0.01f);
    // Stays in use when there is no world or the screen has no size.
    float aspect = 16.f / 9.f;
    if (auto* w = eng::World::current()) {
        eng::Vec2 s = w->input().screenSize();
        if (s.x > 0 && s.y > 0) aspect = s.x / s.y;
    }
    volume_ = {-e, e, -e * aspect, e * aspect, nearDistance, e};
}

LAWN_COMPONENT(ClickToShake)
LAWN_COMPONENT(RandomBlink)
LAWN_COMPONENT(SpriteColorScaleRandomSwitcher)
LAWN_COMPONENT(RotateObject)
LAWN_COMPONENT(UniqueMaterialController)
LAWN_STATICS(UniqueMaterialController)
LAWN_COMPONENT(InfiniteFrustum)
