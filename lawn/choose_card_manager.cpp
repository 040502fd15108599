/*
 * Leads from the view of the lawn into the battle. start() launches pan(), which slides the
 * background out and then either opens the chooser and ends, or waits, slides back and calls
 * 场景移动后() to set the battle up. While the chooser is open, clicks move cards between waitingCards
 * and selectedCards; a picked card changes place but stays a child of its page. ExitChoosingCard()
 * starts pan() again for the way back and writes the picks into GameManagement::levelData, so they
 * are in place before the return ends in 初始化游戏().
 */
#include "lawn/choose_card_manager.h"

#include <algorithm>

#include "battle/game_management.h"
#include "battle/static_things.h"
#include "frontend/plant_introduction.h"
#include "frontend/show_zombie_manager.h"
#include "lawn/card_click_listener.h"
#include "plants/plant_struct.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/statics.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "progress/level_manager_static.h"

namespace {

eng::RectTransform* rectOf(eng::GameObject* o) {
    return o ? o->getComponent<eng::RectTransform>() : nullptr;
}

void setShown(const eng::Ref<eng::GameObject>& o, bool on) {
    if (o) o->setActive(on);
}

void destroyChildren(eng::GameObject* parent) {
    if (!parent) return;
    // Walks by rising index, so it counts on destroy() leaving the child list as it is until the
    // loop ends.
    for (size_t i = 0; i < parent->childCount(); ++i) parent->world().destroy(parent->child(i));
}

// A copy of a UI template under `parent`, its top-left corner at `at` from the parent's.
eng::GameObject* spawnAt(eng::World& w, const std::string& key, eng::GameObject* parent,
                         eng::Vec2 at) {
    auto* o = key.empty() ? nullptr : w.spawn(key, parent);
    if (auto* r = rectOf(o)) {
        r->anchorMin = r->anchorMax = r->pivot = {0, 1};
        r->anchoredPosition = at;
    }
    if (o) o->setLocalScale({1, 1});
    return o;
}

eng::Vec2 gridPlace(int column, int row, int cardWidth) {
    // Rows grow downward from the parent's top edge, hence the negative y: column 2, row 3 with a
    // width of 43 gives {86, -183}.
    return {static_cast<float>(cardWidth * column), -ChooseCardManager::kRowHeight * row};
}

void greyOut(eng::GameObject* card) {
    const eng::Color grey{0.5f, 0.5f, 0.5f, 1};
    if (auto* image = card->getComponent<eng::Image>()) image->color = grey;
    if (auto* listener = card->getComponent<CardClickListener>())
        if (auto* picture =
                listener->PlantImage ? listener->PlantImage->getComponent<eng::Image>() : nullptr)
            picture->color = grey;
    if (auto* button = card->getComponent<eng::Button>()) {
        button->interactable = false;
        button->transition = eng::Selectable::Transition::None;
        button->refreshLook();
    }
}

void setAnimFlag(const eng::Ref<eng::GameObject>& o, const char* flag) {
    auto* a = o ? o->getComponentInChildren<eng::Animator>(true) : nullptr;
    if (a && a->hasParameter(flag)) a->setBool(flag, true);
}

}  // namespace

bool ChooseCardManager::choosingAllowed(const LevelData& data, bool levelCompleted) {
    // Either the level's own flag or a completed level opens the chooser, but the forbidding flag
    // and ConveyorGame each override both: a completed conveyor level still gives false.
    return (data.一周目可选卡 || levelCompleted) && !data.禁止任何周目选卡 && !data.ConveyorGame;
}

bool ChooseCardManager::offered(int getLevel, int envType) {
    // This test comes first, so a plant of the Other environment is refused even when its getLevel
    // is -1, the value that skips the unlock check.
    if (envType == static_cast<int>(EnvironmentType::Other)) return false;
    return getLevel == -1 || LevelManagerStatic::IsUnlockedIn(getLevel, GameManagement::level);
}

