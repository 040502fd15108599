#pragma once
// Stand-in for the plant ghost until planting from cards is built: it holds the plant in hand
// and its picture, starts hidden, and is shown or hidden on request. It does not follow the pointer
// or hide on a press yet. The planting-tools work replaces this file.
#include <string>

#include "platform/objects.h"
#include "platform/render.h"

class ToBePlanted : public eng::Component {
  public:
    static inline eng::Ref<ToBePlanted> instance;
    std::string plantName;  // kept after the ghost hides
    eng::Ref<eng::SpriteRenderer> spriteRenderer;

    void awake() override;
    void showPlantPreview(const std::string& name);
    void hide();
    static void resetStatics() { instance.reset(); }
};
