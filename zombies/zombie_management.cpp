/*
 * Runs a battle's spawning as a chain of timed nodes. A schedule is parsed and stored by
 * applySchedule; activate then starts a delay that leads to enterTimeNode, generateZombies and
 * changeTimeNode, which times the next enterTimeNode until the nodes run out and isOver is set.
 * Walkers report to the static list 场上僵尸 on joining and leaving, and an emptied list releases a
 * held wave, brings the next node forward or wins the battle. The schedule must be applied before
 * the delay ends, since nodeCount decides whether the chain starts.
 */
#include "zombies/zombie_management.h"

#include <algorithm>
#include <cmath>

#include "battle/game_management.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/statics.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"
#include "presentation/bg_music_control.h"
#include "zombies/zombie.h"

namespace {

constexpr const char* kScheduleKey = "Json/ZombieData/Level";
constexpr double kArmDelay = 5;
constexpr double kGroanRate = 5;
// Seconds the field must stay at three walkers or fewer before the normal music returns.
constexpr double kClimaxReturnDelay = 10;

GameManagement* battle() { return GameManagement::instance.get(); }

BGMusicControl* musicPlayer() {
    auto* gm = battle();
    return gm && gm->background ? gm->background->getComponent<BGMusicControl>() : nullptr;
}

}  // namespace

// --- Progress meter ---

void DecreasingSlider::start() {
    targetValue = 1;
    show(1);
}

void DecreasingSlider::update() {
    // Moves by velocity times frame time: at 0.1 per second, a fall from 1 to 0.9 takes one
    // second. The last step is not cut to the target, so the bar may stop a fraction below it;
    // show() keeps it from going under zero.
    if (targetValue < current_) show(current_ - slidingVelocity * world().clock().deltaTime());
}

void DecreasingSlider::show(float v) {
    current_ = std::max(v, 0.0f);
    if (slider)
        if (auto* s = slider->getComponent<eng::Slider>()) s->setValue(current_);
}

// --- Spawner ---

void ZombieManagement::resetStatics() {
    instance.reset();
    场上僵尸.clear();
    allZombies.clear();
    spawnedTotal = 0;
}

// Counts only references that still resolve. The list's size, used for ZombieCount and the music,
// can include walkers already destroyed.
int ZombieManagement::liveCount() {
    return static_cast<int>(
        std::count_if(场上僵尸.begin(), 场上僵尸.end(), [](const auto& z) { return bool(z); }));
}

void ZombieManagement::awake() {
    loadTemplates();
    场上僵尸.clear();
    allZombies.clear();
    spawnedTotal = 0;
}

void ZombieManagement::loadTemplates() {
    zombies.list();
    zombieNames = zombies.names();
}

void ZombieManagement::start() {
    instance = this;
    // emplace keeps the first index of a repeated name, which agrees with GetZombieByName
    // searching from the front.
    zombiesName.clear();
    for (size_t i = 0; i < zombieNames.size(); ++i)
        zombiesName.emplace(zombieNames[i], static_cast<int>(i));
    // The battle controller builds the level record in its own start, which may come later.
    auto* gm = battle();
    if (!loaded_ && gm && gm->battleStarted()) loadSchedule();
}

void ZombieManagement::loadSchedule() {
    // This can run before start() has filled the map, and the parser is given the map along with
    // the schedule.
    if (zombiesName.empty())
        for (size_t i = 0; i < zombieNames.size(); ++i)
            zombiesName.emplace(zombieNames[i], static_cast<int>(i));
    const auto& data = GameManagement::levelData;
    if (!data) {
        eng::log::warn("Spawn schedule: no level record; the battle has no nodes");
        applySchedule({});
        // An empty schedule still sets loaded_, so activate() does not try again, and with
        // nodeCount at 0 no node is ever timed.
        return;
    }
    const std::string key = kScheduleKey + std::to_string(data->level);
    auto text = eng::resources::loadText(key);
    if (!text) {
        eng::log::warn(fmt::format("{0}: spawn schedule missing; the battle has no nodes", key));
        applySchedule({});
        return;
    }
    eng::log::info(fmt::format("{0}: {1}", key, *text));
    auto j = eng::parseJson(*text, key);
    if (!j) {
        eng::log::warn(fmt::format("{0}: not JSON; the battle has no nodes", key));
        applySchedule({});
        return;
    }
    useSchedule(*j, key);
}

