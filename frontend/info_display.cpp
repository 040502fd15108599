/*
 * Looks up a catalogue entry by id and puts its name and text into the panel's labels. Both Show
 * methods end in show, which writes the labels, fits the content height and scrolls to the top.
 * lateUpdate repeats the fitting whenever the label's preferred height differs from the one last
 * applied.
 */
#include "frontend/info_display.h"

#include <algorithm>

#include "plants/plant_struct.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "zombies/zombie_struct.h"

namespace {
eng::Label* labelOf(const eng::Ref<eng::GameObject>& o) {
    return o ? o->getComponent<eng::Label>() : nullptr;
}
}  // namespace

// The order matters: the height is measured from the new text, and the scroll position is reset
// against the new height.
void InfoDisplay::show(const std::string& name, const std::string& text) {
    if (auto* l = labelOf(nameText)) l->text = name;
    if (auto* l = labelOf(descriptionText)) l->text = text;
    UpdateContentHeight();
    ResetScrollPosition();
}

void InfoDisplay::ShowPlantInfo(int plantId) {
    const PlantStruct p = PlantStructManager::GetPlantStructById(plantId);
    // An entry with id 0 counts as not found and shows the coming-soon texts.
    if (p.id != 0)
        show(p.ChineseName, p.CompletedIntroduction);
    else
        show(kComingName, kComingPlant);
}

void InfoDisplay::ShowZombieInfo(int id) {
    const ZombieStruct z = ZombieStructManager::GetZombieStructById(id);
    if (z.id != 0)
        show(z.ChineseName, z.ZombieIntroduction);
    else
        show(kComingName, kComingZombie);
}

void InfoDisplay::UpdateContentHeight() {
    auto* label = labelOf(descriptionText);
    auto* rt = content ? content->getComponent<eng::RectTransform>() : nullptr;
    if (!label || !rt) return;
    // Never shorter than the view, so a short text stays at the top.
    float viewport = 0;
    if (scrollRect)
        if (auto* sv = scrollRect->getComponent<eng::ScrollView>()) viewport = sv->viewportSize().y;
    // In a view 300 high, a text of 120 gives a content of 300 and a text of 500 gives 500.
    const float h = std::max(label->preferredHeight(), viewport);
    rt->setHeight(h);
    // Stores the label's height and not h; with h, a short text would look changed to lateUpdate
    // on every frame.
    appliedHeight_ = label->preferredHeight();
}

void InfoDisplay::ResetScrollPosition() {
    if (!scrollRect) return;
    if (auto* sv = scrollRect->getComponent<eng::ScrollView>()) sv->scrollToTop();
}

void InfoDisplay::lateUpdate() {
    if (auto* label = labelOf(descriptionText); label && label->preferredHeight() != appliedHeight_)
        UpdateContentHeight();
}

std::string InfoDisplay::shownName() const {
    auto* l = labelOf(nameText);
    return l ? l->text : std::string();
}

std::string InfoDisplay::shownText() const {
    auto* l = labelOf(descriptionText);
    return l ? l->text : std::string();
}

LAWN_COMPONENT(InfoDisplay)
