#pragma once
// The shovel taken from its slot in the HUD: it follows the pointer in place of the system
// pointer until the next press, which digs up the plant of an occupied cell (the cell does that).
#include "lawn/pointer_tool.h"
#include "platform/objects.h"

class Shovel : public PointerTool {
  public:
    eng::Ref<eng::GameObject> shovelUI;  // the slot in the HUD
    eng::Ref<eng::GameObject> glove;     // the glove pointer object

    void update() override;
    void clickShovel();
    void 取消();

    template <class B>
    static void describe(B& b) {
        b.field("shovelUI", &Shovel::shovelUI)
            .field("glove", &Shovel::glove)
            .op("clickShovel", &Shovel::clickShovel)
            .op("取消", &Shovel::取消);
    }
};

// The shovel's slot: a press on its button takes the shovel out or puts it back.
class ShovelSlot : public eng::Component {
  public:
    eng::Ref<eng::GameObject> shovel;
    void awake() override;
    template <class B>
    static void describe(B& b) {
        b.field("shovel", &ShovelSlot::shovel);
    }
};
