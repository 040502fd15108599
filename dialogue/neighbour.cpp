/*
 * Plays spoken lines in step with an animation. talk(), smallTalk() and crazy() store the line and
 * set an animator flag; the animation later calls the matching showSpeechBubble method, and show()
 * then clears the flag, fills the bubble and plays a voice clip. One stored line serves all three,
 * so a second request made before the callback replaces the first line.
 */
#include "dialogue/neighbour.h"

#include "dialogue/speech_bubble.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/templates.h"
#include "presentation/managed_audio_source.h"

void Neighbour::awake() {
    if (auto* child = gameObject().find("SpeechBubble")) {
        speechBubble = eng::Ref<eng::GameObject>(child);
        child->setActive(false);
    }
}

// Null if the child was not found, is gone or has no SpeechBubble component; show() then still
// plays the voice.
SpeechBubble* Neighbour::bubble() const {
    auto* o = speechBubble.get();
    return o ? o->getComponent<SpeechBubble>() : nullptr;
}

void Neighbour::setFlag(const char* name, bool on) {
    if (auto* a = gameObject().getComponent<eng::Animator>()) a->setBool(name, on);
}

void Neighbour::talk(const std::string& content) {
    setFlag("talk", true);
    dialogToBeShowed = content;
}

void Neighbour::smallTalk(const std::string& content) {
    setFlag("smallTalk", true);
    dialogToBeShowed = content;
}

void Neighbour::crazy(const std::string& content) {
    setFlag("crazy", true);
    dialogToBeShowed = content;
}

void Neighbour::redEye(bool a) {
    setFlag("red", a);
    // The glowing eyes are parts of their own, drawn over the plain ones.
    if (auto* eyes = gameObject().find("RedEyes")) eyes->setActive(a);
}

void Neighbour::leave() { setFlag("leave", true); }

void Neighbour::show(const char* flag, const std::string& voice) {
    // The flag stays set until it is cleared here, and a later request needs it to change from
    // false to true again.
    setFlag(flag, false);
    if (auto* b = bubble()) b->showDialog(dialogToBeShowed);
    auto* source = gameObject().getComponent<ManagedAudioSource>();
    if (!source) return;
    source->clip = eng::audio().load(voice);
    // Without the clip he speaks silently; the line still shows.
    if (!source->clip) eng::log::warn("缺少邻居的语音: " + voice);
    source->Play();
}

void Neighbour::showSpeechBubble_talk() {
    show("talk", kTalkVoice + std::to_string(eng::rng().range(1, 4)));
}

void Neighbour::showSpeechBubble_smallTalk() {
    show("smallTalk", kShortVoice + std::to_string(eng::rng().range(1, 4)));
}

void Neighbour::showSpeechBubble_crazy() { show("crazy", kCrazyVoice); }

void Neighbour::haveGone() { gameObject().setActive(false); }

LAWN_COMPONENT(Neighbour)
