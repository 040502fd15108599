#pragma once
// The level's walkers standing on the street while the view is panned to them before a
// battle: each kind of the schedule's mix once, the extra places going to the first kind.
// They are pictures only and are removed before the battle is set up.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/objects.h"
#include "zombies/walker_templates.h"
#include "zombies/zombie_management.h"

namespace eng {
class Template;
}

struct ShowZombieWeight {
    std::string name;
    float weight = 0;
};

class ShowZombieManager : public eng::Component {
  public:
    static constexpr int kShown = 10;

    walker_templates::Catalogue zombies;
    std::map<std::string, int> zombiesName;
    TimeNodes timeNodes;
    eng::Ref<eng::GameObject> generateArea;
    std::vector<eng::Ref<eng::GameObject>> spawnedZombies;

    void start() override;
    void SpawnZombiesInArea(int numZombies);
    void GenerateZombies(const ShowZombieWeight& weight, int count,
                         std::vector<eng::Ref<eng::GameObject>>& list);
    void 清除展示僵尸();

    // How many of each kind stand in a preview of `n` (same order as `mix`).
    static std::vector<int> previewCounts(const std::vector<ShowZombieWeight>& mix, int n);

    template <class B>
    static void describe(B& b) {
        b.field("generateArea", &ShowZombieManager::generateArea)
            .op("清除展示僵尸", &ShowZombieManager::清除展示僵尸);
    }

  private:
    void loadTemplates();
};
