/*
 * Runs a banner's whole life as one routine: start() picks its resting height and hides it, then
 * run() slides it in, holds, slides it out and destroys the object. Both slides go through
 * place(), which does nothing if the banner or its RectTransform is gone.
 */
#include "presentation/popup_slide.h"

#include <algorithm>

#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/self_actions.h"

void PopupSlide::start() {
    // Banners still on screen keep their places; a new one lines up below them.
    int below = 0;
    for (auto* other : world().findObjectsOfType<PopupSlide>())
        if (other != this && !other->gameObject().destroyed()) ++below;
    // With two others present, the defaults give -20 - 2 * 150 = -320.
    shownY -= float(below) * stackStep;
    place(hiddenY);
    startRoutine(run());
}

void PopupSlide::place(float y) {
    if (auto* o = banner.get())
        if (auto* rt = o->getComponent<eng::RectTransform>()) rt->anchoredPosition.y = y;
}

eng::Routine PopupSlide::run() {
    auto slide = [this](float from, float to, float t) {
        const float k = std::clamp(t, 0.f, 1.f);
        // Smoothstep eases both ends: a quarter of the time covers about 0.16 of the way.
        const float eased = k * k * (3 - 2 * k);
        place(from + (to - from) * eased);
    };
    const auto& clock = world().clock();
    double began = clock.unscaledTime();
    while (clock.unscaledTime() - began < slideTime) {
        slide(hiddenY, shownY, float((clock.unscaledTime() - began) / slideTime));
        co_await eng::nextFrame();
    }
    // The loop stops short of the end position, so it is set exactly; a zero slideTime skips the
    // loop and its division.
    place(shownY);
    co_await eng::waitRealtime(holdTime);
    began = clock.unscaledTime();
    while (clock.unscaledTime() - began < slideTime) {
        slide(shownY, hiddenY, float((clock.unscaledTime() - began) / slideTime));
        co_await eng::nextFrame();
    }
    place(hiddenY);
    if (auto* d = gameObject().getComponent<DestroySelf>())
        d->Disappear();
    else
        world().destroy(&gameObject());
}

LAWN_COMPONENT(PopupSlide)
