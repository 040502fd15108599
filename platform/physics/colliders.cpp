// Collision area and body components: registration with the world's physics, shape placement.
#include <algorithm>
#include <cmath>

#include "platform/physics.h"
#include "platform/physics/shape.h"
#include "platform/templates.h"
#include "platform/world.h"

namespace eng {

namespace {
// The world disables an object's components before destroying them; that disable must not
// report leaves. The object (or an ancestor) is marked first, and a destroyed component is
// no longer "active and enabled" although it is enabled on an active object.
bool beingDestroyed(const Component& c) {
    for (const GameObject* o = &c.gameObject(); o; o = o->parent())
        if (o->destroyed()) return true;
    return c.enabled() && c.gameObject().activeInHierarchy() && !c.isActiveAndEnabled();
}
}  // namespace

uint32_t layerMask(std::initializer_list<std::string_view> names) {
    uint32_t m = 0;
    for (auto n : names)
        if (int l = layers::byName(n); l >= 0 && l < 32) m |= 1u << l;
    return m;
}

void Collider::onEnable() { world().physics().add(*this); }
void Collider::onDisable() { world().physics().remove(*this, !beingDestroyed(*this)); }
void Collider::onDestroy() { world().physics().remove(*this, false); }

Rigidbody* Collider::attachedRigidbody() const {
    if (bodyFor_ == detail::structureChanges) return body_;
    body_ = nullptr;
    for (const GameObject* o = &gameObject(); o && !body_; o = o->parent())
        if (auto* rb = o->getComponent<Rigidbody>(); rb && rb->enabled()) body_ = rb;
    bodyFor_ = detail::structureChanges;
    return body_;
}

Vec2 Collider::worldCenter() const { return gameObject().transformPoint(offset); }

bool Collider::overlapPoint(Vec2 p) const {
    phys::WorldShape s;
    phys::build(s, phys::placementOf(*this), shape() == Shape::Circle);
    return s.contains(p);
}

void Rigidbody::onEnable() { world().physics().addBody(*this); }
void Rigidbody::onDisable() { world().physics().removeBody(*this); }
void Rigidbody::onDestroy() { world().physics().removeBody(*this); }

namespace phys {

namespace {
constexpr float kMinExtent = 1e-5f;  // a zero-sized area stays a valid (tiny) shape
constexpr float kDegToRad = 3.14159265358979f / 180.f;
}  // namespace

PlacementKey placementOf(const Collider& c) {
    // One walk up the parents gives what transformPoint, rotation and lossyScale give in three.
    PlacementKey k;
    Vec2 p = c.offset;
    float angle = 0;
    Vec2 s{1, 1};
    for (const GameObject* o = &c.gameObject(); o; o = o->parent()) {
        Vec2 ls = o->localScale();
        float lr = o->localRotation();
        p = {p.x * ls.x, p.y * ls.y};
        if (lr != 0) p = p.rotated(lr);
        p += o->localPosition();
        angle += lr;
        s = {s.x * ls.x, s.y * ls.y};
    }
    k.center = p;
    k.angleDeg = angle;
    s = {std::fabs(s.x), std::fabs(s.y)};
    if (c.shape() == Collider::Shape::Circle) {
        float r = static_cast<const CircleCollider&>(c).radius * std::max(s.x, s.y);
        k.extent = {r, r};
    } else {
        Vec2 size = static_cast<const BoxCollider&>(c).size;
        k.extent = {std::fabs(size.x) * s.x * 0.5f, std::fabs(size.y) * s.y * 0.5f};
    }
    return k;
}

void build(WorldShape& out, const PlacementKey& k, bool circle) {
    out.circle = circle;
    out.xf.Set(b2Vec2(k.center.x, k.center.y), circle ? 0.f : k.angleDeg * kDegToRad);
    out.centre = out.xf.p;
    if (circle) {
        out.disc.m_p.SetZero();
        out.disc.m_radius = std::max(k.extent.x, kMinExtent);
        out.half = {out.disc.m_radius, out.disc.m_radius};
    } else {
        out.half = {std::max(k.extent.x, kMinExtent), std::max(k.extent.y, kMinExtent)};
        out.poly.SetAsBox(out.half.x, out.half.y);
        out.poly.m_radius = 0;
    }
    out.simple = circle || (out.xf.q.s == 0 && out.xf.q.c == 1);
}

WorldShape makeBox(Vec2 center, Vec2 halfSize, float angleDeg) {
    WorldShape s;
    build(s, {center, angleDeg, {std::fabs(halfSize.x), std::fabs(halfSize.y)}}, false);
    return s;
}

WorldShape makeCircle(Vec2 center, float radius) {
    WorldShape s;
    build(s, {center, 0, {std::fabs(radius), std::fabs(radius)}}, true);
    return s;
}

}  // namespace phys

LAWN_COMPONENT(BoxCollider)
LAWN_COMPONENT(CircleCollider)
LAWN_COMPONENT(Rigidbody)

}  // namespace eng
