#pragma once
// One-line actions that animations call at their end: remove the object, or hide it.
#include "platform/animation.h"
#include "platform/objects.h"

class DestroySelf : public eng::Component {
  public:
    void Disappear();
    template <class B>
    static void describe(B& b) {
        b.op("Disappear", &DestroySelf::Disappear);
    }
};

class EffectController : public eng::Component {
  public:
    void destroy();
    template <class B>
    static void describe(B& b) {
        b.op("destroy", &EffectController::destroy);
    }
};

class SetActive : public eng::Component {
  public:
    void setActiveToFalse();
    template <class B>
    static void describe(B& b) {
        b.op("setActiveToFalse", &SetActive::setActiveToFalse);
    }
};

struct AnimatorExtensions {
    // Whether the controller has a parameter of that name (any kind); false without an animator.
    static bool HasParameter(eng::Animator* animator, std::string_view paramName) {
        return animator && animator->hasParameter(paramName);
    }
};
