#pragma once
// The redemption box on the main menu. A valid code not yet redeemed in the current save slot is
// recorded there under its progress number and runs its reward; the build's developer access
// code switches on developer mode instead. The codes are data ("Json/RedemptionCodes").
#include <string>
#include <vector>

#include "platform/objects.h"

struct RedemptionCode {
    int ID = 0;        // progress number that records the redemption (above 300 survives resets)
    std::string Code;  // the text the player types, exactly
    std::string RedeemEvent;  // reward operation of the panel; empty for none
};

class 兑换码 : public eng::Component {
  public:
    eng::Ref<eng::GameObject> panel;       // what 显示自身 / 隐藏自身 show and hide
    eng::Ref<eng::GameObject> inputField;  // the text box
    eng::Ref<eng::GameObject> 确定;        // confirm button
    eng::Ref<eng::GameObject> 打开按钮;    // menu button that shows the panel
    eng::Ref<eng::GameObject> 关闭按钮;    // closes it
    std::string codeList = "Json/RedemptionCodes";  // empty: no codes at all
    std::vector<RedemptionCode> redemptionCodes;

    void awake() override;
    void start() override;
    void 确认输入();
    void 开启开发者();
    void 显示自身();
    void 隐藏自身();

    // The answers, as shown in the text box.
    static constexpr const char* kDeveloperOn = "成功开启开发者模式";
    static constexpr const char* kInvalid = "兑换码无效或已经兑换!";
    static constexpr const char* kRedeemed = "兑换成功！";

    template <class B>
    static void describe(B& b) {
        b.field("panel", &兑换码::panel)
            .field("inputField", &兑换码::inputField)
            .field("确定", &兑换码::确定)
            .field("打开按钮", &兑换码::打开按钮)
            .field("关闭按钮", &兑换码::关闭按钮)
            .field("codeList", &兑换码::codeList)
            .op("确认输入", &兑换码::确认输入)
            .op("开启开发者", &兑换码::开启开发者)
            .op("显示自身", &兑换码::显示自身)
            .op("隐藏自身", &兑换码::隐藏自身);
    }

  private:
    void answer(const std::string& text);
    void runReward(const std::string& event);
};
