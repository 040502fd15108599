/*
 * Acts on the component's own object: two methods ask the world to destroy it, one only
 * deactivates it.
 */
#include "presentation/self_actions.h"

#include "platform/templates.h"
#include "platform/world.h"

void DestroySelf::Disappear() { world().destroy(&gameObject()); }

void EffectController::destroy() { world().destroy(&gameObject()); }

void SetActive::setActiveToFalse() { gameObject().setActive(false); }

LAWN_COMPONENT(DestroySelf)
LAWN_COMPONENT(EffectController)
LAWN_COMPONENT(SetActive)
