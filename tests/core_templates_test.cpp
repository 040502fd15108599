/*
 * Builds objects and scenes from JSON templates that each test writes itself, then checks the
 * objects, their field values and the logged problems. Probe is the component the templates fill:
 * its describe method ties JSON keys to members, and its awake method records what was already set
 * by then. The fixture points the resource roots at a folder inside the test's data directory.
 * Each test therefore writes its files first, then spawns or loads, then inspects the world and
 * the log.
 */
#include <fstream>

#include "platform/templates.h"
#include "test_support.h"

using namespace eng;

namespace {
class Probe : public Component {
  public:
    int hp = 1;
    // The defaults matter: a component whose JSON leaves out a key keeps them, as the third probe
    // of the Triplet test does with speed 0.
    float speed = 0;
    std::string label;
    Vec2 offset{};
    Color tint;
    std::vector<std::string> names;
    Ref<GameObject> target;
    std::vector<Ref<GameObject>> wake;
    // Starts at a value no template here uses, so -1 means that awake has not run.
    int hpAtAwake = -1;
    Vec2 posAtAwake{};
    // Copies the values as they are at wake time. Reading hp and the position after the spawn
    // could not show whether they were set before or after waking.
    void awake() override {
        hpAtAwake = hp;
        posAtAwake = gameObject().position();
    }
    // Each name is the JSON key accepted for that member. The two AtAwake members are left out, so
    // a template cannot set them, and a key that is not listed, such as "colour", is reported as
    // an error.
    template <class B>
    static void describe(B& b) {
        b.field("hp", &Probe::hp)
            .field("speed", &Probe::speed)
            .field("label", &Probe::label)
            .field("offset", &Probe::offset)
            .field("tint", &Probe::tint)
            .field("names", &Probe::names)
            .field("target", &Probe::target)
            .field("wake", &Probe::wake);
    }
};
LAWN_COMPONENT(Probe)

class TemplateTest : public testing_support::WorldTest {
  protected:
    // The base set-up runs first because the assets folder is placed inside dataDir.
    void SetUp() override {
        WorldTest::SetUp();
        assets = dataDir / "assets";
        std::filesystem::create_directories(assets / "Prefabs");
        std::filesystem::create_directories(assets / "Scenes");
        resources::setRoots({assets});
    }
    // Undone in reverse order: the roots stop pointing into the data folder before the base class
    // tears down.
    void TearDown() override {
        resources::setRoots({});
        WorldTest::TearDown();
    }
    // Makes missing parent folders first, since a file stream does not create them. The temporary
    // stream closes at the end of its statement, so the text is on disk before the next call reads
    // it.
    void write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((assets / rel).parent_path());
        std::ofstream(assets / rel) << text;
    }
    std::filesystem::path assets;
};
}  // namespace

TEST_F(TemplateTest, FieldsAndReferencesAreSetBeforeTheObjectWakes) {
    write("Prefabs/Thing.json", R"({
      "name": "Thing", "tag": "Plant", "layer": "Plant", "position": [1, 2],
      "components": [{"type": "Probe", "hp": 300, "speed": 1.5, "label": "豌豆",
                      "offset": [0.5, -1], "tint": "#ff000080", "names": ["a", "b"],
                      "target": "Head/Eye", "wake": [".", "Head"]}],
      "children": [{"name": "Head", "active": false, "children": [{"name": "Eye"}]}]
    })");
    // The position given here replaces the template's [1, 2], and posAtAwake shows that this has
    // happened before awake runs.
    GameObject* o = world->spawn("Prefabs/Thing", Vec2{4, 5}, 0);
    ASSERT_NE(o, nullptr);
    auto* p = o->getComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->hpAtAwake, 300);
    EXPECT_EQ(p->posAtAwake, (Vec2{4, 5}));
    EXPECT_EQ(p->label, "豌豆");
    EXPECT_EQ(p->offset, (Vec2{0.5f, -1}));
    // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(p->tint.a, 128 / 255.f, 1e-4);
    EXPECT_EQ(p->names, (std::vector<std::string>{"a", "b"}));
    // Paths start at the template's own top object and reach through "Head" although it is
    // inactive; "." stands for the object itself.
    EXPECT_EQ(p->target.get(), o->find("Head/Eye"));
    ASSERT_EQ(p->wake.size(), 2u);
    EXPECT_EQ(p->wake[0].get(), o);
    EXPECT_FALSE(o->find("Head")->activeSelf());
    EXPECT_EQ(o->tag(), "Plant");
    EXPECT_EQ(layers::name(o->layer()), "Plant");
}

