/*
 * Lists the walkers inside a plant's trigger box and turns that list into the plant's "Attack"
 * parameter. As a flag it goes up on entry and down when the list empties; as a trigger it is
 * fired by a routine while a walker is listed. The parameter's kind must therefore be known before
 * the routine is started. Walkers can also turn stale without leaving the box, so the lists are
 * pruned, and a change counter spares that work while nothing has changed.
 */
#include "plants/detection/detect_zombie_region.h"

#include <algorithm>
#include <cmath>

#include "plants/plant.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "zombies/zombie.h"

namespace detection {

bool isStale(eng::GameObject* obj) {
    if (!obj || obj->destroyed()) return true;
    auto* z = obj->getComponent<Zombie>();
    return !z || !z->alive || z->dying || z->debuff.魅惑;
}

// Adding the two counters gives one value to compare; while both only grow, a step in either
// changes the sum.
uint64_t staleMark() { return eng::detail::destroyMarks + walker_flags::changes; }

Plant* owningPlant(const eng::Ref<eng::GameObject>& myPlant, const eng::GameObject& region) {
    // A myPlant that is set but has no Plant gives null; the objects above the region are not
    // tried then.
    if (auto* p = myPlant.get()) return p->getComponent<Plant>();
    return region.getComponentInParent<Plant>();
}

size_t IdentitySet::home(const void* p) const {
    // Fibonacci hashing of the address; allocations are aligned, so its low bits say little.
    const auto h = (reinterpret_cast<uintptr_t>(p) >> 4) * uint64_t{0x9E3779B97F4A7C15};
    // The mask replaces a modulo and works only for a power of two: 16 slots give mask 15. The
    // table must not be empty here, which is why contains checks first and insert grows first.
    return static_cast<size_t>(h >> 32) & (slots_.size() - 1);
}

bool IdentitySet::contains(const void* p) const {
    if (slots_.empty()) return false;
    // The walk wraps round at the end and is sure to stop, because insert keeps at least half of
    // the slots empty.
    for (size_t i = home(p);; i = (i + 1) & (slots_.size() - 1)) {
        if (slots_[i] == p) return true;
        if (!slots_[i]) return false;
    }
}

bool IdentitySet::insert(const void* p) {
    if (!p) return false;
    // Growth comes before the table would be more than half full: 16 slots take 8 entries, and for
    // the ninth 2 * 9 = 18 exceeds 16, so the table doubles to 32. An empty set starts at 16.
    if (2 * (size_ + 1) > slots_.size()) {
        std::vector<const void*> old(std::max<size_t>(16, 2 * slots_.size()), nullptr);
        // After the swap slots_ is the larger, empty table and old holds the entries. Putting them
        // back cannot trigger another growth, as they fill at most a quarter of it.
        old.swap(slots_);
        size_ = 0;
        for (const void* q : old)
            if (q) insert(q);
    }
    size_t i = home(p);
    for (; slots_[i]; i = (i + 1) & (slots_.size() - 1))
        if (slots_[i] == p) return false;
    slots_[i] = p;
    ++size_;
    return true;
}

void IdentitySet::clear() {
    // The slots are emptied but kept, so refilling the set needs no new allocation.
    std::fill(slots_.begin(), slots_.end(), nullptr);
    size_ = 0;
}

}  // namespace detection

namespace {

void setAttackFlag(Plant* p, bool on) {
    if (!p || !p->animator) return;
    // Only a Bool is written, so calls for a plant whose "Attack" is a trigger have no effect.
    if (p->animator->hasParameter("Attack", eng::anim::ParamKind::Bool))
        p->animator->setBool("Attack", on);
}

}  // namespace

// ---------------------------------------------------------------- DetectZombieRegion

Plant* DetectZombieRegion::plant() const { return detection::owningPlant(myPlant, gameObject()); }

void DetectZombieRegion::detectAttackKind() {
    auto* p = plant();
    plantAnimator = eng::Ref<eng::Animator>(p ? p->animator.get() : nullptr);
    if (!plantAnimator && p) plantAnimator = eng::Ref(p->getComponent<eng::Animator>());
    isTriggerAttack = false;
    if (!plantAnimator) {
        eng::log::warn("检测区域: 植物没有 Animator");
        return;
    }
    if (const auto* c = plantAnimator->controllerData()) {
        int i = c->findParameter("Attack");
        if (i >= 0 && c->parameters[i].kind == eng::anim::ParamKind::Trigger)
            isTriggerAttack = true;
    }
}

