#pragma once
// The talking neighbour. He speaks through his animation: a request stores the line and sets a
// flag, and the animation calls back at the moment his bubble must show it, with a voice.
#include <string>

#include "platform/objects.h"

class SpeechBubble;

class Neighbour : public eng::Component {
  public:
    static constexpr const char* kTalkVoice = "Sounds/Neighbour/Neighbour_Talk";
    static constexpr const char* kShortVoice = "Sounds/Neighbour/Neighbour_Short";
    static constexpr const char* kCrazyVoice = "Sounds/Neighbour/Neighbour_Crazy";

    eng::Ref<eng::GameObject> speechBubble;  // the child "SpeechBubble", found when created
    std::string dialogToBeShowed;

    void awake() override;

    void talk(const std::string& content);
    void smallTalk(const std::string& content);
    void crazy(const std::string& content);
    void redEye(bool a);
    void leave();

    // Called by his animations only.
    void showSpeechBubble_talk();
    void showSpeechBubble_smallTalk();
    void showSpeechBubble_crazy();
    void haveGone();

    SpeechBubble* bubble() const;

    template <class B>
    static void describe(B& b) {
        b.op("showSpeechBubble_talk", &Neighbour::showSpeechBubble_talk)
            .op("showSpeechBubble_smallTalk", &Neighbour::showSpeechBubble_smallTalk)
            .op("showSpeechBubble_crazy", &Neighbour::showSpeechBubble_crazy)
            .op("haveGone", &Neighbour::haveGone)
            .op("leave", &Neighbour::leave);
    }

  private:
    void setFlag(const char* name, bool on);
    void show(const char* flag, const std::string& voice);
};
