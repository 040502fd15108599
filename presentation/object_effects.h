#pragma once
// Small looks that objects carry: a shake when clicked, a random blink, a flashing colour and
// width, a steady spin, and per-object materials stacked in drawing order.
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/math.h"
#include "platform/objects.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/time.h"

// Shakes the object for a moment when the pointer presses on its collider (not through UI).
class ClickToShake : public eng::Component {
  public:
    float shakeDuration = 0.2f;
    float shakeMagnitude = 0.1f;
    int targetLayer = -1;  // mask of the collision layers that count as a click on it (-1: all)

    void start() override;
    void update() override;
    void onDisable() override;  // a shake cut short still puts the object back
    void StartShake();
    bool isShaking() const { return isShaking_; }

    template <class B>
    static void describe(B& b) {
        b.field("shakeDuration", &ClickToShake::shakeDuration)
            .field("shakeMagnitude", &ClickToShake::shakeMagnitude)
            .field("targetLayer", &ClickToShake::targetLayer)
            .op("StartShake", &ClickToShake::StartShake);
    }

  private:
    eng::Vec2 originalPosition_{};
    float elapsedTime_ = 0;
    bool isShaking_ = false;
};

// Fires an animation trigger at random intervals, for ever.
class RandomBlink : public eng::Component {
  public:
    eng::Ref<eng::GameObject> animator;  // its own animator when not set
    std::string triggerName = "Blink";
    float minInterval = 5;
    float maxInterval = 10;
    void start() override;
    template <class B>
    static void describe(B& b) {
        b.field("animator", &RandomBlink::animator)
            .field("triggerName", &RandomBlink::triggerName)
            .field("minInterval", &RandomBlink::minInterval)
            .field("maxInterval", &RandomBlink::maxInterval);
    }

  private:
    eng::Routine blinking();
};

// Flashes between pictures, red or white and a random width, every half second.
class SpriteColorScaleRandomSwitcher : public eng::Component {
  public:
    std::vector<std::string> sprites;  // "Sprites/..." keys
    void start() override;
    template <class B>
    static void describe(B& b) {
        b.field("sprites", &SpriteColorScaleRandomSwitcher::sprites);
    }

  private:
    eng::Routine switching();
};

// A steady spin about z (clockwise for a positive speed).
class RotateObject : public eng::Component {
  public:
    float rotationSpeed = 100;  // degrees per second
    void update() override;
    template <class B>
    static void describe(B& b) {
        b.field("rotationSpeed", &RotateObject::rotationSpeed);
    }
};

// Each object with this component draws its renderers 30 sorting orders above the previous
// one, so overlapping copies (and their own tints) never interleave.
class UniqueMaterialController : public eng::Component {
  public:
    std::vector<eng::Ref<eng::GameObject>> spriteRenderers;  // objects with a renderer
    static inline int sortingOrderIncrement = 0;
    static constexpr int kStep = 30;
    void awake() override;
    static void resetStatics() { sortingOrderIncrement = 0; }
    template <class B>
    static void describe(B& b) {
        b.field("spriteRenderers", &UniqueMaterialController::spriteRenderers);
    }
};

// The culling volume of a camera, widened to a frustum of half-size `extent`. Our renderer
// culls each sprite against the screen itself, so this only states the volume it would use.
class InfiniteFrustum : public eng::Component {
  public:
    float extent = 1;
    float nearDistance = 0.3f;  // the camera's near plane
    struct Volume {
        float left = 0, right = 0, bottom = 0, top = 0, nearPlane = 0, farPlane = 0;
    };
    void onEnable() override { apply(); }
    void apply();
    const Volume& volume() const { return volume_; }
    template <class B>
    static void describe(B& b) {
        b.field("extent", &InfiniteFrustum::extent)
            .field("nearDistance", &InfiniteFrustum::nearDistance)
            .op("apply", &InfiniteFrustum::apply);
    }

  private:
    Volume volume_;
};
