#pragma once
// The main menu's achievement list: every achievement as a row, completed ones gold and open
// ones grey, in a scroll view; and the switch that opens and leaves it.
#include <string>

#include "platform/objects.h"
#include "platform/time.h"

class AchievementUI : public eng::Component {
  public:
    std::string achievementPrefab = "Prefabs/UI/AchievementRow";  // the row template
    eng::Ref<eng::GameObject> contentPanel;  // the scroll content that holds the rows
    float yOffset = -562;                    // row pitch; its absolute value is used
    float currentYPosition = 0;
    static inline eng::Ref<AchievementUI> Instance;

    void awake() override;
    void start() override;
    void onDestroy() override;
    void GenerateAchievements();
    static void resetStatics() { Instance.reset(); }

    template <class B>
    static void describe(B& b) {
        b.field("achievementPrefab", &AchievementUI::achievementPrefab)
            .field("contentPanel", &AchievementUI::contentPanel)
            .field("yOffset", &AchievementUI::yOffset)
            .op("GenerateAchievements", &AchievementUI::GenerateAchievements);
    }

  private:
    bool duplicate_ = false;
};

class 成就切换 : public eng::Component {
  public:
    eng::Ref<eng::GameObject> 背景;  // the screen shown over the menu (animation flag "成就")
    eng::Ref<eng::GameObject> ScrollRect;  // the list's scroll view
    eng::Ref<eng::GameObject> 打开按钮;    // the menu button that opens it
    eng::Ref<eng::GameObject> 关闭按钮;    // the button on the screen that leaves it
    float 回滚时长 = 0.8f;

    void awake() override;
    void start() override;
    void 切换至成就();
    void 退出成就();
    void 可点击按钮();
    void 不可点击按钮();
    void 回滚至顶端(float duration);

    template <class B>
    static void describe(B& b) {
        b.field("背景", &成就切换::背景)
            .field("ScrollRect", &成就切换::ScrollRect)
            .field("打开按钮", &成就切换::打开按钮)
            .field("关闭按钮", &成就切换::关闭按钮)
            .field("回滚时长", &成就切换::回滚时长)
            .op("切换至成就", &成就切换::切换至成就)
            .op("退出成就", &成就切换::退出成就)
            .op("可点击按钮", &成就切换::可点击按钮)
            .op("不可点击按钮", &成就切换::不可点击按钮);
    }

  private:
    eng::Routine scrollingBack(float duration);
    void setScrolling(bool on);
    void setFlag(bool on);
};
