/*
 * Gives menu buttons their effect: on start a shared base hooks the Button, and each click runs
 * the derived class's act, which changes scene, quits or opens a web page.
 */
#include "frontend/scene_actions.h"

#include "build_settings.h"
#include "frontend/scene_link.h"
#include "frontend/scene_persistent.h"
#include "platform/log.h"
#include "platform/net.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/world.h"

void ButtonAction::start() {
    if (auto* b = gameObject().getComponent<eng::Button>()) {
        eng::Ref<ButtonAction> self(this);
        b->onClick.add([self] {
            if (auto* s = self.get()) s->act();
        });
    }
}

void SceneSwitcher::SwitchScene(const std::string& name) {
    // Comes before the scene check, so the clock returns to normal speed even when the name is
    // unknown.
    world().clock().setTimeScale(1);
    if (!eng::World::sceneExists(name)) {
        eng::log::warn(fmt::format("No scene named \"{0}\" to open", name));
        return;
    }
    // Recorded only for a change that goes ahead, so that a back link can return here.
    frontend::SceneLink::leaving(world().sceneName());
    world().loadScene(name);
}

void ExitGame::Exit() { world().requestQuit(); }

OpenLink::OpenLink() : url(build_settings::kHomeUrl) {}

void OpenLink::OpenWebsite() {
    if (!eng::net::isWebAddress(url)) {
        场景间持续存在::ShowNote("主页地址尚未设置");
        return;
    }
    if (!eng::net::openInBrowser(url)) eng::log::warn("无法打开浏览器");
}

LAWN_COMPONENT(SceneSwitcher)
LAWN_COMPONENT(ExitGame)
LAWN_COMPONENT(OpenLink)