void ZombieManagement::useSchedule(const eng::Json& j, const std::string& source) {
    std::vector<std::string> problems;
    TimeNodes nodes = TimeNodes::fromJson(j, problems, &zombiesName);
    // Problems found while parsing are only logged; whatever nodes were read are still used.
    for (const auto& p : problems) eng::log::warn(fmt::format("{0}: {1}", source, p));
    applySchedule(std::move(nodes));
    if (nodeCount == 0)
        eng::log::warn(fmt::format("{0}: the schedule has no nodes; nothing will spawn", source));
}

void ZombieManagement::applySchedule(TimeNodes nodes) {
    loaded_ = true;
    timeNodes = std::move(nodes);
    willTimeIndex = -1;
    totalWeight = 0;
    for (const auto& w : timeNodes.zombieWeights) totalWeight += w.weight;
    lastWaveIndex = -1;
    // The last wave is known only after a full pass, so isFinalWave is set in a second one and
    // overrides whatever the schedule said. Waves at nodes 4 and 9 give lastWaveIndex 9,
    // totalWaves 2 and the flag child named "2"; with no waves the index stays -1 and matches no
    // node.
    for (size_t i = 0; i < timeNodes.info.size(); ++i)
        if (timeNodes.info[i].isWave) lastWaveIndex = static_cast<int>(i);
    totalWaves = 0;
    for (size_t i = 0; i < timeNodes.info.size(); ++i) {
        timeNodes.info[i].isFinalWave = static_cast<int>(i) == lastWaveIndex;
        if (timeNodes.info[i].isWave) ++totalWaves;
    }
    showMeter(totalWaves > 0);
    if (totalWaves > 0 && 旗帜控制) {
        // Only one set of flags: a schedule loaded over another must not leave the old set.
        for (size_t i = 0; i < 旗帜控制->childCount(); ++i) 旗帜控制->child(i)->setActive(false);
        if (auto* marks = GetChildByName(旗帜控制.get(), std::to_string(totalWaves)))
            marks->setActive(true);
    }
    eng::log::info("识别到总波数" + std::to_string(totalWaves));

    refillRows();
    nowNode_index = 0;
    nodeCount = static_cast<int>(timeNodes.info.size());
    // nowNode is a copy, so it must be taken after the isFinalWave flags are set.
    nowNode = nodeCount > 0 ? timeNodes.info.front() : TimeNode{};
}

void ZombieManagement::showMeter(bool on) {
    if (!flagMeter) return;
    flagMeter->setActive(on);
    // The bar the player sees sits on the HUD canvas, away from the object that drives it.
    if (auto* meter = flagMeter->getComponent<DecreasingSlider>(); meter && meter->slider)
        meter->slider->setActive(on);
}

// Refills the bag of rows 0 to landRowCount - 1. Without a level record it stays empty, which
// spawnRoutine has to handle.
void ZombieManagement::refillRows() {
    rowList.clear();
    const auto& data = GameManagement::levelData;
    const int rows = data ? data->landRowCount : 0;
    for (int r = 0; r < rows; ++r) rowList.push_back(r);
}

bool ZombieManagement::running() const {
    auto* gm = battle();
    return gm && gm->游戏进行;
}

void ZombieManagement::activate() {
    activated = true;
    if (!loaded_) loadSchedule();
    // The first node's own deltaTime is added after this delay: with a deltaTime of 10 it is
    // entered 15 seconds after activation.
    invoke("activateAfterDelay", kArmDelay);
}

void ZombieManagement::activateAfterDelay() {
    // Walkers registered before this moment no longer count towards waves, music or victory.
    场上僵尸.clear();
    allZombies.clear();
    if (nodeCount > 0) invoke("enterTimeNode", nowNode.deltaTime);
}

