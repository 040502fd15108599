/*
 * Steps through a level's dialogue by pointer presses and then hands over to the battle. update
 * looks up the script by level number; tick counts presses and passes the actions of the current
 * step to perform, which drives the neighbour, the pea's bubble or a lawn cell. After the last
 * step one more press runs endStep. With or without a script, the battle starts through
 * startBattle, which works once.
 */
#include "dialogue/dialog_level.h"

#include "battle/game_management.h"
#include "battle/plant_management.h"
#include "battle/static_things.h"
#include "dialogue/dialog_script.h"
#include "dialogue/neighbour.h"
#include "dialogue/speech_bubble.h"
#include "lawn/plant_grid.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "platform/world.h"

void DialogLevel::awake() {
    // The neighbour stays hidden until a Show action turns it on.
    if (auto* n = neighbour.get()) n->setActive(false);
}

Neighbour* DialogLevel::neighbourOf() const {
    auto* o = neighbour.get();
    return o ? o->getComponent<Neighbour>() : nullptr;
}

void DialogLevel::update() {
    const DialogScript* script = DialogScripts::find(DialogScripts::nameFor(LevelNumber));
    if (script) {
        tick(*script);
        return;
    }
    startBattle();
    ++count;
    // Deactivating the panel's own object keeps this branch from running again next frame.
    gameObject().setActive(false);
}

void DialogLevel::tick(const DialogScript& script) {
    // A press meant for an open settings panel is not a click on the dialogue; nor is the press
    // that closed one, since the panel's button has already hidden it by now.
    const bool panelOpen = StaticThingsManagement::打开二级界面 || panelWasOpen_;
    // Stored after panelOpen has read the old value. If a press closes the panel in frame 11, the
    // flag from frame 10 still blocks that press, and frame 12 accepts a new one.
    panelWasOpen_ = StaticThingsManagement::打开二级界面;
    if (panelOpen || !world().input().pointerDown()) return;
    const int steps = static_cast<int>(script.steps.size());
    // count starts at 1, so step count - 1 is the one to run. With 3 steps, presses 1 to 3 perform
    // them, press 4 closes the dialogue and leaves count at 5, where neither branch matches.
    if (count <= steps) {
        for (const auto& action : script.steps[count - 1]) perform(action);
        ++count;
    } else if (count == steps + 1) {
        endStep();
    }
    // Clicks after the closing step do nothing.
}

void DialogLevel::endStep() {
    if (auto* n = neighbourOf()) n->leave();
    startBattle();
    ++count;
    // The panel stays active for the delay while the battle is already started; ended_ and the
    // raised count make further presses harmless.
    invoke("activeTofalse", kCloseDelay);
}

void DialogLevel::startBattle() {
    if (ended_) return;
    // Set before the manager is looked up, so awakeAll is called from here at most once, and a
    // missing manager is not tried again.
    ended_ = true;
    if (auto* gm = GameManagement::instance.get()) gm->awakeAll();
}

void DialogLevel::activeTofalse() { gameObject().setActive(false); }

// Returns the remembered cell while its reference holds, so later planting steps hit the same
// spot. Otherwise it searches all tagged objects; when none has a PlantGrid the result is null and
// the next call searches again.
PlantGrid* DialogLevel::demonstrationCell() {
    if (auto* cell = demoCell_.get()) return cell;
    PlantGrid* best = nullptr;
    float bestDistance = 0;
    for (auto* o : world().findAllWithTag("PlantGrid")) {
        auto* cell = o->getComponent<PlantGrid>();
        if (!cell) continue;
        const eng::Vec2 d = o->position() - demonstrationPoint;
        // Squared distance is enough for comparing, and on a tie the cell found first stays.
        const float distance = d.x * d.x + d.y * d.y;
        if (!best || distance < bestDistance) {
            best = cell;
            bestDistance = distance;
        }
    }
    demoCell_ = eng::Ref<PlantGrid>(best);
    return best;
}

// Actions whose target object or component is absent are skipped, so the script still moves on to
// its next step.
void DialogLevel::perform(const DialogAction& action) {
    using Kind = DialogAction::Kind;
    switch (action.kind) {
        case Kind::Show:
            if (auto* n = neighbour.get()) n->setActive(true);
            break;
        case Kind::Talk:
            if (auto* n = neighbourOf()) n->talk(action.text);
            break;
        case Kind::SmallTalk:
            if (auto* n = neighbourOf()) n->smallTalk(action.text);
            break;
        case Kind::Crazy:
            if (auto* n = neighbourOf()) n->crazy(action.text);
            break;
        case Kind::Pea:
            if (auto* o = peaSpeechBubble.get())
                if (auto* b = o->getComponent<SpeechBubble>()) b->showDialog(action.text);
            break;
        case Kind::Plant:
        case Kind::Replace: {
            PlantGrid* cell = demonstrationCell();
            if (!cell) {
                eng::log::warn("对话中没有可种植的格子: " + action.text);
                break;
            }
            // The old plant has to go before plantByGod is called on the cell. Replace on an empty
            // cell simply plants, as Plant does.
            if (action.kind == Kind::Replace)
                if (auto* old = cell->nowPlant.get()) {
                    PlantManagement::RemovePlant(old);
                    world().destroy(&old->gameObject());
                }
            // A cell with a crater takes nothing; the script goes on.
            if (!cell->plantByGod(action.text))
                eng::log::warn("对话中的种植未成功: " + action.text + " @ " +
                               cell->gameObject().name());
            break;
        }
    }
}

LAWN_COMPONENT(DialogLevel)
