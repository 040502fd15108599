// Explosives and instant plants from their real templates and the real effect pool: the rows
// each blast reaches and what it does, the cherry bomb and doom-shroom with its crater, the
// potato mine before and after it rises, the squash's lock, jump and crush, the fire line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "environments/effect_pool.h"
#include "lawn/plant_grid.h"
#include "plants/explosives/boom.h"
#include "plants/explosives/fire_line.h"
#include "plants/explosives/instant_bombs.h"
#include "plants/explosives/potato_mine.h"
#include "plants/explosives/squash.h"
#include "plants/shooters/common_shooter.h"
#include "plants_fixture.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "zombies/zombie.h"

namespace {

class Explosives : public plants_testing::BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        level->rowCount = 5;
        world->spawn("Prefabs/Services/EffectPool");
        lawn = spawnLawn("_Sod5row");
        frames(1);
    }

    // A walker standing still with `hp` hit points and no armour.
    Zombie* walker(eng::Vec2 at, int row, int32_t hp = 1000) {
        auto* obj = world->createObject("Walker");
        obj->setTag("Zombie");
        obj->setLayer(eng::layers::define("Zombie"));
        obj->setPosition(at);
        obj->addComponent<eng::BoxCollider>()->size = {0.4f, 0.8f};
        obj->addComponent<eng::Rigidbody>();
        auto* z = obj->addComponent<Zombie>();
        z->pos_row = row;
        // Health is written after this frame, so anything the component sets up during it cannot
        // overwrite the test's values. Each call therefore moves the world on by one frame, which
        // matters where walkers are placed next to something about to go off.
        frames(1);
        z->血量 = z->最大血量 = hp;
        z->level1ArmorHealth = z->level2ArmorHealth = 0;
        return z;
    }
    // Plants by name and checks that the plant has the expected class. The animator speed is set
    // to 1 so that the times the tests wait for are the same on every run.
    template <class T>
    T* onCell(const std::string& name, int column, int row) {
        auto* p = dynamic_cast<T*>(cell(lawn, column, row)->plantByGod(name, false));
        EXPECT_NE(p, nullptr) << name;
        if (p && p->animator) p->animator->speed = 1;
        return p;
    }
    eng::Vec2 at(int column, int row) { return cell(lawn, column, row)->gameObject().position(); }
    // Counts the requests recorded for one effect, not sounds actually played, so a result of 1
    // means it was asked for exactly once.
    static int sounds(Sfx n) {
        const auto& e = AudioManager::requestedEffects;
        return static_cast<int>(std::count(e.begin(), e.end(), static_cast<int>(n)));
    }
    // Sets off a blast and steps one frame. Tests that need two blasts within the same frame call
    // explosives::detonate directly.
    eng::GameObject* blast(PoolType type, eng::Vec2 where, int row) {
        auto* obj = explosives::detonate(*world, type, where, row);
        frames(1);
        return obj;
    }

    eng::GameObject* lawn = nullptr;
};

