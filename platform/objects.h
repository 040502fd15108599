#pragma once
// Scene objects: game objects with transforms and a hierarchy, components with lifecycle hooks,
// weak handles, finding, spawning, deferred destruction and scene loading.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/math.h"
#include "platform/time.h"

namespace eng {

class World;
class GameObject;
class Component;
class Collider;
class Template;
struct TypeInfo;

// Shared by objects and components: a handle sees the token expire when the thing is destroyed.
class Lifetime {
  public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    std::weak_ptr<char> token() const { return token_; }
    void end() { token_.reset(); }
    bool alive() const { return token_ != nullptr; }

  private:
    std::shared_ptr<char> token_;
};

// A weak handle to an object or component: empty once the target has been destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) token_ = p->lifetime().token();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { *this = Ref(); }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

template <class T>
Ref(T*) -> Ref<T>;

// Named physics layers (0..31). The defaults are registered at start; games add their own.
namespace layers {
int byName(std::string_view name);  // -1 when unknown
const std::string& name(int layer);
int define(std::string_view name);  // returns the layer number, reusing an existing one
}  // namespace layers

namespace detail {
// Counts every change of any object's transform, so that a reader of world placements (the
// physics before a query) can tell that nothing moved since it last looked.
inline uint64_t transformChanges = 0;
// Counts every change that can alter which components an object or its ancestors hold, or
// whether they are enabled (adding, removing, enabling, re-parenting), so that a lookup up the
// parent chain can be remembered until the next such change.
inline uint64_t structureChanges = 0;
// Counts every object marked for destruction and every component destroyed, so that a list of
// handles can tell that none of its objects may have gone since it last looked.
inline uint64_t destroyMarks = 0;
// A dense number for each dynamic component type, given when a component is attached.
int componentKind(const std::type_info& t);
// Where a T sits inside each kind of component: filled on first use by a dynamic_cast, so a
// lookup by type is an array read instead of a walk of the class hierarchy.
inline constexpr std::ptrdiff_t kCastUnknown = PTRDIFF_MIN;
inline constexpr std::ptrdiff_t kCastNone = PTRDIFF_MIN + 1;
template <class T>
std::vector<std::ptrdiff_t>& castTable() {
    static std::vector<std::ptrdiff_t> table;
    return table;
}
// Every live instance of a few engine component types that are looked for each frame (cameras,
// canvases), so that finding them needs no walk of the whole hierarchy.
template <class T>
std::vector<T*>& instances() {
    static std::vector<T*> list;
    return list;
}
}  // namespace detail

class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    World& world() const;
    const TypeInfo* typeInfo() const { return type_; }
    const std::string& typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    // Lifecycle, in the order the world calls them.
    virtual void awake() {}       // once, the first time the object is active in the hierarchy
    virtual void onEnable() {}    // each time it becomes active and enabled
    virtual void start() {}       // once, before the first update; spawned objects start next frame
    virtual void update() {}      // every frame, scaled frame time
    virtual void lateUpdate() {}  // after every update and animation of the frame
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Trigger contacts between collision areas, once per physics step.
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}

    // Pointer over a collision area of this object (not over UI).
    virtual void onPointerEnter() {}
    virtual void onPointerExit() {}
    virtual void onPointerDown() {}
    virtual void onPointerUp() {}

    // Calls a registered operation of this component by name; false when it has none.
    bool call(std::string_view op);
    bool hasOperation(std::string_view op) const;

    // Delayed calls on the scaled clock. They outlive deactivation and die with the object.
    void invoke(std::string_view op, double delay);  // a registered operation
    void invoke(std::string name, double delay, std::function<void()> fn);
    void invokeRepeating(std::string name, double delay, double rate, std::function<void()> fn);
    void invokeRepeating(std::string_view op, double delay, double rate);
    void cancelInvoke(std::string_view name);
    void cancelInvoke();
    bool isInvoking(std::string_view name) const;

    // Timed routines; they stop when the object is destroyed or deactivated. Starting one on an
    // inactive object logs a warning and does nothing, as the routine could never run.
    RoutineId startRoutine(Routine r);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    template <class T>
    T* getComponent() const;

    Lifetime& lifetime() { return life_; }

    // What World::findObjectsOfType would find: attached, alive, active in the hierarchy and
    // enabled, under a root that is not being destroyed.
    bool findableAndEnabled(const World& w) const;

    // This component as a T, or null: dynamic_cast's answer, looked up by the component's kind.
    template <class T>
    T* as();
    template <class T>
    const T* as() const {
        return const_cast<Component*>(this)->as<T>();
    }

  private:
    friend class GameObject;
    friend class World;
    friend struct TypeInfo;
    template <class T>
    T* castSlow();
    GameObject* owner_ = nullptr;
    int kind_ = -1;
    uint32_t kindSlot_ = 0;  // where it sits in the world's list of its kind
    const TypeInfo* type_ = nullptr;
    Lifetime life_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran without a matching onDisable
    bool destroyed_ = false;
    uint64_t createdFrame_ = 0;
    uint64_t orderWalk_ = 0;  // the world's ordering walk that is looking for it
};

