#pragma once
// The shovel taken from its slot in the HUD: it follows the pointer in place of the system
// pointer until the next press, which digs up the plant of an occupied cell (the cell does that).
#include <cstdint>

#include "platform/math.h"
#include "platform/objects.h"

class Shovel : public eng::Component {
  public:
    eng::Ref<eng::GameObject> shovelUI;  // the slot in the HUD
    eng::Ref<eng::GameObject> glove;     // the glove pointer object
    eng::Vec2 mouseWorldPos{};

    void update() override;
    void clickShovel();
    void 取消();
    bool shown() const { return gameObject().activeInHierarchy(); }

    template <class B>
    static void describe(B& b) {
        b.field("shovelUI", &Shovel::shovelUI)
            .field("glove", &Shovel::glove)
            .op("clickShovel", &Shovel::clickShovel)
            .op("取消", &Shovel::取消);
    }

  private:
    void followPointer();
    uint64_t shownFrame_ = ~uint64_t{0};  // the press of the opening click does not count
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
