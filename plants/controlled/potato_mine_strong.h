#pragma once
// The steerable potato mine of the potato-mine mini-game: risen from the start, it goes off
// whenever a walker of its row touches it (again at every physics step the walker stays) and
// never dies; W/A/S/D, the arrows or the on-screen arrows glide it from cell to cell.
#include "plants/explosives/potato_mine.h"
#include "platform/math.h"

class PotatoMine_Strong : public PotatoMine {
  public:
    float moveSpeed = 8;
    eng::Ref<PlantGrid> currentGrid;
    eng::Vec2 targetPosition{};
    bool isMoving = false;

    void start() override;
    void update() override;
    void initialize(PlantGrid* grid, const std::string& sortingLayer, int sortingOrder) override;
    void Explode() override;

    void MoveToDirection(eng::Vec2 direction);
    void 上移动();
    void 下移动();
    void 左移动();
    void 右移动();

    template <class B>
    static void describe(B& b) {
        PotatoMine::describe(b);
        b.field("moveSpeed", &PotatoMine_Strong::moveSpeed)
            .op("上移动", &PotatoMine_Strong::上移动)
            .op("下移动", &PotatoMine_Strong::下移动)
            .op("左移动", &PotatoMine_Strong::左移动)
            .op("右移动", &PotatoMine_Strong::右移动);
    }
};
