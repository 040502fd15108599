#pragma once
// A world object that acts as a button: it lights up under the pointer and raises onClick on
// a left press, unless a modal panel is open.
#include <string>

#include "platform/objects.h"
#include "platform/render.h"
#include "platform/ui.h"

class Collider2DButton : public eng::Component {
  public:
    eng::Event<> onClick;
    std::string normalSprite;
    std::string highlightedSprite;
    eng::Ref<eng::SpriteRenderer> spriteRenderer;
    bool isPointerOver = false;

    void awake() override;
    void update() override;
    void onPointerEnter() override;
    void onPointerExit() override;

    template <class B>
    static void describe(B& b) {
        b.field("normalSprite", &Collider2DButton::normalSprite)
            .field("highlightedSprite", &Collider2DButton::highlightedSprite);
    }
};
