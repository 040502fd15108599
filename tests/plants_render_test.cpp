// Plants drawn on a lawn: each one shows its own picture where its cell is.
#include <gtest/gtest.h>

#include <cstdlib>

#include "plants_fixture.h"

namespace {

using plants_testing::BattleFixture;

class PlantsOnTheLawn : public BattleFixture {};

// The three colour channels' differences are added and alpha is left out, so with channels from 0
// to 1 the result runs from 0 (same colour) to 3 (black against white).
float difference(eng::Color a, eng::Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST_F(PlantsOnTheLawn, EveryPlantShowsItsPictureOnItsCell) {
    auto* background = world->createObject("Background");
    background->setPosition({2.1f, 0});
    auto* bg = background->addComponent<eng::SpriteRenderer>();
    bg->sprite = "Sprites/Background/Background_Day";
    bg->sortingLayer = "Background";
    auto* lawn = spawnLawn("_Sod5row");
    frames(1);

    const int w = 1280, h = 720;
    // The bare lawn has to be drawn before planting starts, since it is the baseline that the
    // second picture is compared with, pixel by pixel.
    auto empty = eng::createSoftwareCanvas(w, h);
    eng::drawWorld(*world, empty->painter());
    empty->finish();

    const auto& rows = PlantStructManager::PlantStructDatabase();
    // The sodded lawn has 9 columns and 5 rows, so 45 plants at most go down, row by row: index 10
    // lands in column 1, row 1.
    for (size_t i = 0; i < rows.size() && i < 45; ++i)
        ASSERT_NE(cell(lawn, int(i % 9), int(i / 9))->plantByGod(rows[i].plantName), nullptr);
    frames(2);
    auto planted = eng::createSoftwareCanvas(w, h);
    eng::drawWorld(*world, planted->painter());
    planted->finish();
    if (const char* out = std::getenv("LAWN_PLANTS_SHOT")) planted->savePng(out);

    auto* cam = eng::Camera::main();
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].plantName);
        eng::Vec2 centre = cell(lawn, int(i % 9), int(i / 9))->gameObject().position();
        // Compare a small patch around the middle of the plant's picture.
        float changed = 0;
        int samples = 0;
        for (float dx : {-0.15f, 0.f, 0.15f})
            for (float dy : {-0.2f, 0.f, 0.15f}) {
                eng::Vec2 px = cam->worldToScreen(centre + eng::Vec2{dx, dy});
                int x = int(px.x * w / 1280.f), y = int(px.y * h / 720.f);
                changed += difference(empty->pixel(x, y), planted->pixel(x, y)) > 0.1f;
                ++samples;
            }
        // Nine points are sampled, so three must differ by more than 0.1; a picture with
        // transparent gaps at the other six still passes.
        EXPECT_GE(changed, samples / 3) << "the plant's cell looks unchanged";
    }
}

}  // namespace
