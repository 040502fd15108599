#include "lawn/to_be_planted.h"

#include "platform/statics.h"
#include "platform/templates.h"
#include "platform/world.h"

void ToBePlanted::awake() {
    // Only one hand per battle: a second ghost removes itself.
    if (instance && instance.get() != this) {
        world().destroy(&gameObject());
        return;
    }
    instance = eng::Ref<ToBePlanted>(this);
    spriteRenderer = eng::Ref<eng::SpriteRenderer>(getComponent<eng::SpriteRenderer>());
    // Nothing is in hand when the battle begins.
    hide();
}

void ToBePlanted::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void ToBePlanted::update() {
    followPointer();
    // Cells have seen this press already, so a plant went down before the hand empties.
    if (pressedSinceShown()) hide();
}

void ToBePlanted::showPlantPreview(const std::string& name) {
    plantName = name;
    if (spriteRenderer) spriteRenderer->sprite = "Sprites/Plants/" + name;
    showAtPointer();
}

void ToBePlanted::hide() { gameObject().setActive(false); }

LAWN_COMPONENT(ToBePlanted)
LAWN_STATICS(ToBePlanted)
