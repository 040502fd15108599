#pragma once
// What the glove, the shovel and the plant in hand share: shown, they follow the pointer in
// place of the system pointer, and the next press (not the one that showed them) ends them.
// The glove and the shovel are taken out of a slot in the HUD and put back into it.
#include <cstdint>

#include "platform/math.h"
#include "platform/objects.h"
#include "platform/ui.h"

class PointerTool : public eng::Component {
  public:
    eng::Vec2 mouseWorldPos{};

    bool shown() const { return gameObject().activeInHierarchy(); }

  protected:
    // Switches the tool on at the pointer; the press that did it does not count.
    void showAtPointer();
    void followPointer();
    // A press of either button in this frame, other than the one that showed the tool.
    bool pressedSinceShown() const;
    // Out of its HUD slot: the slot and the system pointer hide, the tool shows at the pointer.
    void takeOutOf(eng::GameObject* slot);
    // Back into its slot: the tool hides, the slot and the system pointer show again.
    void putBackInto(eng::GameObject* slot);

  private:
    uint64_t shownFrame_ = ~uint64_t{0};
};

// For a tool's slot: a press on the slot's button calls `click` on the tool that `tool` holds
// at that moment.
template <class Tool>
void clickOpensTool(eng::Component& slot, const eng::Ref<eng::GameObject>& tool,
                    void (Tool::*click)()) {
    if (auto* button = slot.getComponent<eng::Button>())
        button->onClick.add([&tool, click] {
            if (auto* obj = tool.get())
                if (auto* t = obj->getComponent<Tool>()) (t->*click)();
        });
}
