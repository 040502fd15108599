#pragma once
// The almanac's card browser: one introduction card per catalogue entry of the chosen
// environment group, plants or walkers, laid out six to a row under a group title.
#include <map>
#include <string>
#include <vector>

#include "plants/plant_struct.h"
#include "platform/objects.h"

// What an introduction card of the almanac takes from the browser: its catalogue id and the
// spot where it shows its plant or walker when clicked.
class AlmanacCard : public eng::Component {
  public:
    virtual void setEntry(int id, eng::GameObject* showSpot) = 0;
};

class CardFatherObject : public eng::Component {
  public:
    static constexpr float kColumnStep = 0.65f;
    static constexpr float kRowStep = -0.9f;
    static constexpr int kColumns = 6;
    static constexpr const char* kAchievement = "这植物怎么玩啊？";

    eng::Ref<eng::GameObject> GroupText;  // a label or a world text
    int nowGroup = 0;
    std::vector<eng::Ref<eng::GameObject>> GroupButtons;
    eng::Ref<eng::GameObject> CreateShowPlantPositon;
    std::string PlantInroduceCard;   // template key
    std::string ZombieInroduceCard;  // template key
    eng::Ref<eng::GameObject> CardGroup;
    bool isZombie = false;
    // The tab of the shown group wears this picture (empty: tabs keep their own look).
    std::string activeTabSprite;

    struct Group {
        EnvironmentType env;
        const char* plantTitle;
        const char* zombieTitle;
    };
    // Group numbers 0 to 7; any other number is the basic group.
    static const Group& groupFor(int group);

    void start() override;
    void ChangeGroup(int Group);
    // Catalogue ids of the entries of `env`, in catalogue order.
    std::vector<int> entriesOf(EnvironmentType env) const;

    template <class B>
    static void describe(B& b) {
        b.field("GroupText", &CardFatherObject::GroupText)
            .field("GroupButtons", &CardFatherObject::GroupButtons)
            .field("CreateShowPlantPositon", &CardFatherObject::CreateShowPlantPositon)
            .field("PlantInroduceCard", &CardFatherObject::PlantInroduceCard)
            .field("ZombieInroduceCard", &CardFatherObject::ZombieInroduceCard)
            .field("CardGroup", &CardFatherObject::CardGroup)
            .field("activeTabSprite", &CardFatherObject::activeTabSprite);
    }

  private:
    void setTitle(const std::string& title);
    void markActiveTab();

    std::map<const eng::GameObject*, std::string> ownTabLooks_;  // a marked tab's own picture
};
