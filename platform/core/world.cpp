/*
 * Owns the tree of game objects and drives what happens to it in a frame. New objects are linked
 * first and woken by propagateActive; their components are indexed by kind and queued for start().
 * tick() advances the clock, then runs starts, physics steps, systems, pointer, updates,
 * invocations, routines, delayed destruction and late updates, in that order. destroy() only
 * queues; flushDestroyed() runs the hooks, ends the handles and frees the memory near the end of
 * the frame. A scene asked for with loadScene() is swapped in after that, when the frame's lists
 * are no longer being walked.
 */
#include "platform/world.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

#include "platform/core/ui/canvas.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/resources.h"
#include "platform/templates.h"

namespace eng {

namespace {
// The world that was built, made current or ticked last; null once that world is destroyed.
// loadSceneNow() borrows it and hands it back if another was set.
World* g_current = nullptr;
constexpr int kMaxPhysicsStepsPerFrame = 8;
}  // namespace

World::World() : physics_(createPhysics()), input_(std::make_unique<Input>()) { g_current = this; }

World::~World() {
    // Tear down without running game hooks into a half-dead world.
    inFrame_ = true;
    // Routine frames go before the objects, so whatever their locals do when destroyed still finds
    // the objects in place.
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    while (!roots_.empty()) {
        auto* r = roots_.back().get();
        destroyTree(r);
        // destroyTree() normally takes the root out itself. The pop covers a root that is still
        // last, so the loop always ends. The address is only compared, as the object may already
        // be freed.
        if (!roots_.empty() && roots_.back().get() == r) roots_.pop_back();
    }
    if (g_current == this) g_current = nullptr;
}

World* World::current() { return g_current; }
void World::makeCurrent() { g_current = this; }

// ---- objects ------------------------------------------------------------------------------

GameObject* World::newObject(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> obj(new GameObject(*this, std::move(name)));
    GameObject* raw = obj.get();
    // The parent is held as a plain pointer, while the parent's list, or roots_, owns the object.
    // The caller must still call propagateActive() to wake it.
    raw->parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(std::move(obj));
    return raw;
}

GameObject* World::createObject(std::string name, GameObject* parent) {
    GameObject* o = newObject(std::move(name), parent);
    // An object made under an inactive parent stays asleep; a root has nothing above it and gets
    // true.
    o->propagateActive(parent ? parent->activeInHierarchy_ : true);
    return o;
}

void World::keepAcrossScenes(GameObject* obj) {
    if (!obj) return;
    // unloadScene() reads the flag on roots only, so a child has to become a root to survive.
    if (obj->parent_) obj->setParent(nullptr, true);
    obj->keepAcrossScenes_ = true;
}

void World::destroy(GameObject* obj, double delay) {
    if (!obj || obj->pendingDestroy_) return;
    if (delay > 0) {
        // The object is not marked yet and lives on as usual. Asked at time 10 with a delay of
        // 0.5, it goes in the first tick whose time reaches 10.5. Several requests may wait for
        // one object; the earliest due wins.
        delayedDestroy_.push_back({Ref<GameObject>(obj), clock_.time() + delay});
        return;
    }
    // The mark makes a second call do nothing, while the object itself stays allocated until
    // flushDestroyed().
    obj->pendingDestroy_ = true;
    ++detail::destroyMarks;
    Canvas::hierarchyChanged(*obj);
    pendingDestroy_.emplace_back(obj);
}

void World::destroy(Component* c) {
    if (!c || c->destroyed_) return;
    // The component is not marked here, so it may be queued twice; the second handle is empty by
    // the time the flush reaches it.
    pendingComponentDestroy_.emplace_back(c);
}

// Runs the hooks and frees the subtree before returning, so the caller must not touch the object
// or anything below it afterwards.
void World::destroyImmediate(GameObject* obj) {
    if (!obj) return;
    obj->pendingDestroy_ = true;
    ++detail::destroyMarks;
    Canvas::hierarchyChanged(*obj);
    destroyTree(obj);
}

// The shared path of object destruction: disable, collect the subtree, run onDestroy, end the
// handles, then unlink. With `unlinkLater` the object is only noted and stays allocated in its
// parent's list until the caller passes the batch to unlink().
void World::destroyTree(GameObject* obj, std::vector<GameObject*>* unlinkLater) {
    Ref<GameObject> alive(obj);
    obj->pendingDestroy_ = true;
    ++detail::destroyMarks;
    Canvas::hierarchyChanged(*obj);
    // Disable hooks first (children with it), then destroy hooks, then free.
    obj->propagateActive(false);
    // A hook run by the line above may have destroyed this very object, in which case obj points
    // to freed memory.
    if (!alive) return;
    // Collected after the disable hooks, so children they added or removed are counted rightly.
    // Parents enter the list before their children, and onDestroy follows that order.
    std::vector<GameObject*> all;
    std::vector<GameObject*> stack{obj};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        all.push_back(o);
        o->pendingDestroy_ = true;
        ++detail::destroyMarks;
        for (auto& ch : o->children_) stack.push_back(ch.get());
    }
    for (GameObject* o : all) {
        // Walked by index with the size read afresh, since an onDestroy hook may add components
        // and move the vector's storage.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            ++detail::destroyMarks;
            ++detail::structureChanges;
            stopRoutines(c);
            // Only a component that has awoken gets onDestroy, so the two hooks stay paired.
            if (c->awoken_) c->onDestroy();
        }
    }
    // Handles end only after all onDestroy hooks of the subtree have run, so those hooks can still
    // reach each other through a Ref.
    for (GameObject* o : all) {
        for (auto& c : o->components_) c->life_.end();
        o->life_.end();
        // flushDestroyed() compares this count with the one at its last sweep to learn whether the
        // component lists may hold dead handles.
        ++endedLives_;
    }
    obj->noteLossBelow();
    if (unlinkLater) {
        unlinkLater->push_back(obj);
        return;
    }
    auto& owner = obj->parent_ ? obj->parent_->children_ : roots_;
    auto it = std::find_if(owner.begin(), owner.end(), [&](auto& p) { return p.get() == obj; });
    if (it != owner.end()) owner.erase(it);  // frees the subtree
}

