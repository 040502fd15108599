#pragma once
// The plant in hand after a seed card was clicked: a see-through picture that follows the
// pointer until the next press. Cells read the plant's name from it when pressed.
#include <cstdint>
#include <string>

#include "platform/math.h"
#include "platform/objects.h"
#include "platform/render.h"

class ToBePlanted : public eng::Component {
  public:
    static inline eng::Ref<ToBePlanted> instance;
    std::string plantName;  // kept after the ghost hides
    eng::Ref<eng::SpriteRenderer> spriteRenderer;
    eng::Vec2 mouseWorldPos{};

    void awake() override;
    void update() override;
    void onDestroy() override;

    void showPlantPreview(const std::string& name);
    void hide();
    bool shown() const { return gameObject().activeInHierarchy(); }

    static void resetStatics() { instance.reset(); }

    template <class B>
    static void describe(B& b) {
        b.op("hide", &ToBePlanted::hide);
    }

  private:
    void followPointer();
    // A click that ends in the frame it began opened the hand; its press must not close it.
    uint64_t shownFrame_ = ~uint64_t{0};
};
