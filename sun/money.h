#pragma once
// Coins: a counter that scene buttons fill and spend, the press watcher of the coin layer, and
// the marker of a coin object. Nothing in a battle makes coins.
#include <string>

#include "platform/objects.h"

class MoneyManager : public eng::Component {
  public:
    static constexpr const char* kTooPoor = "牢弟你的钱不够";

    int Money = 0;  // the scene's value; with `persistent`, what a new player starts with
    eng::Ref<eng::GameObject> MoneyText;  // a Label or a TextRenderer
    bool persistent = false;              // the player's own coins, kept in the data folder

    void awake() override;
    void start() override;
    void AddMoney(int Count);
    void SubMoney(int Count);

    template <class B>
    static void describe(B& b) {
        b.field("Money", &MoneyManager::Money)
            .field("MoneyText", &MoneyManager::MoneyText)
            .field("persistent", &MoneyManager::persistent);
    }

  private:
    void show();
};

class 货币管理器 : public eng::Component {
  public:
    static constexpr const char* kLayer = "货币";
    void awake() override;
    void update() override;
    template <class B>
    static void describe(B&) {}
};

class 普通货币 : public eng::Component {
  public:
    template <class B>
    static void describe(B&) {}
};
