/*
 * Checks how objects and components wake, run, are found and go away as frames pass. Recorders
 * append their hook calls to one global event list, which the fixture empties before each test,
 * and the tests compare it with the order they expect. Finding by type is held against a plain
 * walk of the hierarchy while a tree changes at random, and a collider's attached body against a
 * fresh look up its parents. Mismatches of the finds go to a global counter, since part of the
 * comparing happens inside hooks.
 */
#include <random>
#include <string>
#include <vector>

#include "platform/physics.h"
#include "platform/render.h"
#include "platform/templates.h"
#include "test_support.h"

using namespace eng;

namespace {
std::vector<std::string> g_events;
std::string g_nextId = "r";  // the id the next recorder takes, since awake runs inside the add

class Recorder : public Component {
  public:
    // Copied when the component is constructed, which is before awake. Changing g_nextId later
    // does not rename a recorder that exists.
    std::string id = g_nextId;
    void awake() override { g_events.push_back(id + ".awake"); }
    void onEnable() override { g_events.push_back(id + ".enable"); }
    void start() override { g_events.push_back(id + ".start"); }
    void update() override { g_events.push_back(id + ".update"); }
    void lateUpdate() override { g_events.push_back(id + ".late"); }
    void onDisable() override { g_events.push_back(id + ".disable"); }
    void onDestroy() override { g_events.push_back(id + ".destroy"); }
};

// Spawns a second recorder from its first update.
class Spawner : public Component {
  public:
    // Update runs every frame, so without this flag each frame would add another child.
    bool done = false;
    void update() override {
        if (done) return;
        done = true;
        auto* o = world().createObject("child");
        g_nextId = "b";
        o->addComponent<Recorder>();
        // Recorded after addComponent has returned, so its place behind b.awake and b.enable shows
        // that both ran inside that call.
        g_events.push_back("spawned");
    }
};

class LifecycleTest : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Globals outlive a test, so events and the id left by an earlier one, such as the
        // Spawner's "b", are cleared here.
        g_events.clear();
        g_nextId = "r";
    }
    // Sets the id before the add, because the recorder takes it during construction, and then
    // restores "r" for recorders that are added directly.
    Recorder* add(GameObject* o, const char* id) {
        g_nextId = id;
        auto* r = o->addComponent<Recorder>();
        g_nextId = "r";
        return r;
    }
};
}  // namespace

TEST_F(LifecycleTest, HooksRunInOrderAndStartWaitsForTheNextFrame) {
    add(world->createObject("a"), "a");
    // Creation and enable run before the add call returns.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.awake", "a.enable"}));
    frames(2);
    // The first frame gives start, update and late, the second only update and late: start runs
    // once, ahead of the first update.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.awake", "a.enable", "a.start", "a.update",
                                                  "a.late", "a.update", "a.late"}));
}

