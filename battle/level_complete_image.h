#pragma once
// The badge on a level button that shows whether the level was completed.
#include "platform/objects.h"

class LevelCompleteImageController : public eng::Component {
  public:
    int levelToCheck = 0;
    eng::Ref<eng::GameObject> levelCompleteImage;  // default: a child named "CompleteImage"
    bool mustShow = false;

    void start() override;
    void CheckLevelCompletion();

    template <class B>
    static void describe(B& b) {
        b.field("levelToCheck", &LevelCompleteImageController::levelToCheck)
            .field("levelCompleteImage", &LevelCompleteImageController::levelCompleteImage)
            .field("mustShow", &LevelCompleteImageController::mustShow)
            .op("CheckLevelCompletion", &LevelCompleteImageController::CheckLevelCompletion);
    }
};
