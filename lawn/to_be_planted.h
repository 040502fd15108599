#pragma once
// The plant in hand after a seed card was clicked: a see-through picture that follows the
// pointer until the next press. Cells read the plant's name from it when pressed.
#include <string>

#include "lawn/pointer_tool.h"
#include "platform/objects.h"
#include "platform/render.h"

class ToBePlanted : public PointerTool {
  public:
    static inline eng::Ref<ToBePlanted> instance;
    std::string plantName;  // kept after the ghost hides
    eng::Ref<eng::SpriteRenderer> spriteRenderer;

    void awake() override;
    void update() override;
    void onDestroy() override;

    void showPlantPreview(const std::string& name);
    void hide();

    static void resetStatics() { instance.reset(); }

    template <class B>
    static void describe(B& b) {
        b.op("hide", &ToBePlanted::hide);
    }
};