void ChooseCardManager::awake() {
    instance = this;
    eng::Ref<ChooseCardManager> self(this);
    auto wire = [&](const eng::Ref<eng::GameObject>& o, void (ChooseCardManager::*fn)()) {
        if (auto* b = o ? o->getComponent<eng::Button>() : nullptr)
            b->onClick.add([self, fn] {
                // The callback holds a Ref and looks it up on each click, so a click that arrives
                // after the manager is gone does nothing.
                if (auto* m = self.get()) (m->*fn)();
            });
    };
    wire(ExitButton, &ChooseCardManager::ExitChoosingCard);
    wire(nextPageButton, &ChooseCardManager::NextPage);
    wire(lastPageButton, &ChooseCardManager::LastPage);
}

void ChooseCardManager::start() {
    showChooser(false);
    setShown(plantIntroduction, false);
    // pan() picks its leg by this flag, so it is cleared before the first run is started.
    FinishChoosing = false;
    StartChooseCard();
}

void ChooseCardManager::onDestroy() {
    // A newer manager may have put itself into instance in its awake(); the check keeps this one
    // from wiping that entry.
    if (instance == this) instance.reset();
}

void ChooseCardManager::StartChooseCard() {
    // Stops a pan still under way, so that two routines never pull the background in different
    // directions.
    if (panId_) stopRoutine(panId_);
    panId_ = startRoutine(pan());
}

eng::Routine ChooseCardManager::move(eng::Vec2 from, eng::Vec2 to) {
    // Twice the frame time per frame: each leg takes half of moveTime.
    double elapsed = 0;
    // With a moveTime of 0 or less the loop is skipped, which also avoids the division by zero,
    // and the background jumps straight to its goal.
    while (elapsed < moveTime) {
        const float t = std::clamp(static_cast<float>(elapsed / moveTime), 0.0f, 1.0f);
        if (background) background->setLocalPosition(from + (to - from) * t);
        elapsed += 2 * world().clock().deltaTime();
        co_await eng::nextFrame();
    }
    // The last step in the loop falls short of the goal, so the exact end is set here; the next
    // pan() takes its start from this position.
    if (background) background->setLocalPosition(to);
}

eng::Routine ChooseCardManager::pan() {
    co_await eng::wait(0.5);
    auto* gm = GameManagement::instance.get();
    const auto data = GameManagement::levelData;
    if (!gm || !gm->battleStarted() || !data) co_return;  // the battle refused to start

    // With moveDistance -583 and a background at x 0, the first run slides to -583 and keeps 0 as
    // the way back. If the player then chose cards, the second run starts at -583, skips the
    // outward leg and computes back as -583 + 583 = 0.
    const eng::Vec2 start = background ? background->localPosition() : eng::Vec2{};
    eng::Vec2 end = start;
    eng::Vec2 back = start;
    if (!FinishChoosing) {
        end = start + eng::Vec2{moveDistance, 0};
        co_await move(start, end);
    } else {
        back = start - eng::Vec2{moveDistance, 0};
    }
    // On the second run FinishChoosing is set, so the chooser is not opened again and control
    // falls through to the return leg.
    if (!FinishChoosing &&
        choosingAllowed(*data, LevelManagerStatic::IsLevelCompleted(GameManagement::level))) {
        showChooser(true);
        setShown(plantIntroduction, true);  // with its prompt until a card is pointed at
        setAnimFlag(SeedChooser_Background, "Start");
        // The slots come first because their number limits the picks and their rects place the
        // picked cards. choosing_ is set last, so OnCardClicked() ignores clicks until everything
        // stands.
        GenerateCards(kSlots);
        初始化待选择卡片(PlantStructManager::GetDataBaseLength());
        choosing_ = true;
        // Stays true after the chooser closes, unlike choosing_; ExitChoosingCard() uses it to
        // tell that there was a chooser to leave.
        opened_ = true;
        co_return;
    }
    co_await eng::wait(delayTime);
    co_await move(end, back);
    场景移动后();
}

void ChooseCardManager::showChooser(bool on) {
    setShown(seedBank, on);
    setShown(SeedChooser_Background, on);
    setShown(ExitButton, on);
    if (on) return;
    setShown(plantIntroduction, false);
    // The still plant stands in the world, not on the panel: it goes with the panel.
    if (auto* panel =
            plantIntroduction ? plantIntroduction->getComponent<PlantIntroduction>() : nullptr)
        PlantIntroduction::clearSpot(panel->plantSpawnLocation.get());
}

