/*
 * Puts the shovel away on the next press and makes its slot button a toggle, putting a glove that
 * is out away first.
 */
#include "lawn/shovel.h"

#include "lawn/glove.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/world.h"

void Shovel::update() {
    followPointer();
    // The cell under the press has dug already.
    if (pressedSinceShown()) 取消();
}

void Shovel::取消() { putBackInto(shovelUI.get()); }

void Shovel::clickShovel() {
    if (shown()) {
        取消();
        return;
    }
    if (auto* g = glove.get())
        if (auto* tool = g->getComponent<Glove>(); tool && tool->shown()) tool->取消();
    // This comes last so that the system pointer ends up hidden, whatever putting the glove away
    // did to it.
    takeOutOf(shovelUI.get());
}

void ShovelSlot::awake() { clickOpensTool(*this, shovel, &Shovel::clickShovel); }

LAWN_COMPONENT(Shovel)
LAWN_COMPONENT(ShovelSlot)