void ZombieManagement::enterTimeNode() {
    if (!running() || nowNode_index >= nodeCount) return;
    if (nowNode.isWave) {
        // Destroyed walkers are purged first, or a dead reference would hold the wave back. While
        // walkers remain, no new timer is set: minusZombieNumAll calls this method again when the
        // field empties.
        std::erase_if(场上僵尸, [](const auto& z) { return !z; });
        if (!场上僵尸.empty()) {
            waitWave = true;
            return;
        }
        waitWave = false;
        const char* show = nowNode.isFinalWave ? "showFinalWave" : "showWave";
        // Without a caption display (a bare test battle) the log still tells of the wave.
        if (!caption || !caption->sendMessage(show))
            eng::log::info(nowNode.isFinalWave ? "最后一波" : "一大波僵尸正在接近");
    }
    generateZombies();
}

void ZombieManagement::generateZombies() {
    if (!isActiveAndEnabled() || !running()) return;
    // The count is worked out before changeTimeNode moves the index. The coroutine outlives that
    // move, so its draws after the first wait already use the next index.
    startRoutine(spawnRoutine(CalculateZombiesCount()));
    changeTimeNode();
}

int ZombieManagement::CalculateZombiesCount() const {
    return CalculateZombiesCount(nowNode_index, nodeCount, timeNodes.totalZombies,
                                 GameManagement::GameDifficult, nowNode);
}

// The share grows with the index. With 50 zombies, 10 nodes and index 4 it is 25; an ordinary node
// takes 0.6 of that, 15, which difficulty 1 cuts to 3 and difficulty 2 or 3 to 11. A final wave at
// index 9 on difficulty 2 gives 50 * 0.75 * 3 = 112. Fractions are cut off, and the result is at
// least 1.
int ZombieManagement::CalculateZombiesCount(int index, int nodeCount, int totalZombies,
                                            float difficulty, const TimeNode& node) {
    if (nodeCount <= 0) return 1;
    double a = static_cast<double>(totalZombies) / nodeCount * (index + 1);
    if (!node.isWave && !node.isFinalWave) a *= 0.6;
    if (difficulty == 1)
        a *= 0.25;
    else if (difficulty == 2 || difficulty == 3)
        a *= 0.25 * 3;
    if (node.isFinalWave) a *= 3;
    const int count = static_cast<int>(a);
    return count < 1 ? 1 : count;
}

eng::Routine ZombieManagement::spawnRoutine(int totalCount) {
    if (rowList.empty()) refillRows();
    for (int k = 0; k < totalCount; ++k) {
        // Tested for each walker, since the battle can end during the waits. A null template also
        // ends the whole batch, not just one spawn.
        if (!running()) co_return;
        auto t = GenerateZombieByWeight();
        if (!t) co_return;
        if (rowList.empty()) refillRows();
        if (rowList.empty()) {
            eng::log::warn("ZombieManagement: the level has no rows to spawn into");
            co_return;
        }
        // Rows are drawn without replacement, so with five rows each gets one walker before any
        // gets a second. The bag is a member and carries over from node to node.
        const int pick = eng::rng().range(0, static_cast<int>(rowList.size()));
        const int row = rowList[pick];
        rowList.erase(rowList.begin() + pick);
        if (rowList.empty()) refillRows();
        // Relies on the level record still being there; refillRows makes rows only when it is. A
        // row beyond the list of heights spawns at y = 0.
        const auto& ys = GameManagement::levelData->zombieInitPosY;
        const float y = row < static_cast<int>(ys.size()) ? ys[row] : 0.0f;
        if (auto* z = world().spawn(*t, eng::Vec2{6, y}, 0, &gameObject()))
            SetZombieRowAndAddCount(z, row);
        co_await eng::wait(spawnInterval);
    }
}

float ZombieManagement::weightNow() const {
    float sum = 0;
    // This filter must match the one in GenerateZombieByWeight, or the draw could exceed the sum
    // it is compared with.
    for (const auto& w : timeNodes.zombieWeights)
        if (w.fromNode <= nowNode_index) sum += w.weight;
    return sum;
}

