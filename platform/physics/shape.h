#pragma once
// A collider's world shape as Box2D geometry (internal to platform/physics).
#include <box2d/box2d.h>

#include "platform/physics.h"

namespace eng::phys {

// The placement a shape is built from; equal keys give identical shapes.
struct PlacementKey {
    Vec2 center{};
    float angleDeg = 0;
    Vec2 extent{};  // box half size or (radius, radius)
    bool operator==(const PlacementKey&) const = default;
};

struct WorldShape {
    // Box2D's shapes leave their storage uninitialised: start from a defined unit box.
    WorldShape() {
        xf.SetIdentity();
        poly.SetAsBox(0.5f, 0.5f);
        poly.m_radius = 0;
    }
    bool circle = false;
    b2Transform xf;
    b2PolygonShape poly;  // core polygon, skin radius 0: touching is exact
    b2CircleShape disc;
    const b2Shape& shape() const {
        return circle ? static_cast<const b2Shape&>(disc) : static_cast<const b2Shape&>(poly);
    }
    b2AABB aabb() const {
        b2AABB box;
        shape().ComputeAABB(&box, xf, 0);
        return box;
    }
    bool contains(Vec2 p) const { return shape().TestPoint(xf, b2Vec2(p.x, p.y)); }
    bool overlaps(const WorldShape& o) const {
        return b2TestOverlap(&shape(), 0, &o.shape(), 0, xf, o.xf);
    }
};

PlacementKey placementOf(const Collider& c);
void build(WorldShape& out, const PlacementKey& k, bool circle);
WorldShape makeBox(Vec2 center, Vec2 halfSize, float angleDeg);
WorldShape makeCircle(Vec2 center, float radius);

}  // namespace eng::phys