TEST_F(Explosives, EachBlastReachesItsRows) {
    struct Case {
        PoolType type;
        std::vector<bool> hit;  // rows 0 .. 4 from a blast aimed at row 2
    } cases[] = {
        {PoolType::CherryBigBoom, {false, true, true, true, false}},
        {PoolType::Doom, {true, true, true, true, true}},
        {PoolType::Fire, {false, false, true, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(poolTypeName(c.type));
        std::vector<eng::Ref<eng::GameObject>> walkers;
        // All five stand within half a unit of the blast whatever row they belong to, so the row
        // number alone decides who is hit. Refs are kept because a hit walker is destroyed and a
        // plain pointer to it would dangle.
        for (int r = 0; r < 5; ++r)
            walkers.emplace_back(&walker({0.1f * r, 0.1f}, r)->gameObject());
        // In the aimed row, outside every shape but the fire's.
        eng::Ref<eng::GameObject> far(&walker({4.5f, 0}, 2)->gameObject());
        blast(c.type, {0, 0}, 2);
        frames(1);
        for (int r = 0; r < 5; ++r) EXPECT_EQ(!walkers[r], c.hit[r]) << "row " << r;
        EXPECT_EQ(!far, c.type == PoolType::Fire);
        // Survivors are cleared away so that they are not standing in the next case's blast.
        for (auto& w : walkers)
            if (w) world->destroy(w.get());
        if (far) world->destroy(far.get());
        seconds(1);  // the blasts go back to the pool
    }
}

TEST_F(Explosives, AshKillsAllButTheToughestWhichLose1800) {
    // The blast does 1800: 3000 leaves 1200, while 1500 is used up and a charred corpse takes the
    // walker's place.
    auto* tough = walker({0, 0}, 2, 3000);
    auto* plain = walker({0.3f, 0}, 2, 1500);
    eng::Ref<eng::GameObject> plainRef(&plain->gameObject());
    blast(PoolType::CherryBigBoom, {0, 0}, 2);
    frames(1);
    EXPECT_EQ(tough->血量, 1200);
    EXPECT_FALSE(plainRef);
    EXPECT_NE(world->find("Zombie_charred"), nullptr);
}

TEST_F(Explosives, EnemyBombsHitPlantsNotWalkers) {
    auto* nut = onCell<Plant>("WallNut", 4, 2);
    auto* z = walker(at(4, 2), 2);
    frames(1);
    auto* obj = world->createObject("SteelBomb");
    // The object stays off until its collider, pool type and side are set, so the bomb does not
    // start half configured.
    obj->setActive(false);
    obj->setPosition(at(4, 2));
    obj->addComponent<eng::CircleCollider>()->radius = 0.5f;
    auto* b = obj->addComponent<Boom>();
    b->poolType = PoolType::SteelBomb;
    b->bombType = BombType::Zombie;
    obj->setActive(true);
    frames(2);
    // The wall-nut drops from 4000 to 2200 while the walker on the same spot keeps its 1000, so
    // the bomb's side picks the victims.
    EXPECT_EQ(nut->血量, 4000 - 1800);
    EXPECT_EQ(z->血量, 1000);
    // Once done it waits switched off: it does not blast again while it lingers.
    frames(5);
    EXPECT_EQ(nut->血量, 4000 - 1800);
}

TEST_F(Explosives, ABlastWithoutAColliderSaysSoAndHitsNothing) {
    auto* z = walker({0, 0}, 0);
    auto* obj = world->createObject("Shapeless");
    auto* b = obj->addComponent<Boom>();
    // Doom is the type that reaches every row, so the walker's row cannot be what spares it.
    b->poolType = PoolType::Doom;
    frames(2);
    EXPECT_TRUE(eng::log::contains(Boom::kNoCollider, eng::LogLevel::Error));
    EXPECT_EQ(z->血量, 1000);
}

TEST_F(Explosives, CherryBombBlowsUpItsNeighbourhoodAfterItsFuse) {
    auto* bomb = onCell<CherryBomb>("CherryBomb", 4, 2);
    eng::Ref<eng::GameObject> bombRef(&bomb->gameObject());
    eng::Ref<eng::GameObject> near(&walker(at(5, 3), 3)->gameObject());
    auto* twoRowsOff = walker(at(4, 0) + eng::Vec2{0, 0.9f}, 0);
    auto* farAway = walker(at(8, 2), 2);
    // The two waits bracket the blast: nothing has happened at 0.5 s, and by 1.5 s the bomb is
    // gone, its neighbour is dead and the cell is free again.
    seconds(0.5);
    EXPECT_TRUE(near);  // still on its fuse
    seconds(1);
    EXPECT_EQ(sounds(CherryBomb::kSound), 1);
    EXPECT_FALSE(bombRef);
    EXPECT_FALSE(near);
    EXPECT_EQ(twoRowsOff->血量, 1000);
    EXPECT_EQ(farAway->血量, 1000);
    EXPECT_FALSE(cell(lawn, 4, 2)->havePlanted);
}

TEST_F(Explosives, DoomShroomReachesEveryRowAndLeavesACraterFor180Seconds) {
    auto* doom = onCell<DoomShroom>("DoomShroom", 4, 2);
    std::vector<eng::Ref<eng::GameObject>> walkers;
    for (int r = 0; r < 5; ++r) walkers.emplace_back(&walker(at(5, r), r)->gameObject());
    // This walker is in the bomb's own row but 4.5 units to the side: the doom blast ignores rows,
    // yet its reach is still limited by distance.
    auto* outside = walker(at(4, 2) + eng::Vec2{4.5f, 0}, 2);
    (void)doom;
    seconds(2);
    EXPECT_EQ(sounds(DoomShroom::kSound), 1);
    for (auto& w : walkers) EXPECT_FALSE(w);
    EXPECT_EQ(outside->血量, 1000);
    PlantGrid* c = cell(lawn, 4, 2);
    EXPECT_TRUE(c->hasCrater);
    EXPECT_EQ(c->plantByGod("WallNut"), nullptr);  // a crater takes no plant
    // The crater is 177.9 s old after this wait and must still be there. The 3 s that follow bring
    // it to 180.9 s, just past its 180 s.
    seconds(177.5);                                // the blast came at 1.6 s: 179.5 s in all
    EXPECT_TRUE(c->hasCrater);
    seconds(3);
    EXPECT_FALSE(c->hasCrater);
    EXPECT_NE(c->plantByGod("WallNut"), nullptr);
}

TEST_F(Explosives, PotatoMineOnlyGoesOffOnceRisen) {
    auto* mine = onCell<PotatoMine>("PotatoMine", 3, 2);
    eng::Ref<eng::GameObject> mineRef(&mine->gameObject());
    // The rise time may fall anywhere from 13 to 16 s, so the waits below are computed from the
    // mine's own value.
    EXPECT_GE(mine->TimetoRise, 13);
    EXPECT_LE(mine->TimetoRise, 16);
    frames(1);
    EXPECT_EQ(mine->getComponent<eng::SpriteRenderer>()->sprite,
              "Sprites/Plants/PotatoMine_Buried");
    auto* early = walker(mine->gameObject().position(), 2);
    // This stops about a second short of rising, and the 1.5 s wait further down carries the mine
    // about half a second past it.
    seconds(mine->TimetoRise - 1.0);
    EXPECT_FALSE(mine->rise);
    EXPECT_EQ(early->血量, 1000);  // touched while buried: nothing
    // Left on the mine, this walker could set it off as soon as it rose, and the check for no
    // sound yet would fail.
    world->destroy(&early->gameObject());
    seconds(1.5);
    EXPECT_TRUE(mine->rise);
    EXPECT_TRUE(mine->animator->getBool("rise"));
    EXPECT_TRUE(mine->animator->getBool("flash"));
    EXPECT_EQ(sounds(PotatoMine::kSound), 0);

    eng::Vec2 m = mine->gameObject().position();
    // With 3000 hit points a hit shows as a loss of 1800 instead of a death. The walker of the
    // next row stands nearer than this one and the third stands 1.2 units off, so row and distance
    // are tested separately.
    auto* tough = walker(m + eng::Vec2{0.5f, 0}, 2, 3000);  // in reach of the blast
    auto* nextRow = walker(m + eng::Vec2{0.3f, 0.1f}, 3, 3000);
    auto* far = walker(m + eng::Vec2{1.2f, 0}, 2, 3000);
    // The trigger comes last because walker() steps a frame: placed earlier, it could set the mine
    // off before the others were in position.
    eng::Ref<eng::GameObject> trigger(&walker(m, 2)->gameObject());
    frames(3);
    EXPECT_TRUE(mine->explode);
    EXPECT_EQ(sounds(PotatoMine::kSound), 1);
    EXPECT_EQ(tough->血量, 1200);
    EXPECT_EQ(nextRow->血量, 3000);
    EXPECT_EQ(far->血量, 3000);
    EXPECT_NE(world->find("PotatoExplosion"), nullptr);
    // The mine outlives its blast for a moment: it is still there after 0.3 s and gone by 0.6 s,
    // when its cell is free as well.
    seconds(0.3);
    EXPECT_TRUE(mineRef);
    seconds(0.3);
    EXPECT_FALSE(mineRef);
    EXPECT_FALSE(cell(lawn, 3, 2)->havePlanted);
}

TEST_F(Explosives, SquashLocksOnJumpsAndCrushesWhereTheWalkerStood) {
    auto* squash = onCell<Squash>("Squash", 3, 2);
    eng::Ref<eng::GameObject> squashRef(&squash->gameObject());
    frames(1);
    eng::Vec2 home = squash->gameObject().position();
    // It stands exactly where the target will stand, but belongs to row 3, so only the row can
    // explain why it is neither noticed nor crushed.
    auto* otherRow = walker(home + eng::Vec2{0.6f, 0}, 3);
    frames(2);
    EXPECT_TRUE(squash->idle);  // walkers of other rows do not catch its eye
    eng::Ref<eng::GameObject> target(&walker(home + eng::Vec2{0.6f, 0}, 2)->gameObject());
    frames(2);
    EXPECT_FALSE(squash->idle);
    EXPECT_TRUE(squash->animator->getBool("LookRight"));
    EXPECT_EQ(squash->lockedZombie.get(), target.get());
    // Once locked on, bites do nothing.
    squash->beAttacked(5000, std::string("zombie"), nullptr);
    EXPECT_EQ(squash->血量, 300);
    seconds(0.5);
    EXPECT_EQ(sounds(Squash::kNoticeSound), 1);
    seconds(0.4);
    // About 0.9 s after the lock the squash may be rising, falling or already down, so any of the
    // three is accepted. By 1.2 s it must have landed.
    EXPECT_TRUE(squash->jumpingUp || squash->jumpingDown || !target);
    seconds(0.3);
    EXPECT_FALSE(target);  // crushed
    EXPECT_EQ(sounds(Squash::kLandSound), 1);
    // It lands where the target stood, 0.6 units from its own cell, and not back at home.
    EXPECT_NEAR(squash->gameObject().position().x, home.x + 0.6f, 0.05f);
    EXPECT_NEAR(squash->gameObject().position().y, home.y, 0.05f);
    EXPECT_EQ(otherRow->血量, 1000);
    seconds(1.2);
    EXPECT_FALSE(squashRef);
}

TEST_F(Explosives, SquashWhoseWalkerIsGoneLandsOnItsOwnCell) {
    auto* squash = onCell<Squash>("Squash", 3, 2);
    frames(1);
    eng::Vec2 home = squash->gameObject().position();
    auto* target = walker(home + eng::Vec2{0.6f, 0}, 2);
    frames(2);
    ASSERT_FALSE(squash->idle);
    // The target disappears after the lock, so the jump still takes place but has nothing to aim
    // at.
    world->destroy(&target->gameObject());
    // This walker is in the right row and at the landing place, so its untouched health shows that
    // a jump without a target crushes nobody.
    auto* bystander = walker(home, 2);  // stands on the squash's own cell
    seconds(1.2);
    EXPECT_FALSE(squash->aimed());
    EXPECT_NEAR(squash->gameObject().position().x, home.x, 0.01f);
    EXPECT_EQ(bystander->血量, 1000);
}

TEST_F(Explosives, SquashIdleHitsTakeDamageAndIntensifyWidensItsEye) {
    auto* squash = onCell<Squash>("Squash", 3, 2);
    frames(1);
    float width = squash->idleBox()->size.x;
    squash->intensify();
    EXPECT_FLOAT_EQ(squash->idleBox()->size.x, 2 * width);
    squash->cancelIntensify();
    EXPECT_FLOAT_EQ(squash->idleBox()->size.x, width);
    float rate = squash->animator->speed;
    // The cold state is recorded, but the animator keeps its speed, so the timing of a later jump
    // is unaffected.
    squash->cold();
    EXPECT_EQ(squash->state, PlantState::Cold);
    EXPECT_FLOAT_EQ(squash->animator->speed, rate);  // cold does not slow its jump
    // While idle the squash is hurt like other plants, 300 - 100 = 200, in contrast to the
    // immunity it has once locked on.
    squash->beAttacked(100, std::string("zombie"), nullptr);
    EXPECT_EQ(squash->血量, 200);
}

TEST_F(Explosives, FireLineBurnsItsWholeRowOnItsSideOnly) {
    // Camp 0 burns walkers and camp 1 burns plants, with nine flames along the row. Rows run from
    // 0 to 4, so a line for row 7 must make no flames and hurt nobody.
    struct Case {
        int camp;
        int row;
        bool walkersBurn, plantsBurn;
        size_t flames;
    } cases[] = {
        {0, 3, true, false, 9}, {1, 3, false, true, 9}, {0, 7, false, false, 0},  // no such row
    };
    for (const auto& c : cases) {
        // The trace number tells the cases apart: 3, 13 and 7.
        SCOPED_TRACE(c.camp * 10 + c.row);
        std::vector<Plant*> plants;
        std::vector<Zombie*> walkers;
        for (int col : {0, 4, 8}) {
            plants.push_back(onCell<Plant>("WallNut", col, 3));
            walkers.push_back(walker(at(col, 3) + eng::Vec2{0.3f, 0}, 3));
        }
        auto* otherRowPlant = onCell<Plant>("WallNut", 4, 2);
        auto* otherRowWalker = walker(at(4, 2), 2);
        // A charmed walker is spared in every case, by the plants' fire as well as by the
        // zombies'.
        auto* charmed = walker(at(6, 3), 3);
        charmed->切换魅惑状态();
        frames(1);
        // There is no cell in row 7 to take a position from, so that line is placed over row 3,
        // where all the victims are. Only its Row value then keeps them from burning.
        auto* line = world->spawn("Prefabs/Bullets/FireLine", at(4, c.row < 5 ? c.row : 3), 0);
        auto* fl = line->getComponent<Jalapeno_FireLine>();
        // These fields are filled in before the next frame runs, so the line burns with the values
        // of this case.
        fl->Camp = c.camp;
        fl->Attack = 300;
        fl->Row = c.row;
        eng::Ref<eng::GameObject> lineRef(line);
        frames(3);
        EXPECT_EQ(line->childCount(), c.flames);
        // Three frames have passed but the 300 is taken once, leaving 700 of 1000 and 3700 of
        // 4000: the fire does not hurt again on each frame.
        for (auto* z : walkers) EXPECT_EQ(z->血量, c.walkersBurn ? 700 : 1000);
        for (auto* p : plants) EXPECT_EQ(p->血量, c.plantsBurn ? 3700 : 4000);
        EXPECT_EQ(otherRowPlant->血量, 4000);
        EXPECT_EQ(otherRowWalker->血量, 1000);
        EXPECT_EQ(charmed->血量, 1000);
        seconds(1);
        EXPECT_FALSE(lineRef);  // a second and it is out
        // The next case plants in the same cells, so they have to be emptied first, and the two
        // frames at the end let the removals finish.
        for (auto* p : plants) p->die(std::string("shovelPlant"), nullptr);
        otherRowPlant->die(std::string("shovelPlant"), nullptr);
        for (auto* z : walkers) world->destroy(&z->gameObject());
        world->destroy(&otherRowWalker->gameObject());
        world->destroy(&charmed->gameObject());
        frames(2);
    }
}

TEST_F(Explosives, JalapenoGatlingPeaBurnsItsRowAsItDies) {
    auto* pea = onCell<JalapenoGatlingPea>("JalapenoGatlingPea", 1, 2);
    frames(1);
    eng::Ref<eng::GameObject> inRow(&walker(at(7, 2), 2)->gameObject());
    auto* tough = walker(at(5, 2), 2, 3000);
    auto* otherRow = walker(at(7, 1), 1);
    // The 1000 damage is meant to kill the plant, since its death is what lights the row. The
    // 1000-point walker six columns away dies, and the 3000-point one is left with 1200.
    pea->beAttacked(1000, std::string("zombie"), nullptr);
    frames(3);
    EXPECT_FALSE(inRow);
    EXPECT_EQ(tough->血量, 1200);
    EXPECT_EQ(otherRow->血量, 1000);
}

TEST_F(Explosives, AWalkerCaughtByTwoBlastsInOneFrameGoesOnce) {
    auto* z = walker({0, 0}, 2);
    eng::Ref<eng::GameObject> ref(&z->gameObject());
    // No frame passes between the two calls, so both blasts find the same living walker.
    explosives::detonate(*world, PoolType::CherryBigBoom, {0, 0}, 2);
    explosives::detonate(*world, PoolType::Doom, {0.2f, 0}, 2);
    frames(2);
    EXPECT_FALSE(ref);
    // One corpse proves that the death was handled once. Roots already marked as destroyed are
    // skipped, as they may still be in the list.
    int corpses = 0;
    for (auto& root : world->roots())
        if (root->name() == "Zombie_charred" && !root->destroyed()) ++corpses;
    EXPECT_EQ(corpses, 1);
}

}  // namespace
