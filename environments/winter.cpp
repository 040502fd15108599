#include "environments/winter.h"

#include <vector>

#include "plants/plant.h"
#include "platform/random.h"
#include "platform/templates.h"

void Winter::start() { invoke("chill", kFirstChill); }

void Winter::chill() {
    std::vector<Plant*> found;
    gameObject().getComponentsInChildren(found, false);
    std::vector<Plant*> plants;
    for (auto* p : found)
        if (!p->deathHandled() && !p->gameObject().destroyed()) plants.push_back(p);
    if (!plants.empty()) plants[eng::rng().range(0, static_cast<int>(plants.size()))]->cold();
    ++times;
    invoke("chill", times < kEarlyChills ? kEarlyGap : kLateGap);
}

LAWN_COMPONENT(Winter)
