// Trigger physics on Box2D's collision module: a b2DynamicTree broad phase, exact shape overlap
// tests and ray casts, and our own enter / stay / leave bookkeeping (no b2World: no contact
// rules of body types, no sleeping, nothing created inside Box2D callbacks).
//
// Every registered collider has a slot with a serial number that is never reused. Pairs are
// keyed by the two serials and remember the order they began in; reports go out in that order.
// Placements are re-read from the objects at each step and at each query (an O(colliders) scan
// that only touches the tree for colliders that moved); objects have no "moved" notification,
// and a stale placement would give wrong answers to queries made right after a move.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/physics.h"
#include "platform/physics/settled_grid.h"
#include "platform/physics/shape.h"
#include "platform/templates.h"
#include "platform/world.h"

namespace eng {

namespace {

using phys::PlacementKey;
using phys::WorldShape;

bool dying(const GameObject& obj) {
    for (const GameObject* o = &obj; o; o = o->parent())
        if (o->destroyed()) return true;
    return false;
}

template <class F>
struct TreeQuery {
    F fn;
    bool QueryCallback(int32 id) { return fn(id); }
};
template <class F>
struct TreeRay {
    F fn;
    float RayCastCallback(const b2RayCastInput& in, int32 id) { return fn(in, id); }
};
// Spelled out for compilers without aggregate deduction (clang 14, the fuzz build).
template <class F>
TreeQuery(F) -> TreeQuery<F>;
template <class F>
TreeRay(F) -> TreeRay<F>;

class TriggerPhysics final : public Physics {
  public:
    TriggerPhysics() {
        matrix_.fill(kAllLayers);
        trees_.push_back(std::make_unique<b2DynamicTree>());
    }

    void add(Collider& c) override {
        if (c.proxy >= 0) return;
        int slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            slot = static_cast<int>(slots_.size());
            slots_.emplace_back();
        }
        Slot& s = slots_[slot];
        s = Slot{};
        s.collider = &c;
        s.ref = Ref<Collider>(&c);
        s.serial = ++nextSerial_;
        s.circle = c.shape() == Collider::Shape::Circle;
        s.key = phys::placementOf(c);
        s.fields = shapeFields(c);
        phys::build(s.shape, s.key, s.circle);
        s.group = groupOf(c.gameObject());
        s.tree = tree(s.group).CreateProxy(s.shape.aabb(),
                                           reinterpret_cast<void*>(static_cast<intptr_t>(slot)));
        s.roam = roomAround(s.shape.aabb());
        s.movedAt = stamp_ + 1;
        c.proxy = slot;
    }

    void remove(Collider& c, bool reportLeave) override {
        // A destroyed collider takes its queued leaves with it: it can no longer be named.
        if (!reportLeave)
            std::erase_if(leaves_, [&](const Leave& l) { return l.a == &c || l.b == &c; });
        const int slot = c.proxy;
        if (slot < 0 || slot >= static_cast<int>(slots_.size()) || slots_[slot].collider != &c) {
            c.proxy = -1;
            return;
        }
        // Its own pairs only, in the order they began, so the leaves go out in that order.
        std::vector<uint32_t>& mine = scratch_;
        mine.clear();
        for (const Link& l : slots_[slot].links) mine.push_back(l.pair);
        std::sort(mine.begin(), mine.end());
        for (uint32_t i : mine) {
            // Only pairs already announced as entered are told they ended.
            if (reportLeave && pairs_[i].entered)
                leaves_.push_back({pairs_[i].refA, pairs_[i].refB});
            endPair(i);
        }
        if (slots_[slot].settled)
            settledDirty_ = true;
        else
            tree(slots_[slot].group).DestroyProxy(slots_[slot].tree);
        slots_[slot].collider = nullptr;
        slots_[slot].ref.reset();
        free_.push_back(slot);
        c.proxy = -1;
    }

    void addBody(Rigidbody& b) override {
        for (auto& r : bodies_)
            if (r.get() == &b) return;
        bodies_.emplace_back(&b);
    }
    void removeBody(Rigidbody& b) override {
        std::erase_if(bodies_, [&](const Ref<Rigidbody>& r) { return !r || r.get() == &b; });
    }

