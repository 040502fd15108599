// Wires battles into the app: `--level N` and the run report's battle values.
#include "app/game.h"
#include "app/report.h"
#include "battle/battle_tally.h"
#include "battle/begin_management.h"
#include "battle/game_management.h"
#include "battle/level_controller.h"
#include "battle/plant_management.h"
#include "battle/ui_management.h"
#include "lawn/card.h"
#include "lawn/conveyor_manager.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "sun/sun_number.h"
#include "zombies/zombie_management.h"

namespace {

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

// The plants of the seed bank, or of the belt on a conveyor level, in order. Empty until the
// bank is built after the seed chooser.
eng::Json cardNames() {
    eng::Json names = eng::Json::array();
    if (GameManagement::levelData && GameManagement::levelData->ConveyorGame) {
        if (auto* belt = ConveyorManager::instance.get())
            for (const auto& obj : belt->activeCards)
                if (auto* card = obj ? obj->getComponent<Card>() : nullptr)
                    names.push_back(card->PlantStruct.plantName);
        return names;
    }
    GameManagement* gm = GameManagement::instance.get();
    auto* ui = gm && gm->uiManagement ? gm->uiManagement->getComponent<UIManagement>() : nullptr;
    if (ui)
        for (const auto& card : ui->cards())
            if (card) names.push_back(card->PlantStruct.plantName);
    return names;
}

// The battle's own values while it runs.
void battleValues(eng::Json& report) {
    report["level"] = GameManagement::level;
    report["outcome"] = outcomeName(GameManagement::instance->outcome());
    report["plants"] = PlantManagement::livePlants().size();
    report["zombies_spawned"] = ZombieManagement::spawnedTotal;
    report["zombies_left"] = ZombieManagement::liveCount();
    if (auto* counter = SunNumber::current()) report["sun"] = counter->GetSunNum();
    report["cards"] = cardNames();
    report["difficulty"] = GameManagement::GameDifficult;
    report["sun_collected"] = BattleTally::sunCollected;
    report["plants_lost"] = BattleTally::plantsLost;
    report["mowers_used"] = BattleTally::mowersUsed;
    report["broke_through"] = BattleTally::brokeThrough;
}

// The end screens leave the battle scene, so the last battle's values are kept for the report.
eng::Json lastBattle;

class BattleReportProbe : public eng::Component {
  public:
    void lateUpdate() override {
        GameManagement* gm = GameManagement::instance.get();
        if (!gm || !gm->battleStarted()) return;
        lastBattle = eng::Json::object();
        battleValues(lastBattle);
    }
    template <class B>
    static void describe(B&) {}
};
LAWN_COMPONENT(BattleReportProbe)

// As a level button does: the number goes into BeginManagement, then the battle scene loads.
bool launchLevel(int level, eng::World& world) {
    if (!LevelController::hasLevel(level)) {
        eng::log::warn(fmt::format("Undefined level: {0}", level));
        return false;
    }
    BeginManagement::level = level;
    if (!world.loadSceneNow("GameScene")) return false;
    world.createObject("BattleReportProbe")->addComponent<BattleReportProbe>();
    return true;
}

void reportBattle(eng::Json& report) {
    GameManagement* gm = GameManagement::instance.get();
    if (gm && gm->battleStarted()) {
        battleValues(report);
        return;
    }
    for (auto& [key, value] : lastBattle.items()) report[key] = value;
}

[[maybe_unused]] const bool kWired = [] {
    app::setLevelLauncher(launchLevel);
    app::addReportContributor(reportBattle);
    return true;
}();

}  // namespace
