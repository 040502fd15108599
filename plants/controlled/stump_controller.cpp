/*
 * Steers one unit made of two stumps from cell to cell. A frame is spent either gliding to the
 * chosen cell or reading input, so a key pressed during a glide does nothing. currentGrid names
 * the destination as soon as a move begins, while the stumps' row follows only on arrival.
 * Swapping only changes which stump is shown, and that in turn decides what Skill does.
 */
#include "plants/controlled/stump_controller.h"

#include "battle/game_management.h"
#include "environments/forest_slider.h"
#include "lawn/plant_grid.h"
#include "plants/controlled/cell_steering.h"
#include "plants/plant.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "sun/sun_number.h"

namespace {
Plant* stumpOf(const eng::Ref<eng::GameObject>& wood) {
    return wood ? wood->getComponent<Plant>() : nullptr;
}
bool shown(const eng::Ref<eng::GameObject>& wood) { return wood && wood->activeSelf(); }
}  // namespace

void 控制器移动到对应格子::start() {
    if (wood1) wood1->setActive(true);
    if (wood2) wood2->setActive(false);
    // Set whatever the scene held, so the flag agrees with the stump just shown.
    isWood1Active = true;
    FindCurrentGrid();
    // Both stumps start in the row they stand in, not in row 0.
    if (auto* cell = currentGrid.get()) takeRow(cell->row);
    if (auto* gm = GameManagement::instance.get()) forestSlider = gm->forestSlider;
}

void 控制器移动到对应格子::FindCurrentGrid() {
    currentGrid = eng::Ref<PlantGrid>(steering::nearestCell(world(), gameObject().position()));
}

void 控制器移动到对应格子::update() {
    if (isMoving) {
        if (steering::glide(gameObject(), targetPosition, moveSpeed, world().clock().deltaTime())) {
            // currentGrid has been the destination since the move began, so its row is the one
            // arrived in. Until this point the stumps keep the row they left.
            if (auto* cell = currentGrid.get()) takeRow(cell->row);
            isMoving = false;
        }
        return;
    }
    const auto& in = world().input();
    // The swap is handled before the skill: with Q and E pressed in one frame, the skill is that
    // of the stump just swapped in.
    if (in.keyDown(eng::Key::Q) || in.pointerDown(eng::PointerButton::Right))
        SwitchWoodActiveState();
    if (auto dir = steering::pressedDirection(in)) MoveToDirection(*dir);
    if (in.keyDown(eng::Key::E) || in.pointerDown(eng::PointerButton::Middle)) Skill();
}

void 控制器移动到对应格子::MoveToDirection(eng::Vec2 direction) {
    const eng::GameObject* own = currentGrid ? &currentGrid->gameObject() : nullptr;
    auto* cell = steering::cellToward(world(), gameObject().position(), direction, own);
    // Without a cell that way, position, currentGrid and isMoving all stay as they were.
    if (!cell) return;
    currentGrid = eng::Ref<PlantGrid>(cell);
    targetPosition = cell->gameObject().position();
    isMoving = true;
}

void 控制器移动到对应格子::上移动() { MoveToDirection(steering::kUp); }
void 控制器移动到对应格子::下移动() { MoveToDirection(steering::kDown); }
void 控制器移动到对应格子::左移动() { MoveToDirection(steering::kLeft); }
void 控制器移动到对应格子::右移动() { MoveToDirection(steering::kRight); }

void 控制器移动到对应格子::SwitchWoodActiveState() {
    if (isWood1Active) {
        if (wood1) wood1->setActive(false);
        if (wood2) wood2->setActive(true);
    } else {
        if (wood2) wood2->setActive(false);
        if (wood1) wood1->setActive(true);
    }
    isWood1Active = !isWood1Active;
}

void 控制器移动到对应格子::Skill() {
    eng::log::info("SKILL");
    auto* sun = SunNumber::ofBattle();
    // 999 sun is refused without any charge; exactly 1000 is enough.
    if (!sun || sun->nowSun < kSkillCost) return;
    sun->subSun(kSkillCost);
    if (shown(wood1)) {
        if (auto* meter = ForestSlider::of(forestSlider.get())) meter->woodDreamBuff();
    } else if (shown(wood2)) {
        auto* line = world().spawn(myFireLine, gameObject().position(), 0);
        if (!line) return;
        // The row may be read from the hidden first stump, because takeRow writes the same row to
        // both.
        const Plant* stump = stumpOf(wood1);
        bool ok = eng::setIntField(*line, "Camp", 0);
        // The call stands before "&& ok" so that it still runs when an earlier field failed.
        ok = eng::setIntField(*line, "Attack", kFireLineAttack) && ok;
        ok = eng::setIntField(*line, "Row", stump ? stump->row : 0) && ok;
        if (!ok) eng::log::warn("火线模板缺少字段: " + myFireLine);
    }
}

void 控制器移动到对应格子::takeRow(int32_t row) {
    for (auto* wood : {&wood1, &wood2})
        if (auto* stump = stumpOf(*wood)) stump->row = row;
}

LAWN_COMPONENT(控制器移动到对应格子)