TEST_F(TemplateTest, BadFieldsAreReportedWithFileAndPathAndTheObjectIsSkipped) {
    // `body` is the JSON of a single component, and `expect` is a part of the message it must log.
    struct Case {
        const char* body;
        const char* expect;
    } cases[] = {
        {R"({"type": "Probe", "hp": "lots"})", "/components/0/hp: expected integer, got string"},
        {R"({"type": "Probe", "hp": 1.5})", "/components/0/hp: expected integer, got number"},
        {R"({"type": "Probe", "offset": [1]})", "/components/0/offset: expected [x, y]"},
        {R"({"type": "Probe", "colour": [1, 0, 0]})", "Probe has no field \"colour\""},
        {R"({"type": "NoSuchThing"})", "unknown component type \"NoSuchThing\""},
    };
    for (auto& c : cases) {
        // Each pass rewrites the same scene file. A cached copy would bring back the previous
        // body, and an old message could satisfy the log checks, so both are cleared first.
        log::clearHistory();
        resources::clearCache();
        write("Scenes/Broken.json", std::string(R"({"objects": [{"name": "Bad", "components": [)") +
                                        c.body + R"(]}, {"name": "Good"}]})");
        // One bad object does not fail the scene: the load still returns true and "Good" is built.
        ASSERT_TRUE(world->loadSceneNow("Broken")) << c.body;
        EXPECT_TRUE(log::contains(c.expect, LogLevel::Error)) << c.body;
        EXPECT_TRUE(log::contains("Broken.json: /objects/0", LogLevel::Error)) << c.body;
        // Searching inactive objects too rules out a half-built "Bad" that was merely switched
        // off.
        EXPECT_EQ(world->findIncludingInactive("Bad"), nullptr) << c.body;
        EXPECT_NE(world->find("Good"), nullptr) << c.body;
    }
}

TEST_F(TemplateTest, MalformedJsonAndMissingTemplatesFallBack) {
    // The text breaks off after a comma, so the parse fails as a whole and there is no object to
    // salvage.
    write("Prefabs/Torn.json", R"({"name": "Torn", )");
    EXPECT_EQ(world->spawn("Prefabs/Torn"), nullptr);
    EXPECT_TRUE(log::contains("Torn.json: /: not valid JSON", LogLevel::Error));
    EXPECT_EQ(world->spawn("Prefabs/Missing"), nullptr);
    EXPECT_TRUE(log::contains("Template not found: Prefabs/Missing", LogLevel::Warning));
    EXPECT_EQ(world->spawn("../../etc/passwd"), nullptr);
}

TEST_F(TemplateTest, NestedTemplatesTakeOverridesAndCyclesAreRefused) {
    write("Prefabs/Shadow.json", R"({"name": "Shadow", "position": [0, -0.3],
        "components": [{"type": "Probe", "hp": 7}]})");
    write("Prefabs/Plant.json", R"({"name": "Plant", "children": [
        {"template": "Prefabs/Shadow", "position": [0, -0.5],
         "components": [{"type": "Probe", "speed": 2}]}]})");
    // The outer object is still spawned; only the child that would include the template again is
    // dropped, leaving no children and one logged error.
    write("Prefabs/Loop.json", R"({"name": "Loop", "children": [{"template": "Prefabs/Loop"}]})");
    GameObject* o = world->spawn("Prefabs/Plant");
    ASSERT_NE(o, nullptr);
    GameObject* s = o->find("Shadow");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->localPosition(), (Vec2{0, -0.5f}));
    // The includer's Probe merges into the base's Probe instead of adding a second one: hp 7 comes
    // from Shadow, speed 2 from Plant. The position is replaced, not added, so y is -0.5 and not
    // -0.8.
    ASSERT_EQ(s->getComponents<Probe>().size(), 1u);
    EXPECT_EQ(s->getComponent<Probe>()->hp, 7);
    EXPECT_EQ(s->getComponent<Probe>()->speed, 2);
    GameObject* loop = world->spawn("Prefabs/Loop");
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->childCount(), 0u);
    EXPECT_TRUE(log::contains("includes itself", LogLevel::Error));
}

