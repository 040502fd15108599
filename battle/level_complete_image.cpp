/*
 * Sets the completion badge of a level button at start and on each CheckLevelCompletion call;
 * mustShow forces it on whatever the progress says.
 */
#include "battle/level_complete_image.h"

#include "platform/templates.h"
#include "progress/level_manager_static.h"

void LevelCompleteImageController::start() {
    if (!levelCompleteImage) levelCompleteImage = gameObject().findDescendant("CompleteImage");
    CheckLevelCompletion();
}

void LevelCompleteImageController::CheckLevelCompletion() {
    if (!levelCompleteImage) return;
    levelCompleteImage->setActive(mustShow || LevelManagerStatic::IsLevelCompleted(levelToCheck));
}

LAWN_COMPONENT(LevelCompleteImageController)