void ChooseCardManager::场景移动后() {
    if (auto* preview =
            showZombieManager ? showZombieManager->getComponent<ShowZombieManager>() : nullptr)
        preview->清除展示僵尸();
    // Set before the call below, so code run from 初始化游戏() already sees finished() as true.
    finished_ = true;
    if (auto* gm = GameManagement::instance.get()) gm->初始化游戏();
}

void ChooseCardManager::GenerateCards(int cardCount) {
    destroyChildren(cardGroup.get());
    availableCardPositions.clear();
    for (int i = 0; i < cardCount; ++i) {
        auto* slot =
            spawnAt(world(), 卡片背景, cardGroup.get(), {static_cast<float>(i * cardWidth), 0});
        if (auto* r = rectOf(slot)) {
            // Slots sit on the bank's middle line, as the battle's cards do.
            r->anchorMin = r->anchorMax = {0, 0.5f};
            r->pivot = {0, 0.5f};
        }
        // A slot that could not be spawned is left out, which lowers the number of cards that can
        // be picked, since OnCardClicked() compares against this list.
        if (slot) availableCardPositions.emplace_back(slot);
    }
    // For 13 slots of 43 the group is 13 * 43 - 1 = 558 wide, and the bank around it 558 + 78 =
    // 636.
    const float groupWidth = static_cast<float>(cardCount * cardWidth - 1);
    if (auto* r = rectOf(cardGroup.get())) r->setWidth(groupWidth);
    if (auto* r = rectOf(seedBank.get())) r->setWidth(groupWidth + additionalWidth);
}

// Returns the page at a zero-based index, adding pages until it exists: with two pages, index 2
// creates "Page3". The result is null when there is no first page to take the parent and layout
// from.
eng::GameObject* ChooseCardManager::page(int index) {
    while (static_cast<int>(Pages.size()) <= index) {
        // More plants than the scene has pages for: a new page over the first one.
        eng::GameObject* first = Pages.empty() ? nullptr : Pages.front().get();
        if (!first) return nullptr;
        auto* extra =
            world().createObject("Page" + std::to_string(Pages.size() + 1), first->parent());
        auto* r = extra->addComponent<eng::RectTransform>();
        if (auto* model = rectOf(first)) {
            r->anchorMin = model->anchorMin;
            r->anchorMax = model->anchorMax;
            r->pivot = model->pivot;
            r->anchoredPosition = model->anchoredPosition;
            r->sizeDelta = model->sizeDelta;
        }
        extra->setSiblingIndex(Pages.back()->siblingIndex() + 1);
        Pages.emplace_back(extra);
    }
    return Pages[static_cast<size_t>(index)].get();
}

