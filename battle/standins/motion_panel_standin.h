#pragma once
// Stand-in for the sliding HUD bar until the settings panel and display controls are built:
// it slides its rectangle to rest as the bar will. The display-controls work replaces this file.
#include "platform/objects.h"

class MotionPanel : public eng::Component {
  public:
    enum class Direction { Up = 0, Down = 1 };
    bool moving = false;
    Direction direction = Direction::Down;

    void update() override;
    void startMove() { moving = true; }

    template <class B>
    static void describe(B& b) {
        b.field("moving", &MotionPanel::moving)
            .field("direction", &MotionPanel::direction)
            .op("startMove", &MotionPanel::startMove);
    }

  private:
    bool done_ = false;
};
