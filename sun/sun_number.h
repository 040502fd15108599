#pragma once
// The battle's sun counter: holds the sun, shows it, and tells the seed cards whether they can
// be paid. Lives on the object GameManagement::SunText points at.
#include <vector>

#include "platform/objects.h"

class Card;

class SunNumber : public eng::Component {
  public:
    static constexpr int kAchievementAbove = 9989;
    static constexpr const char* kAchievement = "9990";

    eng::Ref<eng::GameObject> myText;  // a TextRenderer or a Label; this object when empty
    int nowSun = 0;
    std::vector<eng::Ref<Card>> cardGroup;

    void awake() override;
    void start() override;
    void update() override;

    void addSun(int sunNum);
    void subSun(int sunNum);
    int GetSunNum() const { return nowSun; }
    void setCardGroup(std::vector<eng::Ref<Card>> group);
    void updateCard();

    // The counter the battle controller's SunText names, or null.
    static SunNumber* ofBattle();
    // The same, else any counter in the current world, or null.
    static SunNumber* current();

    template <class B>
    static void describe(B& b) {
        b.field("myText", &SunNumber::myText).field("nowSun", &SunNumber::nowSun);
    }

  private:
    void show();
    void takeStartValue();
    bool startValuePending_ = false;
};