std::shared_ptr<const eng::Template> ZombieManagement::GenerateZombieByWeight() {
    // Entries that join at a later node are not in the draw yet.
    const float r = eng::rng().range(0.0f, weightNow());
    const auto& data = GameManagement::levelData;
    // In CommonPlanting levels the early nodes ignore the weights. The division is whole: 10 nodes
    // give indices 0 to 2 the basic walker, 4 nodes only index 0.
    if (data && nowNode_index <= nodeCount / 5 && data->LevelType == levelType::CommonPlanting) {
        const std::string& env = data->levelEnviornment;
        return GetZombieByName(env == "Forest"  ? "ForestZombie"
                               : env == "Steel" ? "SteelZombie"
                                                : "ZombieNormal");
    }
    float sum = 0;
    const ZombieWeight* chosen = nullptr;
    // Walks the running sum until it passes r. With weights 3 and 1, r = 2.5 picks the first and r
    // = 3 the second; r = 4 passes nothing, so the last positive entry stands. Zero weights are
    // never chosen, and if no weight is positive the first template is used.
    for (const auto& w : timeNodes.zombieWeights) {
        if (w.fromNode > nowNode_index) continue;
        sum += w.weight;
        if (w.weight > 0) chosen = &w;  // the top of the draw is included
        if (sum > r) break;
    }
    if (!chosen) return zombies.at(0);
    auto it = zombiesName.find(chosen->name);
    if (it == zombiesName.end()) {
        eng::log::warn("ZombieManagement: no walker template named " + chosen->name);
        return nullptr;
    }
    return zombies.at(static_cast<size_t>(it->second));
}

// Picks evenly among the entries open at this node, whatever their weights, so one with weight 0
// can come up too. Returns null when none is open or the name is unknown.
std::shared_ptr<const eng::Template> ZombieManagement::GenerateZombieInlevel() {
    std::vector<const ZombieWeight*> weights;
    for (const auto& w : timeNodes.zombieWeights)
        if (w.fromNode <= nowNode_index) weights.push_back(&w);
    if (weights.empty()) return nullptr;
    const auto& w = *weights[eng::rng().range(0, static_cast<int>(weights.size()))];
    auto it = zombiesName.find(w.name);
    return it == zombiesName.end() ? nullptr : zombies.at(static_cast<size_t>(it->second));
}

std::shared_ptr<const eng::Template> ZombieManagement::GetZombieByName(std::string_view name) {
    for (size_t i = 0; i < zombieNames.size(); ++i)
        if (zombieNames[i] == name) return zombies.at(i);
    eng::log::warn("找不到名为 '" + std::string(name) + "' 的僵尸预制体，自动使用第一个：" +
                   (zombieNames.empty() ? std::string("null") : zombieNames.front()));
    return zombies.at(0);
}

// Only sets the row; the head count is changed by addZombieNumAll. If no registered walker owns
// this object, nothing happens.
void ZombieManagement::SetZombieRowAndAddCount(eng::GameObject* newZombie, int row) {
    if (!newZombie) return;
    // A walker joins allZombies as soon as it is active, which is before the spawn returns.
    for (const auto& ref : allZombies)
        if (Zombie* z = ref.get(); z && &z->gameObject() == newZombie) {
            z->setPosRow(row);
            return;
        }
}

eng::GameObject* ZombieManagement::GetChildByName(eng::GameObject* parent,
                                                  std::string_view childName) {
    if (!parent) return nullptr;
    // The parent itself counts as a match before its descendants are searched.
    if (parent->name() == childName) return parent;
    return parent->findDescendant(childName, true);
}

