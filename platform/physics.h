#pragma once
// 2D trigger physics: collision areas on layers, enter/stay/leave reports each fixed step,
// point, circle, box and line queries, and a body with a velocity.
//
// Reporting follows the engine the game was designed on: a pair is considered only when at least
// one side has a Rigidbody (on its object or an ancestor) and the two layers collide in the
// matrix. Reports go to every component of both objects. Switching an area off reports a leave
// to the partners still inside; switching it on again reports them as entering anew. A destroyed
// object sends no leave.
//
// Placement: a collider's world shape is taken from its object each step and before every query
// (queries see current placements, even when objects moved since the last step). Box size is
// scaled by |lossyScale|, circle radius by max(|scale.x|, |scale.y|), rotation is the world
// rotation, `offset` is a local point (so it is scaled and rotated with the object).
//
// Trigger reports reach every component of both objects (disabled components too, as in the
// engine the game was designed on), each receiving the other collider. Inside a report a
// component may destroy objects, switch areas off or spawn new ones; reports already decided in
// that step still go out only to colliders that exist, whose objects are not being destroyed.
// Order is deterministic: queued leaves, then pairs in the order they began.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/objects.h"

namespace eng {

constexpr uint32_t kAllLayers = 0xffffffffu;
// Mask of the named layers; unknown names are ignored.
uint32_t layerMask(std::initializer_list<std::string_view> names);

class Rigidbody;

class Collider : public Component {
  public:
    enum class Shape { Box, Circle };
    virtual Shape shape() const = 0;

    Vec2 offset{};          // in the object's local space
    bool isTrigger = true;  // kept for templates: every area reports as a trigger, nothing is solid
    // False for areas that only sense or get bitten (a plant's body, a detection region), so a
    // click goes through them to what is below (the lawn cell).
    bool pointerTarget = true;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Nearest enabled Rigidbody on this object or an ancestor, or null.
    Rigidbody* attachedRigidbody() const;
    // Exact test against the collider's current world placement.
    bool overlapPoint(Vec2 worldPoint) const;
    Vec2 worldCenter() const;

    template <class B>
    static void describe(B& b) {
        b.field("offset", &Collider::offset)
            .field("isTrigger", &Collider::isTrigger)
            .field("pointerTarget", &Collider::pointerTarget);
    }

    int proxy = -1;  // the physics backend's handle; -1 while not registered

  private:
    // attachedRigidbody's last answer, asked every physics step, and the structure it held for.
    mutable Rigidbody* body_ = nullptr;
    mutable uint64_t bodyFor_ = UINT64_MAX;
};

class BoxCollider : public Collider {
  public:
    Shape shape() const override { return Shape::Box; }
    Vec2 size{1, 1};  // local size, scaled by the object's world scale
    template <class B>
    static void describe(B& b) {
        Collider::describe(b);
        b.field("size", &BoxCollider::size);
    }
};

class CircleCollider : public Collider {
  public:
    Shape shape() const override { return Shape::Circle; }
    float radius = 0.5f;  // scaled by the larger of the world scale's axes
    template <class B>
    static void describe(B& b) {
        Collider::describe(b);
        b.field("radius", &CircleCollider::radius);
    }
};

// A body moved by its velocity each physics step (and by gravity when its scale is not 0).
// Colliders on its object and its descendants belong to it: they never pair with each other,
// and they pair with colliders that have no body. A body that is not `simulated` neither moves
// nor lets its colliders pair at all. A disabled Rigidbody component counts as absent.
class Rigidbody : public Component {
  public:
    Vec2 velocity{};
    float gravityScale = 0;
    float angularVelocity = 0;  // degrees per second
    bool simulated = true;
    static constexpr float kGravity = -9.81f;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    template <class B>
    static void describe(B& b) {
        b.field("velocity", &Rigidbody::velocity)
            .field("gravityScale", &Rigidbody::gravityScale)
            .field("angularVelocity", &Rigidbody::angularVelocity)
            .field("simulated", &Rigidbody::simulated);
    }
};

struct RayHit {
    Collider* collider = nullptr;
    Vec2 point{};
    Vec2 normal{};
    float distance = 0;
};

class Physics {
  public:
    virtual ~Physics() = default;

    // Called by colliders as they become enabled / disabled / destroyed.
    virtual void add(Collider& c) = 0;
    virtual void remove(Collider& c, bool reportLeave) = 0;
    // Called by bodies as they become enabled / disabled; bodies move in the order they were added.
    virtual void addBody(Rigidbody& b) = 0;
    virtual void removeBody(Rigidbody& b) = 0;

    // One fixed step: move bodies, update overlaps, deliver enter / stay / leave.
    virtual void step(World& world, double dt) = 0;

    // Queries against current placements. Every result list is free of duplicates. Only enabled
    // colliders on active objects not being destroyed, with (1 << layer) in `mask`; triggers count.
    // overlapPoint returns the most recently added collider when several contain the point.
    virtual Collider* overlapPoint(Vec2 p, uint32_t mask = kAllLayers) = 0;
    virtual std::vector<Collider*> overlapPointAll(Vec2 p, uint32_t mask = kAllLayers) = 0;
    virtual std::vector<Collider*> overlapCircleAll(Vec2 center, float radius,
                                                    uint32_t mask = kAllLayers) = 0;
    virtual std::vector<Collider*> overlapBoxAll(Vec2 center, Vec2 size, float angleDeg,
                                                 uint32_t mask = kAllLayers) = 0;
    // Every hit along the ray, nearest first.
    virtual std::vector<RayHit> raycastAll(Vec2 origin, Vec2 direction, float distance,
                                           uint32_t mask = kAllLayers) = 0;
    std::vector<RayHit> linecastAll(Vec2 from, Vec2 to, uint32_t mask = kAllLayers) {
        Vec2 d = to - from;
        return raycastAll(from, d, d.length(), mask);
    }

    // Layer collision matrix; all pairs collide by default.
    virtual void setLayersCollide(int a, int b, bool collide) = 0;
    virtual bool layersCollide(int a, int b) const = 0;
    // Areas whose objects both carry `tag` make no pairs with each other (a crowd of walkers
    // that never report to one another); an object that changes its tag pairs as its new tag
    // says from the next step. Queries are not affected.
    virtual void setTagPairsWithItself(std::string_view tag, bool pairs) = 0;
};

std::unique_ptr<Physics> createPhysics();

}  // namespace eng
