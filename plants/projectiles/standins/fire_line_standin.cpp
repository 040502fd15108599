/*
 * Does all its work in start(): it records the line in the shared made list, then burns the row's
 * walkers or plants according to Camp. Camp, Attack and Row must be set before start() runs, as
 * they are read just once.
 */
#include "plants/projectiles/standins/fire_line_standin.h"

#include <optional>

#include "battle/plant_management.h"
#include "plants/plant.h"
#include "platform/log.h"
#include "platform/statics.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "zombies/zombie.h"

void FireLineStandin::start() {
    made.push_back({Camp, Attack, Row});
    eng::log::info(eng::format("Fire line stand-in: side {0}, row {1}, {2}", Camp, Row, Attack));
    // Removal is delayed by a second, so the object outlives the burning below.
    world().destroy(&gameObject(), 1.0);
    if (Camp == 0) {
        for (auto* obj : world().findAllWithTag("Zombie"))
            if (auto* z = obj->getComponent<Zombie>(); z && z->alive && z->pos_row == Row)
                z->beBurned(Attack);
        return;
    }
    auto plants = PlantManagement::场上植物;  // a burnt plant leaves the list
    for (auto& ref : plants)
        if (auto* p = ref.get(); p && p->row == Row) p->beAttacked(Attack, std::nullopt, nullptr);
}

LAWN_COMPONENT(FireLineStandin)
LAWN_STATICS(FireLineStandin)
