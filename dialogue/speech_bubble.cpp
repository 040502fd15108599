/*
 * Shows a line of text in a bubble that a pointer press closes, with room for one waiting line.
 * showDialog() on an open bubble only stores the line; update() calls it again each frame until
 * the bubble has closed.
 */
#include "dialogue/speech_bubble.h"

#include "platform/input.h"
#include "platform/render.h"
#include "platform/templates.h"
#include "platform/world.h"

namespace {
eng::TextRenderer* textOf(const eng::Ref<eng::GameObject>& o) {
    auto* go = o.get();
    return go ? go->getComponent<eng::TextRenderer>() : nullptr;
}
}  // namespace

void SpeechBubble::awake() {
    if (auto* t = textOf(dialogText); t && t->text.empty()) t->text = text;
    shownFrame_ = world().clock().frameCount();
}

void SpeechBubble::showDialog(const std::string& content) {
    auto& self = gameObject();
    if (self.activeSelf()) {
        // Only the newest waiting line is kept. When update() passes text itself, this is a
        // harmless self-assignment.
        text = content;
        waitingShow = true;
        return;
    }
    waitingShow = false;
    if (auto* t = textOf(dialogText)) t->text = content;
    self.setActive(true);
    shownFrame_ = world().clock().frameCount();
}

void SpeechBubble::update() {
    if (world().input().pointerDown() && world().clock().frameCount() != shownFrame_)
        gameObject().setActive(false);
    // Must follow the press check: once that has closed the bubble, the waiting line opens in the
    // same update.
    if (waitingShow) showDialog(text);
}

std::string SpeechBubble::shownText() const {
    auto* t = textOf(dialogText);
    return t && gameObject().activeInHierarchy() ? t->text : std::string();
}

LAWN_COMPONENT(SpeechBubble)
