#pragma once
// The way into a battle: the view pans over the lawn to the level's walkers, the player picks up
// to 13 cards from a paged chooser where the level allows it, the choice becomes the level's
// card list and the view pans back before the battle is set up.
#include <map>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/objects.h"
#include "platform/time.h"

class CardClickListener;
struct LevelData;

class ChooseCardManager : public eng::Component {
  public:
    static constexpr int kColumns = 6;
    static constexpr int kRows = 5;
    static constexpr float kRowHeight = 61;
    static constexpr int kSlots = 13;

    // --- Fields, in declaration order ---
    eng::Ref<eng::GameObject> cardGroup;  // parent of the seed-bank slots during selection
    eng::Ref<eng::GameObject> seedBank;
    std::string 卡片背景;  // template: an empty slot
    std::string 卡片;      // template: a chooser card
    int cardWidth = 43;
    int additionalWidth = 78;
    eng::Ref<eng::GameObject> gameManagement;
    eng::Ref<eng::GameObject> background;  // panned
    eng::Ref<eng::GameObject> SeedChooser_Background;
    eng::Ref<eng::GameObject> ExitButton;
    eng::Ref<eng::GameObject> plantIntroduction;  // carries a PlantIntroduction
    bool FinishChoosing = false;
    float moveDistance = -583;
    float moveTime = 2;
    float delayTime = 2;
    std::vector<eng::Ref<eng::GameObject>> availableCardPositions;
    std::vector<eng::Ref<eng::GameObject>> selectedCards;
    std::vector<eng::Ref<eng::GameObject>> waitingCards;
    std::map<const eng::GameObject*, eng::Vec2> originalPositions;
    std::vector<eng::Ref<eng::GameObject>> Pages;
    int nowPage = 0;
    int CardPage = 0;
    // Scene wiring beyond the record: the walker preview and the page number label.
    eng::Ref<eng::GameObject> showZombieManager;
    eng::Ref<eng::GameObject> pageText;
    eng::Ref<eng::GameObject> nextPageButton;
    eng::Ref<eng::GameObject> lastPageButton;

    static inline eng::Ref<ChooseCardManager> instance;
    static void resetStatics() { instance.reset(); }

    // Whether the pan stops for a choice: the level's rules and its progress.
    static bool choosingAllowed(const LevelData& data, bool levelCompleted);
    // Whether a catalogue plant is offered in the chooser.
    static bool offered(int getLevel, int envType);

    void awake() override;
    void start() override;
    void onDestroy() override;

    void StartChooseCard();
    void 场景移动后();
    void GenerateCards(int cardCount);
    void 初始化待选择卡片(int cardCount);
    void OnCardClicked(CardClickListener* clickedCard);
    void ShowPlantInfro(CardClickListener* card);
    void ExitChoosingCard();
    void RoadCards();
    void 重选上次卡牌() {}
    void NextPage();
    void LastPage();

    // The chooser is open: cards can be picked and the start button pressed.
    bool choosing() const { return choosing_; }
    // The pan and the set-up after it are over.
    bool finished() const { return finished_; }
    // Pages that hold cards (at least one); paging wraps within them.
    int pageCount() const { return pagesInUse(); }
    // Live chooser cards, in catalogue order.
    const std::vector<eng::Ref<eng::GameObject>>& allCards() const { return allCards_; }

    template <class B>
    static void describe(B& b) {
        b.field("cardGroup", &ChooseCardManager::cardGroup)
            .field("seedBank", &ChooseCardManager::seedBank)
            .field("卡片背景", &ChooseCardManager::卡片背景)
            .field("卡片", &ChooseCardManager::卡片)
            .field("cardWidth", &ChooseCardManager::cardWidth)
            .field("additionalWidth", &ChooseCardManager::additionalWidth)
            .field("gameManagement", &ChooseCardManager::gameManagement)
            .field("background", &ChooseCardManager::background)
            .field("SeedChooser_Background", &ChooseCardManager::SeedChooser_Background)
            .field("ExitButton", &ChooseCardManager::ExitButton)
            .field("plantIntroduction", &ChooseCardManager::plantIntroduction)
            .field("moveDistance", &ChooseCardManager::moveDistance)
            .field("moveTime", &ChooseCardManager::moveTime)
            .field("delayTime", &ChooseCardManager::delayTime)
            .field("Pages", &ChooseCardManager::Pages)
            .field("showZombieManager", &ChooseCardManager::showZombieManager)
            .field("pageText", &ChooseCardManager::pageText)
            .field("nextPageButton", &ChooseCardManager::nextPageButton)
            .field("lastPageButton", &ChooseCardManager::lastPageButton)
            .op("StartChooseCard", &ChooseCardManager::StartChooseCard)
            .op("ExitChoosingCard", &ChooseCardManager::ExitChoosingCard)
            .op("NextPage", &ChooseCardManager::NextPage)
            .op("LastPage", &ChooseCardManager::LastPage)
            .op("重选上次卡牌", &ChooseCardManager::重选上次卡牌);
    }

  private:
    eng::Routine pan();
    eng::Routine move(eng::Vec2 from, eng::Vec2 to);
    void showChooser(bool on);
    void showPage(int page);
    void rebuildPageText();
    eng::GameObject* page(int index);
    bool onShownPage(const eng::GameObject* card) const;
    bool isSelected(const eng::GameObject* card) const;
    void placeOnSlot(eng::GameObject* card, size_t slot);
    int pagesInUse() const;
    bool choosing_ = false;
    bool opened_ = false;
    int offeredCount_ = 0;
    bool finished_ = false;
    eng::RoutineId panId_;
    std::vector<eng::Ref<eng::GameObject>> allCards_;
};
