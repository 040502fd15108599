#include "sun/sun_management.h"

#include "battle/game_management.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "sun/sun_base.h"

void SunManagement::awake() {
    // Suns carry this layer; the click query needs it before the first sun exists.
    eng::layers::define(kSunLayer);
}

void SunManagement::start() {
    const auto& data = GameManagement::levelData;
    if (!data || data->DontFallSun) return;
    createFunc = data->isDay ? "createSun" : "createMoon";
    scheduleNext();
}

void SunManagement::scheduleNext() {
    if (createFunc.empty()) return;
    invoke(createFunc, eng::rng().range(minInterval, maxInterval));
}

namespace {
// Once the battle is won or lost, no more sun falls (on the trophy screen it would pile up).
bool battleOver() {
    auto* gm = GameManagement::instance.get();
    return gm && gm->outcome() != GameManagement::Outcome::Running;
}
}  // namespace

void SunManagement::createSun() {
    if (battleOver()) return;
    spawnSky(daySun);
    scheduleNext();
}

void SunManagement::createMoon() {
    if (battleOver()) return;
    const float r = eng::rng().range(0.f, 10.f);
    spawnSky(r > kFullMoonAbove ? fullMoon : crescentMoon);
    scheduleNext();
}

void SunManagement::spawnSky(const std::string& key) {
    const float x = eng::rng().range(leftEdge, rightEdge);
    world().spawn(key, eng::Vec2{x, posY}, 0, &gameObject());
}

void SunManagement::update() {
    auto& input = world().input();
    // A press on a panel is not a press on the lawn below it.
    if (!input.pointerDown(eng::PointerButton::Left) || input.pointerOverUi()) return;
    auto* cam = eng::Camera::main();
    if (!cam) return;
    const eng::Vec2 at = cam->screenToWorld(input.pointerScreen());
    auto hits = world().physics().overlapPointAll(at, eng::layerMask({kSunLayer}));
    for (auto it = hits.rbegin(); it != hits.rend(); ++it)
        if (auto* sun = (*it)->gameObject().getComponentInParent<SunBase>()) {
            sun->bePickedUp();
            return;
        }
}

LAWN_COMPONENT(SunManagement)
