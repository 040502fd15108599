#pragma once
// A collider's world shape as Box2D geometry (internal to platform/physics).
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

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
    // Unturned boxes and circles: centre and half size (a circle's is its radius twice).
    bool simple = false;
    b2Vec2 centre{0, 0};
    b2Vec2 half{0, 0};

    bool overlaps(const WorldShape& o) const {
        if (simple && o.simple) {
            // Decided here when the shapes are clearly apart or clearly into each other, as
            // Box2D's distance test would decide it; only the near-touching go to that test.
            const float gap = simpleGap(o);
            if (gap > kSure) return false;
            if (gap < -kSure) return true;
        }
        return b2TestOverlap(&shape(), 0, &o.shape(), 0, xf, o.xf);
    }

  private:
    // Far above Box2D's own touching tolerance (10 float epsilons) and its rounding here.
    static constexpr float kSure = 1e-4f;
    // Distance between the outlines, negative when one reaches into the other (for two boxes,
    // the smaller of the axis overlaps).
    float simpleGap(const WorldShape& o) const {
        const float dx = std::fabs(centre.x - o.centre.x), dy = std::fabs(centre.y - o.centre.y);
        if (circle && o.circle) return std::sqrt(dx * dx + dy * dy) - (half.x + o.half.x);
        if (!circle && !o.circle)
            return std::max(dx - (half.x + o.half.x), dy - (half.y + o.half.y));
        const WorldShape& box = circle ? o : *this;
        const float r = circle ? half.x : o.half.x;
        const float qx = dx - box.half.x, qy = dy - box.half.y;
        if (qx <= 0 && qy <= 0) return std::max(qx, qy) - r;  // the centre is inside the box
        const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
        return std::sqrt(ox * ox + oy * oy) - r;
    }
};

PlacementKey placementOf(const Collider& c);
void build(WorldShape& out, const PlacementKey& k, bool circle);
WorldShape makeBox(Vec2 center, Vec2 halfSize, float angleDeg);
WorldShape makeCircle(Vec2 center, float radius);

}  // namespace eng::phys
