/*
 * Three stumps react to projectiles entering their trigger: passing filters by tag and row, then
 * stumps::convert replaces the projectile with a new one. TorchWood only converts. DiamonWood also
 * lowers the forest meter and pays with its own health, so it may die from a contact.
 * SymbioticForestTorchWood lowers the meter too, strengthens the new pea from its maximum health
 * and makes sun for a limited number of conversions. stumps::changes answers by tag and stump
 * type, without the row test, whether a projectile would be converted.
 */
#include "plants/special/stumps.h"

#include <cmath>

#include "battle/game_management.h"
#include "battle/plant_management.h"
#include "environments/forest_slider.h"
#include "plants/contact/wall_nut.h"
#include "plants/producers/sun_flower.h"
#include "plants/projectiles/straight_bullet.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"

namespace {
constexpr float kIntensifiedRate = 1.5f;

// The projectile a stump in `row` may change: tagged `tag`, flying in that row, not already
// taken by another stump in the same step.
StraightBullet* passing(eng::GameObject& obj, const char* tag, int32_t row) {
    if (obj.destroyed() || !obj.compareTag(tag)) return nullptr;
    auto* pea = obj.getComponent<StraightBullet>();
    return pea && pea->row == row ? pea : nullptr;
}

// Takes 2 from the meter per conversion; a stump without a meter skips this silently.
void meterDown(Plant& stump) {
    if (auto* meter = ForestSlider::of(stump.forestSlider.get()))
        meter->DecreaseSliderValueSmooth(2);
}
}  // namespace

namespace stumps {
// The replacement is spawned first because it needs the old projectile's position. The old one is
// destroyed even when the template is missing, so callers must expect null and must not use the
// projectile afterwards.
eng::GameObject* convert(Plant& stump, eng::GameObject& projectile, const std::string& tmpl,
                         int32_t row, std::optional<int32_t> hurt) {
    auto& w = stump.world();
    eng::GameObject* made = tmpl.empty() ? nullptr : w.spawn(tmpl, projectile.position(), 0);
    if (!made) eng::log::error("树桩转换的子弹模板缺失：" + tmpl);
    if (auto* pea = made ? made->getComponent<StraightBullet>() : nullptr) {
        // Without a damage value the one-argument initialize is used, leaving the damage to the
        // projectile itself.
        if (hurt)
            pea->initialize(row, *hurt);
        else
            pea->initialize(row);
    }
    w.destroy(&projectile);
    return made;
}

// Keep this in step with the onTriggerEnter methods. A torchwood takes fire peas only with
// CanCreateDiamonPea set; the other two take both tags until their death has been handled.
bool changes(const Plant& plant, const eng::GameObject& projectile) {
    const bool pea = projectile.compareTag("Pea"), fire = projectile.compareTag("FirePea");
    if (auto* torch = dynamic_cast<const TorchWood*>(&plant))
        return pea || (fire && torch->CanCreateDiamonPea);
    if (dynamic_cast<const DiamonWood*>(&plant) ||
        dynamic_cast<const SymbioticForestTorchWood*>(&plant))
        return (pea || fire) && !plant.deathHandled();
    return false;
}
}  // namespace stumps

// ---------------------------------------------------------------- TorchWood

void TorchWood::start() {
    Plant::start();
    warm();
}

void TorchWood::onTriggerEnter(eng::Collider& other) {
    auto& obj = other.gameObject();
    if (passing(obj, "Pea", row)) {
        stumps::convert(*this, obj, firePea, row, firePeaHurt);
    } else if (CanCreateDiamonPea && passing(obj, "FirePea", row)) {
        stumps::convert(*this, obj, diamonPea, row);
    }
}

// Raises the damage of later fire peas along with the animation rate: 40 becomes 60, and
// cancelling divides 60 by 1.5 back to 40. Peas already converted keep their damage.
void TorchWood::intensify_specific() {
    setAnimationRate(kIntensifiedRate);
    firePeaHurt = static_cast<int32_t>(std::trunc(firePeaHurt * kIntensifiedRate));
}

void TorchWood::cancelIntensify_specific() {
    setAnimationRate(1);
    firePeaHurt = static_cast<int32_t>(std::trunc(firePeaHurt / kIntensifiedRate));
}

LAWN_COMPONENT(TorchWood)

// ---------------------------------------------------------------- DiamonWood

void DiamonWood::start() {
    Plant::start();
    warm();
    sunManagement = producers::sunContainer();
}

void DiamonWood::onTriggerEnter(eng::Collider& other) {
    // A stump felled by an earlier conversion can still be touched, and must not convert or pay
    // again.
    if (deathHandled()) return;
    auto& obj = other.gameObject();
    if (passing(obj, "FirePea", row)) {
        // The sun first: the conversion's cost can fell the stump.
        producers::spawnSun(*this, FlowersunTemplate, gameObject().position(), sunManagement);
        conversion(obj);
    } else if (passing(obj, "Pea", row)) {
        conversion(obj);
    }
}

void DiamonWood::conversion(eng::GameObject& projectile) {
    meterDown(*this);
    projectiles::spawnEffect(Leaf, gameObject().position(), 1.0);
    stumps::convert(*this, projectile, diamonPea, row);
    // The cost comes last, so the meter, leaf effect and new pea are all done before the damage
    // can fell the stump.
    beAttacked(BePlantAttacked, std::nullopt, &gameObject());
}

LAWN_COMPONENT(DiamonWood)

// ---------------------------------------------------------------- SymbioticForestTorchWood

void SymbioticForestTorchWood::start() {
    Plant::start();
    // The fire stays off until resonance switches it on.
    if (auto* fire = fireParticleSystem.get()) fire->setActive(false);
    int same = 0;
    // Counts the live registry entries with this plant's ID; two or more set off resonance, so it
    // runs again for each further one that starts while two stand.
    for (auto& r : PlantManagement::场上植物)
        if (auto* p = r.get(); p && p->ID == ID) ++same;
    if (same >= 2) resonance();
}

void SymbioticForestTorchWood::resonance() {
    if (auto* fire = fireParticleSystem.get()) fire->setActive(true);
    AudioManager::PlaySoundEffect(kResonanceSound);
    // Healing can change nothing in the registry, but walk a copy all the same.
    auto plants = PlantManagement::场上植物;
    for (auto& r : plants) {
        auto* p = r.get();
        if (!p || p->deathHandled()) continue;
        // Healing uses the maximum from before the wall-nut bonus: at 300, a plant recovers 60,
        // and a wall-nut then also gains 30 maximum health.
        p->recover(p->最大血量 / 5);
        if (dynamic_cast<WallNut*>(p)) p->increaseMaxHP(p->最大血量 / 10);
    }
}

void SymbioticForestTorchWood::onTriggerEnter(eng::Collider& other) {
    auto& obj = other.gameObject();
    if (!passing(obj, "FirePea", row) && !passing(obj, "Pea", row)) return;
    eng::log::debug("共生树桩转换：" + obj.tag());
    // Counts every conversion, but only the sun depends on it: starting from 20, the first 19 make
    // sun, and the twentieth reaches 0 and makes none. Peas are still converted after that.
    --times;
    meterDown(*this);
    auto* made = stumps::convert(*this, obj, diamonPea, row);
    if (auto* pea = made ? made->getComponent<StraightBullet>() : nullptr)
        pea->hurt += 最大血量 / 100;
    if (times > 0)
        producers::spawnSun(*this, FlowersunTemplate, gameObject().position(),
                            producers::sunContainer());
}

LAWN_COMPONENT(SymbioticForestTorchWood)

LAWN_COMPONENT(WarmPlantRegion)
