/*
 * Checks that one shared reset puts static state back to its starting values, so nothing leaks
 * from one test into the next. A small local holder shows that a second registration is refused
 * and does not cause a second reset. A table then covers the game's holders, pairing a closure
 * that changes each one with a closure that tells whether its starting state is back. The table is
 * run in strict order: change everything, confirm the changes, reset once, check everything.
 */
#include <filesystem>
#include <functional>

#include "battle/battle_tally.h"
#include "battle/begin_management.h"
#include "battle/event_handler.h"
#include "battle/game_management.h"
#include "battle/plant_management.h"
#include "battle/static_things.h"
#include "environments/effect_pool.h"
#include "frontend/level_catalogue.h"
#include "frontend/scene_persistent.h"
#include "lawn/cursor_management.h"
#include "lawn/planting_management.h"
#include "lawn/to_be_planted.h"
#include "platform/statics.h"
#include "presentation/audio_manager.h"
#include "presentation/camera_shake.h"
#include "presentation/object_effects.h"
#include "progress/achievement_manager.h"
#include "progress/developer_switch.h"
#include "progress/level_manager_static.h"
#include "progress/set_achievement.h"
#include "test_support.h"
#include "zombies/zombie_management.h"

namespace {

struct Counter {
    static inline int value = 0;
    // Counts the calls to resetStatics, so the reset itself must leave it alone.
    static inline int resets = 0;
    static void resetStatics() {
        value = 0;
        ++resets;
    }
};
LAWN_STATICS(Counter)

using StaticsTest = testing_support::WorldTest;

TEST_F(StaticsTest, ARegisteredHolderIsResetOnceByResetAllEvenIfRegisteredAgain) {
    // LAWN_STATICS has already registered this holder, so adding it again returns false. If the
    // duplicate were kept, the reset count below would rise by two instead of one.
    EXPECT_FALSE(eng::statics::add("Counter", &Counter::resetStatics));
    Counter::value = 7;
    // Resets made earlier in the same process also raise the counter, so only the difference is
    // compared.
    const int before = Counter::resets;
    eng::statics::resetAll();
    EXPECT_EQ(Counter::value, 0);
    EXPECT_EQ(Counter::resets, before + 1);
}

// Every game holder registers itself: state left by one test is gone after the shared reset.
TEST_F(StaticsTest, EveryGameHolderIsCleanAfterTheSharedReset) {
    auto* host = world->createObject("Host");
    host->setActive(false);  // the components below only stand for themselves
    // The closures capture the test's locals by reference and so may run only inside this test.
    // `dirty` must move the holder off its starting state, and `clean` must only read it.
    struct Case {
        const char* holder;
        std::function<void()> dirty;
        std::function<bool()> clean;
    };
    // Starting state does not always mean empty or zero: GameDifficult goes back to 2, the cursor
    // to visible and the achievement table to 8 entries. A reset that merely cleared everything
    // would fail on those rows.
    const std::vector<Case> cases = {
        {"AudioManager", [] { AudioManager::requestedEffects.push_back(3); },
         [] { return AudioManager::requestedEffects.empty(); }},
        {"PlantingManagement",
         [&] { PlantingManagement::instance = host->addComponent<PlantingManagement>(); },
         [] { return !PlantingManagement::instance; }},
        {"CursorManagement", [] { CursorManagement::visible = false; },
         [] { return CursorManagement::visible; }},
        {"ToBePlanted", [&] { ToBePlanted::instance = host->addComponent<ToBePlanted>(); },
         [] { return !ToBePlanted::instance; }},
        {"DeveloperSwitch", [] { DeveloperSwitch::开发者模式 = true; },
         [] { return !DeveloperSwitch::开发者模式; }},
        // Only the copy in memory keeps the flag once the stored one is gone.
        {"LevelManagerStatic",
         [&] {
             LevelManagerStatic::SetLevelCompleted(4);
             std::filesystem::remove_all(dataDir / "Archive");
         },
         [] { return !LevelManagerStatic::IsLevelCompleted(4); }},
        {"CameraShake", [&] { CameraShake::Instance = host->addComponent<CameraShake>(); },
         [] { return !CameraShake::Instance; }},
        {"ZombieManagement", [] { ZombieManagement::spawnedTotal = 5; },
         [] { return ZombieManagement::spawnedTotal == 0; }},
        {"DynamicObjectPoolManager",
         [&] {
             DynamicObjectPoolManager::Instance = host->addComponent<DynamicObjectPoolManager>();
         },
         [] { return DynamicObjectPoolManager::Instance == nullptr; }},
        {"GameManagement", [] { GameManagement::GameDifficult = 9; },
         [] { return GameManagement::GameDifficult == 2; }},
        {"BeginManagement", [] { BeginManagement::level = 12; },
         [] { return BeginManagement::level == 0; }},
        {"EventHandler", [] { EventHandler::GameStart.add([] {}); },
         [] { return EventHandler::GameStart.size() == 0; }},
        {"StaticThingsManagement", [] { StaticThingsManagement::打开二级界面 = true; },
         [] { return !StaticThingsManagement::打开二级界面; }},
        {"SetAchievement", [] { SetAchievement::SetAchievementCompleted("测试"); },
         [] {
             // Both containers have to be empty again; resetting just one of them fails the row.
             return SetAchievement::reported().empty() && SetAchievement::achievementQueue.empty();
         }},
        {"AchievementManager", [] { AchievementManager::achievements().clear(); },
         [] { return AchievementManager::achievements().size() == 8; }},
        {"UniqueMaterialController", [] { UniqueMaterialController::sortingOrderIncrement = 30; },
         [] { return UniqueMaterialController::sortingOrderIncrement == 0; }},
        {"关卡返回代码", [] { 关卡返回代码::游戏模式 = 游戏模式::小游戏模式; },
         [] { return 关卡返回代码::游戏模式 == 游戏模式::冒险模式; }},
        {"场景间持续存在", [&] { 场景间持续存在::instance = host->addComponent<场景间持续存在>(); },
         [] { return !场景间持续存在::instance; }},
        {"BattleTally",
         [] {
             // Both fields are changed because the final check wants both back. The "was not
             // dirtied" check is weaker here, since it passes as soon as either one differs.
             BattleTally::plantsLost = 3;
             BattleTally::brokeThrough["ZombieNormal"] = 1;
         },
         [] { return BattleTally::plantsLost == 0 && BattleTally::brokeThrough.empty(); }},
        {"PlantManagement",
         [&] { PlantManagement::instance = host->addComponent<PlantManagement>(); },
         [] { return !PlantManagement::instance; }},
    };
    // Everything is changed before the single reset, so the holders are reset together and one
    // holder's reset cannot hide behind another's test.
    for (const auto& c : cases) c.dirty();
    // Without this pass, a `dirty` closure that had no effect would let the final check succeed
    // without proving anything.
    for (const auto& c : cases) EXPECT_FALSE(c.clean()) << c.holder << " was not dirtied";
    // The host object is still alive at this point, so an instance pointer found null afterwards
    // was cleared by the reset, not by its component being destroyed.
    eng::statics::resetAll();
    for (const auto& c : cases) EXPECT_TRUE(c.clean()) << c.holder;
}

}  // namespace
