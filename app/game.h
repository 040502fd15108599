#pragma once
// Runs the game: backend, world, start scene, the frame loop, report and screenshot.
#include <functional>

#include "app/command_line.h"

namespace eng {
class World;
}

namespace app {

// Starts a battle of a level; set by the battle module. Returns false for an unknown level.
using LevelLauncher = std::function<bool(int level, eng::World& world)>;
void setLevelLauncher(LevelLauncher fn);

// Exit status: 0 normally, 1 on a platform failure, 2 on bad input (scene, level, script).
int runGame(const Options& options);

}  // namespace app
