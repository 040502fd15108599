#pragma once
// The three mode entries of the main menu: adventure (straight into the first unfinished
// check level, with an intro before level 1), mini-games and environments.
#include <string>
#include <vector>

#include "platform/objects.h"
#include "platform/time.h"

class 冒险模式 : public eng::Component {
  public:
    eng::Ref<eng::GameObject> 冒险交互;  // carries a Collider2DButton
    eng::Ref<eng::GameObject> 冒险显示;  // carries a SpriteRenderer
    eng::Ref<eng::GameObject> 大关文字;  // carries a TextRenderer
    eng::Ref<eng::GameObject> 标题文字;  // the sign's own caption (TextRenderer), optional
    std::string 开始冒险, 开始冒险高亮, 冒险, 冒险高亮;
    eng::Ref<eng::GameObject> 僵尸手;
    eng::Ref<eng::GameObject> animator;  // carries the intro's Animator
    float 间隔时间 = 2;
    bool allLevelsCompleted = true;
    std::vector<int> 检测关卡{1, 2, 3, 4, 5, 6};

    enum class Look { Start, Level, FreeChoice };
    Look look() const { return look_; }

    void awake() override;
    void start() override;
    void CheckForFirstUncompletedLevel();
    void 点击事件调用();
    eng::Routine 第一关开场();

    template <class B>
    static void describe(B& b) {
        b.field("冒险交互", &冒险模式::冒险交互)
            .field("冒险显示", &冒险模式::冒险显示)
            .field("大关文字", &冒险模式::大关文字)
            .field("标题文字", &冒险模式::标题文字)
            .field("开始冒险", &冒险模式::开始冒险)
            .field("开始冒险高亮", &冒险模式::开始冒险高亮)
            .field("冒险", &冒险模式::冒险)
            .field("冒险高亮", &冒险模式::冒险高亮)
            .field("僵尸手", &冒险模式::僵尸手)
            .field("animator", &冒险模式::animator)
            .field("间隔时间", &冒险模式::间隔时间)
            .field("检测关卡", &冒险模式::检测关卡)
            .op("CheckForFirstUncompletedLevel", &冒险模式::CheckForFirstUncompletedLevel)
            .op("点击事件调用", &冒险模式::点击事件调用);
    }

  private:
    void setLevelLabel(const std::string& text);
    void setCaption(const std::string& text);
    Look look_ = Look::FreeChoice;
    bool clicked_ = false;
};

// A world entry picture that lights up under the pointer and calls 被点击 on a press.
class ModeEntry : public eng::Component {
  public:
    void start() override;
    virtual void 被点击() = 0;
};

class 小游戏模式 : public ModeEntry {
  public:
    void 被点击() override;
    template <class B>
    static void describe(B& b) {
        b.op("被点击", &小游戏模式::被点击);
    }
};

class 环境模式 : public ModeEntry {
  public:
    static constexpr int kMarker = 352;
    eng::Ref<eng::GameObject> 遮罩;
    void 被点击() override;
    eng::Routine 进入环境模式();
    template <class B>
    static void describe(B& b) {
        b.field("遮罩", &环境模式::遮罩).op("被点击", &环境模式::被点击);
    }
};
