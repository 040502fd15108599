/*
 * Plays queued captions one at a time on a shared banner. Requests just append to captionQueue;
 * update takes the front entry when nothing is showing, and from then on advance grows the banner
 * until the entry's time is up and hides it again. Nothing moves while the banner object is
 * inactive, so captions queued early wait for activate.
 */
#include "dialogue/caption.h"

#include <algorithm>
#include <array>

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/statics.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"

namespace {
constexpr float kFirstShowDelay = 0.5f;

struct Words {
    const char* key;
    const char* words;
};
// The picture is the banner behind the words; the words are drawn in the game's font so every
// caption reads the same, and so a missing picture still leaves readable text.
constexpr std::array<Words, 5> kWords{{
    {"StartReady", "准备……"},
    {"StartSet", "安放……"},
    {"StartPlant", "种植！"},
    {"HugeWave", "一大波僵尸正在接近！"},
    {"FinalWave", "最后一波！"},
}};

// Gives null both for an empty reference and for an object without a TextRenderer, so callers test
// one pointer.
eng::TextRenderer* textOn(const eng::Ref<eng::GameObject>& o) {
    auto* go = o.get();
    return go ? go->getComponent<eng::TextRenderer>() : nullptr;
}
}  // namespace

// An unknown key gives an empty string, which startCaption takes as the sign to show the key
// itself.
std::string Caption::wordsOf(const std::string& key) {
    for (const auto& w : kWords)
        if (key == w.key) return w.words;
    return {};
}

void Caption::awake() {
    instance = eng::Ref<Caption>(this);
    if (auto* b = banner.get()) {
        b->setActive(false);
        spriteRenderer = b->getComponent<eng::SpriteRenderer>();
    }
    // The three opening captions are queued right away below, but update ignores them until this
    // delayed call turns the banner on.
    invoke("activate", kFirstShowDelay);
    setShown(false);
    showGameStart();
}

void Caption::onDestroy() {
    // Another Caption may have put itself in instance since; that one must stay registered when
    // this one goes.
    if (instance.get() == this) instance.reset();
}

void Caption::activate() {
    if (auto* b = banner.get()) b->setActive(true);
}

void Caption::showGameStart() {
    captionQueue.push_back({"StartReady", 0.5f});
    captionQueue.push_back({"StartSet", 0.5f});
    captionQueue.push_back({"StartPlant", 0.75f});
}

void Caption::showWave() { captionQueue.push_back({"HugeWave", 3.f}); }

// Two entries in a row, so the final warning appears after the 3 seconds of the wave warning and
// any captions already waiting.
void Caption::showFinalWave() {
    captionQueue.push_back({"HugeWave", 3.f});
    captionQueue.push_back({"FinalWave", 3.f});
}

void Caption::update() {
    auto* b = banner.get();
    if (!b || !b->activeInHierarchy()) return;
    // A frame either advances a caption or starts one. The frame that ends a caption hides it, and
    // the next one is started by a later update.
    if (isShowing)
        advance(static_cast<float>(world().clock().deltaTime()));
    else if (!captionQueue.empty())
        startCaption();
}

void Caption::startCaption() {
    nowNode = captionQueue.front();
    captionQueue.pop_front();
    const std::string picture = "Sprites/UI/Caption/" + nowNode.caption;
    if (spriteRenderer) {
        if (eng::resources::exists(picture, ".svg")) {
            spriteRenderer->sprite = picture;
        } else {
            // The words still show, only without their banner.
            eng::log::warn("缺少字幕图片: " + picture);
            spriteRenderer->sprite.clear();
        }
    }
    const std::string words = wordsOf(nowNode.caption);
    for (auto* t : {textOn(lettering), textOn(letteringShadow)})
        if (t) t->text = words.empty() ? nowNode.caption : words;
    // The previous caption left the banner at its full size, so growth has to restart from
    // minScale before it is shown.
    if (auto* b = banner.get()) b->setLocalScale(minScale);
    setShown(true);
    scaleTimer = 0;
    isShowing = true;
    if (AudioManager::Instance) AudioManager::Instance->PlaySoundEffectByName(nowNode.caption);
}

void Caption::advance(float dt) {
    scaleTimer += dt;
    // A show time of zero would divide by zero, so it counts as fully grown. With 0.5 s to show
    // and 0.25 s passed, t is 0.5 and the default scale is 185, halfway from 180 to 190.
    const float t =
        nowNode.showTime > 0 ? std::clamp(scaleTimer / nowNode.showTime, 0.f, 1.f) : 1.f;
    if (auto* b = banner.get()) b->setLocalScale(minScale + (maxScale - minScale) * t);
    if (scaleTimer >= nowNode.showTime) {
        isShowing = false;
        setShown(false);
    }
}

// Switches the renderers and leaves the banner object active, because update stops working through
// the queue when the banner is inactive.
void Caption::setShown(bool on) {
    if (spriteRenderer) spriteRenderer->setEnabled(on);
    for (auto* t : {textOn(lettering), textOn(letteringShadow)})
        if (t) t->setEnabled(on);
}

LAWN_COMPONENT(Caption)
LAWN_STATICS(Caption)
