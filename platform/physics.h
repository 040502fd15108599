#pragma once
// 2D trigger physics: collision areas on layers, enter/stay/leave reports each fixed step,
// point, circle, box and line queries, and a body with a velocity.
//
// Reporting follows the engine the game was designed on: a pair is considered only when at least
// one side has a Rigidbody (on its object or an ancestor) and the two layers collide in the
// matrix. Reports go to every component of both objects. Switching an area off reports a leave
// to the partners still inside; switching it on again reports them as entering anew. A destroyed
// object sends no leave.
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

class Collider : public Component {
public:
    enum class Shape { Box, Circle };
    virtual Shape shape() const = 0;

    Vec2 offset{};         // in the object's local space
    bool isTrigger = true;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Nearest Rigidbody on this object or an ancestor, or null.
    class Rigidbody* attachedRigidbody() const;
    // Exact test against the collider's current world placement.
    bool overlapPoint(Vec2 worldPoint) const;
    Vec2 worldCenter() const;

    int proxy = -1;  // the physics backend's handle; -1 while not registered
};

class BoxCollider : public Collider {
public:
    Shape shape() const override { return Shape::Box; }
    Vec2 size{1, 1};  // local size, scaled by the object's world scale
};

class CircleCollider : public Collider {
public:
    Shape shape() const override { return Shape::Circle; }
    float radius = 0.5f;  // scaled by the larger of the world scale's axes
};

// A body moved by its velocity each physics step (and by gravity when its scale is not 0).
class Rigidbody : public Component {
public:
    Vec2 velocity{};
    float gravityScale = 0;
    float angularVelocity = 0;  // degrees per second
    bool simulated = true;
    static constexpr float kGravity = -9.81f;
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

    // One fixed step: move bodies, update overlaps, deliver enter / stay / leave.
    virtual void step(World& world, double dt) = 0;

    // Queries against current placements. Every result list is free of duplicates.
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
};

std::unique_ptr<Physics> createPhysics();

}  // namespace eng
