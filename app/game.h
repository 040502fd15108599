#pragma once
// Runs the game: backend, world, start scene, the frame loop, report and screenshot.
#include <functional>
#include <memory>

#include "app/command_line.h"

namespace eng {
class World;
}

namespace app {

// Starts a battle of a level; set by the battle module. Returns false for an unknown level.
using LevelLauncher = std::function<bool(int level, eng::World& world)>;
void setLevelLauncher(LevelLauncher fn);

// One run of the game, split so that a frame loop driven from outside (a browser's) can step it.
class GameSession {
  public:
    static constexpr int kRunning = -1;
    GameSession();
    ~GameSession();
    // kRunning when the first scene is up; otherwise the exit status.
    int start(const Options& options);
    // One frame; false once the run is over. mayThrottle lets it sleep to keep real time; a
    // frame that is not drawn still runs its logic (a fast run draws only now and then).
    bool frame(bool mayThrottle = true, bool draw = true);
    // Screenshot and report; the exit status.
    int finish();
    const Options& options() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// Exit status: 0 normally, 1 on a platform failure, 2 on bad input (scene, level, script).
int runGame(const Options& options);

}  // namespace app