class GameObject {
  public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    World& world() const { return *world_; }
    Lifetime& lifetime() { return life_; }

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);
    bool destroyed() const { return pendingDestroy_; }

    // Transform. Rotation is degrees about z, counter-clockwise.
    Vec2 localPosition() const { return localPos_; }
    void setLocalPosition(Vec2 p) {
        localPos_ = p;
        ++detail::transformChanges;
    }
    float localRotation() const { return localRot_; }
    void setLocalRotation(float deg) {
        localRot_ = deg;
        ++detail::transformChanges;
    }
    Vec2 localScale() const { return localScale_; }
    void setLocalScale(Vec2 s) {
        localScale_ = s;
        ++detail::transformChanges;
    }
    Vec2 position() const;
    void setPosition(Vec2 world);
    float rotation() const;
    void setRotation(float worldDeg);
    Vec2 lossyScale() const;
    void translate(Vec2 d) { setPosition(position() + d); }
    Vec2 transformPoint(Vec2 local) const;
    Vec2 inverseTransformPoint(Vec2 world) const;

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    void setParent(GameObject* parent, bool keepWorldPosition = true);
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t i) const { return children_[i].get(); }
    // Direct child by name, or a path "A/B/C" of names (inactive children included).
    GameObject* find(std::string_view path) const;
    // Any descendant by name, depth first.
    GameObject* findDescendant(std::string_view name, bool includeInactive = true) const;
    bool isChildOf(const GameObject* ancestor) const;
    // Changes whenever an object below this one is freed or moved out from under it, so that a
    // holder of plain pointers to its descendants can tell they all still stand.
    uint32_t subtreeLosses() const { return subtreeLosses_; }
    int siblingIndex() const;
    void setSiblingIndex(int index);

    // Components.
    template <class T, class... A>
    T* addComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        attach(std::move(c), nullptr);
        return raw;
    }
    Component* addComponent(const TypeInfo& type);
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = c->template as<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        appendComponents(out);
        return out;
    }
    template <class T>
    void appendComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = c->template as<T>()) out.push_back(t);
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_)
            if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        appendComponents(out);
        for (auto& ch : children_) ch->getComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    Component* getComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named operation on every component of this object that registered it.
    bool sendMessage(std::string_view op);

  private:
    friend class World;
    explicit GameObject(World& w, std::string name);
    void attach(std::unique_ptr<Component> c, const TypeInfo* type);
    void propagateActive(bool parentActive);
    void activateComponents();
    void deactivateComponents();
    void noteLossBelow() {
        for (GameObject* p = parent_; p; p = p->parent_) ++p->subtreeLosses_;
    }

    World* world_;
    Lifetime life_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool pendingDestroy_ = false;
    bool keepAcrossScenes_ = false;
    uint32_t subtreeLosses_ = 0;
    Vec2 localPos_{};
    float localRot_ = 0;
    Vec2 localScale_{1, 1};
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    uint64_t orderWalk_ = 0;  // the world's ordering walk that passes through it
};

template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

template <class T>
T* Component::as() {
    if constexpr (std::is_same_v<T, Component>) {
        return this;
    } else {
        const auto& table = detail::castTable<T>();
        if (kind_ >= 0 && size_t(kind_) < table.size()) {
            const std::ptrdiff_t off = table[size_t(kind_)];
            if (off == detail::kCastNone) return nullptr;
            if (off != detail::kCastUnknown)
                return reinterpret_cast<T*>(reinterpret_cast<char*>(this) + off);
        }
        return castSlow<T>();
    }
}

template <class T>
T* Component::castSlow() {
    T* t = dynamic_cast<T*>(this);
    if (kind_ < 0) return t;  // not attached yet: nothing to remember it by
    auto& table = detail::castTable<T>();
    if (table.size() <= size_t(kind_)) table.resize(size_t(kind_) + 1, detail::kCastUnknown);
    table[size_t(kind_)] =
        t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(this) : detail::kCastNone;
    return t;
}

}  // namespace eng
