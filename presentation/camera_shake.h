#pragma once
// Shakes the camera it sits on for a moment (explosions); one shake at a time, and the camera
// is put back exactly where it was.
#include "platform/math.h"
#include "platform/objects.h"
#include "platform/time.h"

class CameraShake : public eng::Component {
  public:
    static inline eng::Ref<CameraShake> Instance;

    bool isShaking() const { return _isShaking; }

    void awake() override;
    void onDisable() override;  // a shake cut short still puts the camera back
    void onDestroy() override;
    // The battle's camera shake, when there is one.
    static void Shake(float duration, float magnitude);
    void shake(float duration, float magnitude);

    static void resetStatics() { Instance.reset(); }

    template <class B>
    static void describe(B&) {}

  private:
    eng::Routine shaking(float duration, float magnitude);
    eng::Vec2 _originalPosition{};
    bool _isShaking = false;
};
