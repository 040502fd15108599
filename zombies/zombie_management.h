#pragma once
// The battle's spawner and head count: reads the level's spawn schedule, creates walkers node by
// node in random rows, keeps the list of walkers on the field, moves the level-progress meter,
// switches to the climax music on a crowded field and declares victory on an empty one after
// the last node.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"
#include "platform/objects.h"
#include "platform/time.h"
#include "zombies/spawn_schedule.h"
#include "zombies/walker_templates.h"

namespace eng {
class Template;
}
class Zombie;

struct ZombieType {
    std::string name;
    float weight = 0;
};

// The level-progress meter: a slider that runs from 1 down to its target and never rises.
class DecreasingSlider : public eng::Component {
  public:
    eng::Ref<eng::GameObject> slider;  // carries an eng::Slider
    float targetValue = 1;
    float slidingVelocity = 0.1f;  // per second

    void start() override;
    void update() override;
    void setValue(float value) { targetValue = value; }
    float value() const { return current_; }

    template <class B>
    static void describe(B& b) {
        b.field("slider", &DecreasingSlider::slider)
            .field("targetValue", &DecreasingSlider::targetValue)
            .field("slidingVelocity", &DecreasingSlider::slidingVelocity);
    }

  private:
    void show(float v);
    float current_ = 1;
};

class ZombieManagement : public eng::Component {
  public:
    static inline eng::Ref<ZombieManagement> instance;
    // The head count, and every active walker component (walkers add and remove themselves).
    static inline std::vector<eng::Ref<eng::GameObject>> 场上僵尸;
    static inline std::vector<eng::Ref<Zombie>> allZombies;
    static inline int spawnedTotal = 0;  // walkers that joined the head count this battle
    // Walkers on the field that still exist.
    static int liveCount();
    static void resetStatics();

    // --- Scene values ---
    eng::Ref<eng::GameObject> 旗帜控制;   // one child per wave count, named by the count
    eng::Ref<eng::GameObject> flagMeter;  // carries a DecreasingSlider
    eng::Ref<eng::GameObject> caption;    // wave captions: operations showWave, showFinalWave
    std::string tombstone;
    std::vector<std::string> Bushes;  // bush template keys for the bush generator
    float spawnInterval = 0.1f;

    // --- State ---
    walker_templates::Catalogue zombies;     // every walker template, built when first spawned
    std::vector<std::string> zombieNames;    // the template names, same order
    std::map<std::string, int> zombiesName;  // name -> index in zombies
    std::vector<int> rowList;
    TimeNodes timeNodes;
    int nowNode_index = 0;
    int nodeCount = 0;
    TimeNode nowNode;
    bool waitWave = false;
    bool waitForZombieClear = false;
    bool isOver = false;
    int willTimeIndex = -1;
    float totalWeight = 0;
    int totalWaves = 0;
    int lastWaveIndex = -1;
    int ZombieCount = 0;
    bool activated = false;  // the battle has armed the spawner

    // --- Lifecycle ---
    void awake() override;
    void start() override;

    // --- Operations ---
    void activate();
    void activateAfterDelay();
    void enterTimeNode();
    void generateZombies();
    void changeTimeNode();
    void groan();
    void CheckMusic();
    void addZombieNumAll(eng::GameObject* zombie);
    void minusZombieNumAll(eng::GameObject* zombie);
    std::shared_ptr<const eng::Template> GenerateZombieByWeight();
    std::shared_ptr<const eng::Template> GenerateZombieInlevel();
    // The sum of the weights taking part at the current node.
    float weightNow() const;
    std::shared_ptr<const eng::Template> GetZombieByName(std::string_view name);
    void SetZombieRowAndAddCount(eng::GameObject* newZombie, int row);
    static eng::GameObject* GetChildByName(eng::GameObject* parent, std::string_view childName);

    // The count for the current node.
    int CalculateZombiesCount() const;
    // The count formula on its own: node `index` of `nodeCount`, budget `totalZombies`.
    static int CalculateZombiesCount(int index, int nodeCount, int totalZombies, float difficulty,
                                     const TimeNode& node);

    // Loads "Json/ZombieData/Level"+N for the current level record and computes the totals.
    // Runs at start when the record is ready, else when the battle activates the spawner.
    void loadSchedule();
    // Same, from a parsed schedule (`source` names it in log lines).
    void useSchedule(const eng::Json& j, const std::string& source);
    bool scheduleLoaded() const { return loaded_; }

    template <class B>
    static void describe(B& b) {
        b.field("旗帜控制", &ZombieManagement::旗帜控制)
            .field("flagMeter", &ZombieManagement::flagMeter)
            .field("caption", &ZombieManagement::caption)
            .field("tombstone", &ZombieManagement::tombstone)
            .field("Bushes", &ZombieManagement::Bushes)
            .field("spawnInterval", &ZombieManagement::spawnInterval)
            .op("activate", &ZombieManagement::activate)
            .op("activateAfterDelay", &ZombieManagement::activateAfterDelay)
            .op("enterTimeNode", &ZombieManagement::enterTimeNode)
            .op("groan", &ZombieManagement::groan);
    }

  private:
    void applySchedule(TimeNodes nodes);
    void showMeter(bool on);
    eng::Routine spawnRoutine(int totalCount);
    void refillRows();
    bool running() const;
    void loadTemplates();
    void returnFromClimax();
    bool loaded_ = false;
};
