/*
 * Keeps the chosen plant's name and picture on one object, which is active only while a plant is
 * in hand.
 */
#include "lawn/standins/to_be_planted_standin.h"

#include "platform/templates.h"

void ToBePlanted::awake() {
    instance = eng::Ref<ToBePlanted>(this);
    spriteRenderer = eng::Ref<eng::SpriteRenderer>(getComponent<eng::SpriteRenderer>());
    // Nothing is in hand when the battle begins.
    hide();
}

void ToBePlanted::showPlantPreview(const std::string& name) {
    plantName = name;
    // Without a renderer the name is still kept and the object still shown.
    if (spriteRenderer) spriteRenderer->sprite = "Sprites/Plants/" + name;
    gameObject().setActive(true);
}

void ToBePlanted::hide() { gameObject().setActive(false); }

LAWN_COMPONENT(ToBePlanted)