    void step(World&, double dt) override {
        moveBodies(static_cast<float>(dt));
        sync();
        findPairs();
        // The list is kept from step to step: a crowd appearing fills it with tens of thousands.
        std::vector<Event> events = std::move(spareEvents_);
        collectEvents(events);
        deliver(events);
        spareEvents_ = std::move(events);
    }

    Collider* overlapPoint(Vec2 p, uint32_t mask) override {
        Collider* best = nullptr;
        uint32_t bestSerial = 0;
        pointQuery(p, mask, [&](Slot& s) {
            if (!best || s.serial > bestSerial) {
                best = s.collider;
                bestSerial = s.serial;
            }
        });
        return best;
    }

    std::vector<Collider*> overlapPointAll(Vec2 p, uint32_t mask) override {
        std::vector<const Slot*> hits;
        pointQuery(p, mask, [&](Slot& s) { hits.push_back(&s); });
        return ordered(hits);
    }

    std::vector<Collider*> overlapCircleAll(Vec2 center, float radius, uint32_t mask) override {
        return shapeQuery(phys::makeCircle(center, radius), mask);
    }

    std::vector<Collider*> overlapBoxAll(Vec2 center, Vec2 size, float angleDeg,
                                         uint32_t mask) override {
        return shapeQuery(phys::makeBox(center, size * 0.5f, angleDeg), mask);
    }

    std::vector<RayHit> raycastAll(Vec2 origin, Vec2 direction, float dist,
                                   uint32_t mask) override {
        std::vector<RayHit> out;
        Vec2 dir = direction.normalized();
        if (dir == Vec2{} || !(dist > 0)) return out;
        dist = std::min(dist, kMaxRay);  // infinity is "as far as anything can be"
        sync();
        b2RayCastInput input;
        input.p1.Set(origin.x, origin.y);
        input.p2.Set(origin.x + dir.x * dist, origin.y + dir.y * dist);
        input.maxFraction = 1;
        std::vector<std::pair<RayHit, uint32_t>> hits;
        auto consider = [&](const Slot& s) {
            if (!queryable(s, mask)) return;
            RayHit h;
            h.collider = s.collider;
            if (s.shape.contains(origin)) {
                // A ray starting inside an area hits it at once, facing back along the ray.
                h.point = origin;
                h.normal = -dir;
                h.distance = 0;
                hits.push_back({h, s.serial});
                return;
            }
            b2RayCastOutput o;
            if (s.shape.shape().RayCast(&o, input, s.shape.xf, 0)) {
                h.distance = o.fraction * dist;
                h.point = origin + dir * h.distance;
                h.normal = {o.normal.x, o.normal.y};
                hits.push_back({h, s.serial});
            }
        };
        size_t t = 0;
        TreeRay ray{[&](const b2RayCastInput& in, int32 id) -> float {
            consider(slotOf(t, id));
            return in.maxFraction;  // keep going: every hit is wanted
        }};
        for (t = 0; t < trees_.size(); ++t) tree(t).RayCast(&ray, input);
        // Still areas: every one whose box meets the ray's; the exact tests above decide.
        b2AABB span;
        span.lowerBound = b2Min(input.p1, input.p2);
        span.upperBound = b2Max(input.p1, input.p2);
        refileSettled();
        settled_.query(span, [&](uint32_t id) { consider(slots_[id]); });
        std::sort(hits.begin(), hits.end(), [](const auto& x, const auto& y) {
            return x.first.distance != y.first.distance ? x.first.distance < y.first.distance
                                                        : x.second < y.second;
        });
        out.reserve(hits.size());
        for (auto& h : hits) out.push_back(h.first);
        return out;
    }

    void setLayersCollide(int a, int b, bool collide) override {
        if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
        if (collide) {
            matrix_[a] |= 1u << b;
            matrix_[b] |= 1u << a;
        } else {
            matrix_[a] &= ~(1u << b);
            matrix_[b] &= ~(1u << a);
        }
    }
    bool layersCollide(int a, int b) const override {
        if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
        return (matrix_[a] >> b) & 1u;
    }

    void setTagPairsWithItself(std::string_view tag, bool pairs) override {
        auto it = std::find(loneTags_.begin(), loneTags_.end(), tag);
        if (pairs && it != loneTags_.end()) {
            // Its tree stays, empty from the next step on: indices of the others hold.
            *it = std::string();
        } else if (!pairs && it == loneTags_.end()) {
            auto freeSlot = std::find(loneTags_.begin(), loneTags_.end(), std::string());
            if (freeSlot != loneTags_.end()) {
                *freeSlot = std::string(tag);
            } else {
                loneTags_.emplace_back(tag);
                trees_.push_back(std::make_unique<b2DynamicTree>());
            }
        }
    }

