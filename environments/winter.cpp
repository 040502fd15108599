/*
 * Chills one random living plant per turn and books the next turn even when it found none, so an
 * empty lawn does not break the rhythm.
 */
#include "environments/winter.h"

#include <vector>

#include "plants/plant.h"
#include "plants/projectiles/straight_bullet.h"
#include "platform/random.h"
#include "platform/templates.h"

void Winter::start() { invoke("chill", kFirstChill); }

void Winter::chill() {
    std::vector<Plant*> found;
    gameObject().getComponentsInChildren(found, false);
    std::vector<Plant*> plants;
    for (auto* p : found)
        if (!p->deathHandled() && !p->gameObject().destroyed()) plants.push_back(p);
    if (!plants.empty()) {
        Plant* picked = plants[eng::rng().range(0, static_cast<int>(plants.size()))];
        picked->cold();
        projectiles::spawnEffect(frostEffect, picked->gameObject().position());
    }
    ++times;
    // times has already been raised here: starting from 0, chills come at 40, 70, 100 and 115 s.
    invoke("chill", times < kEarlyChills ? kEarlyGap : kLateGap);
}

LAWN_COMPONENT(Winter)