void World::unlink(const std::vector<GameObject*>& objs) {
    // One pass per parent list instead of a search per object; a batch often holds hundreds.
    std::unordered_set<const GameObject*> doomed(objs.begin(), objs.end());
    // An object below another doomed one is freed along with it. If A and its child B are both
    // listed, only the list holding A is visited; A's own child list would be gone by the time B
    // was looked for.
    auto underDoomed = [&](const GameObject* o) {
        for (auto* p = o->parent_; p; p = p->parent_)
            if (doomed.count(p)) return true;
        return false;
    };
    std::unordered_set<std::vector<std::unique_ptr<GameObject>>*> lists;
    for (GameObject* o : objs)
        if (!underDoomed(o)) lists.insert(o->parent_ ? &o->parent_->children_ : &roots_);
    for (auto* list : lists)
        std::erase_if(*list, [&](const std::unique_ptr<GameObject>& p) {
            return doomed.count(p.get()) && !underDoomed(p.get());
        });
}

void World::flushDestroyed() {
    for (auto& c : pendingComponentDestroy_) {
        Component* comp = c.get();
        // Empty if the component was queued twice or has already gone down with its object.
        if (!comp) continue;
        comp->destroyed_ = true;
        ++detail::destroyMarks;
        ++detail::structureChanges;
        stopRoutines(comp);
        if (comp->enabledCalled_) {
            // Cleared before the hook, so the component already counts as disabled while onDisable
            // runs.
            comp->enabledCalled_ = false;
            comp->onDisable();
        }
        if (comp->awoken_) comp->onDestroy();
        comp->life_.end();
        ++endedLives_;
        auto& v = comp->owner_->components_;
        auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == comp; });
        Canvas::hierarchyChanged(*comp->owner_);
        if (it != v.end()) {
            // The index holds a plain pointer, so the component must leave it before the erase
            // frees it.
            unindexComponent(comp);
            v.erase(it);
        }
    }
    pendingComponentDestroy_.clear();
    // Destroy hooks may destroy more; run until quiet.
    for (int round = 0; round < 16 && !pendingDestroy_.empty(); ++round) {
        // The queue is moved out so that hooks can add to a fresh one. If A's onDestroy destroys
        // B, B goes in the next round. What is left after 16 rounds stays queued for the next
        // flush.
        auto list = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        std::vector<GameObject*> dead;
        for (auto& r : list)
            if (auto* o = r.get()) destroyTree(o, &dead);
        // Freed only after the whole batch has run its hooks, with one pass over each parent's
        // list.
        unlink(dead);
    }
    // The lists hold dead handles only once something was destroyed since they were swept.
    if (sweptLives_ != endedLives_) {
        sweptLives_ = endedLives_;
        std::erase_if(components_, [](const Ref<Component>& r) { return !r; });
        std::erase_if(updaters_, [](const Ref<Component>& r) { return !r; });
        std::erase_if(lateUpdaters_, [](const Ref<Component>& r) { return !r; });
    }
    std::erase_if(invocations_, [](const Invocation& i) { return i.cancelled || !i.owner; });
}