  private:
    static constexpr float kMaxRay = 1e4f;

    struct Link {
        uint32_t other;  // the other area's serial
        uint32_t pair;   // index into pairs_
    };
    struct Slot {
        Collider* collider = nullptr;  // null: free slot
        Ref<Collider> ref;
        uint32_t serial = 0;
        int32 tree = -1;
        bool circle = false;
        PlacementKey key;
        std::array<Vec2, 2> fields{};  // shapeFields when the key was read
        WorldShape shape;
        // The tree it is in: 0, or 1 + the index of its object's tag among the lone tags.
        size_t group = 0;
        bool settled = false;  // in the grid of still areas, not in a tree
        b2AABB roam;           // where it may move and still count as standing still
        uint64_t movedAt = 0;  // the step for which it last left its room
        // Refreshed at each step.
        int layer = 0;
        Rigidbody* body = nullptr;
        bool pairs = false;  // takes part in pairing this step
        uint8_t hooks = 0;   // trigger reports its object's components handle
        bool dying = false;
        uint64_t readFor = UINT64_MAX, readMarks = UINT64_MAX;  // when dying and hooks were read
        std::vector<Link> links;                                // the pairs it is in, in no order
    };
    struct Pair {
        uint32_t a = 0, b = 0;  // serials, a < b; a == 0: ended, a hole until compacted
        Ref<Collider> refA, refB;
        uint32_t slotA = 0, slotB = 0;  // valid while the pair lasts: a removed area ends it
        uint32_t linkA = 0, linkB = 0;  // where it sits in each slot's links
        uint64_t seq = 0;               // the order pairs began in
        uint64_t stamp = 0;             // step in which it was last seen overlapping
        bool entered = false;           // its enter report has gone out
    };
    struct Leave {
        Ref<Collider> a, b;  // as in the pair: the older area first
    };
    enum class Kind { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        uint32_t index;  // into pairs_ for enter / stay, into the step's exits for a leave
        uint64_t seq;    // the pair, for enter / stay
    };

    static uint64_t pairKey(uint32_t a, uint32_t b) {
        if (a > b) std::swap(a, b);
        return (static_cast<uint64_t>(a) << 32) | b;
    }
    b2DynamicTree& tree(size_t group) { return *trees_[group]; }
    Slot& slotOf(size_t group, int32 treeId) {
        return slots_[static_cast<size_t>(
            reinterpret_cast<intptr_t>(tree(group).GetUserData(treeId)))];
    }
    size_t groupOf(const GameObject& o) const {
        for (size_t i = 0; i < loneTags_.size(); ++i)
            if (!loneTags_[i].empty() && o.tag() == loneTags_[i]) return i + 1;
        return 0;
    }
    static uint8_t hooksOf(const GameObject& o) {
        uint8_t bits = 0;
        for (auto& c : o.components())
            bits |= c->typeInfo() ? c->typeInfo()->triggerHooks : trigger_hooks::kAll;
        return bits;
    }

    void moveBodies(float dt) {
        auto list = bodies_;
        for (auto& r : list) {
            Rigidbody* b = r.get();
            if (!b || !b->simulated || !b->isActiveAndEnabled() || dying(b->gameObject())) continue;
            b->velocity.y += Rigidbody::kGravity * b->gravityScale * dt;
            GameObject& o = b->gameObject();
            if (b->velocity != Vec2{}) o.setPosition(o.position() + b->velocity * dt);
            if (b->angularVelocity != 0) o.setRotation(o.rotation() + b->angularVelocity * dt);
        }
    }

    // The collider's own fields that shape it (a circle's radius twice).
    static std::array<Vec2, 2> shapeFields(const Collider& c) {
        if (c.shape() == Collider::Shape::Circle) {
            const float r = static_cast<const CircleCollider&>(c).radius;
            return {c.offset, Vec2{r, r}};
        }
        return {c.offset, static_cast<const BoxCollider&>(c).size};
    }