void DetectZombieRegion::resizeBox() {
    auto* box = myCollider.get();
    auto* p = plant();
    if (!box || !p) return;
    // A plant standing beyond the entry line gets an empty box rather than a negative one.
    float width = std::max(0.0f, detection::kLawnRightEdge - p->gameObject().position().x);
    // The offset of half the width puts the box's left edge at the region's origin: at x = 1.3 and
    // scale 1 the width is 4.0 and the offset 2.0.
    box->size = {width, box->size.y};
    box->offset = {width / 2, 0};
}

void DetectZombieRegion::restartBox() {
    if (auto* box = myCollider.get()) {
        box->setEnabled(false);
        box->setEnabled(true);
    }
}

void DetectZombieRegion::startRepeating() {
    if (!isTriggerAttack) return;
    // Trigger reports come with the next physics step; a walker already standing in the box
    // must count for the first check, which is due now.
    if (auto* box = myCollider.get(); box && box->enabled()) {
        // Box sizes are local, the query wants world units. A mirrored object has a negative
        // scale, hence the absolute values.
        eng::Vec2 scale = box->gameObject().lossyScale();
        eng::Vec2 size{box->size.x * std::abs(scale.x), box->size.y * std::abs(scale.y)};
        for (auto* c : world().physics().overlapBoxAll(box->worldCenter(), size,
                                                       box->gameObject().rotation()))
            if (c != box) onTriggerEnter(*c);
    }
    startRoutine(重复攻击());
}

void DetectZombieRegion::start() {
    if (!myCollider) myCollider = eng::Ref(getComponent<eng::BoxCollider>());
    detectAttackKind();
    resizeBox();
    if (auto* box = myCollider.get()) box->setEnabled(true);
    startRepeating();
}

void DetectZombieRegion::重新计算区域() {
    if (!myCollider) myCollider = eng::Ref(getComponent<eng::BoxCollider>());
    resizeBox();
    // The box is off while the list is cleared and on again afterwards, so walkers still inside
    // can enter an empty list. In flag mode the first of them raises "Attack" again.
    if (auto* box = myCollider.get()) box->setEnabled(false);
    if (!isTriggerAttack) StopAttack();
    zombiesInRegion.clear();
    listed_.clear();
    if (auto* box = myCollider.get()) box->setEnabled(true);
}

bool DetectZombieRegion::pruneStale() {
    // Each frame and at every walker that enters: the whole list only when something changed.
    const uint64_t mark = detection::staleMark();
    // An unchanged mark proves only that nothing turned stale since the last pass. An entry
    // already stale when it was listed had its change counted earlier, so mayHoldStale_ has to
    // force a pass for it.
    if (mark == prunedMark_ && !mayHoldStale_) return false;
    prunedMark_ = mark;
    mayHoldStale_ = false;
    auto before = zombiesInRegion.size();
    std::erase_if(zombiesInRegion,
                  [](const eng::Ref<eng::GameObject>& r) { return detection::isStale(r.get()); });
    return zombiesInRegion.size() != before;
}

void DetectZombieRegion::update() {
    // A walker that dies inside the box sends no leave report; without this the flag stays up.
    if (!isTriggerAttack && pruneStale() && zombiesInRegion.empty()) StopAttack();
}

void DetectZombieRegion::onTriggerEnter(eng::Collider& other) {
    auto* obj = &other.gameObject();
    auto* z = walkerOf(obj);
    if (!z || !IsZombieInRow(z) || z->debuff.魅惑) return;
    pruneStale();
    // One listed before may have left since: only then is the list searched.
    if (listed_.insert(obj) ||
        std::find(zombiesInRegion.begin(), zombiesInRegion.end(), obj) == zombiesInRegion.end()) {
        zombiesInRegion.emplace_back(obj);
        // walkerOf turned away the destroyed and the test above the charmed.
        if (!z->alive || z->dying) mayHoldStale_ = true;
    }
    // Leavers stay in listed_, so it is rebuilt once they outweigh the list. With 10 walkers
    // listed the limit is 52, and the 53rd identity sets off the rebuild.
    if (listed_.size() > 2 * zombiesInRegion.size() + 32) {
        listed_.clear();
        for (auto& r : zombiesInRegion)
            if (auto* o = r.get()) listed_.insert(o);
    }
    if (!isTriggerAttack) TriggerAttack();
}

void DetectZombieRegion::onTriggerExit(eng::Collider& other) {
    eng::Ref<eng::GameObject> ref(&other.gameObject());
    // The address remains in listed_; if the walker returns, insert reports it as known and the
    // search of the list finds it missing.
    std::erase(zombiesInRegion, ref);
    pruneStale();
    if (!isTriggerAttack && zombiesInRegion.empty()) StopAttack();
}

