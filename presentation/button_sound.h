#pragma once
// Hover or click sound of a menu button: type 0 sounds effect 5 on hover, type
// 1 effect 4 on click, any other type effect 5 on click.
#include "platform/objects.h"

class ButtonSound : public eng::Component {
  public:
    int buttonType = 0;
    int buttonEnterSound = 5;

    void start() override;
    void update() override;
    void onPointerEnter() override;  // a world button with a collider
    void PlaySound();

    template <class B>
    static void describe(B& b) {
        b.field("buttonType", &ButtonSound::buttonType).op("PlaySound", &ButtonSound::PlaySound);
    }

  private:
    bool wasHovered_ = false;
};