// ---- finding ------------------------------------------------------------------------------

namespace {
// A name without a slash matches an object at any depth, while a path starts at a root: "a/b/c"
// looks for a root "a" and then for "b/c" below it. Objects already destroyed are passed over in
// both cases.
GameObject* findIn(const std::vector<std::unique_ptr<GameObject>>& roots, std::string_view path,
                   bool includeInactive) {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    auto ok = [&](GameObject* o) {
        return !o->destroyed() && (includeInactive || o->activeInHierarchy());
    };
    if (slash == std::string_view::npos) {
        // A bare name: any object, depth first.
        for (auto& r : roots) {
            if (r->name() == first && ok(r.get())) return r.get();
            if (GameObject* d = r->findDescendant(first, includeInactive); d && ok(d)) return d;
        }
        return nullptr;
    }
    // Roots may share a name, so one that lacks the rest of the path does not end the search.
    for (auto& r : roots)
        if (r->name() == first && !r->destroyed())
            if (GameObject* d = r->find(rest); d && ok(d)) return d;
    return nullptr;
}

// An inactive or destroyed object hides its whole subtree. Parents are added before their
// children, so the front of the list is the first match in hierarchy order.
void collectTagged(GameObject* o, std::string_view tag, std::vector<GameObject*>& out) {
    if (!o->activeInHierarchy() || o->destroyed()) return;
    if (o->tag() == tag) out.push_back(o);
    for (size_t i = 0; i < o->childCount(); ++i) collectTagged(o->child(i), tag, out);
}
}  // namespace

GameObject* World::find(std::string_view name) const { return findIn(roots_, name, false); }
GameObject* World::findIncludingInactive(std::string_view name) const {
    return findIn(roots_, name, true);
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& r : roots_) collectTagged(r.get(), tag, out);
    return out;
}

// Answers from the index by kind instead of walking the tree. Each type test, told apart by its
// function pointer, remembers which kinds passed. The results come grouped by kind;
// orderInHierarchy() puts them in tree order.
void World::collectOfType(bool (*isA)(Component*), Reach reach,
                          std::vector<Component*>& out) const {
    auto q = std::find_if(typeQueries_.begin(), typeQueries_.end(),
                          [&](const TypeQuery& t) { return t.isA == isA; });
    if (q == typeQueries_.end()) {
        typeQueries_.emplace_back();
        q = typeQueries_.end() - 1;
        q->isA = isA;
    }
    // Only kinds that appeared since this query last ran need testing: with 38 seen and 40 known,
    // two are added.
    for (; q->seen < kindsSeen_.size(); ++q->seen) q->pending.push_back(kindsSeen_[q->seen]);
    // A kind is told apart by one of its components; one whose list is empty waits.
    std::erase_if(q->pending, [&](uint32_t kind) {
        const auto& list = byKind_[kind];
        if (list.empty()) return false;
        if (isA(list.front())) q->matching.push_back(kind);
        return true;
    });
    for (uint32_t kind : q->matching) {
        for (Component* c : byKind_[kind]) {
            if (c->destroyed_) continue;
            // As the walk from a root that is not being destroyed reaches it: the plural walk
            // stops at an inactive object, the single one only skips the inactive object itself
            // (the two differ only while activity is being passed down).
            const GameObject* o = c->owner_;
            bool reached = reach == Reach::All || o->activeInHierarchy_;
            while (reached && o->parent_) {
                o = o->parent_;
                reached = reach != Reach::ActivePath || o->activeInHierarchy_;
            }
            // When still reached, `o` has climbed to the root, so the mark tested here is the
            // root's and not that of the component's own object.
            if (reached && !o->pendingDestroy_) out.push_back(c);
        }
    }
}

