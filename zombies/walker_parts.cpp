/*
 * Lets walker code act on things that may be absent: an animator parameter, a named part, an
 * effect template or the level record. Each miss ends in a no-op, a null, a false or a 0 instead
 * of a crash, and a missing effect template is also logged.
 */
#include "zombies/walker_parts.h"

#include "battle/game_management.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/world.h"
#include "zombies/zombie.h"

namespace walker_parts {

void setBool(const Zombie& z, const char* param, bool v) {
    if (auto* a = z.myAnimator.get(); a && a->hasParameter(param)) a->setBool(param, v);
}

bool getBool(const Zombie& z, const char* param) {
    auto* a = z.myAnimator.get();
    return a && a->hasParameter(param) && a->getBool(param);
}

// Names are tried in the order given, so an earlier name wins even where a part with a later name
// also exists.
eng::GameObject* find(const Zombie& z, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (auto* o = z.gameObject().findDescendant(n, true)) return o;
    return nullptr;
}

void showRenderer(eng::GameObject* o, bool on) {
    if (!o) return;
    if (auto* sr = o->getComponent<eng::SpriteRenderer>()) sr->setEnabled(on);
}

void setSprite(eng::GameObject* o, const std::string& sprite) {
    if (!o || sprite.empty()) return;
    if (auto* sr = o->getComponent<eng::SpriteRenderer>()) sr->sprite = sprite;
}

eng::GameObject* effect(const std::string& tmpl, eng::Vec2 at, double lifetime) {
    if (GameManagement::isPerformance || tmpl.empty()) return nullptr;
    auto* w = eng::World::current();
    if (!w) return nullptr;
    if (!eng::resources::exists(tmpl)) {
        eng::log::warn("effect template missing: " + tmpl);
        return nullptr;
    }
    auto* o = w->spawn(tmpl, at, 0);
    // A lifetime of 0 or less leaves the copy in the world for the caller to remove.
    if (o && lifetime > 0) w->destroy(o, lifetime);
    return o;
}

float rowY(int32_t row) {
    const auto& data = GameManagement::levelData;
    if (!data || row < 0 || row >= static_cast<int32_t>(data->zombieInitPosY.size())) return 0;
    return data->zombieInitPosY[row];
}

int32_t lastRow() {
    const auto& data = GameManagement::levelData;
    // The index is inclusive: five heights give 4, an empty record gives -1 and a missing one
    // gives 0.
    return data ? static_cast<int32_t>(data->zombieInitPosY.size()) - 1 : 0;
}

}  // namespace walker_parts