TEST_F(LifecycleTest, ObjectMadeDuringAFrameStartsAndUpdatesFromTheNextFrame) {
    world->createObject("s")->addComponent<Spawner>();
    frames(1);  // Spawner starts this frame and spawns in its first update
    // Not even b.late appears, although the child was made before the late updates of this frame.
    EXPECT_EQ(g_events, (std::vector<std::string>{"b.awake", "b.enable", "spawned"}));
    g_events.clear();
    frames(1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"b.start", "b.update", "b.late"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenFirstActivated) {
    auto* parent = world->createObject("p");
    parent->setActive(false);
    auto* child = world->createObject("c", parent);
    // The child's own flag is on, but its parent is inactive, so the add runs no hook at all.
    add(child, "c");
    frames(1);
    EXPECT_TRUE(g_events.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->setActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.awake", "c.enable"}));
    parent->setActive(false);
    parent->setActive(true);
    // The second activation enables again without a second awake. Both changes take effect inside
    // setActive, with no frame in between.
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.awake", "c.enable", "c.disable", "c.enable"}));
    frames(1);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "c.awake"), 1);
    // Enabled twice before its first frame, the component still starts only once.
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "c.start"), 1);
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesExpire) {
    auto* o = world->createObject("victim");
    auto* child = world->createObject("kid", o);
    auto* r = add(o, "v");
    add(child, "k");
    frames(1);
    // The handles can be asked after the objects are gone, where the raw pointers o, r and child
    // would dangle.
    Ref<GameObject> handle(o);
    Ref<Recorder> comp(r);
    Ref<GameObject> kid(child);
    g_events.clear();
    world->destroy(o);
    EXPECT_TRUE(handle);  // still there until the frame ends
    // Lookups pass over an object marked for destruction even while handles to it still hold.
    EXPECT_EQ(world->find("victim"), nullptr);
    frames(1);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(comp);
    EXPECT_FALSE(kid);
    auto disableAt = std::find(g_events.begin(), g_events.end(), "v.disable");
    auto destroyAt = std::find(g_events.begin(), g_events.end(), "v.destroy");
    // Both events must exist before their places are compared, as the end iterator would make the
    // order meaningless.
    ASSERT_NE(disableAt, g_events.end());
    ASSERT_NE(destroyAt, g_events.end());
    EXPECT_LT(disableAt, destroyAt);
    // The child was never destroyed by name: it goes with its parent.
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "k.destroy"), g_events.end());
}

TEST_F(LifecycleTest, DestroyAfterADelayRunsOnTheScaledClock) {
    auto* o = world->createObject("timed");
    Ref<GameObject> h(o);
    world->destroy(o, 1.0);
    world->clock().setTimeScale(0.5);
    // At half speed 1.5 s count as 0.75 s, short of the 1.0 s delay. The 0.6 s that follow bring
    // the total to 2.1 s, or 1.05 s of game time, which is past it.
    seconds(1.5);
    EXPECT_TRUE(h);  // only 0.75 s of game time
    seconds(0.6);
    EXPECT_FALSE(h);
    auto* frozen = world->createObject("frozen");
    Ref<GameObject> f(frozen);
    world->destroy(frozen, 0.1);
    // At scale 0 game time stands still, so the 0.1 s are not reached however many frames run.
    world->clock().setTimeScale(0);
    seconds(5);
    EXPECT_TRUE(f);
}

TEST_F(LifecycleTest, DisablingAComponentSkipsItsUpdates) {
    auto* r = world->createObject("a")->addComponent<Recorder>();
    frames(1);
    g_events.clear();
    r->setEnabled(false);
    frames(2);
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.disable"}));
    r->setEnabled(true);
    frames(1);
    // No second r.start: the component had already started in the frame before it was disabled.
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.disable", "r.enable", "r.update", "r.late"}));
}

