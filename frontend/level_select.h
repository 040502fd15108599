#pragma once
// The level select: one button per level of the chosen mode, in pages of 6 x 3. In adventure
// and environment mode a level's button exists only once the level before it is won.
#include <string>
#include <vector>

#include "frontend/level_catalogue.h"
#include "platform/objects.h"

class 生成对应关卡管理 : public eng::Component {
  public:
    std::string 关卡框 = "Prefabs/UI/LevelButton";  // the level button template
    eng::Ref<eng::GameObject> 标语;                 // Label: the screen's title
    int cardWidth = 300;
    int 高度偏移 = 275;
    std::vector<eng::Ref<eng::GameObject>> Pages;
    std::vector<std::string> 冒险模式背景;  // day lawn, night lawn, forest, other
    int nowPage = 0;
    eng::Ref<eng::GameObject> lastPageButton, nextPageButton;  // Buttons

    static constexpr int kColumns = 6, kRows = 3;
    struct Cursor {
        int column = 0, row = 1, page = 0;
    };

    void start() override;
    void 初始化关卡();
    void 切换到页面(int pageIndex);
    void LastPage();
    void NextPage();
    void OnButtonClicked(int key);

    void 遍历冒险模式(const InsertionMap<冒险信息>& m, Cursor& at);
    void 遍历小游戏模式(const InsertionMap<std::string>& m, Cursor& at);
    void 遍历环境模式(const InsertionMap<环境信息>& m, Cursor& at);

    template <class B>
    static void describe(B& b) {
        b.field("关卡框", &生成对应关卡管理::关卡框)
            .field("标语", &生成对应关卡管理::标语)
            .field("cardWidth", &生成对应关卡管理::cardWidth)
            .field("高度偏移", &生成对应关卡管理::高度偏移)
            .field("Pages", &生成对应关卡管理::Pages)
            .field("冒险模式背景", &生成对应关卡管理::冒险模式背景)
            .field("nowPage", &生成对应关卡管理::nowPage)
            .field("lastPageButton", &生成对应关卡管理::lastPageButton)
            .field("nextPageButton", &生成对应关卡管理::nextPageButton)
            .op("LastPage", &生成对应关卡管理::LastPage)
            .op("NextPage", &生成对应关卡管理::NextPage);
    }

  private:
    enum class Walk { Adventure, MiniGames, Environment };
    // Moves the cursor to the next cell; false when the pages are full.
    bool advance(Cursor& at) const;
    eng::GameObject* makeButton(int key, const std::string& name, const Cursor& at, Walk walk,
                                int background);
    void setTitle(const std::string& text);
};

// A level button placed by hand: shown once the level before it is won (or always, for the
// first one); pressing it picks the level.
class ButtonSetLevel : public eng::Component {
  public:
    int Buttonlevel = 1;
    bool isInitialLevel = false;
    eng::Ref<eng::GameObject> button;

    void start() override;
    void UpdateButtonVisibility();
    void SetLevel();

    template <class B>
    static void describe(B& b) {
        b.field("Buttonlevel", &ButtonSetLevel::Buttonlevel)
            .field("isInitialLevel", &ButtonSetLevel::isInitialLevel)
            .op("UpdateButtonVisibility", &ButtonSetLevel::UpdateButtonVisibility)
            .op("SetLevel", &ButtonSetLevel::SetLevel);
    }
};

// Marks a chapter hint in the level select; it has no behaviour of its own.
class 章节提示 : public eng::Component {
  public:
    template <class B>
    static void describe(B&) {}
};