// A template included below the top of a scene or template names its own objects from its own
// top; a path the whole tree has still wins.
TEST_F(TemplateTest, AnIncludedTemplateFindsItsOwnObjects) {
    write("Prefabs/Rider.json", R"({"name": "Rider",
        "components": [{"type": "Probe", "target": "Saddle", "wake": ["Saddle", "Seat"]}],
        "children": [{"name": "Saddle"}]})");
    write("Scenes/Rides.json", R"({"objects": [
        {"name": "Hud", "children": [{"name": "Seat"},
                                     {"template": "Prefabs/Rider", "name": "Cart"}]}]})");
    ASSERT_TRUE(world->loadSceneNow("Rides"));
    GameObject* cart = world->find("Hud/Cart");
    ASSERT_NE(cart, nullptr);
    auto* p = cart->getComponent<Probe>();
    ASSERT_NE(p, nullptr);
    // "Saddle" is not a path from the top object Hud, so the lookup falls back to the included
    // template's own top, Cart.
    EXPECT_EQ(p->target.get(), cart->find("Saddle"));
    ASSERT_EQ(p->wake.size(), 2u);
    EXPECT_EQ(p->wake[0].get(), cart->find("Saddle"));
    // "Seat" is found from Hud, outside the Rider template, which has no such child.
    EXPECT_EQ(p->wake[1].get(), world->find("Hud/Seat"));
    // A first lookup that misses must stay silent when the fallback finds the object.
    EXPECT_FALSE(log::contains("no object at path", LogLevel::Warning));
}

TEST_F(TemplateTest, AnIncluderOverridesTheBasesComponentsOfATypeInOrderAndAddsTheRest) {
    write("Prefabs/Twin.json", R"({"name": "Twin", "components": [
        {"type": "Probe", "hp": 1, "enabled": false}, {"type": "Probe", "hp": 2}]})");
    write("Prefabs/Triplet.json", R"({"template": "Prefabs/Twin", "components": [
        {"type": "Probe", "speed": 1}, {"type": "Probe", "speed": 2, "enabled": false},
        {"type": "Probe", "hp": 3}]})");
    GameObject* o = world->spawn("Prefabs/Triplet");
    ASSERT_NE(o, nullptr);
    auto probes = o->getComponents<Probe>();
    ASSERT_EQ(probes.size(), 3u);
    struct Want {
        int hp;
        float speed;
        bool enabled;  // an includer that does not say keeps the base's
    } want[] = {{1, 1, false}, {2, 2, false}, {3, 0, true}};
    // Probes pair up by position within their type. The first keeps hp 1 and its disabled state
    // and gains speed 1; the second keeps hp 2, gains speed 2 and is disabled by the includer. The
    // third has no partner in the base, so it is added with hp 3, the default speed 0, and
    // enabled.
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(probes[i]->hp, want[i].hp);
        EXPECT_EQ(probes[i]->speed, want[i].speed);
        EXPECT_EQ(probes[i]->enabled(), want[i].enabled);
    }
}

TEST_F(TemplateTest, ScenesReplaceObjectsButKeepTheOnesKeptAcrossScenes) {
    write("Scenes/A.json", R"({"objects": [{"name": "Only-A"}]})");
    write("Scenes/B.json", R"({"objects": [{"name": "Only-B"},
        {"name": "Wire", "components": [{"type": "Probe", "target": "Only-B"}]}]})");
    ASSERT_TRUE(world->loadSceneNow("A"));
    auto* keeper = world->createObject("Keeper");
    // Without this call Keeper would go the way of Only-A when scene B replaces the current one.
    world->keepAcrossScenes(keeper);
    std::string loaded;
    world->sceneLoaded.add([&](const std::string& n) { loaded = n; });
    world->loadScene("B");
    EXPECT_NE(world->find("Only-A"), nullptr);  // loads at the end of the frame
    frames(1);
    EXPECT_EQ(world->sceneName(), "B");
    EXPECT_EQ(loaded, "B");
    EXPECT_EQ(world->find("Only-A"), nullptr);
    EXPECT_NE(world->find("Keeper"), nullptr);
    auto* wire = world->find("Wire")->getComponent<Probe>();
    // In a scene, a path can name another top-level object, not just something below the object
    // that holds the reference.
    EXPECT_EQ(wire->target.get(), world->find("Only-B"));
    // A failed load returns false and leaves scene B current.
    EXPECT_FALSE(world->loadSceneNow("Nowhere"));
    EXPECT_EQ(world->sceneName(), "B");
    EXPECT_TRUE(log::contains("Scene not found: Nowhere", LogLevel::Error));
}
