#pragma once
// Detection regions: trigger boxes that watch for walkers and drive the owning plant's "Attack"
// parameter. The region decides when a plant attacks; the plant's attack animation decides what
// the attack does.
#include <cstdint>
#include <set>
#include <vector>

#include "platform/animation.h"
#include "platform/objects.h"
#include "platform/physics.h"
#include "platform/time.h"

class Plant;
class Zombie;

namespace detection {
// Walkers enter the lawn at this x; plant-wide regions reach from the plant to here.
constexpr float kLawnRightEdge = 5.3f;
// A listed walker that can no longer decide anything: gone, dead or dying, or charmed.
bool isStale(eng::GameObject* obj);
// Moves whenever a listed walker may have turned stale (an object or component destroyed, a
// walker's life, dying or charm changed): a list checked at one value needs no look until the
// next.
uint64_t staleMark();
// The owning plant: `myPlant` when set, else the nearest plant on this object or above it.
Plant* owningPlant(const eng::Ref<eng::GameObject>& myPlant, const eng::GameObject& region);

// Object identities, only ever added to or cleared: open addressing in one array, so a crowd
// walking in costs no allocation per walker.
class IdentitySet {
  public:
    bool contains(const void* p) const;
    bool insert(const void* p);  // false when it was there already
    void clear();
    size_t size() const { return size_; }

  private:
    size_t home(const void* p) const;
    std::vector<const void*> slots_;  // null: empty; the size is a power of two
    size_t size_ = 0;
};
}  // namespace detection

// The plant's row from the plant to the lawn's right edge; "Attack" as a flag, or as a trigger
// fired every `attackInterval()` while a walker is listed.
class DetectZombieRegion : public eng::Component {
  public:
    enum class AttackSpeed : int32_t { Fast = 0, Slow = 1 };

    AttackSpeed attackSpeed = AttackSpeed::Fast;
    eng::Ref<eng::GameObject> myPlant;
    eng::Ref<eng::BoxCollider> myCollider;                   // the box on this object
    std::vector<eng::Ref<eng::GameObject>> zombiesInRegion;  // in order of entry, no duplicates
    eng::Ref<eng::Animator> plantAnimator;
    bool isTriggerAttack = false;

    float attackInterval() const { return attackSpeed == AttackSpeed::Slow ? 3.0f : 1.4f; }

    void start() override;
    virtual void 重新计算区域();
    void update() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;

    void TriggerAttack();
    void StopAttack();
    bool IsZombieInRow(Zombie* zombieGeneric) const;
    // Drops entries that can no longer decide anything; true when one was dropped.
    bool pruneStale();
    Plant* plant() const;

    template <class B>
    static void describe(B& b) {
        b.field("attackSpeed", &DetectZombieRegion::attackSpeed)
            .field("myPlant", &DetectZombieRegion::myPlant)
            .op("重新计算区域", &DetectZombieRegion::重新计算区域)
            .op("TriggerAttack", &DetectZombieRegion::TriggerAttack)
            .op("StopAttack", &DetectZombieRegion::StopAttack);
    }

  protected:
    // Finds the state machine and the kind of its "Attack", starts the repeat routine.
    void detectAttackKind();
    // Trigger mode: lists the walkers already inside, then checks at once and every interval.
    void startRepeating();
    void resizeBox();
    void restartBox();
    eng::Routine 重复攻击();

  private:
    // Every listed object that is still alive (and maybe some that left): one not in it is new,
    // so a crowd walking in is listed without a search of the list per walker.
    detection::IdentitySet listed_;
    uint64_t prunedMark_ = UINT64_MAX;  // staleMark() when the list was last found all live
    bool mayHoldStale_ = true;          // an entry was stale when it was listed
};

// A short-range box whose size comes with the template; never resized.
class StaticDetecter : public DetectZombieRegion {
  public:
    void start() override;
    void 重新计算区域() override;

    template <class B>
    static void describe(B& b) {
        DetectZombieRegion::describe(b);
    }
};

// The plant's row and the rows beside it, to the lawn's right edge; "Attack" as a flag.
class DetectZombie3Row : public eng::Component {
  public:
    eng::Ref<eng::GameObject> myPlant;
    eng::Ref<eng::BoxCollider> myCollider;
    std::set<eng::GameObject*> zombiesInRange;  // identities only; entries are checked before use

    void start() override;
    void update() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;
    Plant* plant() const;
    // Drops walkers that can no longer decide anything; lowers "Attack" when none is left.
    void pruneStale();

    template <class B>
    static void describe(B& b) {
        b.field("myPlant", &DetectZombie3Row::myPlant);
    }

  private:
    std::vector<eng::Ref<eng::GameObject>> refs_;  // the set's objects, to tell the gone ones
    uint64_t prunedMark_ = UINT64_MAX;             // as in DetectZombieRegion
    bool mayHoldStale_ = true;
    void setAttack(bool on);
};