    // Re-reads every placement; only colliders that moved touch the tree. When no transform
    // changed since the last look, only colliders whose own fields changed are read again.
    void sync() {
        const bool moved = detail::transformChanges != syncedChanges_;
        syncedChanges_ = detail::transformChanges;
        for (auto& s : slots_) {
            if (!s.collider) continue;
            const auto fields = shapeFields(*s.collider);
            if (!moved && fields == s.fields) continue;
            s.fields = fields;
            PlacementKey k = phys::placementOf(*s.collider);
            if (k == s.key) continue;
            Vec2 shift = k.center - s.key.center;
            s.key = k;
            phys::build(s.shape, k, s.circle);
            const b2AABB box = s.shape.aabb();
            // Within its room (a plant's idle sway) it still counts as standing still.
            if (!s.roam.Contains(box)) {
                s.roam = roomAround(box);
                s.movedAt = stamp_ + 1;  // the step to come
                if (s.settled) unsettle(static_cast<size_t>(&s - slots_.data()));
            }
            if (!s.settled) tree(s.group).MoveProxy(s.tree, box, b2Vec2(shift.x, shift.y));
        }
    }

    // Room as wide as the tree's own margin: small moves neither refile nor unsettle an area.
    static b2AABB roomAround(const b2AABB& box) {
        constexpr float kRoom = 0.1f;
        b2AABB r;
        r.lowerBound = box.lowerBound - b2Vec2(kRoom, kRoom);
        r.upperBound = box.upperBound + b2Vec2(kRoom, kRoom);
        return r;
    }