void DetectZombieRegion::TriggerAttack() { setAttackFlag(plant(), true); }
void DetectZombieRegion::StopAttack() { setAttackFlag(plant(), false); }

bool DetectZombieRegion::IsZombieInRow(Zombie* zombieGeneric) const {
    auto* p = plant();
    return zombieGeneric && p && zombieGeneric->pos_row == p->row;
}

eng::Routine DetectZombieRegion::重复攻击() {
    for (;;) {
        pruneStale();
        if (!zombiesInRegion.empty())
            if (auto* a = plantAnimator.get()) a->setTrigger("Attack");
        // The interval is read anew each round, so a changed attackSpeed counts from the next wait
        // on.
        co_await eng::wait(attackInterval());
    }
}

LAWN_COMPONENT(DetectZombieRegion)

// ---------------------------------------------------------------- StaticDetecter

void StaticDetecter::start() {
    if (!myCollider) myCollider = eng::Ref(getComponent<eng::BoxCollider>());
    detectAttackKind();
    if (auto* box = myCollider.get()) box->setEnabled(true);
    startRepeating();
}

void StaticDetecter::重新计算区域() {
    if (!myCollider) myCollider = eng::Ref(getComponent<eng::BoxCollider>());
    if (auto* box = myCollider.get()) box->setEnabled(false);
    StopAttack();
    // The base's private listed_ keeps its entries. A walker that enters again is still listed,
    // because onTriggerEnter then searches the emptied list.
    zombiesInRegion.clear();
    if (auto* box = myCollider.get()) box->setEnabled(true);
}

LAWN_COMPONENT(StaticDetecter)

// ---------------------------------------------------------------- DetectZombie3Row

Plant* DetectZombie3Row::plant() const { return detection::owningPlant(myPlant, gameObject()); }

void DetectZombie3Row::start() {
    if (!myCollider) myCollider = eng::Ref(getComponent<eng::BoxCollider>());
    auto* box = myCollider.get();
    auto* p = plant();
    if (box && p) {
        float width = std::max(0.0f, detection::kLawnRightEdge - p->gameObject().position().x);
        box->size = {width, box->size.y};
        box->offset = {width / 2, 0};
    }
    if (box) box->setEnabled(true);
}

void DetectZombie3Row::setAttack(bool on) { setAttackFlag(plant(), on); }

void DetectZombie3Row::pruneStale() {
    const uint64_t mark = detection::staleMark();
    if (mark == prunedMark_ && !mayHoldStale_) return;
    prunedMark_ = mark;
    mayHoldStale_ = false;
    bool dropped = false;
    for (auto it = refs_.begin(); it != refs_.end();) {
        auto* obj = it->get();
        if (obj && !detection::isStale(obj)) {
            ++it;
            continue;
        }
        dropped = true;
        it = refs_.erase(it);
    }
    if (!dropped) return;
    // A destroyed object's Ref no longer yields the address to erase, so the set is rebuilt from
    // the Refs that survived.
    zombiesInRange.clear();
    for (auto& r : refs_) zombiesInRange.insert(r.get());
    if (zombiesInRange.empty()) setAttack(false);
}

void DetectZombie3Row::update() { pruneStale(); }

void DetectZombie3Row::onTriggerEnter(eng::Collider& other) {
    auto* obj = &other.gameObject();
    auto* z = walkerOf(obj);
    auto* p = plant();
    // A plant in row 2 accepts rows 1 to 3.
    if (!z || !p || z->pos_row < p->row - 1 || z->pos_row > p->row + 1) return;
    pruneStale();
    if (zombiesInRange.insert(obj).second) {
        refs_.emplace_back(obj);
        // Charmed walkers are not turned away above, so the full test decides whether the next
        // pass must look.
        if (detection::isStale(obj)) mayHoldStale_ = true;
    }
    // Only a lone walker needs to raise the flag; with more listed it is already up.
    if (zombiesInRange.size() == 1) setAttack(true);
}

void DetectZombie3Row::onTriggerExit(eng::Collider& other) {
    auto* obj = &other.gameObject();
    if (!obj->compareTag("Zombie") || !zombiesInRange.count(obj)) return;
    zombiesInRange.erase(obj);
    std::erase(refs_, eng::Ref<eng::GameObject>(obj));
    if (zombiesInRange.empty()) setAttack(false);
}

LAWN_COMPONENT(DetectZombie3Row)