void World::orderInHierarchy(std::vector<Component*>& found, bool firstOnly) const {
    // Marks what is looked for and every object above it, then walks depth first into marked
    // objects only: an object's own components come before its children's, as in a full walk.
    const uint64_t walk = ++orderWalk_;
    for (Component* c : found) {
        // Each walk has its own number, so marks from earlier walks are stale without being
        // cleared.
        c->orderWalk_ = walk;
        // Stops at the first object already marked, because everything above it was marked by the
        // same earlier climb.
        for (GameObject* o = c->owner_; o && o->orderWalk_ != walk; o = o->parent_)
            o->orderWalk_ = walk;
    }
    const size_t wanted = firstOnly ? 1 : found.size();
    size_t n = 0;
    std::vector<const GameObject*> stack;
    // Pushed in reverse, so that the stack hands out the first root first; the children below are
    // treated alike.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
        if ((*it)->orderWalk_ == walk) stack.push_back(it->get());
    while (!stack.empty() && n < wanted) {
        const GameObject* o = stack.back();
        stack.pop_back();
        // The result overwrites `found` in place. That works because the marking loop has finished
        // reading it, and n never passes its size.
        for (const auto& c : o->components_)
            if (c->orderWalk_ == walk && n < wanted) found[n++] = c.get();
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            if ((*it)->orderWalk_ == walk) stack.push_back(it->get());
    }
    found.resize(n);
}

// Files the component under its kind and notes its slot there, so removal needs no search.
// kindSeen_ flags a kind as known, while kindsSeen_ lists the kinds in order of first appearance
// for collectOfType() to catch up on.
void World::indexComponent(Component* c) {
    const auto kind = static_cast<size_t>(c->kind_);
    if (byKind_.size() <= kind) byKind_.resize(kind + 1);
    if (kindSeen_.size() <= kind) kindSeen_.resize(kind + 1);
    if (!kindSeen_[kind]) {
        kindSeen_[kind] = true;
        kindsSeen_.push_back(static_cast<uint32_t>(kind));
    }
    c->kindSlot_ = static_cast<uint32_t>(byKind_[kind].size());
    byKind_[kind].push_back(c);
}

void World::unindexComponent(Component* c) {
    // A component that was never indexed, or has already left the index, falls out at these two
    // tests.
    if (c->kind_ < 0 || static_cast<size_t>(c->kind_) >= byKind_.size()) return;
    auto& list = byKind_[static_cast<size_t>(c->kind_)];
    if (c->kindSlot_ >= list.size() || list[c->kindSlot_] != c) return;
    // The last entry fills the gap: taking slot 1 out of a, b, c, d leaves a, d, c, and d's slot
    // becomes 1. The list therefore keeps no order.
    list[c->kindSlot_] = list.back();
    list[c->kindSlot_]->kindSlot_ = c->kindSlot_;
    list.pop_back();
}

