// The gift boxes from their real templates on a real lawn: what a box opens into, what it does
// with a bad list, the walker box's walker, the cloud, and the object that charges before a click.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "battle/plant_management.h"
#include "binary_runner.h"
#include "plants/special/gift_effects.h"
#include "plants/special/presents.h"
#include "plants_fixture.h"
#include "platform/log.h"
#include "platform/random.h"
#include "progress/set_achievement.h"
#include "zombies/zombie.h"
#include "zombies/zombie_management.h"

namespace {

// The box's whole opening animation at the slowest of a plant's random animation speeds (0.8).
constexpr double kOpening = 1.7;

// A five-row lawn with a controller for every test, and helpers that write box templates and open
// them under a chosen random seed.
class GiftBoxes : public plants_testing::BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        level->rowCount = 5;
        // One start height per row, indexed by row. The walker test compares its walker's height
        // with these.
        level->zombieInitPosY = {-2.3f, -1.25f, -0.35f, 0.7f, 1.7f};
        gm = makeController();
        lawn = spawnLawn("_Sod5row");
        frames(1);
    }
    // A box of plants holding `list` (JSON array text), under the template key
    // "Prefabs/Plants/"+name.
    void writeBox(const std::string& name, const std::string& list) {
        // The new template inherits from the ordinary gift box and replaces only the list, so
        // animation and timing stay those of the real one.
        writeAsset("Prefabs/Plants/" + name,
                   R"({"template": "Prefabs/Plants/Present", "name": ")" + name +
                       R"(", "components": [{"type": "Present", "plantTemplates": )" + list +
                       "}]}");
    }
    // Compares object identity, not names, because a box and the box it turns into can share a
    // name.
    bool registered(const eng::GameObject* obj) {
        for (auto* p : PlantManagement::livePlants())
            if (&p->gameObject() == obj) return true;
        return false;
    }
    // The plant a box on (2, 1) turned into with the random source at `seed`; empty if none.
    std::string openWithSeed(const std::string& box, uint64_t seed) {
        auto* grid = cell(lawn, 2, 1);
        // Seeded right before planting, so that all draws from here on, including the one that
        // picks the plant, follow from the seed alone.
        eng::rng().reseed(seed);
        Plant* p = grid->plantByGod(box);
        if (!p) return "no box";
        seconds(kOpening);
        std::string got;
        // After a failed opening the cell is empty and the result stays an empty string.
        if (auto* now = grid->nowPlant.get(); now && grid->havePlanted) {
            got = now->gameObject().name();
            // The plant is removed again because the next call uses the same cell. The two frames
            // let the removal finish before anything is planted there.
            now->die(std::string(), nullptr);
            frames(2);
        }
        return got;
    }

    GameManagement* gm = nullptr;
    eng::GameObject* lawn = nullptr;
};

TEST_F(GiftBoxes, ABoxBecomesAPlantOfItsListOnItsCellAndGoes) {
    auto* grid = cell(lawn, 3, 2);
    Plant* boxPlant = grid->plantByGod("Present");
    ASSERT_NE(boxPlant, nullptr);
    // The box is destroyed while the test runs, so it is watched through a reference that turns
    // false then. The raw plant pointer must not be used after the opening.
    eng::Ref<eng::GameObject> box(&boxPlant->gameObject());
    auto* present = box->getComponent<Present>();
    ASSERT_NE(present, nullptr);
    // Copied now, since the list goes away together with the box.
    const std::set<std::string> listed(present->plantTemplates.begin(),
                                       present->plantTemplates.end());
    frames(1);
    EXPECT_EQ(present->plantGrid.get(), grid);
    seconds(0.5);
    EXPECT_TRUE(box) << "still opening";
    seconds(kOpening);
    EXPECT_FALSE(box);
    Plant* now = grid->nowPlant.get();
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(grid->havePlanted);
    // The new plant must be attached in full: as the cell's child, at its position, with its grid
    // and row set. A plant that is merely drawn there would fail one of these.
    EXPECT_EQ(now->gameObject().parent(), &grid->gameObject());
    EXPECT_EQ(now->gameObject().position(), grid->gameObject().position());
    EXPECT_EQ(now->myGrid.get(), grid);
    EXPECT_EQ(now->row, 2);
    // The list holds full template keys while the object carries only the short name, so the
    // folder is put back in front.
    EXPECT_EQ(listed.count("Prefabs/Plants/" + now->gameObject().name()), 1u)
        << now->gameObject().name();
}

