#pragma once
// Turns the battle's loss or win into one end screen: the walkers' victory or the trophy.
#include <string>
#include <vector>

#include "platform/objects.h"

class EndMenu : public eng::Component {
  public:
    eng::Ref<eng::GameObject> dialogText;
    eng::Ref<eng::GameObject> backgroundAudio;  // the object playing the battle music
    std::string Trophies = "Prefabs/UI/EndScreens/Trophy";
    std::string zombieWin = "Prefabs/UI/EndScreens/ZombieWin";
    bool 已经产生结局提示 = false;
    std::vector<std::string> 背景;  // 0: plain trophy, 1: trophy carrying a card

    void gameOver();
    void win(bool 初次通关, int level);
    // For a scene control: ends the battle as won.
    void winNow();

    // The end screen shown, if any.
    eng::GameObject* shownEnding() const { return ending_.get(); }

    template <class B>
    static void describe(B& b) {
        b.field("dialogText", &EndMenu::dialogText)
            .field("backgroundAudio", &EndMenu::backgroundAudio)
            .field("Trophies", &EndMenu::Trophies)
            .field("zombieWin", &EndMenu::zombieWin)
            .field("背景", &EndMenu::背景)
            .op("gameOver", &EndMenu::gameOver)
            .op("win", &EndMenu::winNow);
    }

  private:
    // Spawns the one end screen of this battle; null if one was shown or the template is missing.
    eng::GameObject* showEnding(const std::string& key);
    eng::Ref<eng::GameObject> ending_;
};

// Stops the battle music held by `audio` (a music player's object), if it plays.
void stopBattleMusic(eng::GameObject* audio);