GameObject* World::findWithTag(std::string_view tag) const {
    auto all = findAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

// ---- templates ----------------------------------------------------------------------------

std::vector<GameObject*> World::instantiate(const Template& t, GameObject* parent) {
    // A component whose field values are still to be applied. `root` is an index into `made`,
    // because the root's pointer is added there only after its whole tree is built.
    struct Pending {
        Component* comp;
        const TemplateNode::ComponentSpec* entry;
        size_t root;
    };
    std::vector<GameObject*> made;
    std::vector<Pending> pending;
    // Build the whole tree asleep: nothing wakes until every field and reference is set.
    std::function<GameObject*(const TemplateNode&, GameObject*, size_t)> build =
        [&](const TemplateNode& n, GameObject* under, size_t root) {
            // newObject() and not createObject(), which would wake the object before its fields
            // are set.
            GameObject* o = newObject(n.name, under);
            o->tag_ = n.tag;
            o->layer_ = n.layer;
            o->activeSelf_ = n.active;
            o->localPos_ = n.position;
            o->localRot_ = n.rotation;
            ++detail::transformChanges;
            o->localScale_ = n.scale;
            for (auto& cs : n.components) {
                Component* c = o->addComponent(*cs.type);
                if (!c) continue;
                // Written straight to the field, so no enable hook runs during the build.
                c->enabled_ = cs.enabled;
                ++detail::structureChanges;
                pending.push_back({c, &cs, root});
            }
            for (auto& ch : n.children) build(ch, o, root);
            return o;
        };
    for (size_t i = 0; i < t.roots.size(); ++i) made.push_back(build(t.roots[i], parent, i));
    // Only then may a path begin with the name of a root.
    const bool scene = t.roots.size() > 1 || !parent;
    for (auto& p : pending) {
        GameObject* root = made[p.root];
        // Tries the component's own root, then the objects enclosing it from the inside out, then
        // the roots by name. All objects exist by now, so a path may also lead to one built later
        // than the component.
        RefResolver resolve = [&, root](std::string_view path) -> GameObject* {
            if (path.empty() || path == ".") return root;
            if (GameObject* o = root->find(path)) return o;
            // A template included deeper in a tree names its own objects from its own top:
            // look from the nearest enclosing object that has the path.
            for (GameObject* up = &p.comp->gameObject(); up && up != root; up = up->parent())
                if (GameObject* o = up->find(path)) return o;
            if (scene) {
                // "HUD/Score" picks the first root named "HUD" among those just made, then "Score"
                // below it. Older objects in the world are not considered.
                size_t slash = path.find('/');
                std::string_view first = path.substr(0, slash);
                for (GameObject* r : made)
                    if (r->name() == first)
                        return slash == std::string_view::npos ? r
                                                               : r->find(path.substr(slash + 1));
            }
            log::warn(fmt::format("{0}: no object at path \"{1}\"", t.source, path));
            return nullptr;
        };
        for (auto& [field, value] : p.entry->values) field->apply(*p.comp, value, resolve);
    }
    // Waking comes last, so the hooks of the first root already find the others built and filled
    // in.
    for (GameObject* o : made) o->propagateActive(parent ? parent->activeInHierarchy_ : true);
    return made;
}

GameObject* World::spawn(const Template& t, GameObject* parent) {
    if (t.roots.empty()) return nullptr;
    // Only the first root is spawned. A template with several is cut down in this copy, while one
    // with a single root is used directly.
    Template one;
    const Template* use = &t;
    if (t.roots.size() > 1) {
        one.source = t.source;
        one.roots = {t.roots.front()};
        use = &one;
    }
    auto made = instantiate(*use, parent);
    return made.empty() ? nullptr : made.front();
}

GameObject* World::spawn(const Template& t, Vec2 position, float rotation, GameObject* parent) {
    if (t.roots.empty()) return nullptr;
    // Place before waking, so creation hooks see the final position.
    Template placed;
    placed.source = t.source;
    placed.roots = {t.roots.front()};
    // Position and rotation are given in world terms and turned into the parent's: asked for 90
    // degrees under a parent at 30, the object gets 60 of its own.
    Vec2 local = parent ? parent->inverseTransformPoint(position) : position;
    placed.roots[0].position = local;
    placed.roots[0].rotation = rotation - (parent ? parent->rotation() : 0.f);
    auto made = instantiate(placed, parent);
    return made.empty() ? nullptr : made.front();
}

GameObject* World::spawn(std::string_view key, GameObject* parent) {
    auto t = resources::loadTemplate(key);
    if (!t) {
        log::warn(fmt::format("Template not found: {0}", key));
        return nullptr;
    }
    return spawn(*t, parent);
}

GameObject* World::spawn(std::string_view key, Vec2 position, float rotation, GameObject* parent) {
    auto t = resources::loadTemplate(key);
    if (!t) {
        log::warn(fmt::format("Template not found: {0}", key));
        return nullptr;
    }
    return spawn(*t, position, rotation, parent);
}

// ---- scenes -------------------------------------------------------------------------------

bool World::sceneExists(const std::string& name) {
    return resources::exists("Scenes/" + name, ".json");
}

// Only notes the name; tick() loads it at its end. Of several calls in one frame the last wins,
// and an empty name asks for nothing.
void World::loadScene(std::string name) { pendingScene_ = std::move(name); }

void World::unloadScene() {
    // Gathered first, because destroyTree() erases from roots_ as it works.
    std::vector<GameObject*> doomed;
    for (auto& r : roots_)
        if (!r->keepAcrossScenes_) doomed.push_back(r.get());
    for (auto* o : doomed) {
        Ref<GameObject> alive(o);
        if (alive) destroyTree(o);
    }
    std::erase_if(components_, [](const Ref<Component>& r) { return !r; });
    std::erase_if(updaters_, [](const Ref<Component>& r) { return !r; });
    std::erase_if(lateUpdaters_, [](const Ref<Component>& r) { return !r; });
    std::erase_if(invocations_, [](const Invocation& i) { return !i.owner; });
    pointerOver_.reset();
    pointerPressed_.reset();
    pointerLooked_ = false;
}

bool World::loadSceneNow(const std::string& name) {
    auto t = resources::loadTemplate("Scenes/" + name);
    // Checked before anything is unloaded, so a missing scene leaves the present one running.
    if (!t) {
        log::error(fmt::format("Scene not found: {0}", name));
        return false;
    }
    World* prev = g_current;
    g_current = this;
    unloadScene();
    // Set before the objects wake, so their hooks already read the new scene's name.
    sceneName_ = name;
    instantiate(*t, nullptr);
    sceneLoaded(name);
    if (prev) g_current = prev;
    return true;
}

// ---- lifecycle ----------------------------------------------------------------------------

void World::registerComponent(Component* c) {
    indexComponent(c);
    components_.emplace_back(c);
    const TypeInfo* t = c->type_;
    // Without type information the world cannot tell which hooks the component has, so it goes
    // into both lists.
    if (!t || t->updates) updaters_.emplace_back(c);
    if (!t || t->lateUpdates) lateUpdaters_.emplace_back(c);
}

// A component switched off and on before its start may be queued twice; runStarts() skips the
// second entry by started_.
void World::onComponentActivated(Component* c) {
    if (!c->started_ && c->isActiveAndEnabled()) pendingStart_.emplace_back(c);
}

void World::runStarts() {
    // The queue is moved out, so components that wake during a start() land in a fresh one and
    // wait for the next call.
    auto list = std::move(pendingStart_);
    pendingStart_.clear();
    const uint64_t frame = clock_.frameCount();
    for (auto& r : list) {
        Component* c = r.get();
        if (!c || c->started_) continue;
        if (c->createdFrame_ >= frame) {
            pendingStart_.push_back(r);  // made this frame: starts next frame
            continue;
        }
        if (!c->isActiveAndEnabled()) continue;  // queued again when it wakes
        // Set before the hook, so being switched off and on inside start() does not queue the
        // component again.
        c->started_ = true;
        c->start();
    }
}

void World::tick(double unscaledSeconds) {
    g_current = this;
    inFrame_ = true;
    clock_.advance(unscaledSeconds);

    runStarts();

    physicsAccumulator_ += clock_.deltaTime();
    // Time worth 2.5 steps runs two and carries half a step into the next frame. The small
    // tolerance lets a sum that rounding left just short still count as a full step.
    for (int steps = 0; physicsAccumulator_ >= Clock::kFixedStep - 1e-9; ++steps) {
        if (steps >= kMaxPhysicsStepsPerFrame) {
            physicsAccumulator_ = 0;  // a long stall drops time rather than spiralling
            break;
        }
        physicsAccumulator_ -= Clock::kFixedStep;
        physics_->step(*this, Clock::kFixedStep);
    }

    // Walks a copy, since a system may be added to systems_ during the loop, which could move its
    // storage.
    for (auto* s : std::vector<WorldSystem*>(systems_)) s->beforeUpdate(*this);
    runPointer();

    // The count is taken before the loop, so components registered by an update() wait for a later
    // frame; going by index survives the list growing.
    const size_t n = updaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updaters_[i].get();
        if (c && c->started_ && c->isActiveAndEnabled()) c->update();
    }

    runInvocations();
    runRoutines();

    // Due objects are only marked and queued here; the flush further down frees them in this same
    // frame, after the late updates.
    for (auto& d : delayedDestroy_)
        if (d.obj && d.due <= clock_.time()) destroy(d.obj.get());
    std::erase_if(delayedDestroy_,
                  [&](const DelayedDestroy& d) { return !d.obj || d.obj->destroyed(); });

    for (auto* s : std::vector<WorldSystem*>(systems_)) s->afterUpdate(*this);

    // Counted after the updates, so the range can include components made during them; the
    // started_ test keeps those out.
    const size_t m = lateUpdaters_.size();
    for (size_t i = 0; i < m; ++i) {
        Component* c = lateUpdaters_[i].get();
        if (c && c->started_ && c->isActiveAndEnabled()) c->lateUpdate();
    }

    flushDestroyed();
    // What happened this frame has been seen; events fed before the next tick belong to it.
    input_->beginFrame();
    inFrame_ = false;
    if (!pendingScene_.empty()) {
        // Taken out and cleared before the load, so a loadScene() call from the new scene's hooks
        // is kept for the next tick. A moved-from string is not sure to be empty.
        std::string next = std::move(pendingScene_);
        pendingScene_.clear();
        loadSceneNow(next);
    }
}

}  // namespace eng
