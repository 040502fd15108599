/*
 * Burns one row for a short time. Starting the line schedules its own removal and then spawns a
 * flame on each cell of Row, while the damage comes separately from trigger entries, filtered by
 * Camp, tag and row. Camp, Attack and Row have to be set before the line starts.
 */
#include "plants/explosives/fire_line.h"

#include <optional>

#include "battle/game_management.h"
#include "lawn/plant_grid.h"
#include "lawn/planting_management.h"
#include "plants/plant.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "zombies/zombie.h"

namespace {
constexpr int32_t kDamageKind = 1;
constexpr int32_t kNoSound = 4;
}  // namespace

void Jalapeno_FireLine::start() {
    // Scheduled ahead of the checks below, so a line with an invalid row or no flame template
    // still goes away.
    invoke("Destroy", kLifetime, [this] { Destroy(); });
    const auto& level = GameManagement::levelData;
    if (!level || !level->isValidRow(Row) || Jalapeno_Fire.empty()) return;
    auto* planting = PlantingManagement::instance.get();
    if (!planting) return;
    for (PlantGrid* cell : planting->GetRowGrids(Row))
        world().spawn(Jalapeno_Fire, cell->gameObject().position(), 0, &gameObject());
}

void Jalapeno_FireLine::onTriggerEnter(eng::Collider& other) {
    auto& obj = other.gameObject();
    if (Camp == 0) {
        if (!obj.compareTag("Zombie")) return;
        auto* z = obj.getComponent<Zombie>();
        if (z && z->pos_row == Row && !z->debuff.魅惑) z->beAttacked(Attack, kDamageKind, kNoSound);
    } else if (Camp == 1) {
        if (!obj.compareTag("Plant")) return;
        auto* p = obj.getComponent<Plant>();
        // A plant whose death is handled can still be touched until the frame ends; it takes no
        // further hit.
        if (p && p->row == Row && !p->deathHandled()) p->beAttacked(Attack, std::nullopt, nullptr);
    }
}

void Jalapeno_FireLine::Destroy() { world().destroy(&gameObject()); }

LAWN_COMPONENT(Jalapeno_FireLine)
