/*
 * Checks how the effect pool lends out copies of a template and takes them back. The fixture
 * writes two small templates to a temporary asset folder, one that switches itself off after half
 * a second and one that stays on, and registers two copies of the first under Doom. Tests take
 * copies with GetFromPool, let them return by switching off or through ReturnToPool, and read the
 * number waiting from queued. The asset root has to be set before a template is loaded, and a pool
 * has to be registered before it can lend anything.
 */
#include <fstream>

#include "environments/effect_pool.h"
#include "test_support.h"

using namespace eng;

namespace {
class PoolTest : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        auto assets = dataDir / "assets";
        std::filesystem::create_directories(assets / "Prefabs" / "Fx");
        std::ofstream(assets / "Prefabs" / "Fx" / "Puff.json")
            << R"({"name": "Puff", "components": [{"type": "SwitchOffAfter", "seconds": 0.5}]})";
        std::ofstream(assets / "Prefabs" / "Fx" / "Crater.json") << R"({"name": "Crater"})";
        resources::setRoots({assets});
        manager = world->createObject("Pool")->addComponent<DynamicObjectPoolManager>();
        manager->RegisterTemplate(PoolType::Doom, resources::loadTemplate("Prefabs/Fx/Puff"), 2);
    }
    DynamicObjectPoolManager* manager = nullptr;
};
}  // namespace

TEST_F(PoolTest, TakingMoreThanThePoolHoldsGrowsItAndEverythingComesBack) {
    EXPECT_EQ(manager->queued(PoolType::Doom), 2u);
    GameObject* a = manager->GetFromPool(PoolType::Doom);
    GameObject* b = manager->GetFromPool(PoolType::Doom);
    GameObject* c = manager->GetFromPool(PoolType::Doom);
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(a->activeInHierarchy() && c->activeInHierarchy());
    EXPECT_EQ(manager->queued(PoolType::Doom), 0u);
    // 0.6 s is just past the 0.5 s in the template. The extra copy joins the queue too, so the
    // pool holds 3 from now on instead of the 2 it was registered with.
    seconds(0.6);  // each switches itself off
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(manager->queued(PoolType::Doom), 3u);
    // First in, first out.
    EXPECT_EQ(manager->GetFromPool(PoolType::Doom), a);
}

TEST_F(PoolTest, TheFirstRegistrationWinsAndUnknownPoolsAreReported) {
    // The repeated registration is ignored as a whole: neither its count of 5 nor its template
    // takes effect.
    manager->RegisterTemplate(PoolType::Doom, resources::loadTemplate("Prefabs/Fx/Crater"), 5);
    EXPECT_EQ(manager->queued(PoolType::Doom), 2u);
    EXPECT_EQ(manager->GetFromPool(PoolType::Doom)->name(), "Puff");
    EXPECT_EQ(manager->GetFromPool(PoolType::Fire), nullptr);
    EXPECT_TRUE(log::contains("Fire", LogLevel::Warning));
    auto* stray = world->createObject("Stray");
    // The Ref turns false once its object is destroyed, which is what happens to an object handed
    // to a pool that was never registered.
    Ref<GameObject> h(stray);
    manager->ReturnToPool(PoolType::Fire, stray);
    frames(1);
    EXPECT_FALSE(h);
}

TEST_F(PoolTest, ACopyReturnedTwiceIsQueuedOnce) {
    manager->RegisterTemplate(PoolType::NormalCrater, resources::loadTemplate("Prefabs/Fx/Crater"),
                              1);
    GameObject* crater = manager->GetFromPool(PoolType::NormalCrater);
    manager->ReturnToPool(PoolType::NormalCrater, crater);
    // If this second return were queued, the two takes below would hand the same object to two
    // users.
    manager->ReturnToPool(PoolType::NormalCrater, crater);
    EXPECT_EQ(manager->queued(PoolType::NormalCrater), 1u);
    GameObject* first = manager->GetFromPool(PoolType::NormalCrater);
    GameObject* second = manager->GetFromPool(PoolType::NormalCrater);
    EXPECT_EQ(first, crater);
    EXPECT_NE(second, crater);  // a fresh copy, not the one in use
}

TEST_F(PoolTest, DestroyedCopiesAreReplacedExceptDuringShutDown) {
    GameObject* a = manager->GetFromPool(PoolType::Doom);
    world->destroy(a);
    frames(1);
    EXPECT_EQ(manager->queued(PoolType::Doom), 2u);  // one left plus one replacement
    // The take leaves one copy waiting. With the flag set, the destroyed copy is not made up for,
    // so the count stays at 1.
    manager->IsShuttingDown = true;
    world->destroy(manager->GetFromPool(PoolType::Doom));
    frames(1);
    EXPECT_EQ(manager->queued(PoolType::Doom), 1u);
}

TEST_F(PoolTest, ACopySwitchedOffInTheFrameItWasTakenIsThereForTheNextTake) {
    GameObject* a = manager->GetFromPool(PoolType::Doom);
    // Switching off queues the copy at once, without a frame in between. It goes behind the copy
    // still waiting, so it is the second take that returns it.
    a->setActive(false);
    EXPECT_EQ(manager->queued(PoolType::Doom), 2u);
    manager->GetFromPool(PoolType::Doom);
    EXPECT_EQ(manager->GetFromPool(PoolType::Doom), a);
}

TEST_F(PoolTest, ASecondManagerRemovesItself) {
    // The newcomer goes together with its object, and Instance keeps pointing to the first
    // manager.
    auto* other = world->createObject("Pool2");
    Ref<GameObject> h(other);
    other->addComponent<DynamicObjectPoolManager>();
    frames(1);
    EXPECT_FALSE(h);
    EXPECT_EQ(DynamicObjectPoolManager::Instance, manager);
}
