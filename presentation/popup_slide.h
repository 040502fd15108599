#pragma once
// A banner that slides down from the top edge, stays a moment, slides back and removes its
// whole object (pop-ups nobody else removes). It runs on real time, so a paused battle or a
// frozen end screen still lets it go.
#include "platform/objects.h"
#include "platform/time.h"

class PopupSlide : public eng::Component {
  public:
    eng::Ref<eng::GameObject> banner;  // a RectTransform anchored at the top edge
    float shownY = -20;                // anchored y while shown (canvas units)
    float hiddenY = 160;               // anchored y above the edge
    float slideTime = 0.35f;
    float holdTime = 2.4f;
    float stackStep = 150;  // how far below the banners still shown a new one stops
    void start() override;
    float totalTime() const { return 2 * slideTime + holdTime; }
    template <class B>
    static void describe(B& b) {
        b.field("banner", &PopupSlide::banner)
            .field("shownY", &PopupSlide::shownY)
            .field("hiddenY", &PopupSlide::hiddenY)
            .field("slideTime", &PopupSlide::slideTime)
            .field("holdTime", &PopupSlide::holdTime)
            .field("stackStep", &PopupSlide::stackStep);
    }

  private:
    eng::Routine run();
    void place(float y);
};
