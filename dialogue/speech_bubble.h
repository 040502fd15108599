#pragma once
// A speech bubble: shows one line until the next click anywhere. A line given while another
// is showing waits and takes its place at that click.
#include <cstdint>
#include <string>

#include "platform/objects.h"

class SpeechBubble : public eng::Component {
  public:
    bool waitingShow = false;
    std::string text = "点击任意位置以开始对话";
    eng::Ref<eng::GameObject> dialogText;  // the child "Dialog-Text", a text renderer

    void awake() override;  // an empty label starts with the waiting text
    void update() override;
    void showDialog(const std::string& content);
    // The line on show, or "" while the bubble is hidden.
    std::string shownText() const;

    template <class B>
    static void describe(B& b) {
        b.field("text", &SpeechBubble::text).field("dialogText", &SpeechBubble::dialogText);
    }

  private:
    // The click that brought a line up must not also dismiss it.
    uint64_t shownFrame_ = UINT64_MAX;
};
