/*
 * Turns the level's list of card names into a scaled row of Card objects, then reveals the seed
 * bank or the conveyor belt after a delay. initUI does the building and leaves both hidden; appear
 * starts the routine that ends in showCardSource, which also sets the HUD bars moving. Level data
 * and the wanted scale come from GameManagement, and the finished row is handed to the battle's
 * sun counter.
 */
#include "battle/ui_management.h"

#include <algorithm>
#include <string>

#include "battle/game_management.h"
#include "frontend/display_controls.h"
#include "lawn/card.h"
#include "plants/plant_struct.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "sun/sun_number.h"

namespace {
void setShown(const eng::Ref<eng::GameObject>& obj, bool shown) {
    if (obj) obj->setActive(shown);
}
void setWidth(const eng::Ref<eng::GameObject>& obj, float width) {
    if (!obj) return;
    if (auto* rect = obj->getComponent<eng::RectTransform>()) rect->setWidth(width);
}
// Writes to whichever text component the object carries, a Label or a TextRenderer, or to both.
void setText(const eng::Ref<eng::GameObject>& obj, const std::string& text) {
    if (!obj) return;
    if (auto* label = obj->getComponent<eng::Label>()) label->text = text;
    if (auto* words = obj->getComponent<eng::TextRenderer>()) words->text = text;
}
// Sizes, places and letters of a whole UI subtree scaled by `s` (UI objects ignore their own
// transform's scale).
void scaleRects(eng::GameObject& obj, float s) {
    if (auto* rect = obj.getComponent<eng::RectTransform>()) {
        // Multiplies the current values, so a second call would compound: 0.5 twice leaves a
        // quarter. initUI calls it once for each newly spawned card.
        rect->sizeDelta = rect->sizeDelta * s;
        rect->anchoredPosition = rect->anchoredPosition * s;
    }
    if (auto* label = obj.getComponent<eng::Label>()) label->fontSize *= s;
    for (size_t i = 0; i < obj.childCount(); ++i) scaleRects(*obj.child(i), s);
}
void startSliding(const eng::Ref<eng::GameObject>& bar) {
    if (!bar) return;
    if (auto* panel = bar->getComponent<MotionPanel>()) panel->moving = true;
}
}  // namespace

void UIManagement::initUI() {
    const auto& data = GameManagement::levelData;
    const std::vector<std::string> names = data ? data->plantCards : std::vector<std::string>{};
    if (data) setText(levelNameText, data->levelName);
    std::string listed;
    for (const auto& name : names) listed += name + " ";
    eng::log::info(listed + "UI");

    // Cards from an earlier call are destroyed first, so calling initUI again replaces the row.
    for (auto& old : cards_)
        if (old) world().destroy(&old->gameObject());
    cards_.clear();
    const int count = static_cast<int>(names.size());
    float wanted = 1;
    if (auto* gm = GameManagement::instance.get()) wanted = gm->slotScale();
    cardScale_ = fittingScale(count, wanted);
    const bool haveTemplate = eng::resources::exists(kCardTemplate);
    for (const auto& name : names) {
        eng::GameObject* obj =
            haveTemplate ? world().spawn(kCardTemplate, cardGroup.get()) : nullptr;
        Card* card = obj ? obj->getComponent<Card>() : nullptr;
        if (!card) {
            eng::log::warn(name);
            continue;
        }
        obj->setName("Card-" + name);  // scripts click cards by name
        card->PlantStruct = PlantStructManager::GetCardStructByName(name);
        if (card->PlantStruct.plantName.empty()) {
            // Keep the name the level asked for, so the empty card says what it stands for.
            card->PlantStruct.plantName = name;
        }
        if (cardScale_ != 1) scaleRects(*obj, cardScale_);
        // Placed after scaleRects, which would otherwise scale this position a second time. The
        // index is the number of cards already kept, so a skipped name leaves no gap: the third
        // card at scale 0.5 sits at 2 * 43 * 0.5 = 43.
        if (auto* rect = obj->getComponent<eng::RectTransform>())
            rect->anchoredPosition = {static_cast<float>(cards_.size()) * kCardWidth * cardScale_,
                                      0};
        cards_.push_back(eng::Ref<Card>(card));
    }
    if (auto* counter = SunNumber::ofBattle()) counter->setCardGroup(cards_);

    setWidth(cardGroup, cardGroupWidth(count) * cardScale_);
    // Only the card part shrinks; the additional width stays fixed. Eight cards at 0.5 give 343 *
    // 0.5 + 78 = 249.5.
    setWidth(seedBank, cardGroupWidth(count) * cardScale_ + kAdditionalWidth);
    setShown(seedBank, false);
    setShown(conveyorBelt, false);
}

float UIManagement::fittingScale(int count, float wanted) {
    // An empty list or a scale of zero or less falls back to full size.
    if (count <= 0 || wanted <= 0) return 1;
    setWidth(cardGroup, cardGroupWidth(count));  // measured at full size
    auto* group = cardGroup ? cardGroup->getComponent<eng::RectTransform>() : nullptr;
    auto* tools = shovelBank ? shovelBank->getComponent<eng::RectTransform>() : nullptr;
    if (!group || !tools) return wanted;
    // The two sit on different canvases: compare them in pixels, as drawn.
    eng::Rect groupPx = group->pixelRect(), groupUnits = group->rect();
    // Without a measurable width the division below has no meaning, so the wanted scale stands.
    if (groupUnits.w <= 0 || groupPx.w <= 0) return wanted;
    // For eight cards, 343 units drawn 686 pixels wide make 2 pixels per unit. Tools starting 600
    // pixels to the right leave 600 / 2 - 6 = 294 units, and 294 / 344 allows a scale of about
    // 0.85.
    float pixelsPerUnit = groupPx.w / groupUnits.w;
    float room = (tools->pixelRect().x - groupPx.x) / pixelsPerUnit - kToolMargin;
    float fit = room / (count * kCardWidth);
    return fit > 0 ? std::min(wanted, fit) : wanted;
}

void UIManagement::appear() { startRoutine(appearLater()); }

eng::Routine UIManagement::appearLater() {
    co_await eng::wait(kAppearDelay);
    showCardSource();
}

void UIManagement::showCardSource() {
    // With no level data the seed bank is shown.
    const bool conveyor = GameManagement::levelData && GameManagement::levelData->ConveyorGame;
    setShown(conveyorBelt, conveyor);
    setShown(cardGroup, !conveyor);
    setShown(seedBank, !conveyor);
    startSliding(topMotionPanel);
    startSliding(bottomMotionPanel);
}

LAWN_COMPONENT(UIManagement)