TEST_F(GiftBoxes, TheSameSeedOpensTheSameAndSeedsReachEveryEntry) {
    writeBox("TwoWayBox", R"(["Prefabs/Plants/WallNut", "Prefabs/Plants/SunFlower"])");
    std::set<std::string> seen;
    // Every seed is opened twice and must give the same plant both times. Over the twelve seeds
    // both entries must turn up, so a draw stuck on one index fails. The seeds are fixed, which
    // keeps the result repeatable.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        std::string first = openWithSeed("TwoWayBox", seed);
        EXPECT_EQ(openWithSeed("TwoWayBox", seed), first) << seed;
        EXPECT_TRUE(first == "WallNut" || first == "SunFlower") << seed << " " << first;
        seen.insert(first);
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(GiftBoxes, ABoxTheGloveCarriesOpensOnItsNewCell) {
    auto* from = cell(lawn, 1, 1);
    auto* to = cell(lawn, 5, 3);
    Plant* box = from->plantByGod("Present");
    ASSERT_NE(box, nullptr);
    // The box is moved in the middle of its opening, so the plant must go to the cell where the
    // box stands at the end and not to the one where it was planted.
    seconds(0.3);
    // The move needs the glove active and the carried plant set before the press on the target
    // cell.
    glove->setActive(true);
    StaticThingsManagement::glovePlant = eng::Ref<Plant>(box);
    to->onPointerDown();
    glove->setActive(false);
    seconds(kOpening);
    // The old cell must be free in both respects, its flag and its plant reference.
    EXPECT_FALSE(from->havePlanted);
    EXPECT_FALSE(from->nowPlant);
    ASSERT_TRUE(to->havePlanted);
    ASSERT_NE(to->nowPlant.get(), nullptr);
    EXPECT_EQ(to->nowPlant->gameObject().parent(), &to->gameObject());
    EXPECT_EQ(to->nowPlant->row, 3);
}

TEST_F(GiftBoxes, ABadListIsLoggedAndLeavesTheCellFree) {
    // Three ways a list can fail: no entries, a template that does not exist, and one that loads
    // but is no plant. Each has its own warning, and the box must still go away.
    struct Case {
        const char* box;
        const char* list;
        const char* logged;
    } cases[] = {
        {"EmptyBox", "[]", "礼盒没有可开出的植物"},
        {"MissingBox", R"(["Prefabs/Plants/NoSuchPlant"])", "Prefabs/Plants/NoSuchPlant"},
        {"CloudBox", R"(["Prefabs/Effects/MimicCloud"])", "礼盒的模板不是植物"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        writeBox(c.box, c.list);
        // Cleared per row so that a warning from an earlier row cannot satisfy the check.
        eng::log::clearHistory();
        auto* grid = cell(lawn, 1, 3);
        Plant* boxPlant = grid->plantByGod(c.box);
        ASSERT_NE(boxPlant, nullptr);
        eng::Ref<eng::GameObject> box(&boxPlant->gameObject());
        seconds(kOpening);
        EXPECT_FALSE(box);
        EXPECT_TRUE(eng::log::contains(c.logged, eng::LogLevel::Warning));
        EXPECT_FALSE(grid->havePlanted);
        EXPECT_FALSE(grid->nowPlant);
        EXPECT_TRUE(PlantManagement::livePlants().empty());
        // The freed cell takes a plant again.
        Plant* again = grid->plantByGod("WallNut");
        ASSERT_NE(again, nullptr);
        // All rows use the same cell, so this plant has to go before the next box comes.
        again->die(std::string(), nullptr);
        frames(2);
    }
}

TEST_F(GiftBoxes, ABoxThatDrawsItselfReportsTheLuckyAchievement) {
    // The box lists only itself, so the draw is certain to give the box's own template.
    writeBox("LuckyBox", R"(["Prefabs/Plants/LuckyBox"])");
    auto* grid = cell(lawn, 4, 0);
    ASSERT_NE(grid->plantByGod("LuckyBox"), nullptr);
    seconds(kOpening);
    const auto& got = SetAchievement::reported();
    EXPECT_NE(std::find(got.begin(), got.end(), Present::kLuckyAchievement), got.end());
    // The new box is the cell's plant and opens in its turn.
    ASSERT_NE(grid->nowPlant.get(), nullptr);
    EXPECT_NE(grid->nowPlant->getComponent<Present>(), nullptr);
    // The name alone cannot tell the new box from the old one, so the new object itself is looked
    // up among the live plants.
    EXPECT_TRUE(registered(&grid->nowPlant->gameObject()));
}

TEST_F(GiftBoxes, AWalkerBoxReleasesAWeightedWalkerInItsRowAndFreesItsCell) {
    auto* spawnerObj = world->createObject("ZombieManagement");
    auto* spawner = spawnerObj->addComponent<ZombieManagement>();
    // The spawner is reached through the controller, so it is linked there before any box opens.
    gm->zombieManagement = eng::Ref<eng::GameObject>(spawnerObj);
    frames(1);
    // Cone walkers are the only kind with a weight. The box's own list names the normal walker,
    // yet the cone one is expected below, so the kind comes from the spawner's weights and not
    // from that list.
    spawner->useSchedule(eng::Json::parse(R"({"totalZombies": 4,
        "info": [{"isWave": false, "deltaTime": 20, "isFinalWave": false}],
        "zombieWeights": [{"name": "ConeZombie", "weight": 1}]})"),
                         "gift test");
    level->LevelType = levelType::None;  // no early-node rule: the weights decide

    // The second row has an empty list: no walker may appear, but the box must still leave and
    // free its cell.
    struct Case {
        int column, row;
        const char* zombieTemplates;
        bool walker;
    } cases[] = {{6, 3, R"(["Prefabs/Zombies/ZombieNormal"])", true}, {5, 1, "[]", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zombieTemplates);
        writeAsset("Prefabs/Plants/TestWalkerBox",
                   std::string(R"({"template": "Prefabs/Plants/PresentZ", "name": "TestWalkerBox",
                    "components": [{"type": "PresentZ", "ZombieTemplates": )") +
                       c.zombieTemplates + "}]}");
        auto* grid = cell(lawn, c.column, c.row);
        Plant* box = grid->plantByGod("TestWalkerBox");
        // This box is itself a kind of plant, unlike the ordinary gift box, whose opening is a
        // separate component beside the plant.
        ASSERT_NE(dynamic_cast<PresentZ*>(box), nullptr);
        EXPECT_GT(box->血量, 0);
        eng::Ref<eng::GameObject> boxObj(&box->gameObject());
        const float x = grid->gameObject().position().x;
        std::vector<Zombie*> walkers;
        eng::Vec2 releasedAt{};
        // The frames run one at a time, 102 in all, so that the position is read on the very first
        // frame the walker exists. Read after the whole opening, it would include the steps
        // already walked.
        for (int frame = 0; frame < kOpening * 60; ++frame) {
            frames(1);
            // Once a walker is found the loop only lets the remaining time pass, so the box can
            // finish and go.
            if (!walkers.empty()) continue;
            // Released walkers become children of the spawner's object, so they are looked for
            // there.
            for (size_t i = 0; i < spawnerObj->childCount(); ++i)
                if (auto* z = spawnerObj->child(i)->getComponent<Zombie>()) walkers.push_back(z);
            if (!walkers.empty()) releasedAt = walkers[0]->gameObject().position();
        }
        EXPECT_FALSE(boxObj);
        EXPECT_FALSE(grid->havePlanted);
        EXPECT_TRUE(PlantManagement::livePlants().empty());
        ASSERT_EQ(walkers.size(), c.walker ? 1u : 0u);
        if (!c.walker) continue;
        EXPECT_EQ(walkers[0]->gameObject().name(), "ConeZombie");
        EXPECT_EQ(walkers[0]->pos_row, c.row);
        EXPECT_NEAR(releasedAt.x, x, 0.02f);
        EXPECT_NEAR(releasedAt.y, level->zombieInitPosY[c.row], 0.01f);
        // Removed so that the next row starts with no walkers under the spawner and its expected
        // count of 0 holds.
        world->destroy(&walkers[0]->gameObject());
        frames(1);
    }
}

TEST_F(GiftBoxes, AnOpeningBoxPuffsACloudThatClearsItselfExceptInPerformanceMode) {
    for (bool performance : {false, true}) {
        SCOPED_TRACE(performance ? "performance mode" : "full effects");
        GameManagement::isPerformance = performance;
        auto* grid = cell(lawn, 2, 4);
        ASSERT_NE(grid->plantByGod("Present"), nullptr);
        // One second in, the cloud is up. A second later it must have removed itself, with no call
        // from the test.
        seconds(1.0);
        auto clouds = world->findObjectsOfType<MimicCloud>();
        EXPECT_EQ(clouds.size(), performance ? 0u : 1u);
        if (!clouds.empty()) {
            eng::Vec2 at = clouds[0]->gameObject().position(), box = grid->gameObject().position();
            EXPECT_NEAR(at.x, box.x, 0.01f);
            EXPECT_GE(at.y, box.y);  // it rises from the box, on any row
            EXPECT_LT(at.y, box.y + 0.6f);
        }
        seconds(1.0);
        EXPECT_TRUE(world->findObjectsOfType<MimicCloud>().empty());
        // The plant that came out is cleared because both passes use the same cell.
        if (auto* now = grid->nowPlant.get()) now->die(std::string(), nullptr);
        frames(2);
    }
    // The flag is static and would carry over into other tests.
    GameManagement::isPerformance = false;
}

TEST_F(GiftBoxes, APanelCloudDrawsWithTheScenesCamera) {
    for (bool panel : {false, true}) {
        writeAsset(
            "Prefabs/Effects/TestCloud",
            std::string(
                R"({"name": "TestCloud", "components": [{"type": "MimicCloud", "成就使用": )") +
                (panel ? "true" : "false") + "}]}");
        auto* cloud = world->spawn("Prefabs/Effects/TestCloud")->getComponent<MimicCloud>();
        ASSERT_NE(cloud, nullptr);
        // Only a cloud marked as used on a panel binds the camera; one on the lawn keeps no camera
        // at all.
        EXPECT_EQ(cloud->boundCamera.get(),
                  panel ? cameraObj->getComponent<eng::Camera>() : nullptr);
        cloud->disappear();
        frames(1);
        EXPECT_TRUE(world->findObjectsOfType<MimicCloud>().empty());
    }
}

TEST_F(GiftBoxes, AChargedObjectFadesInAndMakesOneThingPerCharge) {
    auto* popperObj = lawn->find("PartyPopper");
    ASSERT_EQ(popperObj, nullptr) << "the plain lawn has no popper";
    auto* giftLawn = spawnLawn("_Gift");
    popperObj = giftLawn->find("PartyPopper");
    ASSERT_NE(popperObj, nullptr);
    auto* popper = popperObj->getComponent<ChargedObject>();
    ASSERT_NE(popper, nullptr);
    auto* sprite = popperObj->getComponent<eng::SpriteRenderer>();
    // Counts confetti sprites in the whole world and skips objects already destroyed but not yet
    // removed, so each press can be judged by the change in number.
    auto count = [&] {
        size_t n = 0;
        for (auto* sr : world->findObjectsOfType<eng::SpriteRenderer>())
            if (sr->sprite == "Sprites/Effects/Confetti" && !sr->gameObject().destroyed()) ++n;
        return n;
    };
    frames(1);
    // Half a second gives about half the opacity, so a full charge takes about a second. The
    // further 0.6 s below passes that mark with some room.
    seconds(0.5);
    EXPECT_FALSE(popper->isCharged);
    EXPECT_NEAR(sprite->color.a, 0.5f, 0.05f);
    pressAt(popperObj->position());
    EXPECT_EQ(count(), 0u) << "a press before the charge does nothing";
    seconds(0.6);
    EXPECT_TRUE(popper->isCharged);
    EXPECT_FLOAT_EQ(sprite->color.a, 1.0f);
    pressAt(popperObj->position());
    EXPECT_EQ(count(), 1u);
    // Using the charge starts the fade from the beginning, so the third press, right after, finds
    // the object uncharged and adds nothing.
    EXPECT_FALSE(popper->isCharged);
    EXPECT_LT(sprite->color.a, 0.1f);
    pressAt(popperObj->position());
    EXPECT_EQ(count(), 1u) << "charging again";
}

TEST(GiftCard, TheGiftBoxHasACardButNoCataloguePage) {
    PlantStruct gift = PlantStructManager::GetCardStructByName("Present");
    EXPECT_EQ(gift.plantName, "Present");
    EXPECT_EQ(gift.ChineseName, "随机礼盒");
    EXPECT_GT(gift.Cost, 0);
    EXPECT_GT(gift.CD, 0);
    // A lookup that finds nothing gives a default-made entry, so comparing with an empty one is
    // how absence is tested here.
    EXPECT_EQ(PlantStructManager::GetPlantStructByName("Present"), PlantStruct{});
    EXPECT_EQ(PlantStructManager::GetDataBaseLength(), 37);
    // For a plant that has a catalogue page, both lookups must return the same data.
    EXPECT_EQ(PlantStructManager::GetCardStructByName("Torchwood"),
              PlantStructManager::GetPlantStructByName("Torchwood"));
    EXPECT_EQ(PlantStructManager::GetCardStructByName("NoSuchPlant"), PlantStruct{});
}

}  // namespace

// The real binary on the gift-box level: the card starts ready, is paid, and its box opens
// into a plant. A data folder searched first holds a box of one plant, so no draw decides.
TEST(GiftBoxBinary, TheGiftCardPlantsABoxThatOpensIntoItsPlant) {
    // The process id in the name keeps test runs at the same time out of each other's folders.
    auto dir =
        std::filesystem::temp_directory_path() / ("lawn-e2e-gift-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "assets" / "Prefabs" / "Plants");
    std::ofstream(dir / "assets" / "Prefabs" / "Plants" / "Present.json") << R"({
      "template": "Prefabs/Plants/Bases/Plant", "name": "Present",
      "components": [
        {"type": "SpriteRenderer", "sprite": "Sprites/Plants/Present_Base"},
        {"type": "Animator", "controller": "Animations/Plants/Present"},
        {"type": "Plant", "可被攻击": false},
        {"type": "Present", "plantTemplates": ["Prefabs/Plants/WallNut"]}]})";
    // The level's dialogue is clicked through first; the clicks keep their times after it.
    std::ofstream(dir / "play.txt")
        << testing_support::throughDialogue(241, "8 click -4.08 2.58\n8.3 click -1.8 -0.29\n");
    // The folders are searched from left to right, so the one-plant box written above hides the
    // game's own template while everything else still comes from the normal assets.
    const std::string assets =
        (dir / "assets").string() + ":" + LAWN_SOURCE_ASSETS + ":" + LAWN_GENERATED_ASSETS;
    ::setenv("LAWN_ASSETS", assets.c_str(), 1);
    const std::string common = "--level 241 --headless --seed 3 --report --data-dir " +
                               (dir / "data").string() + " --input " + (dir / "play.txt").string();
    // Just after planting the box is the plant on the field; once it has opened, its wall-nut is.
    struct Case {
        // Seconds counted from the end of the dialogue. The box is planted at 8.3, so 8.6 finds it
        // still closed, and 11 is 2.7 s after planting, past the 1.7 s opening.
        double seconds;
        int plants;
    } cases[] = {{8.6, 1}, {11, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The clicks are shifted by the time the dialogue takes, so the run has to last that much
        // longer too.
        auto r =
            testing_support::run(common + " --seconds " +
                                 std::to_string(c.seconds + testing_support::dialogueDelay(241)));
        ASSERT_EQ(r.status, 0) << r.out;
        auto report = testing_support::lastLine(r.out);
        ASSERT_TRUE(report.is_object()) << r.out;
        EXPECT_EQ(report["plants"], c.plants);
        EXPECT_EQ(report["sun"], 50);
        EXPECT_EQ(report["zombies_spawned"], 0);
    }
    ::unsetenv("LAWN_ASSETS");
    std::filesystem::remove_all(dir);
}
