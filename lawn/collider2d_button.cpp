/*
 * Makes a sprite clickable: the pointer handlers keep isPointerOver and swap the sprite, and
 * update() raises onClick on a left press while that flag is set.
 */
#include "lawn/collider2d_button.h"

#include "battle/static_things.h"
#include "platform/input.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"

void Collider2DButton::awake() {
    spriteRenderer = eng::Ref<eng::SpriteRenderer>(getComponent<eng::SpriteRenderer>());
    // Remembers the starting sprite, so onPointerExit() has something to restore.
    if (normalSprite.empty() && spriteRenderer) normalSprite = spriteRenderer->sprite;
}

void Collider2DButton::onPointerEnter() {
    // Leaving here keeps isPointerOver unset, so entering under an open panel arms no click.
    if (StaticThingsManagement::打开二级界面) return;
    isPointerOver = true;
    if (!highlightedSprite.empty() && spriteRenderer) {
        AudioManager::PlaySoundEffect(Sfx::ButtonHover);
        spriteRenderer->sprite = highlightedSprite;
    }
}

void Collider2DButton::onPointerExit() {
    isPointerOver = false;
    if (!normalSprite.empty() && spriteRenderer) spriteRenderer->sprite = normalSprite;
}

void Collider2DButton::update() {
    if (isPointerOver && world().input().pointerDown(eng::PointerButton::Left)) onClick();
}

LAWN_COMPONENT(Collider2DButton)
