#pragma once
// The shop: goods on the truck's pages, a shopkeeper who describes them, chats and waves now and
// then, and the player's coins. A first click on an item describes it, a second within 2 s buys
// it. Everything here is clicked through its collider.
#include <string>
#include <vector>

#include "platform/objects.h"

class CommodityManager;
class DialogManager;

class Commodity : public eng::Component {
  public:
    int Cost = 0;
    eng::Ref<eng::GameObject> CostText;  // TextRenderer or Label
    std::string myString;                // the shopkeeper's description
    eng::Ref<eng::GameObject> commodityManager;

    void start() override;
    void onPointerDown() override;
    void onPointerEnter() override;
    void onPointerExit() override;
    template <class B>
    static void describe(B& b) {
        b.field("Cost", &Commodity::Cost)
            .field("CostText", &Commodity::CostText)
            .field("myString", &Commodity::myString)
            .field("commodityManager", &Commodity::commodityManager);
    }
};

class CommodityManager : public eng::Component {
  public:
    static constexpr const char* kNoMoney = "老弟你的钱呢？";
    static constexpr const char* kDeal = "成交！";
    static constexpr double kSelectionSeconds = 2;

    std::vector<eng::Ref<eng::GameObject>> Pages;
    int nowPage = 0;
    std::vector<eng::Ref<eng::GameObject>> CarButtons;  // wired in the scene only
    eng::Ref<eng::GameObject> dialogManager;            // DialogManager
    eng::Ref<eng::GameObject> moneyManager;             // MoneyManager
    eng::Ref<Commodity> nowCommodity;
    eng::Ref<eng::GameObject> 卡车动画;  // Animator with the state "CarDoor"

    void start() override;
    void AddStringToDialogManager(const std::string& myString, Commodity* commodity);
    void ChangePage(bool Type);
    void Buy();
    void ClearCommdity();
    void Restart();

    template <class B>
    static void describe(B& b) {
        b.field("Pages", &CommodityManager::Pages)
            .field("CarButtons", &CommodityManager::CarButtons)
            .field("dialogManager", &CommodityManager::dialogManager)
            .field("moneyManager", &CommodityManager::moneyManager)
            .field("卡车动画", &CommodityManager::卡车动画)
            .op("Buy", &CommodityManager::Buy)
            .op("Restart", &CommodityManager::Restart);
    }

  private:
    void say(const std::string& s);
    void showPage();
};

class CarButton : public eng::Component {
  public:
    bool Type = true;  // true: next page, false: previous page
    eng::Ref<eng::GameObject> commodityManager;
    void onPointerDown() override;
    void onPointerEnter() override;
    void onPointerExit() override;
    template <class B>
    static void describe(B& b) {
        b.field("Type", &CarButton::Type).field("commodityManager", &CarButton::commodityManager);
    }
};

class DialogManager : public eng::Component {
  public:
    static constexpr double kShowSeconds = 5;

    eng::Ref<eng::GameObject> DialogSpeech;  // the bubble
    eng::Ref<eng::GameObject> DialongText;   // its TextRenderer
    std::string greeting;                    // shown until the first other line

    void start() override;
    void AddString(const std::string& s);
    void CloseSpeech();
    void Restart();
    std::string shownText() const;
    bool bubbleShown() const;

    template <class B>
    static void describe(B& b) {
        b.field("DialogSpeech", &DialogManager::DialogSpeech)
            .field("DialongText", &DialogManager::DialongText)
            .field("greeting", &DialogManager::greeting)
            .op("Restart", &DialogManager::Restart);
    }

  private:
    void setText(const std::string& s);
};

class DialogButton : public eng::Component {
  public:
    // The shopkeeper's chat lines, drawn uniformly by number.
    static const std::vector<std::string>& Lines();

    eng::Ref<eng::GameObject> dialogManager;
    std::string myString;
    void onPointerDown() override;
    template <class B>
    static void describe(B& b) {
        b.field("dialogManager", &DialogButton::dialogManager);
    }
};

class ShopAgent : public eng::Component {
  public:
    eng::Ref<eng::GameObject> animator;  // Animator with the bool "Skill"
    float nextActivationTime = 0;
    float randomDelay = 0;
    void start() override;
    void update() override;
    void SkillToFalse();
    void SetRandomDelay();
    template <class B>
    static void describe(B& b) {
        b.field("animator", &ShopAgent::animator)
            .op("SkillToFalse", &ShopAgent::SkillToFalse)
            .op("SetRandomDelay", &ShopAgent::SetRandomDelay);
    }
};
