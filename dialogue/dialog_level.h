#pragma once
// Runs the level's dialogue script on the dialogue panel: each click or tap anywhere performs
// the next step; the closing step sends the neighbour away and starts the battle. A level
// without a script starts its battle in the panel's first frame.
#include <string>

#include "platform/math.h"
#include "platform/objects.h"

struct DialogScript;
class Neighbour;
class PlantGrid;
class SpeechBubble;
struct DialogAction;

class DialogLevel : public eng::Component {
  public:
    static constexpr double kCloseDelay = 1.5;  // the leave animation plays meanwhile

    eng::Ref<eng::GameObject> neighbour;
    eng::Ref<eng::GameObject> peaSpeechBubble;
    eng::Ref<eng::GameObject> neighbourSpeechBubble;  // wired, for scripts to come
    int LevelNumber = 0;
    int count = 1;
    // Planting steps use the lawn cell nearest this world point, one in clear view.
    eng::Vec2 demonstrationPoint{-1.8f, -0.35f};

    void awake() override;
    void update() override;
    void activeTofalse();

    // Whether the closing step has run (the battle has been started from here).
    bool ended() const { return ended_; }
    // The cell the planting steps use (found at the first of them), or null without a lawn.
    PlantGrid* demonstrationCell();

    template <class B>
    static void describe(B& b) {
        b.field("neighbour", &DialogLevel::neighbour)
            .field("peaSpeechBubble", &DialogLevel::peaSpeechBubble)
            .field("neighbourSpeechBubble", &DialogLevel::neighbourSpeechBubble)
            .field("LevelNumber", &DialogLevel::LevelNumber)
            .field("demonstrationPoint", &DialogLevel::demonstrationPoint)
            .op("activeTofalse", &DialogLevel::activeTofalse);
    }

  private:
    void tick(const DialogScript& script);
    void perform(const DialogAction& action);
    void endStep();
    void startBattle();
    Neighbour* neighbourOf() const;

    bool ended_ = false;
    bool panelWasOpen_ = false;  // a secondary panel was open at the end of the last frame
    eng::Ref<PlantGrid> demoCell_;
};
