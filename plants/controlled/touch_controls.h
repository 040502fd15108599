#pragma once
// The on-screen keys of the mini-games: each button, pressed with the mouse or a finger, calls
// its operation on the steered unit, as the keyboard would. A button left empty is not wired.
#include <string>

#include "platform/objects.h"

class TouchControls : public eng::Component {
  public:
    eng::Ref<eng::GameObject> unit;  // the object whose components take the operations
    eng::Ref<eng::GameObject> upButton, downButton, leftButton, rightButton;
    eng::Ref<eng::GameObject> switchButton, skillButton;

    void start() override;
    // The keys leave the screen once the battle is decided, so they never sit on an end screen.
    void update() override;

    template <class B>
    static void describe(B& b) {
        b.field("unit", &TouchControls::unit)
            .field("upButton", &TouchControls::upButton)
            .field("downButton", &TouchControls::downButton)
            .field("leftButton", &TouchControls::leftButton)
            .field("rightButton", &TouchControls::rightButton)
            .field("switchButton", &TouchControls::switchButton)
            .field("skillButton", &TouchControls::skillButton);
    }

  private:
    void wire(const eng::Ref<eng::GameObject>& button, std::string op);
};
