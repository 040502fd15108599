#include "app/report.h"

#include <vector>

#include "platform/world.h"

namespace app {
namespace {
std::vector<ReportContributor>& contributors() {
    static std::vector<ReportContributor> c;
    return c;
}
}  // namespace

void addReportContributor(ReportContributor fn) { contributors().push_back(std::move(fn)); }
void clearReportContributors() { contributors().clear(); }

eng::Json buildReport(eng::World& world, const RunStats& stats) {
    eng::Json r = eng::Json::object();
    r["scene"] = world.sceneName().empty() ? eng::Json() : eng::Json(world.sceneName());
    r["level"] = nullptr;
    r["outcome"] = nullptr;
    r["game_time"] = world.clock().time();
    r["sun"] = nullptr;
    r["plants"] = nullptr;
    r["cards"] = nullptr;
    r["zombies_spawned"] = nullptr;
    r["zombies_left"] = nullptr;
    for (auto& c : contributors()) c(r);
    r["frames"] = stats.frames;
    r["wall_time"] = stats.wallSeconds;
    return r;
}

}  // namespace app
