#pragma once
// The controller of one battle. Its statics are the battle-wide settings and the current level,
// read by every subsystem; its instance fields wire the battle scene's objects together.
//
// Game classes live in the global namespace; their names are the game's own.
#include <memory>
#include <string>
#include <vector>

#include "battle/level_controller.h"
#include "battle/level_data.h"
#include "platform/objects.h"

class GameManagement : public eng::Component {
  public:
    enum class Outcome { Running, Won, Lost };

    // --- Battle-wide settings and the current level (outlive the scene) ---
    static inline eng::Ref<GameManagement> instance;
    static inline bool isPerformance = false;
    static inline bool 是否显示血量 = false;
    static inline float GameDifficult = 2;
    static inline float 局内游戏速度 = 1;
    static inline bool CollectSun = true;
    static inline int level = 0;
    static inline std::shared_ptr<LevelData> levelData;  // null until a battle has built one
    static void resetStatics();

    // --- Scene wiring, in declaration order ---
    std::string 种植特效;               // template key, handed to every lawn cell
    std::vector<std::string> 变化特效;  // template keys, spawned on a variant change
    bool 游戏进行 = false;
    bool lockMusic = false;
    std::unique_ptr<LevelController> levelController;
    std::vector<eng::Ref<eng::GameObject>> firstAwakeList;
    std::vector<eng::Ref<eng::GameObject>> awakeList;
    eng::Ref<eng::GameObject> endMenuPanel;
    eng::Ref<eng::GameObject> dialogUI;
    eng::Ref<eng::GameObject> background;
    eng::Ref<eng::GameObject> SettingButton;
    eng::Ref<eng::GameObject> zombieManagement;
    eng::Ref<eng::GameObject> ChooseCardManager;
    eng::Ref<eng::GameObject> uiManagement;
    eng::Ref<eng::GameObject> Glove;
    eng::Ref<eng::GameObject> Shovel;
    std::string 一行地图;  // template key of the level-2 strip
    eng::Ref<eng::GameObject> forestSlider;
    eng::Ref<eng::GameObject> zombieForestSlider;
    eng::Ref<eng::GameObject> SunText;
    eng::Ref<eng::GameObject> 树桩的梦想控制器;
    eng::Ref<eng::GameObject> 树桩的梦想手机适配;
    eng::Ref<eng::GameObject> GloveUI倒计时;
    eng::Ref<eng::GameObject> 卡槽;
    std::vector<eng::Ref<eng::GameObject>> TheDreamOfPotatoMine;
    eng::Ref<eng::GameObject> 名称显示;
    eng::Ref<eng::GameObject> sunManagement;

    // Scene the battle returns to when it cannot start.
    std::string menuScene = "Login";

    // --- Set-up steps ---
    void awake() override;
    void start() override;
    void onDisable() override;
    void onDestroy() override;
    void 初始化游戏();
    void awakeAll();
    void 关卡特殊种植();
    void 转换音乐();

    // --- End of battle ---
    void gameOver();
    void win();

    Outcome outcome() const { return outcome_; }
    // False when the level number had no record and the battle refused to start.
    bool battleStarted() const { return battleStarted_; }
    // The seed slot's scale for the current record and progress.
    static float seedSlotScale(const LevelData& data, bool levelCompleted);
    // This battle's seed-slot scale, once the battle has started.
    float slotScale() const { return slotScale_; }

    template <class B>
    static void describe(B& b) {
        b.field("种植特效", &GameManagement::种植特效)
            .field("变化特效", &GameManagement::变化特效)
            .field("firstAwakeList", &GameManagement::firstAwakeList)
            .field("awakeList", &GameManagement::awakeList)
            .field("endMenuPanel", &GameManagement::endMenuPanel)
            .field("dialogUI", &GameManagement::dialogUI)
            .field("background", &GameManagement::background)
            .field("SettingButton", &GameManagement::SettingButton)
            .field("zombieManagement", &GameManagement::zombieManagement)
            .field("ChooseCardManager", &GameManagement::ChooseCardManager)
            .field("uiManagement", &GameManagement::uiManagement)
            .field("Glove", &GameManagement::Glove)
            .field("Shovel", &GameManagement::Shovel)
            .field("一行地图", &GameManagement::一行地图)
            .field("forestSlider", &GameManagement::forestSlider)
            .field("zombieForestSlider", &GameManagement::zombieForestSlider)
            .field("SunText", &GameManagement::SunText)
            .field("树桩的梦想控制器", &GameManagement::树桩的梦想控制器)
            .field("树桩的梦想手机适配", &GameManagement::树桩的梦想手机适配)
            .field("GloveUI倒计时", &GameManagement::GloveUI倒计时)
            .field("卡槽", &GameManagement::卡槽)
            .field("TheDreamOfPotatoMine", &GameManagement::TheDreamOfPotatoMine)
            .field("名称显示", &GameManagement::名称显示)
            .field("sunManagement", &GameManagement::sunManagement)
            .field("menuScene", &GameManagement::menuScene)
            .op("初始化游戏", &GameManagement::初始化游戏)
            .op("awakeAll", &GameManagement::awakeAll)
            .op("转换音乐", &GameManagement::转换音乐)
            .op("gameOver", &GameManagement::gameOver)
            .op("win", &GameManagement::win);
    }

  private:
    void dressBackground();
    void refuseToStart();
    Outcome outcome_ = Outcome::Running;
    bool battleStarted_ = false;
    float slotScale_ = 1;
};
