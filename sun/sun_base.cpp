/*
 * Drives a sun through two flags: dropState while it falls, pickState once it is picked up.
 * update() moves it towards finalPos, where a coroutine fades it out, credits the counter and
 * destroys the object. A sun left alone fades on its timer and is destroyed without adding
 * anything.
 */
#include "sun/sun_base.h"

#include "battle/battle_tally.h"
#include "battle/game_management.h"
#include "platform/render.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"
#include "sun/sun_number.h"

void SunBase::start() { commonStart(); }

void SunBase::commonStart() {
    dropState = true;
    pickState = false;
    mySpriteRenderer = gameObject().getComponent<eng::SpriteRenderer>();
    // The rays and the face are separate renderers; every one of them fades with the sun.
    std::vector<eng::SpriteRenderer*> all;
    gameObject().getComponentsInChildren(all, true);
    renderers_.clear();
    baseAlpha_.clear();
    for (auto* r : all) {
        renderers_.emplace_back(r);
        baseAlpha_.push_back(r->color.a);
    }
    sunControl = SunNumber::current();
}

void SunBase::update() {
    if (GameManagement::CollectSun && dropState) bePickedUp();
    const float dt = static_cast<float>(world().clock().deltaTime());
    timer += dt;
    if (dropState) drop();
    if (pickState) {
        collect();
        // Skips the expiry check, so a sun picked up late is not destroyed on its way to the
        // counter.
        return;
    }
    if (timer > disappearTime) disappear();
}

void SunBase::bePickedUp() {
    dropState = false;
    pickState = true;
    AudioManager::PlaySoundEffect(kPickUpSound);
}

void SunBase::collect() {
    // pickState stays set during the fade, so this runs every frame; without the guard each frame
    // would start another routine and add the value again.
    if (fading_) return;
    eng::Vec2 pos = gameObject().position();
    eng::Vec2 to = finalPos - pos;
    if (to.length() > kArriveDistance) {
        const float dt = static_cast<float>(world().clock().deltaTime());
        // Covers a share of the remaining distance: at 1/60 s, one fifteenth per frame. The motion
        // slows as it nears, hence the arrival distance.
        gameObject().setPosition(pos + to * (4 * dt));
        return;
    }
    fading_ = true;
    startRoutine(fadeToCounter());
}

eng::Routine SunBase::fadeToCounter() {
    // From the colour it has now, which may already be part-faded.
    for (size_t i = 0; i < renderers_.size(); ++i)
        if (auto* r = renderers_[i].get()) baseAlpha_[i] = r->color.a;
    float elapsed = 0;
    while (elapsed < kFadeSeconds) {
        setAlpha(1 - elapsed / kFadeSeconds);
        co_await eng::nextFrame();
        elapsed += static_cast<float>(world().clock().deltaTime());
    }
    // The loop's last step usually stops short of zero.
    setAlpha(0);
    if (!sunControl) sunControl = SunNumber::current();
    if (auto* counter = sunControl.get()) counter->addSun(sunNumber);
    BattleTally::sunArrived(sunNumber);
    world().destroy(&gameObject());
}

void SunBase::disappear() {
    // Gone in a third of a second: with the default 15 s, alpha is 0.7 at 15.1 s.
    const float alpha = 1 - 3 * (timer - disappearTime);
    if (alpha > 0) {
        // White tint, so a sun that was tinted for any reason fades as itself.
        for (size_t i = 0; i < renderers_.size(); ++i)
            if (auto* r = renderers_[i].get())
                r->color = eng::Color(1, 1, 1, alpha * baseAlpha_[i]);
        return;
    }
    world().destroy(&gameObject());
}

void SunBase::setAlpha(float a) {
    for (size_t i = 0; i < renderers_.size(); ++i)
        if (auto* r = renderers_[i].get()) r->color.a = a * baseAlpha_[i];
}
