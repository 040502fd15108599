#pragma once
// Small actions bound to menu buttons: change scene, quit, open the home page.
#include <string>

#include "platform/objects.h"

// Hooks the same object's Button to `act` when it starts.
class ButtonAction : public eng::Component {
  public:
    void start() override;
    virtual void act() = 0;
};

class SceneSwitcher : public ButtonAction {
  public:
    std::string sceneName;
    void act() override { SwitchScene(sceneName); }
    void SwitchScene(const std::string& name);
    template <class B>
    static void describe(B& b) {
        b.field("sceneName", &SceneSwitcher::sceneName);
    }
};

class ExitGame : public ButtonAction {
  public:
    void act() override { Exit(); }
    void Exit();
    template <class B>
    static void describe(B& b) {
        b.op("Exit", &ExitGame::Exit);
    }
};

class OpenLink : public ButtonAction {
  public:
    std::string url;  // the build's home page unless the scene sets one
    OpenLink();
    void act() override { OpenWebsite(); }
    void OpenWebsite();
    template <class B>
    static void describe(B& b) {
        b.field("url", &OpenLink::url).op("OpenWebsite", &OpenLink::OpenWebsite);
    }
};
