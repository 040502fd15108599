#pragma once
// Stand-in for the end-of-battle screens until they are built: it records and logs what the
// battle told it and shows nothing. The end-screen work replaces this file.
#include "platform/objects.h"

class EndMenu : public eng::Component {
  public:
    void gameOver();
    void win(bool firstClear, int level);
    int gameOverCalls = 0;
    int winCalls = 0;
    bool lastFirstClear = false;
    int lastLevel = 0;
};
