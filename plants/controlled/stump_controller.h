#pragma once
// The stump mini-game's unit: it carries two stumps and shows one at a time, glides from cell
// to cell on W/A/S/D, the arrows or the on-screen arrows, swaps the stumps on Q or the right
// mouse button, and for 1000 sun fires the shown stump's skill on E or the middle button: the
// forest stump calls the good leaves, the torch stump sets its row on fire.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/objects.h"

class PlantGrid;

class 控制器移动到对应格子 : public eng::Component {
  public:
    static constexpr int kSkillCost = 1000;
    static constexpr int32_t kFireLineAttack = 1000;

    float moveSpeed = 8;
    eng::Ref<PlantGrid> currentGrid;
    eng::Vec2 targetPosition{};
    bool isMoving = false;
    eng::Ref<eng::GameObject> wood1, wood2;
    std::vector<eng::Ref<eng::GameObject>> forestSign_Good;  // kept for scenes; not used
    bool isWood1Active = true;
    eng::Ref<eng::GameObject> forestSlider;
    std::string myFireLine = "Prefabs/Bullets/FireLine";
    float Skill_CD = 0;  // kept for scenes; not used

    void start() override;
    void update() override;

    void MoveToDirection(eng::Vec2 direction);
    void 上移动();
    void 下移动();
    void 左移动();
    void 右移动();
    void FindCurrentGrid();
    void SwitchWoodActiveState();
    void Skill();

    template <class B>
    static void describe(B& b) {
        b.field("moveSpeed", &控制器移动到对应格子::moveSpeed)
            .field("wood1", &控制器移动到对应格子::wood1)
            .field("wood2", &控制器移动到对应格子::wood2)
            .field("forestSign_Good", &控制器移动到对应格子::forestSign_Good)
            .field("isWood1Active", &控制器移动到对应格子::isWood1Active)
            .field("myFireLine", &控制器移动到对应格子::myFireLine)
            .field("Skill_CD", &控制器移动到对应格子::Skill_CD)
            .op("上移动", &控制器移动到对应格子::上移动)
            .op("下移动", &控制器移动到对应格子::下移动)
            .op("左移动", &控制器移动到对应格子::左移动)
            .op("右移动", &控制器移动到对应格子::右移动)
            .op("SwitchWoodActiveState", &控制器移动到对应格子::SwitchWoodActiveState)
            .op("Skill", &控制器移动到对应格子::Skill);
    }

  private:
    void takeRow(int32_t row);
};
