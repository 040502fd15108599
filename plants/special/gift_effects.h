#pragma once
// Two small behaviours of the gift boxes' world: the cloud a box puffs when it opens, and an
// object that fades in over its charge time and, once charged, makes something on a click.
#include <string>

#include "platform/objects.h"
#include "platform/render.h"

class MimicCloud : public eng::Component {
  public:
    bool 成就使用 = false;  // a cloud drawn on a panel: it draws with the scene's camera
    eng::Ref<eng::Camera> boundCamera;

    void awake() override;
    void disappear();

    template <class B>
    static void describe(B& b) {
        b.field("成就使用", &MimicCloud::成就使用).op("disappear", &MimicCloud::disappear);
    }
};

class ChargedObject : public eng::Component {
  public:
    std::string objectToSpawn;
    static constexpr float chargeTime = 1.0f;
    bool isCharged = false;
    eng::Ref<eng::SpriteRenderer> spriteRenderer;

    void start() override;
    void update() override;
    void onPointerDown() override;
    float elapsed() const { return elapsed_; }

    template <class B>
    static void describe(B& b) {
        b.field("objectToSpawn", &ChargedObject::objectToSpawn);
    }

  private:
    void startCharging();
    void setAlpha();
    float elapsed_ = 0;
};
