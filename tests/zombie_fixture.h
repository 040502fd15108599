#pragma once
// Walkers made from the game's own templates in a bare world (no battle: display pieces that
// still start, walk and take damage), or in the battle scene.
#include <algorithm>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "environments/effect_pool.h"
#include "presentation/audio_manager.h"
#include "zombies/zombie.h"
#include "zombies/zombie_management.h"

namespace zombie_testing {

class ZombieTest : public battle_testing::BattleTest {
  protected:
    // A started walker of `kind` at `at`.
    Zombie* walker(const std::string& kind, eng::Vec2 at = {3, 0}) {
        auto* o = world->spawn("Prefabs/Zombies/" + kind, at);
        if (!o) return nullptr;
        frames(1);
        return o->getComponent<Zombie>();
    }
    static eng::GameObject* part(Zombie* z, const char* name) {
        return z->gameObject().findDescendant(name, true);
    }
    static std::string spriteOf(eng::GameObject* o) {
        auto* sr = o ? o->getComponent<eng::SpriteRenderer>() : nullptr;
        return sr ? sr->sprite : "";
    }
    static int soundCount(int n) {
        auto& v = AudioManager::requestedEffects;
        return static_cast<int>(std::count(v.begin(), v.end(), n));
    }
};

}  // namespace zombie_testing
