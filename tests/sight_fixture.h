#pragma once
// Walkers, plants with a detection region, and a shot counter for region and projectile tests.
#include <memory>
#include <string>

#include "battle/game_management.h"
#include "plants/detection/detect_zombie_region.h"
#include "plants/explosives/fire_line.h"
#include "plants/plant.h"
#include "plants_fixture.h"
#include "platform/animation.h"
#include "platform/json.h"
#include "platform/physics.h"
#include "zombies/zombie.h"

namespace sight_testing {

// Counts the key-frame calls of the test plants' attack clip.
class SightShotCounter : public eng::Component {
  public:
    int shots = 0;
    void shot() { ++shots; }
    template <class B>
    static void describe(B& b) {
        b.op("shot", &SightShotCounter::shot);
    }
};

class SightFixture : public plants_testing::BattleFixture {
  protected:
    // A walker standing still at `at` in `row`, with 1000 hit points and no armour.
    Zombie* walker(eng::Vec2 at, int row) {
        auto* obj = world->createObject("Walker");
        obj->setTag("Zombie");
        obj->setPosition(at);
        auto* box = obj->addComponent<eng::BoxCollider>();
        box->size = {0.4f, 0.8f};
        auto* z = obj->addComponent<Zombie>();
        z->pos_row = row;
        frames(1);  // starts, takes its catalogue values and switches its box on
        z->血量 = z->最大血量 = 1000;
        z->level1ArmorHealth = z->level2ArmorHealth = 0;
        return z;
    }

    // An attack controller: "Attack" as a flag, or as a trigger whose clip calls `shot`.
    static std::shared_ptr<const eng::anim::Controller> attackController(bool trigger,
                                                                         const char* name) {
        eng::Json j = eng::Json::parse(
            std::string(R"({"parameters":[{"name":")") + name +
            (trigger ? R"(","type":"trigger"}],)" : R"(","type":"bool","default":false}],)") +
            R"("states":[{"name":"Idle"},
              {"name":"Shoot","clip":{"name":"Shoot","length":0.05,"loop":false,
               "events":[{"time":0,"operation":"shot"}]}}],
             "transitions":[{"from":"any","to":"Shoot","toSelf":true,
               "conditions":[{"param":")" +
            name +
            R"("}]},
               {"from":"Shoot","to":"Idle","hasExitTime":true,"exitTime":1}]})");
        if (!trigger) j["transitions"] = eng::Json::array();
        return eng::anim::parseController(j, "test");
    }

    struct Shooter {
        Plant* plant;
        eng::GameObject* regionObj;
        SightShotCounter* counter;
        eng::Animator* animator;
    };
    // A plant at `at` in `row` whose child carries a region of kind R with a box `boxSize`.
    template <class R>
    Shooter shooter(eng::Vec2 at, int row, bool trigger, eng::Vec2 boxSize = {1, 0.6f},
                    const char* param = "Attack") {
        auto* obj = world->createObject("Shooter");
        obj->setTag("Plant");
        obj->setPosition(at);
        auto* anim = obj->addComponent<eng::Animator>();
        anim->setController(attackController(trigger, param));
        auto* counter = obj->addComponent<SightShotCounter>();
        auto* p = obj->addComponent<Plant>();
        p->row = row;
        auto* regionObj = world->createObject("Region", obj);
        regionObj->setLocalPosition({0, 0});
        auto* box = regionObj->addComponent<eng::BoxCollider>();
        box->size = boxSize;
        regionObj->addComponent<eng::Rigidbody>();
        regionObj->addComponent<R>();
        p->detectZombieRegion = eng::Ref<eng::GameObject>(regionObj);
        return {p, regionObj, counter, anim};
    }
};

}  // namespace sight_testing