    // Back into its tree from the grid of still areas.
    void unsettle(size_t i) {
        Slot& s = slots_[i];
        s.settled = false;
        s.tree = tree(s.group).CreateProxy(s.shape.aabb(),
                                           reinterpret_cast<void*>(static_cast<intptr_t>(i)));
        settledDirty_ = true;
    }
    void refileSettled() {
        if (!settledDirty_) return;
        settledDirty_ = false;
        settledItems_.clear();
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].collider && slots_[i].settled)
                settledItems_.push_back({static_cast<uint32_t>(i), slots_[i].roam});
        settled_.build(settledItems_);
    }

    void findPairs() {
        ++stamp_;
        for (size_t i = 0; i < slots_.size(); ++i) {
            Slot& s = slots_[i];
            if (!s.collider) continue;
            GameObject& o = s.collider->gameObject();
            s.layer = o.layer();
            s.body = s.collider->attachedRigidbody();
            // Whether it is being destroyed and which reports it handles change only with
            // the object's components, parents or destruction marks.
            if (s.readFor != detail::structureChanges || s.readMarks != detail::destroyMarks) {
                s.readFor = detail::structureChanges;
                s.readMarks = detail::destroyMarks;
                s.dying = dying(o);
                s.hooks = hooksOf(o);
            }
            s.pairs = !s.dying && (!s.body || s.body->simulated);
            if (size_t g = groupOf(o); g != s.group) {
                if (!s.settled) {
                    tree(s.group).DestroyProxy(s.tree);
                    s.tree = tree(g).CreateProxy(s.shape.aabb(),
                                                 reinterpret_cast<void*>(static_cast<intptr_t>(i)));
                }
                s.group = g;
            }
            // An area with no body that did not move since the last step is filed in the grid
            // of still areas; a body, or a move (in sync), takes it back to its tree.
            if (s.settled && s.body) {
                unsettle(i);
            } else if (!s.settled && !s.body && s.movedAt < stamp_) {
                tree(s.group).DestroyProxy(s.tree);
                s.tree = -1;
                s.settled = true;
                settledDirty_ = true;
            }
        }
        refileSettled();
        compactPairs();
        fresh_.clear();
        for (size_t i = 0; i < slots_.size(); ++i) {
            Slot& a = slots_[i];
            if (!a.collider || !a.pairs || !a.body) continue;  // a pair needs a body: ask from it
            auto consider = [&](Slot& b) {
                if (&b == &a || !b.pairs || b.body == a.body) return;
                if (b.body && b.serial < a.serial) return;  // found from b's side
                if (!layersCollide(a.layer, b.layer) || !a.shape.overlaps(b.shape)) return;
                if (Pair* p = findPair(a, b))
                    p->stamp = stamp_;
                else
                    fresh_.push_back({pairKey(a.serial, b.serial), &a, &b});
            };
            size_t t = 0;
            TreeQuery q{[&](int32 id) {
                consider(slotOf(t, id));
                return true;
            }};
            const b2AABB box = a.shape.aabb();
            for (t = 0; t < trees_.size(); ++t)
                if (t == 0 || t != a.group) tree(t).Query(&q, box);
            settled_.query(box, [&](uint32_t id) {
                Slot& b = slots_[id];
                if (a.group == 0 || b.group != a.group) consider(b);
            });
        }
        foundMarks_ = detail::destroyMarks;
    }

    // The live pair of two areas, looked up in the shorter of their lists.
    Pair* findPair(const Slot& a, const Slot& b) {
        const bool fromA = a.links.size() <= b.links.size();
        const Slot& from = fromA ? a : b;
        const uint32_t other = fromA ? b.serial : a.serial;
        for (const Link& l : from.links)
            if (l.other == other) return &pairs_[l.pair];
        return nullptr;
    }

    void endPair(uint32_t i) {
        Pair& p = pairs_[i];
        unlink(p.slotA, p.linkA);
        unlink(p.slotB, p.linkB);
        p.a = p.b = 0;
        ++deadPairs_;
    }
    void unlink(uint32_t slot, uint32_t at) {
        auto& links = slots_[slot].links;
        if (at + 1 != links.size()) {
            links[at] = links.back();
            Pair& moved = pairs_[links[at].pair];
            (moved.slotA == slot ? moved.linkA : moved.linkB) = at;
        }
        links.pop_back();
    }
    // Ended pairs leave holes so that indices hold through a step; they are squeezed out
    // before the next, when they are many.
    void compactPairs() {
        if (deadPairs_ < 64 || deadPairs_ * 2 < pairs_.size()) return;
        size_t n = 0;
        for (size_t i = 0; i < pairs_.size(); ++i) {
            if (pairs_[i].a == 0) continue;
            if (n != i) pairs_[n] = std::move(pairs_[i]);
            const Pair& p = pairs_[n];
            slots_[p.slotA].links[p.linkA].pair = static_cast<uint32_t>(n);
            slots_[p.slotB].links[p.linkB].pair = static_cast<uint32_t>(n);
            ++n;
        }
        pairs_.resize(n);
        deadPairs_ = 0;
    }

    void collectEvents(std::vector<Event>& events) {
        events.clear();
        events.reserve(leaves_.size() + pairs_.size() + fresh_.size());
        exits_.clear();
        exits_.swap(leaves_);
        for (size_t i = 0; i < exits_.size(); ++i)
            events.push_back({Kind::Exit, static_cast<uint32_t>(i), 0});
        for (size_t i = 0; i < pairs_.size(); ++i) {
            Pair& p = pairs_[i];
            if (p.a == 0) continue;
            if (p.stamp == stamp_) {
                // A stay report nobody on either side handles is not made.
                if ((slots_[p.slotA].hooks | slots_[p.slotB].hooks) & trigger_hooks::kStay)
                    events.push_back({Kind::Stay, static_cast<uint32_t>(i), p.seq});
                continue;
            }
            // Ended. A side being destroyed (or gone) ends it silently.
            Collider* ca = p.refA.get();
            Collider* cb = p.refB.get();
            if (p.entered && ca && cb && !dying(ca->gameObject()) && !dying(cb->gameObject())) {
                events.push_back({Kind::Exit, static_cast<uint32_t>(exits_.size()), 0});
                exits_.push_back({p.refA, p.refB});
            }
            endPair(static_cast<uint32_t>(i));
        }
        // New pairs begin in a fixed order, whatever order the tree reported them in.
        sortFresh();
        for (auto& f : fresh_) {
            Slot* lo = f.a->serial < f.b->serial ? f.a : f.b;
            Slot* hi = lo == f.a ? f.b : f.a;
            const auto index = static_cast<uint32_t>(pairs_.size());
            Pair& p = pairs_.emplace_back();
            p.a = lo->serial;
            p.b = hi->serial;
            p.refA = lo->ref;
            p.refB = hi->ref;
            p.slotA = static_cast<uint32_t>(lo - slots_.data());
            p.slotB = static_cast<uint32_t>(hi - slots_.data());
            p.linkA = static_cast<uint32_t>(lo->links.size());
            p.linkB = static_cast<uint32_t>(hi->links.size());
            lo->links.push_back({hi->serial, index});
            hi->links.push_back({lo->serial, index});
            p.stamp = stamp_;
            p.seq = ++nextSeq_;
            events.push_back({Kind::Enter, index, p.seq});
        }
        fresh_.clear();
    }

    // By key; a crowd switching its areas on brings tens of thousands at once, which a radix
    // sort orders in a few passes (digits that every key shares are skipped).
    void sortFresh() {
        auto byKey = [](const Fresh& x, const Fresh& y) { return x.key < y.key; };
        if (fresh_.size() < 512) {
            std::sort(fresh_.begin(), fresh_.end(), byKey);
            return;
        }
        constexpr int kBits = 11, kDigits = (64 + kBits - 1) / kBits;
        constexpr size_t kBuckets = size_t(1) << kBits;
        std::vector<uint32_t> counts(kDigits * kBuckets, 0);
        for (const Fresh& f : fresh_)
            for (int d = 0; d < kDigits; ++d)
                ++counts[d * kBuckets + ((f.key >> (d * kBits)) & (kBuckets - 1))];
        freshScratch_.resize(fresh_.size());
        for (int d = 0; d < kDigits; ++d) {
            uint32_t* c = &counts[d * kBuckets];
            const uint64_t first = (fresh_.front().key >> (d * kBits)) & (kBuckets - 1);
            if (c[first] == fresh_.size()) continue;  // every key has this digit
            uint32_t sum = 0;
            for (size_t b = 0; b < kBuckets; ++b) {
                const uint32_t n = c[b];
                c[b] = sum;
                sum += n;
            }
            for (const Fresh& f : fresh_)
                freshScratch_[c[(f.key >> (d * kBits)) & (kBuckets - 1)]++] = f;
            fresh_.swap(freshScratch_);
        }
    }

    // Pairs are only added in collectEvents and squeezed in findPairs: indices hold while the
    // reports of a step go out, whatever the hooks switch off or destroy.
    void deliver(const std::vector<Event>& events) {
        for (const Event& e : events) {
            const Ref<Collider>* a;
            const Ref<Collider>* b;
            if (e.kind == Kind::Exit) {
                a = &exits_[e.index].a;
                b = &exits_[e.index].b;
            } else {
                // A pair ended by a report earlier in this step is not reported any more.
                Pair& p = pairs_[e.index];
                if (p.a == 0 || p.seq != e.seq) continue;
                if (e.kind == Kind::Enter) p.entered = true;
                a = &p.refA;
                b = &p.refB;
            }
            auto hook = e.kind == Kind::Enter  ? &Component::onTriggerEnter
                        : e.kind == Kind::Stay ? &Component::onTriggerStay
                                               : &Component::onTriggerExit;
            const uint8_t bit = e.kind == Kind::Enter  ? trigger_hooks::kEnter
                                : e.kind == Kind::Stay ? trigger_hooks::kStay
                                                       : trigger_hooks::kExit;
            const bool ofPair = e.kind != Kind::Exit;
            tell(*a, *b, hook, bit, ofPair);
            tell(*b, *a, hook, bit, ofPair);
        }
        exits_.clear();
    }

    // Reports to every component of self's object, checking before each call that both areas
    // still exist and neither object is being destroyed.
    // Components whose type does not handle the report are skipped: their hook does nothing.
    void tell(const Ref<Collider>& self, const Ref<Collider>& other,
              void (Component::*hook)(Collider&), uint8_t bit, bool ofPair) {
        auto usable = [&] {
            Collider* s = self.get();
            Collider* o = other.get();
            return s && o && !dying(s->gameObject()) && !dying(o->gameObject());
        };
        // Both areas of a pair seen this step were alive and not being destroyed when the pairs
        // were found; until something is destroyed or marked, that still holds.
        if (!(ofPair && detail::destroyMarks == foundMarks_) && !usable()) return;
        GameObject& obj = self->gameObject();
        auto handles = [bit](const Component& c) {
            return !c.typeInfo() || (c.typeInfo()->triggerHooks & bit);
        };
        // Hooks may add or destroy components: the ones there now are told, if still alive.
        // Nothing is marked for destruction or freed without moving destroyMarks, so while it
        // stands every listed component and both areas are as they were checked.
        const size_t base = told_.size();
        for (auto& c : obj.components())
            if (handles(*c)) told_.push_back(c.get());
        uint64_t marks = detail::destroyMarks;
        for (size_t i = base; i < told_.size(); ++i) {
            Component* c = told_[i];
            if (detail::destroyMarks != marks) {
                if (!usable()) break;
                marks = detail::destroyMarks;
                // A freed component has left its object's list; the object itself stands.
                const auto& now = obj.components();
                if (std::none_of(now.begin(), now.end(), [c](auto& p) { return p.get() == c; }))
                    continue;
            }
            (c->*hook)(*other.get());
        }
        told_.resize(base);
    }

    bool queryable(const Slot& s, uint32_t mask) const {
        if (!s.collider) return false;
        const GameObject& o = s.collider->gameObject();
        int l = o.layer();
        return l >= 0 && l < 32 && ((mask >> l) & 1u) && !dying(o);
    }

    template <class F>
    void pointQuery(Vec2 p, uint32_t mask, F&& found) {
        sync();
        b2AABB box;
        box.lowerBound.Set(p.x, p.y);
        box.upperBound = box.lowerBound;
        auto consider = [&](Slot& s) {
            if (queryable(s, mask) && s.shape.contains(p)) found(s);
        };
        size_t t = 0;
        TreeQuery q{[&](int32 id) {
            consider(slotOf(t, id));
            return true;
        }};
        for (t = 0; t < trees_.size(); ++t) tree(t).Query(&q, box);
        refileSettled();
        settled_.query(box, [&](uint32_t id) { consider(slots_[id]); });
    }

    std::vector<Collider*> shapeQuery(const WorldShape& probe, uint32_t mask) {
        sync();
        std::vector<const Slot*> hits;
        auto consider = [&](Slot& s) {
            if (queryable(s, mask) && probe.overlaps(s.shape)) hits.push_back(&s);
        };
        size_t t = 0;
        TreeQuery q{[&](int32 id) {
            consider(slotOf(t, id));
            return true;
        }};
        const b2AABB box = probe.aabb();
        for (t = 0; t < trees_.size(); ++t) tree(t).Query(&q, box);
        refileSettled();
        settled_.query(box, [&](uint32_t id) { consider(slots_[id]); });
        return ordered(hits);
    }

    // Results in the order the colliders were added, independent of the tree's shape.
    static std::vector<Collider*> ordered(std::vector<const Slot*>& hits) {
        std::sort(hits.begin(), hits.end(),
                  [](const Slot* x, const Slot* y) { return x->serial < y->serial; });
        std::vector<Collider*> out;
        out.reserve(hits.size());
        for (auto* s : hits) out.push_back(s->collider);
        return out;
    }

    struct Fresh {
        uint64_t key;
        Slot* a;
        Slot* b;
    };

    // Tree 0 holds every area but those of lone tags, which have a tree each: an area's pairs
    // are looked for in every tree but its own lone one.
    std::vector<std::unique_ptr<b2DynamicTree>> trees_;
    std::vector<std::string> loneTags_;  // empty: a tag given back (its tree stays, empty)
    std::vector<Component*> told_;       // components being told, nested reports stacked
    std::vector<Slot> slots_;
    phys::SettledGrid settled_;  // areas with no body that stand still
    std::vector<phys::SettledGrid::Item> settledItems_;
    bool settledDirty_ = false;
    uint64_t syncedChanges_ = ~uint64_t(0);  // detail::transformChanges at the last sync
    std::vector<int> free_;
    uint32_t nextSerial_ = 0;
    std::vector<Pair> pairs_;   // in the order they began
    size_t deadPairs_ = 0;      // holes in pairs_
    std::vector<Leave> exits_;  // the leaves of the step being reported
    std::vector<uint32_t> scratch_;
    uint64_t nextSeq_ = 0;
    uint64_t stamp_ = 0;
    uint64_t foundMarks_ = 0;  // detail::destroyMarks when the step's pairs were found
    std::vector<Fresh> fresh_;
    std::vector<Event> spareEvents_;
    std::vector<Fresh> freshScratch_;
    std::vector<Leave> leaves_;
    std::vector<Ref<Rigidbody>> bodies_;
    std::array<uint32_t, 32> matrix_{};
};

}  // namespace

std::unique_ptr<Physics> createPhysics() { return std::make_unique<TriggerPhysics>(); }

}  // namespace eng