void ChooseCardManager::初始化待选择卡片(int /*cardCount*/) {
    for (auto& p : Pages) destroyChildren(p.get());
    waitingCards.clear();
    selectedCards.clear();
    originalPositions.clear();
    allCards_.clear();
    offeredCount_ = 0;
    nowPage = 0;
    CardPage = 0;
    auto fillWithSlots = [this](eng::GameObject* p) {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                spawnAt(world(), 卡片背景, p, gridPlace(c, r, cardWidth));
    };
    // The empty slots go in before any card, so they come earlier among the page's children than
    // the cards laid over them.
    for (auto& p : Pages) fillWithSlots(p.get());

    int column = 0;
    int row = 0;
    for (const auto& plant : PlantStructManager::PlantStructDatabase()) {
        if (!offered(plant.GetLevel, static_cast<int>(plant.envType))) continue;
        const size_t pagesBefore = Pages.size();
        eng::GameObject* p = page(CardPage);
        if (!p) break;
        // Only a page just added by page() needs its slots here; the others were filled above.
        if (Pages.size() != pagesBefore) fillWithSlots(p);
        const eng::Vec2 at = gridPlace(column, row, cardWidth);
        // Two cards share each place. The placeholder stays on the page, while the live one,
        // spawned after it, is what the player clicks and what moves to the bank.
        auto* placeholder = spawnAt(world(), 卡片, p, at);
        auto* live = spawnAt(world(), 卡片, p, at);
        if (!placeholder || !live) {
            eng::log::warn("Seed chooser: no chooser card template");
            break;
        }
        placeholder->setName("Placeholder-" + plant.plantName);
        live->setName("ChooserCard-" + plant.plantName);
        if (auto* l = placeholder->getComponent<CardClickListener>()) l->Initialize(this, plant);
        if (auto* l = live->getComponent<CardClickListener>()) l->Initialize(this, plant);
        greyOut(placeholder);
        waitingCards.emplace_back(live);
        allCards_.emplace_back(live);
        ++offeredCount_;
        // Fills a row, then the next row, then the next page: 6 * 5 = 30 cards fit on one, so the
        // 31st offered plant lands at column 0, row 0 of page index 1.
        if (++column == kColumns) {
            column = 0;
            if (++row == kRows) {
                row = 0;
                ++CardPage;
            }
        }
        showPage(nowPage);
    }
    showPage(nowPage);
}

bool ChooseCardManager::isSelected(const eng::GameObject* card) const {
    return std::any_of(selectedCards.begin(), selectedCards.end(),
                       [card](const auto& c) { return c.get() == card; });
}

bool ChooseCardManager::onShownPage(const eng::GameObject* card) const {
    if (nowPage < 0 || nowPage >= static_cast<int>(Pages.size())) return false;
    const eng::GameObject* shown = Pages[static_cast<size_t>(nowPage)].get();
    return shown && card->isChildOf(shown);
}

// Switches the cards and slots on and off one by one instead of the pages themselves, because a
// picked card is still a child of its page and must stay visible in the bank whichever page is
// shown.
void ChooseCardManager::showPage(int shown) {
    for (size_t i = 0; i < Pages.size(); ++i) {
        eng::GameObject* p = Pages[i].get();
        if (!p) continue;
        for (size_t k = 0; k < p->childCount(); ++k) {
            eng::GameObject* child = p->child(k);
            if (isSelected(child)) continue;
            child->setActive(static_cast<int>(i) == shown);
        }
    }
    rebuildPageText();
}

void ChooseCardManager::rebuildPageText() {
    auto* label = pageText ? pageText->getComponent<eng::Label>() : nullptr;
    if (!label) return;
    const int count = pagesInUse();
    label->text = std::to_string(nowPage + 1) + " / " + std::to_string(count);
}

void ChooseCardManager::placeOnSlot(eng::GameObject* card, size_t slot) {
    auto* r = rectOf(card);
    auto* parent = rectOf(card->parent());
    auto* target =
        slot < availableCardPositions.size() ? rectOf(availableCardPositions[slot].get()) : nullptr;
    if (!r || !parent || !target) return;
    // The offset runs from the parent's top-left corner to the slot's, y + h being the top edge. A
    // slot with left 100 and top 500 under a page with left 300 and top 400 gives {-200, 100}.
    const eng::Rect t = target->rect();
    const eng::Rect p = parent->rect();
    // The same anchors and pivot as in spawnAt(), so a position saved in originalPositions still
    // fits when the card goes back.
    r->anchorMin = r->anchorMax = r->pivot = {0, 1};
    r->anchoredPosition = {t.x - p.x, (t.y + t.h) - (p.y + p.h)};
}

