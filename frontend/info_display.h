#pragma once
// The almanac's information panel: the chosen plant's or walker's name and its full text in a
// scroll view whose content grows with the text.
#include <string>

#include "platform/objects.h"

class InfoDisplay : public eng::Component {
  public:
    static constexpr const char* kComingName = "敬请期待";
    static constexpr const char* kComingPlant = "该植物将在后续版本出现。";
    static constexpr const char* kComingZombie = "该僵尸将在后续版本出现。";

    eng::Ref<eng::GameObject> nameText;
    eng::Ref<eng::GameObject> content;  // the scroll content
    eng::Ref<eng::GameObject> descriptionText;
    eng::Ref<eng::GameObject> scrollRect;  // may be absent

    void ShowPlantInfo(int plantId);
    void ShowZombieInfo(int id);
    void UpdateContentHeight();
    void ResetScrollPosition();
    // The text's height is only known once it is drawn: the content follows it.
    void lateUpdate() override;

    std::string shownName() const;
    std::string shownText() const;

    template <class B>
    static void describe(B& b) {
        b.field("nameText", &InfoDisplay::nameText)
            .field("content", &InfoDisplay::content)
            .field("descriptionText", &InfoDisplay::descriptionText)
            .field("scrollRect", &InfoDisplay::scrollRect);
    }

  private:
    void show(const std::string& name, const std::string& text);
    float appliedHeight_ = -1;
};
