/*
 * Implements the scene tree: named layers, components with their hooks and timers, and game
 * objects that own their components and children. The parent's child list, or the World's root
 * list, holds the owning pointer to an object, while parent_ is a plain back link. Position,
 * rotation and scale are stored relative to the parent, and world values are worked out by walking
 * up. attach(), setActive() and setParent() can lead to awake, onEnable and onDisable; awoken_ and
 * enabledCalled_ record which hooks have run, so that they stay paired.
 */
#include "platform/objects.h"

#include <algorithm>
#include <array>
#include <typeindex>
#include <unordered_map>

#include "platform/core/ui/canvas.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "platform/world.h"

namespace eng {

namespace layers {
namespace {
std::array<std::string, 32>& names() {
    static std::array<std::string, 32> n = [] {
        std::array<std::string, 32> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        return a;
    }();
    return n;
}
}  // namespace

int byName(std::string_view name) {
    auto& n = names();
    for (int i = 0; i < 32; ++i)
        if (!n[i].empty() && n[i] == name) return i;
    return -1;
}

const std::string& name(int layer) {
    static const std::string none;
    return layer >= 0 && layer < 32 ? names()[layer] : none;
}

int define(std::string_view name) {
    if (int l = byName(name); l >= 0) return l;
    auto& n = names();
    // New names go into slots 8 to 31; lower ones are not handed out even when unnamed, as slot 3
    // is. With all 24 taken, the caller gets 0, the Default layer.
    for (int i = 8; i < 32; ++i)
        if (n[i].empty()) {
            n[i] = std::string(name);
            return i;
        }
    log::error(fmt::format("No free layer for \"{0}\"", name));
    return 0;
}
}  // namespace layers

namespace detail {
int componentKind(const std::type_info& t) {
    static std::unordered_map<std::type_index, int> kinds;
    // Numbers types in the order they are first seen: the size is read before the insertion, so
    // the first type gets 0 and the second 1. The numbers hold for this run and must not be saved.
    return kinds.try_emplace(std::type_index(t), int(kinds.size())).first->second;
}
}  // namespace detail

// ---- Component ---------------------------------------------------------------------------

World& Component::world() const { return owner_->world(); }

const std::string& Component::typeName() const {
    static const std::string unnamed = "Component";
    return type_ ? type_->name : unnamed;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

bool Component::findableAndEnabled(const World& w) const {
    if (!isActiveAndEnabled() || &owner_->world() != &w) return false;
    // Climbs to the topmost object, because an object can still look active while the root above
    // it is already marked destroyed.
    const GameObject* root = owner_;
    while (root->parent()) root = root->parent();
    return !root->destroyed();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    ++detail::structureChanges;
    if (owner_) Canvas::hierarchyChanged(*owner_);
    // On an inactive object just the flag changes; activateComponents() calls onEnable later if
    // the component is still enabled by then.
    if (!owner_ || !owner_->activeInHierarchy() || destroyed_ || !awoken_) return;
    if (on && !enabledCalled_) {
        enabledCalled_ = true;
        onEnable();
        world().onComponentActivated(this);
    } else if (!on && enabledCalled_) {
        enabledCalled_ = false;
        onDisable();
    }
}

bool Component::call(std::string_view op) {
    if (!type_) return false;
    auto it = type_->ops.find(op);
    if (it == type_->ops.end()) return false;
    it->second(*this);
    return true;
}

bool Component::hasOperation(std::string_view op) const {
    return type_ && type_->ops.find(op) != type_->ops.end();
}

void Component::invoke(std::string_view op, double delay) {
    if (!hasOperation(op)) {
        log::warn(fmt::format("{0} has no operation \"{1}\" to invoke", typeName(), op));
        return;
    }
    std::string name(op);
    // The timer may fire after the component is gone, so the callback holds a Ref and looks it up
    // again. The name is copied because the view may not live that long.
    Ref<Component> self(this);
    invoke(name, delay, [self, name] {
        if (auto* c = self.get()) c->call(name);
    });
}

void Component::invoke(std::string name, double delay, std::function<void()> fn) {
    World::Invocation inv;
    inv.owner = Ref<Component>(this);
    inv.name = std::move(name);
    // A negative delay counts as none, so the due time is never earlier than now.
    inv.due = world().clock().time() + std::max(0.0, delay);
    inv.fn = std::move(fn);
    world().addInvocation(std::move(inv));
}

void Component::invokeRepeating(std::string name, double delay, double rate,
                                std::function<void()> fn) {
    World::Invocation inv;
    inv.owner = Ref<Component>(this);
    inv.name = std::move(name);
    inv.due = world().clock().time() + std::max(0.0, delay);
    inv.rate = rate > 0 ? rate : 0.0;
    inv.fn = std::move(fn);
    world().addInvocation(std::move(inv));
}

void Component::invokeRepeating(std::string_view op, double delay, double rate) {
    if (!hasOperation(op)) {
        log::warn(fmt::format("{0} has no operation \"{1}\" to invoke", typeName(), op));
        return;
    }
    std::string name(op);
    Ref<Component> self(this);
    invokeRepeating(name, delay, rate, [self, name] {
        if (auto* c = self.get()) c->call(name);
    });
}

void Component::cancelInvoke(std::string_view name) { world().cancelInvocations(this, name); }
void Component::cancelInvoke() { world().cancelInvocations(this, {}); }
bool Component::isInvoking(std::string_view name) const {
    return world().hasInvocation(this, name);
}

RoutineId Component::startRoutine(Routine r) {
    // Deactivation stops an object's routines, so none may start while it is inactive. The caller
    // gets a default RoutineId.
    if (!owner_->activeInHierarchy() || destroyed_) {
        log::warn(fmt::format("A routine could not start on \"{0}\": the object is inactive",
                              owner_->name()));
        return {};
    }
    return world().addRoutine(this, std::move(r));
}
void Component::stopRoutine(RoutineId id) { world().stopRoutine(this, id); }
void Component::stopAllRoutines() { world().stopRoutines(this); }

// ---- GameObject --------------------------------------------------------------------------

GameObject::GameObject(World& w, std::string name) : world_(&w), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Runs while the components still exist: the members are destroyed after this body, and the
    // World's index must not keep pointers to them.
    for (auto& c : components_) world_->unindexComponent(c.get());
}

// Scales, rotates, then moves, and repeats this for each ancestor. Without rotation or parent,
// local (1, 0) with scale 2 and position (5, 0) gives (7, 0).
Vec2 GameObject::transformPoint(Vec2 local) const {
    Vec2 p{local.x * localScale_.x, local.y * localScale_.y};
    p = p.rotated(localRot_) + localPos_;
    return parent_ ? parent_->transformPoint(p) : p;
}

// Undoes transformPoint() in reverse, starting from the outermost ancestor. An axis scaled to 0
// has no inverse and yields 0 instead of a division by zero.
Vec2 GameObject::inverseTransformPoint(Vec2 world) const {
    Vec2 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    p = (p - localPos_).rotated(-localRot_);
    return {localScale_.x != 0 ? p.x / localScale_.x : 0,
            localScale_.y != 0 ? p.y / localScale_.y : 0};
}

Vec2 GameObject::position() const {
    return parent_ ? parent_->transformPoint(localPos_) : localPos_;
}

void GameObject::setPosition(Vec2 world) {
    localPos_ = parent_ ? parent_->inverseTransformPoint(world) : world;
    ++detail::transformChanges;
}

float GameObject::rotation() const { return localRot_ + (parent_ ? parent_->rotation() : 0.f); }

void GameObject::setRotation(float worldDeg) {
    // Under a parent turned by 30, a world rotation of 90 is stored as 60.
    localRot_ = worldDeg - (parent_ ? parent_->rotation() : 0.f);
    ++detail::transformChanges;
}

// Multiplies the scales axis by axis up the tree and leaves rotation out of account.
Vec2 GameObject::lossyScale() const {
    Vec2 s = localScale_;
    if (parent_) {
        Vec2 ps = parent_->lossyScale();
        s = {s.x * ps.x, s.y * ps.y};
    }
    return s;
}

// An object is not its own child here, which is why setParent() tests for itself separately.
bool GameObject::isChildOf(const GameObject* ancestor) const {
    for (auto* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

void GameObject::setParent(GameObject* parent, bool keepWorldPosition) {
    if (parent == parent_) return;
    if (parent == this || (parent && parent->isChildOf(this))) {
        log::error(fmt::format("Cannot parent \"{0}\" under its own descendant", name_));
        return;
    }
    // World values depend on the old parent, so they are taken before the object is detached.
    Vec2 wp = position();
    float wr = rotation();
    Vec2 ws = lossyScale();
    Canvas::hierarchyChanged(*this);  // the canvases it leaves
    std::unique_ptr<GameObject> self;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& v) {
        auto it = std::find_if(v.begin(), v.end(), [&](auto& o) { return o.get() == this; });
        if (it != v.end()) {
            self = std::move(*it);
            v.erase(it);
        }
    };
    // Ownership passes through self, so the object stays alive between the two lists. If the old
    // list does not hold it, nothing has been moved and the call ends.
    take(parent_ ? parent_->children_ : world_->roots_);
    if (!self) return;
    noteLossBelow();
    parent_ = parent;
    (parent ? parent->children_ : world_->roots_).push_back(std::move(self));
    Canvas::hierarchyChanged(*this);  // and the ones it joins
    ++detail::transformChanges;       // a new parent places it anew
    ++detail::structureChanges;
    if (parent) keepAcrossScenes_ = false;
    if (keepWorldPosition) {
        setPosition(wp);
        setRotation(wr);
        Vec2 ps = parent ? parent->lossyScale() : Vec2{1, 1};
        // Divides out the new parent's scale: world scale 6 under a parent of 2 is stored as 3.
        // Where the parent's scale is 0, the world scale is stored as it is.
        localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y};
    }
    // The new parent may be inactive or the old one may have been, so the hooks can run here,
    // after the tree is consistent again.
    propagateActive(parent ? parent->activeInHierarchy_ : true);
}

int GameObject::siblingIndex() const {
    auto& v = parent_ ? parent_->children_ : world_->roots_;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::setSiblingIndex(int index) {
    auto& v = parent_ ? parent_->children_ : world_->roots_;
    int cur = siblingIndex();
    if (cur < 0) return;
    // The index is the final place, counted after removal: moving A to 1 in A, B, C gives B, A, C.
    // The upper bound is the last slot, which is the end of the shortened list.
    index = std::clamp(index, 0, static_cast<int>(v.size()) - 1);
    auto self = std::move(v[cur]);
    v.erase(v.begin() + cur);
    v.insert(v.begin() + index, std::move(self));
    Canvas::hierarchyChanged(*this);
}

// Follows child names separated by slashes. Empty parts and "." are skipped, so "a//b" equals
// "a/b" and an empty path returns this object. Among children of the same name the first one is
// taken, with no return to the others if the rest of the path fails there.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const GameObject* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name_ == part && !c->pendingDestroy_) {
                next = c.get();
                break;
            }
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

// Searches depth first, so a match deep under an earlier child wins over a later child. A skipped
// child hides its whole subtree.
GameObject* GameObject::findDescendant(std::string_view name, bool includeInactive) const {
    for (auto& c : children_) {
        if (c->pendingDestroy_ || (!includeInactive && !c->activeInHierarchy_)) continue;
        if (c->name_ == name) return c.get();
        if (auto* d = c->findDescendant(name, includeInactive)) return d;
    }
    return nullptr;
}

Component* GameObject::getComponent(std::string_view typeName) const {
    for (auto& c : components_)
        if (!c->destroyed_ && c->typeName() == typeName) return c.get();
    return nullptr;
}

bool GameObject::sendMessage(std::string_view op) {
    bool any = false;
    // Index loop: an operation may add components.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->destroyed_ && c->hasOperation(op)) {
            c->call(op);
            any = true;
        }
    }
    return any;
}