void ChooseCardManager::OnCardClicked(CardClickListener* clickedCard) {
    eng::log::info("点击卡片");
    if (!choosing_ || !clickedCard) return;
    eng::GameObject* card = &clickedCard->gameObject();
    // A click on a picked card returns it; a click on any other card picks it if a slot is free.
    if (isSelected(card)) {
        if (auto* r = rectOf(card)) {
            auto it = originalPositions.find(card);
            if (it != originalPositions.end()) r->anchoredPosition = it->second;
        }
        // Empty refs are dropped along with the card, because placeOnSlot() below reads the parent
        // of each remaining card without a null check.
        std::erase_if(selectedCards, [card](const auto& c) { return !c || c.get() == card; });
        waitingCards.emplace_back(card);
        // The player may have turned the page since picking the card; it then goes back to a
        // hidden page and must be hidden as well.
        if (!onShownPage(card)) card->setActive(false);
        // Closes the gap: with cards on slots 0, 1 and 2, returning the one on slot 1 moves the
        // last from slot 2 to slot 1.
        for (size_t i = 0; i < selectedCards.size(); ++i) placeOnSlot(selectedCards[i].get(), i);
        eng::log::info("回收卡片");
        return;
    }
    if (selectedCards.size() >= availableCardPositions.size()) return;
    // Saved before placeOnSlot() overwrites the position; the return branch above reads it back.
    if (auto* r = rectOf(card)) originalPositions[card] = r->anchoredPosition;
    // The count before the card is added is the index of the first free slot, so the card joins
    // selectedCards only afterwards.
    placeOnSlot(card, selectedCards.size());
    selectedCards.emplace_back(card);
    std::erase_if(waitingCards, [card](const auto& c) { return !c || c.get() == card; });
    eng::log::info("放置卡片");
}

void ChooseCardManager::ShowPlantInfro(CardClickListener* card) {
    if (!card) return;
    auto* panel =
        plantIntroduction ? plantIntroduction->getComponent<PlantIntroduction>() : nullptr;
    if (!panel) return;
    plantIntroduction->setActive(true);
    const auto& p = card->plant_Struct;
    panel->ShowIntroduction(p.ChineseName, p.briefIntroduction, "Prefabs/Plants/" + p.plantName);
}

// The first press closes the chooser and starts the way back; a later one only writes the picks
// again.
void ChooseCardManager::ExitChoosingCard() {
    if (!opened_) return;  // the button only exists once the chooser has opened
    if (!FinishChoosing) {
        eng::log::info("结束选卡");
        choosing_ = false;
        StartChooseCard();
        // Setting this after StartChooseCard() is early enough, as pan() waits half a second
        // before it reads the flag.
        FinishChoosing = true;
        setAnimFlag(SeedChooser_Background, "End");
        showChooser(false);
    }
    RoadCards();
}

// Replaces the level's card list with the picked plants in slot order; with no pick the list ends
// up empty. The saved selection is cleared even when there is no level data.
void ChooseCardManager::RoadCards() {
    auto data = GameManagement::levelData;
    StaticThingsManagement::保存上次选择卡牌.clear();
    if (!data) return;
    data->plantCards.clear();
    for (auto& c : selectedCards) {
        auto* listener = c ? c->getComponent<CardClickListener>() : nullptr;
        if (listener) data->plantCards.push_back(listener->plant_Struct.plantName);
    }
    for (auto& c : selectedCards) StaticThingsManagement::保存上次选择卡牌.push_back(c);
}

// Rounds up to whole pages: 30 plants give 59 / 30 = 1, 31 give 60 / 30 = 2. CardPage would not
// do, since it already stands at 1 after exactly 30. No plants still count as one page, and the
// inner max keeps the clamp's bounds in order when Pages is empty.
int ChooseCardManager::pagesInUse() const {
    const int filled = (offeredCount_ + kColumns * kRows - 1) / (kColumns * kRows);
    return std::clamp(filled, 1, std::max(1, static_cast<int>(Pages.size())));
}

void ChooseCardManager::NextPage() {
    if (Pages.empty()) return;
    const int count = pagesInUse();
    nowPage = (nowPage + 1) % count;
    showPage(nowPage);
}

void ChooseCardManager::LastPage() {
    if (Pages.empty()) return;
    const int count = pagesInUse();
    // Adding count keeps the left side from going negative, as -1 % 2 is -1 in C++: from page 0 of
    // 2 this gives (0 - 1 + 2) % 2 = 1.
    nowPage = (nowPage - 1 + count) % count;
    showPage(nowPage);
}

LAWN_COMPONENT(ChooseCardManager)
LAWN_STATICS(ChooseCardManager)
