#pragma once
// The one-line JSON run report (--report). Game modules contribute the battle's values; a value
// no module knows yet stays null.
#include <functional>
#include <string>

#include "platform/json.h"

namespace eng {
class World;
}

namespace app {

struct RunStats {
    long long frames = 0;
    double wallSeconds = 0;
};

// Fields named here: scene, level, outcome, game_time, sun, plants, zombies_spawned,
// zombies_left, frames, wall_time.
using ReportContributor = std::function<void(eng::Json& report)>;
void addReportContributor(ReportContributor fn);
void clearReportContributors();

eng::Json buildReport(eng::World& world, const RunStats& stats);

}  // namespace app
