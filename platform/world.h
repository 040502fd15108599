#pragma once
// The world: owns the scene's objects and runs one frame at a time in a fixed order:
//   1. start() of components that became ready before this frame
//   2. physics steps (0.02 s of scaled time each, zero or more) with their trigger reports
//   3. pointer reports on collision areas
//   4. update()
//   5. delayed calls that are due, then routines that are ready
//   6. systems' afterUpdate (animation)
//   7. lateUpdate()
//   8. destruction of objects marked this frame, then a requested scene load
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/objects.h"
#include "platform/time.h"

namespace eng {

class Physics;
class Input;
class Template;

// A part of the engine that runs beside the components (animation, effects).
class WorldSystem {
  public:
    virtual ~WorldSystem() = default;
    virtual void beforeUpdate(World&) {}  // after physics, before pointer reports (UI routing)
    virtual void afterUpdate(World&) {}   // after update and routines (animation)
};

// A list of callbacks; raising it calls each in order. Removing during a raise is safe.
template <class... A>
class Event {
  public:
    using Fn = std::function<void(A...)>;
    int add(Fn f) {
        fns_.push_back({++next_, std::move(f)});
        return next_;
    }
    void remove(int id) {
        for (auto& e : fns_)
            if (e.id == id) e.fn = nullptr;
    }
    void clear() { fns_.clear(); }
    size_t size() const {
        size_t n = 0;
        for (auto& e : fns_) n += e.fn != nullptr;
        return n;
    }
    void operator()(A... args) {
        auto copy = fns_;
        for (auto& e : copy)
            if (e.fn) e.fn(args...);
        std::erase_if(fns_, [](auto& e) { return !e.fn; });
    }

  private:
    struct Entry {
        int id;
        Fn fn;
    };
    std::vector<Entry> fns_;
    int next_ = 0;
};

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the game is running in; set by makeCurrent (the newest world by default).
    static World* current();
    void makeCurrent();

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Physics& physics() { return *physics_; }
    Input& input() { return *input_; }

    // Runs one frame of `unscaledSeconds` of real time (capped at Clock::kMaxFrame).
    void tick(double unscaledSeconds);

    // Objects. A new object is active; its components wake as they are added.
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // Copies of a template by resource key ("Prefabs/..."); null (and a log line) when missing.
    // Without a position the copy keeps the template's own local placement under `parent`;
    // with one, position and rotation are world values.
    GameObject* spawn(std::string_view templateKey, GameObject* parent = nullptr);
    GameObject* spawn(std::string_view templateKey, Vec2 position, float rotation = 0,
                      GameObject* parent = nullptr);
    GameObject* spawn(const Template& t, GameObject* parent = nullptr);
    GameObject* spawn(const Template& t, Vec2 position, float rotation = 0,
                      GameObject* parent = nullptr);
    // Destruction happens at the end of the frame; with a delay, on the scaled clock.
    void destroy(GameObject* obj, double delay = 0);
    void destroy(Component* c);
    void destroyImmediate(GameObject* obj);
    void keepAcrossScenes(GameObject* obj);

