/*
 * Fills the street preview from the current level's schedule. start() reads the schedule, indexes
 * the templates by name and then spawns, in that order, since spawning uses both. previewCounts
 * turns the mix into a number per kind, and GenerateZombies places that many figures at random
 * spots without their behaviour. They stay listed in spawnedZombies so that 清除展示僵尸 can destroy
 * them later.
 */
#include "frontend/show_zombie_manager.h"

#include <algorithm>
#include <cmath>

#include "battle/begin_management.h"
#include "platform/animation.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "zombies/walker_templates.h"
#include "zombies/zombie.h"

namespace {
constexpr const char* kScheduleKey = "Json/ZombieData/Level";
}  // namespace

void ShowZombieManager::start() {
    spawnedZombies.clear();
    const std::string key = kScheduleKey + std::to_string(BeginManagement::level);
    // Reset first, so that a schedule that can't be loaded or parsed leaves an empty mix and
    // nothing is spawned.
    timeNodes = {};
    if (auto text = eng::resources::loadText(key)) {
        if (auto j = eng::parseJson(*text, key)) {
            std::vector<std::string> problems;
            timeNodes = TimeNodes::fromJson(*j, problems);
        }
    }
    loadTemplates();
    SpawnZombiesInArea(kShown);
}

void ShowZombieManager::loadTemplates() {
    zombies.list();
    zombiesName.clear();
    for (size_t i = 0; i < zombies.size(); ++i)
        zombiesName.emplace(zombies.names()[i], static_cast<int>(i));
}

std::vector<int> ShowZombieManager::previewCounts(const std::vector<ShowZombieWeight>& mix, int n) {
    std::vector<int> counts(mix.size(), 1);
    if (mix.empty()) return counts;
    if (mix.size() == 1) {
        counts[0] = n;
        return counts;
    }
    float sum = 0;
    for (const auto& w : mix) sum += std::floor(w.weight * 100);
    // Each kind already has its one place. With more kinds than n this is negative, the loop is
    // skipped and the preview holds more than n figures.
    int remaining = n - static_cast<int>(mix.size());
    int pass = 0;
    while (remaining > 0) {
        for (size_t i = 0; i < mix.size(); ++i) {
            // Weights 1, 1, 1 with n = 10 give sum 300 and 7 places left. Each share is floor(1 /
            // 300 * 7) = 0, so the counts stay at 1 until the pass limit.
            const int c =
                sum > 0 ? static_cast<int>(std::floor(mix[i].weight / sum * remaining)) : 0;
            if (counts[i] > 1)
                counts[i] += c;
            else
                counts[i] = 1;
            remaining -= c;
            if (remaining <= 0) break;
        }
        // Shares of 0 don't lower remaining, so this limit is what ends the loop; the first kind
        // takes the rest, giving 8, 1, 1 in the example.
        if (++pass == 100) {
            if (remaining >= 1) counts[0] += remaining;
            break;
        }
    }
    return counts;
}

void ShowZombieManager::SpawnZombiesInArea(int numZombies) {
    std::vector<ShowZombieWeight> mix;
    for (const auto& w : timeNodes.zombieWeights) mix.push_back({w.name, w.weight});
    const std::vector<int> counts = previewCounts(mix, numZombies);
    for (size_t i = 0; i < mix.size(); ++i) GenerateZombies(mix[i], counts[i], spawnedZombies);
}

void ShowZombieManager::GenerateZombies(const ShowZombieWeight& weight, int count,
                                        std::vector<eng::Ref<eng::GameObject>>& list) {
    auto found = zombiesName.find(weight.name);
    if (found == zombiesName.end()) {
        eng::log::warn("Preview walker \"" + weight.name + "\" has no template");
        return;
    }
    const auto t = zombies.at(static_cast<size_t>(found->second));
    if (!t) return;
    for (int i = 0; i < count; ++i) {
        auto* z = world().spawn(*t, generateArea.get());
        if (!z) continue;
        // A picture: no walking, no biting, not counted, nothing touches it.
        for (auto* behaviour : z->getComponents<Zombie>()) {
            // Has to come before the destroy, as it is called on the behaviour itself.
            behaviour->wearArmourForShow();
            world().destroy(behaviour);
        }
        std::vector<eng::Collider*> areas;
        z->getComponentsInChildren(areas, true);
        for (auto* a : areas) a->setEnabled(false);
        const float x = eng::rng().range(3.861f, 6.09f);
        // This range also keeps the sorting order below positive: -2.373 gives 487 and 1.81 gives
        // 69.
        const float y = eng::rng().range(-2.373f, 1.81f);
        z->setLocalPosition({x, y});
        // Nearer the bottom of the screen is nearer the viewer.
        if (auto* g = z->getComponent<eng::SortingGroup>())
            g->sortingOrder = static_cast<int>(std::lround((2.5f - y) * 100));
        if (auto* a = z->getComponentInChildren<eng::Animator>(true); a && a->hasParameter("Idle"))
            a->setBool("Idle", true);
        list.emplace_back(z);
    }
}

// The list keeps its entries until the next start() clears it.
void ShowZombieManager::清除展示僵尸() {
    for (auto& z : spawnedZombies)
        if (z) world().destroy(z.get());
}

LAWN_COMPONENT(ShowZombieManager)