void ZombieManagement::changeTimeNode() {
    if (nowNode_index == 0) {
        AudioManager::PlaySoundEffect(Sfx::FirstWave);
        invokeRepeating("groan", 0, kGroanRate);
    }
    ++nowNode_index;
    if (nowNode_index < nodeCount) {
        nowNode = timeNodes.info[nowNode_index];
        // The delay runs from now, not from the end of the batch still being spawned.
        invoke("enterTimeNode", nowNode.deltaTime);
    } else {
        // Means that no nodes are left, not that the battle is finished; from here on an empty
        // field wins.
        isOver = true;
    }
    if (flagMeter && nodeCount > 0)
        if (auto* meter = flagMeter->getComponent<DecreasingSlider>())
            meter->setValue(static_cast<float>(nodeCount - nowNode_index) /
                            static_cast<float>(nodeCount));
}

void ZombieManagement::groan() {
    const int n = eng::rng().range(1, 50);
    // Only 1 to 6 make a sound, about one tick in eight, so roughly one groan every 40 seconds
    // until the last node is used.
    if (n <= 6 && !isOver && AudioManager::Instance)
        AudioManager::Instance->PlaySoundEffectByName("groan" + std::to_string(n));
}

// --- Head count ---

void ZombieManagement::addZombieNumAll(eng::GameObject* zombie) {
    if (!zombie) return;
    // A walker already listed is ignored, so it cannot be counted twice while it is on the field.
    if (std::find(场上僵尸.begin(), 场上僵尸.end(), zombie) != 场上僵尸.end()) return;
    场上僵尸.emplace_back(zombie);
    ++spawnedTotal;
    ZombieCount = static_cast<int>(场上僵尸.size());
    CheckMusic();
}

void ZombieManagement::minusZombieNumAll(eng::GameObject* zombie) {
    if (!isActiveAndEnabled()) return;
    // A null or unlisted walker leads to a purge of dead references instead, and the method goes
    // on only if that removed something.
    auto it = zombie ? std::find(场上僵尸.begin(), 场上僵尸.end(), zombie) : 场上僵尸.end();
    if (it != 场上僵尸.end()) {
        场上僵尸.erase(it);
    } else if (std::erase_if(场上僵尸, [](const auto& z) { return !z; }) == 0) {
        // Not on the field (a second removal of the same walker): nothing changes.
        return;
    }
    ZombieCount = static_cast<int>(场上僵尸.size());
    if (场上僵尸.empty()) {
        if (waitWave) {
            enterTimeNode();
        } else if (!isOver) {
            // The pending timer must go first, or the node entered early here would be followed by
            // a second, untimely entry. A held wave needs no cancel, as its timer has already
            // fired.
            cancelInvoke("enterTimeNode");
            enterTimeNode();
        } else if (running()) {
            battle()->win();
        }
    }
    CheckMusic();
}

void ZombieManagement::CheckMusic() {
    auto* gm = battle();
    if ((gm && gm->lockMusic) || !isActiveAndEnabled()) return;
    auto* music = musicPlayer();
    if (!music) return;
    const size_t n = 场上僵尸.size();
    // Climax starts at 10 walkers and its end is timed from 3 down. Between 4 and 9 the current
    // music stays and a pending return is cancelled, so a count wavering around one limit does not
    // flip the track.
    if (n > 3) {
        cancelInvoke("returnFromClimax");
        if (n > 9 && !music->isClimax) {
            music->isClimax = true;
            music->changeMusicSmoothly("Music_Climax");
        }
    } else if (music->isClimax && !isInvoking("returnFromClimax")) {
        // This method is not among the operations in describe, so the callback is passed along;
        // the name still serves isInvoking and cancelInvoke.
        invoke("returnFromClimax", kClimaxReturnDelay, [this] { returnFromClimax(); });
    }
}

void ZombieManagement::returnFromClimax() {
    auto* music = musicPlayer();
    // Checked again because the object, the player or the climax may be gone after the delay.
    if (!gameObject().activeInHierarchy() || !music || !music->isClimax) return;
    music->isClimax = false;
    const auto& data = GameManagement::levelData;
    music->changeMusicSmoothly("Music" + (data ? data->backgroundSuffix : std::string()));
}

LAWN_COMPONENT(DecreasingSlider)
LAWN_COMPONENT(ZombieManagement)
LAWN_STATICS(ZombieManagement)
