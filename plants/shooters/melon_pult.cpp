/*
 * Picks targets for the lobbers and hands freshly spawned projectiles to lob::launch. MelonPult
 * takes one target from its detection region, while Apple casts three lines and may throw at each.
 * MultiImagePlant beneath them switches between cold, warm and normal by tinting the tagged
 * sprites and changing the animation rate.
 */
#include "plants/shooters/melon_pult.h"

#include <array>

#include "plants/shooters/lob.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"
#include "zombies/zombie.h"

namespace {
constexpr eng::Color kWhite{1, 1, 1, 1};
constexpr eng::Color kColdTint{0.33f, 0.54f, 1, 1};
constexpr std::array<float, 3> kAppleLines{-0.8f, 0.0f, 0.8f};

const std::string* pick(const std::vector<std::string>& bullets) {
    // Null tells the caller to skip the shot, as there is no index to draw from an empty list.
    if (bullets.empty()) return nullptr;
    return &bullets[eng::rng().range(0, static_cast<int>(bullets.size()))];
}
}  // namespace

void MultiImagePlant::tintParts(eng::Color c) {
    std::vector<eng::SpriteRenderer*> renderers;
    gameObject().getComponentsInChildren(renderers, true);
    for (auto* r : renderers)
        if (r->gameObject().compareTag("Plant")) r->color = c;
}

void MultiImagePlant::cold() {
    // Only a Normal plant can be chilled: a Warm one is immune, and a Cold one does not restart
    // its timer.
    if (state != PlantState::Normal) return;
    state = PlantState::Cold;
    AudioManager::PlaySoundEffect(Sfx::PlantFrozen);
    tintParts(kColdTint);
    setAnimationRate(0.5f);
    // Clears a call left from an earlier chill, so that one coldHurt is pending at a time.
    cancelInvoke("coldHurt");
    invoke("coldHurt", 1.0, [this] { coldHurt(); });
}

void MultiImagePlant::warm() {
    // Counts the warming sources. The first takes the count from 0 to 1 and warms the plant; a
    // second only makes it 2.
    if (warmSource++ != 0) return;
    state = PlantState::Warm;
    tintParts(kWhite);
    setAnimationRate(1);
}

void MultiImagePlant::normal() {
    state = PlantState::Normal;
    tintParts(kWhite);
    setAnimationRate(1);
}

void MelonPult::start() {
    MultiImagePlant::start();
    castEndPoint = {kCastEndX, gameObject().position().y};
}

void MelonPult::initialize(PlantGrid* grid, const std::string& sortingLayer, int sortingOrder) {
    MultiImagePlant::initialize(grid, sortingLayer, sortingOrder);
    castEndPoint = {kCastEndX, gameObject().position().y};
}

// The empty body replaces the inherited one, so state, tint, animation rate and the coldHurt timer
// stay untouched.
void MelonPult::cold() {}
void MelonPult::beforeDie() {}

eng::GameObject* MelonPult::chooseTarget() {
    std::vector<eng::Ref<eng::GameObject>>* list = lob::regionList(detectZombieRegion.get());
    if (!list) return nullptr;
    // Dead references have to go first, because the loop below dereferences each entry.
    std::erase_if(*list, [](const eng::Ref<eng::GameObject>& z) { return !z; });
    eng::GameObject* best = nullptr;
    // Smallest x wins, and on a tie the earlier entry stays. Walkers at 5.2, 3.1 and 4.0 give the
    // one at 3.1.
    for (const auto& z : *list)
        if (!best || z->position().x < best->position().x) best = z.get();
    return best;
}

void MelonPult::fireEvent() {
    eng::GameObject* target = chooseTarget();
    // The row is tested after the choice, so a leftmost walker of another row means no shot at
    // all.
    if (!target || lob::rowOf(*target) != row) return;
    const std::string* tmpl = pick(bullets);
    if (!tmpl) return;
    eng::Vec2 at = Melon ? Melon->position() : gameObject().position();
    if (eng::GameObject* shot = world().spawn(*tmpl, at, 0))
        lob::launch(*shot, *target, *this, row);
}

void Apple::awake() {
    MultiImagePlant::awake();
    if (plantStruct.plantName.empty()) 血量 = ownHP;
}

void Apple::start() {
    MultiImagePlant::start();
    castEndPoint = {kCastEndX, gameObject().position().y};
}

// Each line throws at its first eligible walker, so one walker crossed by two lines can draw two
// apples. An empty bullets list ends the whole volley.
void Apple::fireEvent() {
    eng::Vec2 from = gameObject().position();
    uint32_t mask = eng::layerMask({"Zombie"});
    for (float off : kAppleLines) {
        auto hits = world().physics().linecastAll({from.x, from.y + off},
                                                  {kCastEndX, castEndPoint.y + off}, mask);
        for (const eng::RayHit& hit : hits) {
            eng::GameObject& obj = hit.collider->gameObject();
            // Walker behaviour is enough here, whatever the tag.
            auto* walker = obj.getComponent<Zombie>();
            if (!walker) continue;
            int walkerRow = walker->pos_row;
            // For row 2 this lets rows 1, 2 and 3 through.
            if (walkerRow < row - 1 || walkerRow > row + 1) continue;
            const std::string* tmpl = pick(bullets);
            if (!tmpl) return;
            eng::Vec2 at = ShootPoint ? ShootPoint->position() : from;
            if (eng::GameObject* shot = world().spawn(*tmpl, at, 0))
                lob::launch(*shot, obj, *this, walkerRow);
            break;
        }
    }
}

LAWN_COMPONENT(MultiImagePlant)
LAWN_COMPONENT(MelonPult)
LAWN_COMPONENT(Apple)
