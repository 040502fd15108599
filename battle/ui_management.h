#pragma once
// The battle HUD: builds the seed bank from the level's card list while the battle is set up
// and slides it (or the conveyor belt) in with the HUD bars once the battle wakes.
#include <vector>

#include "platform/objects.h"
#include "platform/time.h"

class Card;

class UIManagement : public eng::Component {
  public:
    static constexpr const char* kCardTemplate = "Prefabs/UI/Card/TheCard";
    static constexpr float kCardWidth = 43;
    static constexpr float kAdditionalWidth = 78;
    static constexpr float kAppearDelay = 2.5f;
    // Room kept between the last card and the shovel.
    static constexpr float kToolMargin = 6;

    eng::Ref<eng::GameObject> topMotionPanel;
    eng::Ref<eng::GameObject> bottomMotionPanel;
    eng::Ref<eng::GameObject> seedBank;
    eng::Ref<eng::GameObject> conveyorBelt;
    eng::Ref<eng::GameObject> shovelBank;
    eng::Ref<eng::GameObject> levelNameText;
    eng::Ref<eng::GameObject> Glove;
    eng::Ref<eng::GameObject> cardGroup;

    void initUI();
    void appear();
    eng::Routine appearLater();
    void showCardSource();

    // Widths for a card list of `count` names.
    static float cardGroupWidth(int count) { return count * kCardWidth - 1; }
    static float seedBankWidth(int count) { return cardGroupWidth(count) + kAdditionalWidth; }

    const std::vector<eng::Ref<Card>>& cards() const { return cards_; }
    // The scale the cards were laid out at: the level's, or smaller when they would not fit.
    float cardScale() const { return cardScale_; }
    // The largest scale, at most `wanted`, at which `count` cards end before the tools.
    float fittingScale(int count, float wanted);

    template <class B>
    static void describe(B& b) {
        b.field("topMotionPanel", &UIManagement::topMotionPanel)
            .field("bottomMotionPanel", &UIManagement::bottomMotionPanel)
            .field("seedBank", &UIManagement::seedBank)
            .field("conveyorBelt", &UIManagement::conveyorBelt)
            .field("shovelBank", &UIManagement::shovelBank)
            .field("levelNameText", &UIManagement::levelNameText)
            .field("Glove", &UIManagement::Glove)
            .field("cardGroup", &UIManagement::cardGroup)
            .op("initUI", &UIManagement::initUI)
            .op("appear", &UIManagement::appear);
    }

  private:
    std::vector<eng::Ref<Card>> cards_;
    float cardScale_ = 1;
};
