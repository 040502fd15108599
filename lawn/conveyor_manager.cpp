/*
 * Supplies cards on a timer and lets them queue along a belt. SpawnCards() calls spawnOne() after
 * each interval, which draws a plant from the level's list and starts a MoveCard() routine for the
 * new card. activeCards and moveRoutines run in parallel, with a card and its routine at the same
 * index, so both must be changed together. ConveyorTread is independent of the cards and only
 * scrolls the belt's surface.
 */
#include "lawn/conveyor_manager.h"

#include <algorithm>
#include <cmath>

#include "battle/game_management.h"
#include "lawn/card.h"
#include "plants/plant_struct.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/statics.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace {
eng::RectTransform* rectOf(const eng::GameObject* o) {
    return o ? o->getComponent<eng::RectTransform>() : nullptr;
}
float gap(eng::Vec2 a, eng::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

void ConveyorManager::awake() { instance = this; }

void ConveyorManager::start() { startRoutine(SpawnCards()); }

void ConveyorManager::onDestroy() {
    if (instance == this) instance.reset();
}

eng::Vec2 ConveyorManager::beltPosition(const eng::GameObject* card) const {
    auto* r = rectOf(card);
    return r ? r->anchoredPosition / unitsPerWorld : eng::Vec2{};
}

void ConveyorManager::setBeltPosition(eng::GameObject* card, eng::Vec2 p) const {
    if (auto* r = rectOf(card)) r->anchoredPosition = p * unitsPerWorld;
}

// The end of the belt as seen from spawnPoint, whose children the cards are.
eng::Vec2 ConveyorManager::targetPosition() const {
    auto* from = rectOf(spawnPoint.get());
    auto* to = rectOf(targetPoint.get());
    if (!from || !to) return {};
    const eng::Rect a = from->rect();
    const eng::Rect b = to->rect();
    // The distance between the two rects' corners, turned into world units: a target 806.25 canvas
    // units to the left of spawnPoint gives x = -10.
    return eng::Vec2{b.x - a.x, b.y - a.y} / unitsPerWorld;
}

eng::Routine ConveyorManager::SpawnCards() {
    for (;;) {
        co_await eng::wait(spawnInterval);
        spawnOne();
    }
}

void ConveyorManager::spawnOne() {
    // Counts only refs that still resolve, so a card destroyed without RemoveCard() does not go on
    // taking up room.
    const auto onBelt = std::count_if(activeCards.begin(), activeCards.end(),
                                      [](const auto& c) { return static_cast<bool>(c); });
    if (static_cast<size_t>(onBelt) >= kMaxCards) return;
    const auto& data = GameManagement::levelData;
    if (!data || data->plantCards.empty()) {
        eng::log::warn("plantCards 列表为空或为 null，无法选取卡片！");
        return;
    }
    const auto& names = data->plantCards;
    // Each draw is independent of the last, so the same plant can come several times in a row.
    const std::string& name =
        names[static_cast<size_t>(eng::rng().range(0, static_cast<int>(names.size())))];
    eng::log::info("选中的卡片是: " + name);

    auto* obj = cardTemplate.empty() ? nullptr : world().spawn(cardTemplate, spawnPoint.get());
    Card* card = obj ? obj->getComponent<Card>() : nullptr;
    if (!card) {
        eng::log::warn("Conveyor: no card template");
        if (obj) world().destroy(obj);
        return;
    }
    obj->setName("BeltCard-" + name);
    if (auto* r = rectOf(obj)) {
        r->anchorMin = r->anchorMax = {0, 0.5f};
        r->pivot = {0, 0.5f};
    }
    setBeltPosition(obj, {0, 0});
    card->PlantStruct = PlantStructManager::GetCardStructByName(name);
    // If the lookup returns a struct without a name, the card still carries the name that was
    // drawn.
    if (card->PlantStruct.plantName.empty()) card->PlantStruct.plantName = name;
    card->ConveyorInitialize(&gameObject());
    activeCards.emplace_back(obj);
    moveRoutines.push_back(
        startRoutine(MoveCard(eng::Ref<eng::GameObject>(obj), targetPosition())));
}

eng::Routine ConveyorManager::MoveCard(eng::Ref<eng::GameObject> card, eng::Vec2 target) {
    for (;;) {
        // Looked up afresh each frame, because the card can be destroyed while the routine is
        // suspended.
        eng::GameObject* self = card.get();
        if (!self) co_return;  // planted and gone
        const eng::Vec2 at = beltPosition(self);
        if (gap(at, target) <= kArrived) co_return;
        bool blocked = false;
        for (const auto& other : activeCards) {
            eng::GameObject* o = other.get();
            if (!o || o == self) continue;
            const eng::Vec2 p = beltPosition(o);
            // Only a card with a smaller x, nearer the end, can block. With this card at -2.5, one
            // at -3 is 0.5 away, under kQueueGap, so this one waits; at -3.2 the gap is 0.7 and it
            // moves. The strict comparison keeps two cards at the same x from blocking each other.
            if (p.x < at.x && gap(p, at) < kQueueGap) {
                blocked = true;
                break;
            }
        }
        if (!blocked) {
            const float step = moveSpeed * static_cast<float>(world().clock().deltaTime());
            const float left = gap(at, target);
            // Lands on the target when the rest is shorter than one step, so the card cannot
            // overshoot. At speed 2 and a frame of 0.02 s a step is 0.04.
            setBeltPosition(self, left <= step ? target : at + (target - at) * (step / left));
        }
        co_await eng::nextFrame();
    }
}

void ConveyorManager::RemoveCard(eng::GameObject* card) {
    for (size_t i = 0; i < activeCards.size(); ++i) {
        if (activeCards[i].get() != card) continue;
        if (i < moveRoutines.size()) {
            // The routine is stopped and its entry erased along with the card's, otherwise the
            // later indices of the two lists would no longer match.
            stopRoutine(moveRoutines[i]);
            moveRoutines.erase(moveRoutines.begin() + static_cast<std::ptrdiff_t>(i));
        }
        activeCards.erase(activeCards.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    if (card) world().destroy(card);
    eng::log::info("Card has been used and removed.");
}

void ConveyorManager::RearrangeCards() {
    const eng::Vec2 end = targetPosition();
    for (size_t i = 0; i < activeCards.size(); ++i)
        if (auto* c = activeCards[i].get())
            setBeltPosition(c, {cardWidth / unitsPerWorld * static_cast<float>(i), end.y});
}

void ConveyorTread::update() {
    auto* r = rectOf(strip.get());
    // A tile width of 0 would make fmod() return NaN, which would then stay in offset_.
    if (!r || tileWidth <= 0) return;
    // Wrapping by one tile is not visible because the tread repeats. With a tile of 52.8, an
    // offset of 52 and a frame of 0.02 s, 52 + 3.225 = 55.225 wraps to 2.425.
    offset_ =
        std::fmod(offset_ + speed * static_cast<float>(world().clock().deltaTime()), tileWidth);
    r->anchoredPosition.x = -offset_;
}

LAWN_COMPONENT(ConveyorManager)
LAWN_COMPONENT(ConveyorTread)
LAWN_STATICS(ConveyorManager)
