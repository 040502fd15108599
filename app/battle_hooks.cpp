// Wires battles into the app: `--level N` and the run report's battle values.
#include <map>
#include <optional>
#include <string>
#include <vector>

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
#include "progress/level_manager_static.h"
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
// bank is built after the seed chooser. Refilled in place: it is read every frame.
void cardNames(std::vector<std::string>& names) {
    size_t n = 0;
    auto put = [&](const std::string& name) {
        if (n < names.size()) {
            if (names[n] != name) names[n] = name;
        } else {
            names.push_back(name);
        }
        ++n;
    };
    if (GameManagement::levelData && GameManagement::levelData->ConveyorGame) {
        if (auto* belt = ConveyorManager::instance.get())
            for (const auto& obj : belt->activeCards)
                if (auto* card = obj ? obj->getComponent<Card>() : nullptr)
                    put(card->PlantStruct.plantName);
    } else {
        GameManagement* gm = GameManagement::instance.get();
        auto* ui =
            gm && gm->uiManagement ? gm->uiManagement->getComponent<UIManagement>() : nullptr;
        if (ui)
            for (const auto& card : ui->cards())
                if (card) put(card->PlantStruct.plantName);
    }
    names.resize(n);
}

// The battle's own values while it runs, kept as plain values: taken every frame, written as
// JSON only for the report.
struct BattleValues {
    int level = 0;
    GameManagement::Outcome outcome{};
    size_t plants = 0;
    int spawned = 0;
    int left = 0;
    std::optional<int> sun;
    std::vector<std::string> cards;
    float difficulty = 0;
    int sunCollected = 0, plantsLost = 0, mowersUsed = 0;
    std::map<std::string, int> brokeThrough;

    void take() {
        level = GameManagement::level;
        outcome = GameManagement::instance->outcome();
        plants = PlantManagement::livePlants().size();
        spawned = ZombieManagement::spawnedTotal;
        left = ZombieManagement::liveCount();
        if (auto* counter = SunNumber::current())
            sun = counter->GetSunNum();
        else
            sun.reset();
        cardNames(cards);
        difficulty = GameManagement::GameDifficult;
        sunCollected = BattleTally::sunCollected;
        plantsLost = BattleTally::plantsLost;
        mowersUsed = BattleTally::mowersUsed;
        if (brokeThrough != BattleTally::brokeThrough) brokeThrough = BattleTally::brokeThrough;
    }
    void write(eng::Json& report) const {
        report["level"] = level;
        report["outcome"] = outcomeName(outcome);
        report["plants"] = plants;
        report["zombies_spawned"] = spawned;
        report["zombies_left"] = left;
        if (sun) report["sun"] = *sun;
        eng::Json names = eng::Json::array();
        for (const auto& c : cards) names.push_back(c);
        report["cards"] = std::move(names);
        report["difficulty"] = difficulty;
        report["sun_collected"] = sunCollected;
        report["plants_lost"] = plantsLost;
        report["mowers_used"] = mowersUsed;
        report["broke_through"] = brokeThrough;
    }
};

// The end screens leave the battle scene, so the last battle's values are kept for the report.
std::optional<BattleValues> lastBattle;

class BattleReportProbe : public eng::Component {
  public:
    void lateUpdate() override {
        GameManagement* gm = GameManagement::instance.get();
        if (!gm || !gm->battleStarted()) return;
        if (!lastBattle) lastBattle.emplace();
        lastBattle->take();
    }
    template <class B>
    static void describe(B&) {}
};
LAWN_COMPONENT(BattleReportProbe)

// As a level button does: the number goes into BeginManagement, then the battle scene loads.
// The battle is played as by a player who has got to the level, whatever the save holds.
bool launchLevel(int level, eng::World& world) {
    if (!LevelController::hasLevel(level)) {
        eng::log::warn(fmt::format("Undefined level: {0}", level));
        return false;
    }
    LevelManagerStatic::SetReachedLevel(level);
    BeginManagement::level = level;
    if (!world.loadSceneNow("GameScene")) return false;
    world.createObject("BattleReportProbe")->addComponent<BattleReportProbe>();
    return true;
}

void reportBattle(eng::Json& report) {
    GameManagement* gm = GameManagement::instance.get();
    if (gm && gm->battleStarted()) {
        BattleValues now;
        now.take();
        now.write(report);
        return;
    }
    if (lastBattle) lastBattle->write(report);
}

[[maybe_unused]] const bool kWired = [] {
    app::setLevelLauncher(launchLevel);
    app::addReportContributor(reportBattle);
    return true;
}();

}  // namespace
