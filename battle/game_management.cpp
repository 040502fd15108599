/*
 * Takes a battle from scene load to its outcome. awake publishes the instance, and start fetches
 * the level number, has LevelController prepare the level and dresses the lawn, or leaves the
 * scene when that fails. 初始化游戏 then spawns the planting objects and the opening dialog, and
 * awakeAll sets walkers, cards and events going. gameOver and win settle the outcome and pass it
 * to the EndMenu. 游戏进行 is raised in awakeAll and dropped on a win, a loss, a refused start or when
 * the component is disabled.
 */
#include "battle/game_management.h"

#include "battle/battle_tally.h"
#include "battle/begin_management.h"
#include "battle/end_menu.h"
#include "battle/event_handler.h"
#include "battle/ui_management.h"
#include "lawn/plant_grid.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/statics.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/bg_music_control.h"
#include "progress/level_manager_static.h"
#include "zombies/zombie_management.h"

namespace {

constexpr const char* kPlantingTemplate = "Prefabs/PlantingManagement/PlantingManagement";
constexpr const char* kDialogTemplate = "Prefabs/UI/DialogPanel/DialogPanel-Level";
constexpr eng::Vec2 kOneRowStripPos{0.85f, -0.1036548f};
constexpr float kChoosingSlotScale = 0.9f;

void activateAll(const std::vector<eng::Ref<eng::GameObject>>& list) {
    for (auto& o : list)
        if (o) o->setActive(true);
}

void setShown(const eng::Ref<eng::GameObject>& o, bool on) {
    if (o) o->setActive(on);
}

// The name display may be a world text or a canvas label.
void setText(eng::GameObject& o, const std::string& text) {
    if (auto* t = o.getComponent<eng::TextRenderer>()) t->text = text;
    if (auto* l = o.getComponent<eng::Label>()) l->text = text;
}

BGMusicControl* musicPlayer(const eng::Ref<eng::GameObject>& background) {
    return background ? background->getComponent<BGMusicControl>() : nullptr;
}

}  // namespace

void GameManagement::resetStatics() {
    instance.reset();
    isPerformance = false;
    是否显示血量 = false;
    GameDifficult = 2;
    局内游戏速度 = 1;
    CollectSun = true;
    level = 0;
    levelData.reset();
}

// A level whose cards can be chosen uses 0.9 whatever its record says; otherwise the record's own
// TheSizeofNeck counts. Completion matters because cardsChoosable depends on it.
float GameManagement::seedSlotScale(const LevelData& data, bool levelCompleted) {
    return data.cardsChoosable(levelCompleted) ? kChoosingSlotScale : data.TheSizeofNeck;
}

void GameManagement::awake() {
    instance = this;
    BattleTally::resetStatics();
    if (名称显示) {
        setText(*名称显示, LevelManagerStatic::GetCurrentSaveName() + "的房子");
        名称显示->setActive(true);
    }
    // The chosen speed is applied only in the scene named GameScene; elsewhere the clock is left
    // as it is.
    if (world().sceneName() == "GameScene") world().clock().setTimeScale(局内游戏速度);
}

void GameManagement::start() {
    eng::log::info(fmt::format("Level {0}", BeginManagement::level));
    level = BeginManagement::level;

    levelController = std::make_unique<LevelController>();
    // This must succeed before levelData is dereferenced below. Returning here also leaves
    // battleStarted_ unset, and without it 初始化游戏 and awakeAll do nothing.
    if (!levelController->init()) {
        refuseToStart();
        return;
    }
    dressBackground();
    if (auto* music = musicPlayer(background)) music->changeMusic("Music_ChooseGame");
    // The seed bank lays its cards out at this scale (smaller still when they would not fit).
    slotScale_ = seedSlotScale(*levelData, LevelManagerStatic::IsLevelCompleted(level));
    if (level == 2 && !一行地图.empty()) {
        if (auto* strip = world().spawn(一行地图, kOneRowStripPos, 0))
            if (background) strip->setParent(background.get(), true);
    }
    levelController->runOnce();
    // Set after runOnce, so a call to 初始化游戏 made from inside runOnce would be ignored.
    battleStarted_ = true;
    // The seed chooser's pan to the walkers and back calls 初始化游戏 when it is over.
}

// A level without a record would run on a stale record (or none): the battle does not start.
void GameManagement::refuseToStart() {
    游戏进行 = false;
    const std::string back = eng::World::sceneExists(menuScene) ? menuScene : "Title";
    eng::log::warn(fmt::format("Battle of level {0} not started; back to {1}", level, back));
    world().loadScene(back);
}

