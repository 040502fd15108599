// Wires battles into the app: `--level N` and the run report's battle values.
#include "app/game.h"
#include "app/report.h"
#include "battle/begin_management.h"
#include "battle/game_management.h"
#include "battle/level_controller.h"
#include "battle/plant_management.h"
#include "platform/log.h"
#include "platform/world.h"
#include "sun/sun_number.h"

namespace {

// As a level button does: the number goes into BeginManagement, then the battle scene loads.
bool launchLevel(int level, eng::World& world) {
    if (!LevelController::hasLevel(level)) {
        eng::log::warn(eng::format("Undefined level: {0}", level));
        return false;
    }
    BeginManagement::level = level;
    return world.loadSceneNow("GameScene");
}

const char* outcomeName(GameManagement::Outcome o) {
    switch (o) {
        case GameManagement::Outcome::Won:
            return "won";
        case GameManagement::Outcome::Lost:
            return "lost";
        default:
            return "running";
    }
}

void reportBattle(eng::Json& report) {
    GameManagement* gm = GameManagement::instance.get();
    if (!gm || !gm->battleStarted()) return;
    report["level"] = GameManagement::level;
    report["outcome"] = outcomeName(gm->outcome());
    report["plants"] = PlantManagement::livePlants().size();
    if (auto* counter = SunNumber::current()) report["sun"] = counter->GetSunNum();
}

[[maybe_unused]] const bool kWired = [] {
    app::setLevelLauncher(launchLevel);
    app::addReportContributor(reportBattle);
    return true;
}();

}  // namespace
