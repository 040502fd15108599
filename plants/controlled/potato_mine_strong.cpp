#include "plants/controlled/potato_mine_strong.h"

#include "lawn/plant_grid.h"
#include "plants/controlled/cell_steering.h"
#include "platform/templates.h"
#include "platform/world.h"

void PotatoMine_Strong::start() {
    PotatoMine::start();
    // It stands on no cell; without a row from the cell under it, it would only ever see the
    // walkers of row 0 until its first move. currentGrid stays empty, so that cell is still a
    // candidate for the first move.
    if (auto* cell = steering::nearestCell(world(), gameObject().position())) row = cell->row;
    cancelInvoke("Rise");
    Rise();
}

void PotatoMine_Strong::initialize(PlantGrid* grid, const std::string& sortingLayer,
                                   int sortingOrder) {
    PotatoMine::initialize(grid, sortingLayer, sortingOrder);
    gameObject().translate({0, -kSinks});
}

void PotatoMine_Strong::update() {
    if (isMoving) {
        if (steering::glide(gameObject(), targetPosition, moveSpeed, world().clock().deltaTime())) {
            if (auto* cell = currentGrid.get()) row = cell->row;
            isMoving = false;
        }
        return;
    }
    if (auto dir = steering::pressedDirection(world().input())) MoveToDirection(*dir);
}

void PotatoMine_Strong::MoveToDirection(eng::Vec2 direction) {
    const eng::GameObject* own = currentGrid ? &currentGrid->gameObject() : nullptr;
    auto* cell = steering::cellToward(world(), gameObject().position(), direction, own);
    if (!cell) return;
    currentGrid = eng::Ref<PlantGrid>(cell);
    targetPosition = cell->gameObject().position();
    isMoving = true;
}

void PotatoMine_Strong::上移动() { MoveToDirection(steering::kUp); }
void PotatoMine_Strong::下移动() { MoveToDirection(steering::kDown); }
void PotatoMine_Strong::左移动() { MoveToDirection(steering::kLeft); }
void PotatoMine_Strong::右移动() { MoveToDirection(steering::kRight); }

void PotatoMine_Strong::Explode() {
    blast();
    explode = false;  // ready again at the next physics step
}

LAWN_COMPONENT(PotatoMine_Strong)