    // Finding. Names may be paths "Root/Child". Only active objects unless stated.
    GameObject* find(std::string_view name) const;
    GameObject* findIncludingInactive(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // Found through the world's list of components by kind, not a walk of the hierarchy; the
    // answer and its order are what a depth-first walk from the roots would give.
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        std::vector<Component*> found;
        collectOfType(&isA<T>, includeInactive ? Reach::All : Reach::ActiveSelf, found);
        if (found.size() > 1) orderInHierarchy(found, true);
        return found.empty() ? nullptr : found.front()->as<T>();
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        std::vector<Component*> found;
        collectOfType(&isA<T>, includeInactive ? Reach::All : Reach::ActivePath, found);
        if (found.size() > 1) orderInHierarchy(found, false);
        out.reserve(found.size());
        for (Component* c : found) out.push_back(c->as<T>());
        return out;
    }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // Scenes ("assets/Scenes/NAME.json"). loadScene happens at the end of the frame.
    void loadScene(std::string name);
    bool loadSceneNow(const std::string& name);  // false (and a log line) when unknown
    static bool sceneExists(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    // Asks the frame loop to end after this frame (the game's exit button).
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Raised after a scene's objects are created and before their first frame.
    Event<const std::string&> sceneLoaded;

    void addSystem(WorldSystem* s) { systems_.push_back(s); }
    void removeSystem(WorldSystem* s) { std::erase(systems_, s); }
    // A system of kind S owned by this world, made and added on first use (the animation one).
    template <class S>
    S& system() {
        auto& slot = ownedSystems_[std::type_index(typeid(S))];
        if (!slot) {
            slot = std::make_unique<S>();
            addSystem(slot.get());
        }
        return static_cast<S&>(*slot);
    }

    // Scheduling used by components.
    struct Invocation {
        Ref<Component> owner;
        std::string name;
        double due = 0;
        double rate = -1;  // < 0: once
        std::function<void()> fn;
        uint64_t order = 0;
        bool cancelled = false;
    };
    void addInvocation(Invocation inv);
    void cancelInvocations(const Component* owner, std::string_view name);  // empty name: all
    bool hasInvocation(const Component* owner, std::string_view name) const;
    RoutineId addRoutine(Component* owner, Routine r);
    void stopRoutine(const Component* owner, RoutineId id);
    void stopRoutines(const Component* owner);
    size_t routineCount() const { return routines_.size(); }

    // Bookkeeping called by objects and components.
    void registerComponent(Component* c);
    void onComponentActivated(Component* c);

  private:
    friend class GameObject;
    template <class T>
    static bool isA(Component* c) {
        return c->as<T>() != nullptr;
    }
    // Every component of a kind that passes `isA` and that a walk from the roots would reach,
    // in no particular order.
    enum class Reach { All, ActiveSelf, ActivePath };
    void collectOfType(bool (*isA)(Component*), Reach reach, std::vector<Component*>& out) const;
    // Puts into depth-first hierarchy order (only the first of them, when `firstOnly`), by a
    // walk of just the branches that lead to them.
    void orderInHierarchy(std::vector<Component*>& found, bool firstOnly) const;
    void indexComponent(Component* c);
    void unindexComponent(Component* c);
    struct RoutineEntry {
        uint64_t id;
        Ref<Component> owner;
        const Component* ownerRaw;
        Routine::Handle handle;
        std::shared_ptr<RoutineState> state;
    };
    void runStarts();
    void runPointer();
    void runInvocations();
    void runRoutines();
    bool resumeRoutine(RoutineEntry& e);
    void flushDestroyed();
    // With `unlinkLater`, the object is left in its parent's list for a batch unlink.
    void destroyTree(GameObject* obj, std::vector<GameObject*>* unlinkLater = nullptr);
    void unlink(const std::vector<GameObject*>& objs);
    void unloadScene();
    GameObject* newObject(std::string name, GameObject* parent);
    std::vector<GameObject*> instantiate(const Template& t, GameObject* parent);
    size_t runningRoutine_ = SIZE_MAX;

    Clock clock_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Input> input_;
    // Attached components by kind (see detail::componentKind), until they are freed. Declared
    // before the roots so that it outlives every object.
    std::vector<std::vector<Component*>> byKind_;
    // Kinds in the order they first got a component, and for each type looked for, which of
    // them are that type: a find by type then reads only the lists that hold its answers.
    std::vector<uint32_t> kindsSeen_;
    std::vector<bool> kindSeen_;
    struct TypeQuery {
        bool (*isA)(Component*) = nullptr;
        size_t seen = 0;                 // kindsSeen_ taken in so far
        std::vector<uint32_t> matching;  // kinds that are the type
        std::vector<uint32_t> pending;   // kinds not yet told apart: their lists were empty
    };
    mutable std::vector<TypeQuery> typeQueries_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Ref<Component>> components_;  // every live component, in creation order
    // The same, only those whose type has an update or a late update of its own.
    std::vector<Ref<Component>> updaters_, lateUpdaters_;
    // Lives of objects and components ended, and how many the lists above were last swept for.
    uint64_t endedLives_ = 0, sweptLives_ = 0;
    mutable uint64_t orderWalk_ = 0;  // marks the branches of one ordering walk
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<GameObject>> pendingDestroy_;
    struct DelayedDestroy {
        Ref<GameObject> obj;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroy_;
    std::vector<Ref<Component>> pendingComponentDestroy_;
    std::vector<Invocation> invocations_;
    uint64_t invocationOrder_ = 0;
    std::vector<RoutineEntry> routines_;
    uint64_t nextRoutineId_ = 0;
    std::vector<WorldSystem*> systems_;
    std::map<std::type_index, std::unique_ptr<WorldSystem>> ownedSystems_;
    double physicsAccumulator_ = 0;
    std::string sceneName_;
    std::string pendingScene_;
    bool quitRequested_ = false;
    Ref<Collider> pointerOver_;
    Ref<Collider> pointerPressed_;
    // Where the pointer was last looked under: it is looked under again once it moves, a press
    // comes, the UI takes or frees it, or what it was over is gone.
    bool pointerLooked_ = false;
    bool pointerLookedOverUi_ = false;
    bool pointerLookedOverSomething_ = false;
    Vec2 pointerLookedAt_{};
    bool inFrame_ = false;
};

}  // namespace eng