TEST_F(LifecycleTest, FindingByNamePathTagAndType) {
    auto* root = world->createObject("Canvas");
    auto* bank = world->createObject("Bank", root);
    auto* slot = world->createObject("Slot", bank);
    slot->setTag("Card");
    slot->addComponent<Recorder>();
    auto* hidden = world->createObject("Hidden", root);
    // Shares its tag with the slot, so the search by tag below shows that inactive objects are
    // left out.
    hidden->setTag("Card");
    hidden->setActive(false);
    // A path is followed from the root object, while a bare name is found at any depth.
    EXPECT_EQ(world->find("Canvas/Bank/Slot"), slot);
    EXPECT_EQ(world->find("Slot"), slot);
    EXPECT_EQ(world->find("Hidden"), nullptr);
    EXPECT_EQ(world->findIncludingInactive("Hidden"), hidden);
    // Here the path is relative to the object asked, so its own name is not part of it.
    EXPECT_EQ(root->find("Bank/Slot"), slot);
    EXPECT_EQ(world->findAllWithTag("Card"), std::vector<GameObject*>{slot});
    EXPECT_EQ(world->findObjectOfType<Recorder>(), slot->getComponent<Recorder>());
    hidden->addComponent<Recorder>();
    EXPECT_EQ(world->findObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(world->findObjectsOfType<Recorder>(true).size(), 2u);
}

TEST_F(LifecycleTest, WorldTransformsFollowTheParentChain) {
    auto* p = world->createObject("p");
    p->setPosition({2, 1});
    p->setLocalRotation(90);
    p->setLocalScale({2, 2});
    auto* c = world->createObject("c", p);
    c->setLocalPosition({1, 0});
    // The child's (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and moved by (2, 1),
    // which gives (2, 3).
    EXPECT_NEAR(c->position().x, 2, 1e-5);
    EXPECT_NEAR(c->position().y, 3, 1e-5);
    // With true the world placement is kept and the local one recalculated. The child therefore
    // takes over the scale of 2 when it is detached, and gets its local (1, 0) back when it
    // returns.
    c->setParent(nullptr, true);
    EXPECT_NEAR(c->position().x, 2, 1e-5);
    EXPECT_NEAR(c->position().y, 3, 1e-5);
    EXPECT_NEAR(c->lossyScale().x, 2, 1e-5);
    c->setParent(p, true);
    EXPECT_NEAR(c->localPosition().x, 1, 1e-5);
    EXPECT_NEAR(c->localPosition().y, 0, 1e-5);
}

namespace {
struct Marked {
    virtual ~Marked() = default;
    // Reading 7 through a found pointer shows that it really points at the Marked part and not at
    // another base.
    int mark = 7;
};
// Component is not the first base: a lookup must move the pointer, not only test the type.
class Mixed : public Marked, public Component {};
class MixedChild : public Mixed {};
class Plain : public Component {};
}  // namespace

TEST_F(LifecycleTest, LookupByTypeFindsBasesAndMovesThePointerEveryTime) {
    auto* a = world->createObject("a");
    auto* plain = a->addComponent<Plain>();
    auto* child = a->addComponent<MixedChild>();
    auto* b = world->createObject("b");
    b->addComponent<Plain>();
    // Twice: the first answer is worked out, the second remembered.
    for (int round = 0; round < 2; ++round) {
        // The static_cast gives the address of that base inside the object, so the comparison
        // fails if a lookup returns the pointer unmoved.
        EXPECT_EQ(a->getComponent<Mixed>(), static_cast<Mixed*>(child));
        EXPECT_EQ(a->getComponent<Marked>(), static_cast<Marked*>(child));
        EXPECT_EQ(a->getComponent<Marked>()->mark, 7);
        EXPECT_EQ(a->getComponent<Plain>(), plain);
        // A type that is absent must stay absent in the second round too, even though the same
        // type was found on the other object.
        EXPECT_EQ(b->getComponent<Mixed>(), nullptr);
        EXPECT_EQ(b->getComponent<Marked>(), nullptr);
        // The MixedChild matches through several bases but is counted once.
        EXPECT_EQ(a->getComponents<Component>().size(), 2u);
    }
}

TEST_F(LifecycleTest, TheMainCameraIsTheFirstEnabledOneInTheHierarchy) {
    // Created before second, the holder puts its nested camera first in hierarchy order, although
    // that camera lies deeper.
    auto* holder = world->createObject("holder");
    auto* first = world->createObject("first", holder)->addComponent<Camera>();
    auto* second = world->createObject("second")->addComponent<Camera>();
    EXPECT_EQ(Camera::main(), first);
    first->setEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->setEnabled(true);
    holder->setActive(false);
    EXPECT_EQ(Camera::main(), second);
    holder->setActive(true);
    world->destroy(holder);  // marked: no longer found, though destroyed at the frame's end
    EXPECT_EQ(Camera::main(), second);
    frames(1);
    world->destroy(&second->gameObject());
    frames(1);
    EXPECT_EQ(Camera::main(), nullptr);
    // A camera of another world is never this world's.
    World other;
    other.createObject("elsewhere")->addComponent<Camera>();
    EXPECT_EQ(Camera::mainOf(*world), nullptr);
    // The fixture's world becomes current again before the other one is destroyed at the end of
    // the scope.
    world->makeCurrent();
}

namespace {
// The walk of the whole hierarchy that finding by type stands in for: its answer and its order.
template <class T>
std::vector<T*> walked(const World& w, bool includeInactive) {
    std::vector<T*> out;
    // Roots are taken in their order and each appends its matches to out, so the result is in
    // hierarchy order. Roots marked as destroyed are skipped because the finds must not return
    // anything below them.
    for (auto& r : w.roots())
        if (!r->destroyed()) r->getComponentsInChildren(out, includeInactive);
    return out;
}
template <class T>
T* walkedFirst(const World& w, bool includeInactive) {
    // Goes on to the next root when one has no match, and gives null only after the last.
    for (auto& r : w.roots())
        if (!r->destroyed())
            if (auto* t = r->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

// Sums the mismatches of all comparisons, those made inside Prober's hooks included. The test sets
// it to 0 first and expects 0 at the end.
int g_mismatches = 0;
template <class T>
void compareFinds(const World& w) {
    // Comparing the vectors checks their order as well as their members. Each type gets four
    // comparisons: all matches and the first match, with and without inactive objects.
    for (bool inactive : {false, true}) {
        if (w.findObjectsOfType<T>(inactive) != walked<T>(w, inactive)) ++g_mismatches;
        if (w.findObjectOfType<T>(inactive) != walkedFirst<T>(w, inactive)) ++g_mismatches;
    }
}
// Covers a type whose Component part is not at the front, one that is no Component at all, one
// that Prober derives from, and the base of them all.
void compareAll(const World& w) {
    compareFinds<Mixed>(w);
    compareFinds<Marked>(w);
    compareFinds<Plain>(w);
    compareFinds<Component>(w);
}

// Looks while activity is still being passed down its tree, and while it is being destroyed.
class Prober : public Plain {
  public:
    // A Prober is itself a Plain, so both sides must also agree on whether the object now changing
    // still counts.
    void onDisable() override { compareAll(world()); }
    void onEnable() override { compareAll(world()); }
    void onDestroy() override { compareAll(world()); }
};
}  // namespace

TEST_F(LifecycleTest, FindingByTypeGivesTheWalksAnswerInHierarchyOrder) {
    // Many random changes to a tree; after each, and inside the hooks they set off, the finds
    // must equal a walk. The counts pass the point where the ordering gives way to the walk.
    std::mt19937 rng(5);
    // Gives 0 to n - 1. n must not be 0, so callers make sure that there is something to pick
    // from. The generator has a fixed seed, which makes every run repeat the same changes.
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    std::vector<Ref<GameObject>> objs;
    // Expired handles drop out, so each step picks only among objects that still exist.
    auto live = [&] {
        std::vector<GameObject*> v;
        for (auto& r : objs)
            if (r) v.push_back(r.get());
        return v;
    };
    g_mismatches = 0;
    for (int step = 0; step < 1500; ++step) {
        auto all = live();
        GameObject* some = all.empty() ? nullptr : all[pick(all.size())];
        // The first 300 steps draw only from creating and toggling, two to one, so the tree grows
        // before moves and removals join in.
        switch (step < 300 ? pick(3) : pick(10)) {
            case 0:
            case 1: {
                GameObject* o = world->createObject("o", pick(4) == 0 ? nullptr : some);
                switch (pick(4)) {
                    case 0:
                        o->addComponent<Plain>();
                        break;
                    case 1:
                        o->addComponent<MixedChild>();
                        break;
                    case 2:
                        o->addComponent<Mixed>();
                        break;
                    default:
                        o->addComponent<Prober>();
                        break;
                }
                // One object in three gets a further component, so a single object can hold
                // several matches.
                if (pick(3) == 0) o->addComponent<Mixed>();
                objs.emplace_back(o);
                break;
            }
            case 2:
                if (some) some->setActive(!some->activeSelf());
                break;
            case 3:
                if (some) some->setSiblingIndex(static_cast<int>(pick(4)));
                break;
            case 4:
                // The new parent may be the object itself or one below it, so setParent also meets
                // requests that would form a loop.
                if (some && all.size() > 1)
                    some->setParent(pick(3) == 0 ? nullptr : all[pick(all.size())]);
                break;
            case 5:
                // This kind of destruction waits for the end of a frame, so until case 8 comes up
                // the finds are compared with marked components still in place.
                if (some && !some->components().empty())
                    world->destroy(some->components()[pick(some->components().size())].get());
                break;
            case 6:
                if (some && pick(3) == 0) world->destroy(some);
                break;
            case 7:
                // Removes the object within the step. The extra draws here and in case 6 make the
                // loss of whole subtrees rare enough for the tree to stay large.
                if (some && pick(4) == 0) world->destroyImmediate(some);
                break;
            case 8:
                frames(1);
                break;
            default:
                if (some) some->addComponent<Prober>();
                break;
        }
        compareAll(*world);
    }
    EXPECT_EQ(g_mismatches, 0);
    // On a tree that had stayed small, zero mismatches would prove little.
    EXPECT_GT(world->findObjectsOfType<Component>(true).size(), 64u);
}

TEST_F(LifecycleTest, AnAreasBodyFollowsEveryChangeAboveIt) {
    // The answer is remembered between changes; after each change it must be a fresh look's.
    auto fresh = [](const Collider& c) -> Rigidbody* {
        // Begins at the collider's own object and climbs, so the nearest enabled body wins and a
        // disabled one is passed over.
        for (const GameObject* o = &c.gameObject(); o; o = o->parent())
            if (auto* rb = o->getComponent<Rigidbody>(); rb && rb->enabled()) return rb;
        return nullptr;
    };
    auto* top = world->createObject("top");
    auto* mid = world->createObject("mid", top);
    auto* area = world->createObject("area", mid)->addComponent<BoxCollider>();
    auto* other = world->createObject("other");
    Rigidbody* topBody = nullptr;
    // Each change builds on those before it, so their order matters: the first one sets topBody,
    // which later ones switch off and on. The lambdas capture by reference and therefore see that
    // value.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"body on the top", [&] { topBody = top->addComponent<Rigidbody>(); }},
        {"body nearer", [&] { mid->addComponent<Rigidbody>(); }},
        {"nearer one off", [&] { mid->getComponent<Rigidbody>()->setEnabled(false); }},
        {"nearer one removed",
         [&] {
             // The body is removed when the frame ends, so a frame has to pass before the answer
             // is checked.
             world->destroy(mid->getComponent<Rigidbody>());
             frames(1);
         }},
        {"moved under a bodiless root", [&] { mid->setParent(other); }},
        {"body on that root", [&] { other->addComponent<Rigidbody>(); }},
        {"moved back", [&] { mid->setParent(top); }},
        {"top's body off", [&] { topBody->setEnabled(false); }},
        {"top's body on", [&] { topBody->setEnabled(true); }},
        {"area's own body", [&] { area->gameObject().addComponent<Rigidbody>(); }},
        {"area's own body off",
         [&] { area->gameObject().getComponent<Rigidbody>()->setEnabled(false); }},
        {"top destroyed, area kept",
         [&] {
             // Detached first, since destroying top would take the area along with it. With its
             // own body off and no parent left, the expected answer is null.
             mid->setParent(nullptr);
             world->destroy(top);
             frames(1);
         }},
    };
    for (const auto& [what, change] : changes) {
        area->attachedRigidbody();  // remembered before the change
        change();
        EXPECT_EQ(area->attachedRigidbody(), fresh(*area)) << what;
    }
}