Component* GameObject::addComponent(const TypeInfo& type) {
    if (!type.create) {
        log::error(fmt::format("Component type {0} cannot be created", type.name));
        return nullptr;
    }
    auto c = type.create();
    Component* raw = c.get();
    attach(std::move(c), &type);
    return raw;
}

void GameObject::attach(std::unique_ptr<Component> c, const TypeInfo* type) {
    Component* raw = c.get();
    // Owner, type and kind are set before the component is registered and before awake(), since
    // both the World and the hook may ask for them.
    raw->owner_ = this;
    raw->type_ = type ? type : registry::find(std::type_index(typeid(*raw)));
    raw->kind_ = detail::componentKind(typeid(*raw));
    raw->createdFrame_ = world_->clock().frameCount();
    components_.push_back(std::move(c));
    ++detail::structureChanges;
    Canvas::hierarchyChanged(*this);
    world_->registerComponent(raw);
    if (activeInHierarchy_) {
        Ref<Component> alive(raw);
        raw->awoken_ = true;
        raw->awake();
        // awake() may destroy or disable the component, or switch the object off, so all of this
        // is checked again. If it turned the component off and on, setEnabled() has already called
        // onEnable, and enabledCalled_ prevents a second call.
        if (alive && raw->enabled_ && activeInHierarchy_ && !raw->enabledCalled_) {
            raw->enabledCalled_ = true;
            raw->onEnable();
        }
        if (alive) world_->onComponentActivated(raw);
    }
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    propagateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::propagateActive(bool parentActive) {
    bool now = activeSelf_ && parentActive && !pendingDestroy_;
    // The children's state depends on this cached flag, so when it stays the same the walk can
    // stop here.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    Canvas::hierarchyChanged(*this);
    Ref<GameObject> alive(this);
    if (now) {
        activateComponents();
    } else {
        deactivateComponents();
    }
    // Children may be re-parented or destroyed by the hooks: walk a snapshot.
    std::vector<Ref<GameObject>> kids;
    for (auto& c : children_) kids.emplace_back(c.get());
    // Passes on the current flag, not the value computed above, because a hook may have switched
    // this object again. Children that a hook moved elsewhere are left to their new parent.
    for (auto& k : kids)
        if (auto* o = k.get(); o && o->parent_ == this) o->propagateActive(activeInHierarchy_);
}

void GameObject::activateComponents() {
    // The bound and the flag are read again on each pass: a hook may add components, or deactivate
    // the object and so end the loop.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        Ref<Component> alive(c);
        if (!c->awoken_) {
            c->awoken_ = true;
            c->awake();
        }
        if (alive && c->enabled_ && activeInHierarchy_ && !c->enabledCalled_) {
            c->enabledCalled_ = true;
            c->onEnable();
        }
        if (alive) world_->onComponentActivated(c);
    }
}

void GameObject::deactivateComponents() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // Routines stop even for a component whose onEnable never ran. awoken_ stays set, so
        // awake() is not repeated at the next activation.
        world_->stopRoutines(c);
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->onDisable();
        }
    }
}

}  // namespace eng
