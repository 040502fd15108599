/*
 * Turns pointer events on a sprite into a scene change, with two flags for hovering and holding
 * that decide both the tint and whether a release is a click.
 */
#include "frontend/scene_link.h"

#include "platform/log.h"
#include "platform/render.h"
#include "platform/statics.h"
#include "platform/templates.h"
#include "platform/world.h"

namespace frontend {

void SceneLink::tint(eng::Color c) {
    if (auto* s = getComponent<eng::SpriteRenderer>()) s->materialColor = c;
}

void SceneLink::onPointerEnter() {
    over_ = true;
    tint(held_ ? pressTint : hoverTint);
}

void SceneLink::onPointerExit() {
    over_ = false;
    tint(eng::Color::white());
}

void SceneLink::onPointerDown() {
    held_ = true;
    tint(pressTint);
}

void SceneLink::onPointerUp() {
    // Leaving does not clear held_, so pressing, sliding off and coming back before the release
    // still counts as a click.
    bool click = held_ && over_;
    held_ = false;
    tint(over_ ? hoverTint : eng::Color::white());
    if (!click) return;
    const std::string here = world().sceneName();
    // A back link falls back to its own scene when the remembered one is empty, current or
    // nonexistent.
    const std::string target =
        back && !cameFrom.empty() && cameFrom != here && eng::World::sceneExists(cameFrom)
            ? cameFrom
            : scene;
    if (!eng::World::sceneExists(target)) {
        eng::log::warn(fmt::format("No scene named \"{0}\" to open", target));
        return;
    }
    leaving(here);
    world().loadScene(target);
}

LAWN_COMPONENT(SceneLink)
LAWN_STATICS(SceneLink)

}  // namespace frontend