void GameManagement::dressBackground() {
    if (!background) return;
    auto* sprite = background->getComponent<eng::SpriteRenderer>();
    // Cleared first, so that a level with its own dynamic child shows only that; the flat picture
    // is put back just when no such child is found.
    if (sprite) sprite->sprite.clear();
    // The child is looked up by this exact spelling plus the map suffix, so the names in the scene
    // must match it.
    if (auto* dynamic = background->find("DynamicBackGorund" + levelData->mapSuffix)) {
        dynamic->setActive(true);
    } else if (sprite) {
        sprite->sprite = "Sprites/Background/Background" + levelData->mapSuffix;
    }
    // A larger, dimmed copy fills the bands of a window that is not 16:9.
    if (auto* backdrop = background->find("Backdrop"))
        if (auto* look = backdrop->getComponent<eng::SpriteRenderer>())
            look->sprite = "Sprites/Background/Background" + levelData->mapSuffix;
}

// Second stage, between choosing cards and fighting. The settings button stays hidden from here
// until awakeAll shows it again.
void GameManagement::初始化游戏() {
    if (!battleStarted_) return;
    setShown(SettingButton, false);
    activateAll(firstAwakeList);

    const std::string key = kPlantingTemplate + levelData->plantingManagementSuffix;
    // The suffix picks the variant to spawn, while the new name is the same for all of them.
    if (auto* planting = world().spawn(key, eng::Vec2{0, 0}, 0))
        planting->setName("Planting Management");

    if (uiManagement)
        if (auto* ui = uiManagement->getComponent<UIManagement>()) ui->initUI();
    eng::log::info("init");

    if (!eng::resources::exists(kDialogTemplate)) {
        awakeAll();
        return;
    }
    auto* panel = world().spawn(kDialogTemplate, dialogUI.get());
    // The dialog is reached by component and field name through its type info, so this code needs
    // no header of it. A panel that failed to spawn ends in the same fallback as one without the
    // component or field.
    eng::Component* dialog = panel ? panel->getComponent("DialogLevel") : nullptr;
    const eng::FieldInfo* number =
        dialog && dialog->typeInfo() ? dialog->typeInfo()->field("LevelNumber") : nullptr;
    if (!number) {
        // Nothing would ever call awakeAll.
        eng::log::warn("DialogPanel-Level has no DialogLevel; the battle starts without it");
        awakeAll();
        return;
    }
    // On this path awakeAll is not called here; starting the fight is left to the dialog.
    number->apply(*dialog, eng::Json(level), nullptr);
}

// 游戏进行 is raised before anything is activated, so objects woken here already see a running battle.
// GameStart comes last, when the walkers, the level controller and the special planting have been
// set up for its listeners.
void GameManagement::awakeAll() {
    if (!battleStarted_) return;
    setShown(SettingButton, true);
    游戏进行 = true;
    activateAll(awakeList);
    if (uiManagement)
        if (auto* ui = uiManagement->getComponent<UIManagement>()) ui->appear();
    if (zombieManagement)
        if (auto* z = zombieManagement->getComponent<ZombieManagement>()) z->activate();
    if (levelController) levelController->activate();
    invoke("转换音乐", 2);

    switch (levelData->LevelType) {
        case levelType::TheDreamOfWood:
            setShown(树桩的梦想控制器, true);
            setShown(树桩的梦想手机适配, true);
            break;
        case levelType::TheDreamOfPotatoMine:
            activateAll(TheDreamOfPotatoMine);
            break;
        default:
            break;
    }
    关卡特殊种植();
    EventHandler::CallGameStart();
}

// Only level 20 has such planting: every tagged cell that carries a PlantGrid is given the same
// plant.
void GameManagement::关卡特殊种植() {
    if (level != 20) return;
    for (auto* cell : world().findAllWithTag("PlantGrid"))
        if (auto* grid = cell->getComponent<PlantGrid>()) grid->plantByGod("DiamonWood");
}

// Called by name from awakeAll, so renaming it means changing the string there too.
void GameManagement::转换音乐() {
    if (!levelData) return;
    if (auto* music = musicPlayer(background))
        music->changeMusicSmoothly("Music" + levelData->backgroundSuffix);
}

// On a MustLost level being overrun is the goal: the loss is handed to win, and the outcome
// becomes Won, not Lost.
void GameManagement::gameOver() {
    游戏进行 = false;
    if (levelData && levelData->MustLost) {
        win();
        return;
    }
    outcome_ = Outcome::Lost;
    if (endMenuPanel)
        if (auto* menu = endMenuPanel->getComponent<EndMenu>()) menu->gameOver();
}

void GameManagement::win() {
    游戏进行 = false;
    outcome_ = Outcome::Won;
    // Read before SetLevelCompleted below; the other way round every win would look like a replay
    // and the trophy would not show the new plant.
    const bool first = !LevelManagerStatic::IsLevelCompleted(level);
    if (endMenuPanel)
        if (auto* menu = endMenuPanel->getComponent<EndMenu>()) menu->win(first, level);
    LevelManagerStatic::SetLevelCompleted(level);
}

void GameManagement::onDisable() { 游戏进行 = false; }

void GameManagement::onDestroy() {
    // The test protects a successor: if another GameManagement has already taken the instance in
    // its awake, destroying this one must not clear it.
    if (instance == this) instance.reset();
}

LAWN_COMPONENT(GameManagement)
LAWN_STATICS(GameManagement)
