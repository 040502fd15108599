#pragma once
// The small dialog that lets the player pick one of two forest options before a forest battle.
#include "platform/objects.h"
#include "platform/world.h"

class ChooseForestBuff : public eng::Component {
  public:
    eng::Ref<eng::GameObject> triggerButton, dialogBox, toggleOption1, toggleOption2, confirmButton;
    eng::Event<> onToggle1Selected, onToggle2Selected;  // declared for the scene; not raised

    void start() override;
    void open();
    void confirm();

    template <class B>
    static void describe(B& b) {
        b.field("triggerButton", &ChooseForestBuff::triggerButton)
            .field("dialogBox", &ChooseForestBuff::dialogBox)
            .field("toggleOption1", &ChooseForestBuff::toggleOption1)
            .field("toggleOption2", &ChooseForestBuff::toggleOption2)
            .field("confirmButton", &ChooseForestBuff::confirmButton)
            .op("open", &ChooseForestBuff::open)
            .op("confirm", &ChooseForestBuff::confirm);
    }
};
