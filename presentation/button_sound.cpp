/*
 * Plays a menu button's sound on click or on hover, depending on buttonType. start picks the
 * effect number and subscribes to clicks for nonzero types; update turns the hover state into
 * onPointerEnter calls, which sound only for type 0.
 */
#include "presentation/button_sound.h"

#include "platform/templates.h"
#include "platform/ui.h"
#include "presentation/audio_manager.h"

void ButtonSound::start() {
    buttonEnterSound = buttonType == 1 ? 4 : 5;
    if (auto* b = getComponent<eng::Button>(); b && buttonType != 0) {
        // The callback holds a Ref, not this, so a click after the component is gone does nothing.
        eng::Ref<ButtonSound> self(this);
        b->onClick.add([self] {
            if (auto* s = self.get()) s->PlaySound();
        });
    }
}

void ButtonSound::update() {
    // UI buttons report hovering as state; a rising edge is the pointer entering.
    auto* b = getComponent<eng::Button>();
    bool hovered = b && b->hovered();
    if (hovered && !wasHovered_) onPointerEnter();
    wasHovered_ = hovered;
}

void ButtonSound::onPointerEnter() {
    if (buttonType == 0) PlaySound();
}

void ButtonSound::PlaySound() { AudioManager::PlaySoundEffect(buttonEnterSound); }

LAWN_COMPONENT(ButtonSound)
