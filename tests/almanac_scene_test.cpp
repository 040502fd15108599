// The almanac scene played through the real menu: which book opens, group tabs, cards that
// fill the panel and stand one still copy on the spot, and pictures hit only where opaque.
#include <gtest/gtest.h>

#include "frontend/almanac_buttons.h"
#include "frontend/almanac_cards.h"
#include "frontend/info_display.h"
#include "frontend_fixture.h"
#include "plants/plant.h"
#include "platform/animation.h"
#include "zombies/zombie.h"

namespace {
using frontend_testing::MenuTest;

// Drives the almanac scene from the login menu with simulated clicks and then reads back scene
// objects, label texts and static state. Tests usually start with openFromMenu, which leaves the
// chosen book open. They then act through clickTab, clickUi or clickWorld and look at the outcome
// through cards, onSpot and info. Expected values come partly from the plant and zombie databases
// and partly from literal texts. Picture hit testing is also checked directly on an image, and a
// last test without the fixture checks the database entries themselves.
class AlmanacTest : public MenuTest {
  protected:
    // Opens the almanac from the menu's panel: "Plants" or "Zombies".
    void openFromMenu(const std::string& book) {
        // Loading the login scene first lets a test call this helper again from wherever the last
        // round ended. The fatal assertions are possible because the helper returns void; a
        // failure leaves only the helper, not the calling test.
        ASSERT_TRUE(load("Login"));
        clickUi("Canvas/BottomBar/Almanac");
        ASSERT_TRUE(shown("Canvas/AlmanacPanel"));
        clickUi("Canvas/AlmanacPanel/Box/" + book);
        ASSERT_TRUE(waitForScene("Illustrated", 1));
        frames(2);
    }
    // Returns the live cards in child order, which the tests rely on when they compare cards with
    // database entries by index. A missing group gives an empty list rather than a crash.
    std::vector<eng::GameObject*> cards() {
        std::vector<eng::GameObject*> out;
        auto* group = world->find("CardFatherObject/Cards");
        // Children already marked destroyed can still hang under the group, so they are skipped
        // here and do not distort the counts.
        for (size_t i = 0; group && i < group->childCount(); ++i)
            if (!group->child(i)->destroyed()) out.push_back(group->child(i));
        return out;
    }
    // Works like cards() but on the display spot, so a copy that has been replaced and marked
    // destroyed does not count as a second one.
    std::vector<eng::GameObject*> onSpot() {
        std::vector<eng::GameObject*> out;
        auto* spot = world->find("ShowSpot");
        for (size_t i = 0; spot && i < spot->childCount(); ++i)
            if (!spot->child(i)->destroyed()) out.push_back(spot->child(i));
        return out;
    }
    InfoDisplay* info() { return world->findObjectOfType<InfoDisplay>(); }
    // The group index counts from 0, the basic group. The frame afterwards lets the switch take
    // effect before the caller reads titles or cards.
    void clickTab(int group) {
        clickWorld(world->find("Groups/Group" + std::to_string(group))->position());
        frames(1);
    }
};

TEST_F(AlmanacTest, EachBookOfTheMenuOpensItsAlmanacAndBackLeadsToTheMenu) {
    struct Case {
        const char* book;
        图鉴模式 mode;
        const char* title;
        size_t cards;
    };
    // The expected card counts are read from the Day group of each database, so adding an entry
    // there needs no change here. The titles are fixed texts.
    for (const Case c :
         {Case{"Zombies", 图鉴模式::僵尸图鉴, "僵尸卡组——基础",
               ZombieStructManager::GetZombieStructByEnvironment(EnvironmentType::Day).size()},
          Case{"Plants", 图鉴模式::植物图鉴, "植物卡组——基础",
               PlantStructManager::GetPlantStructByEnvironment(EnvironmentType::Day).size()}}) {
        SCOPED_TRACE(c.book);
        openFromMenu(c.book);
        EXPECT_EQ(关卡返回代码::图鉴模式, c.mode);
        EXPECT_EQ(labelText("GroupTitle"), c.title);
        EXPECT_EQ(cards().size(), c.cards);
        clickUi("Canvas/Back");
        ASSERT_TRUE(waitForScene("Login", 1));
    }
    // The panel closes again without opening anything.
    clickUi("Canvas/BottomBar/Almanac");
    clickUi("Canvas/AlmanacPanel/Box/Close");
    frames(2);
    EXPECT_FALSE(shown("Canvas/AlmanacPanel"));
    // Closing must also clear this shared flag, not just hide the panel.
    EXPECT_FALSE(StaticThingsManagement::打开二级界面);
    EXPECT_EQ(world->sceneName(), "Login");
}

TEST_F(AlmanacTest, TabsAndBooksSwitchWhatIsShown) {
    openFromMenu("Plants");
    clickTab(1);
    EXPECT_EQ(labelText("GroupTitle"), "植物卡组——森林");
    const auto forest = PlantStructManager::GetPlantStructByEnvironment(EnvironmentType::Forest);
    auto shown = cards();
    // Fatal on purpose: the loop below indexes forest by card position, so the sizes must match
    // first.
    ASSERT_EQ(shown.size(), forest.size());
    for (size_t k = 0; k < shown.size(); ++k)
        EXPECT_EQ(shown[k]->getComponent<PlantButtonHandler>()->plantId, forest[k].id);

    // The walker book in the scene reopens it as the walker almanac, on the basic group.
    clickUi("Canvas/ZombieAlmanac");
    frames(3);
    EXPECT_EQ(关卡返回代码::图鉴模式, 图鉴模式::僵尸图鉴);
    EXPECT_EQ(labelText("GroupTitle"), "僵尸卡组——基础");
    clickTab(2);
    EXPECT_EQ(labelText("GroupTitle"), "僵尸卡组——雪地");
    shown = cards();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2]->getComponent<ZombieButtonHandler>()->Id, 203);
    // A group without entries shows a notice as its title and leaves no cards from the group
    // before.
    clickTab(5);
    EXPECT_EQ(labelText("GroupTitle"), "此卡组将在后续版本出现");
    EXPECT_TRUE(cards().empty());
}

TEST_F(AlmanacTest, OnlyTheShownGroupsTabIsMarkedAndStaysSoWhenThePointerLeaves) {
    openFromMenu("Plants");
    // The lambda returns the sprite key by value, so each call gives the tab's look at that
    // moment.
    auto look = [&](int group) {
        return world->find("Groups/Group" + std::to_string(group))
            ->getComponent<eng::SpriteRenderer>()
            ->sprite;
    };
    const std::string marked = "Sprites/Almanac/TabActive", plain = "Sprites/Almanac/Tab";
    EXPECT_EQ(look(0), marked);
    EXPECT_EQ(look(3), plain);
    clickTab(3);
    // Away from every tab, so none is lit by the hover.
    feed(eng::InputEvent::Kind::PointerMove, {640, 100});
    frames(2);
    // Checking all eight tabs, 0 to 7, catches a second tab left marked as well as a missing mark
    // on tab 3.
    for (int g = 0; g < 8; ++g) EXPECT_EQ(look(g), g == 3 ? marked : plain) << g;
    clickTab(0);
    feed(eng::InputEvent::Kind::PointerMove, {640, 100});
    frames(2);
    EXPECT_EQ(look(0), marked);
    EXPECT_EQ(look(3), plain);
}

TEST_F(AlmanacTest, ACardFillsThePanelAndTheSpotHoldsOneStillCopy) {
    openFromMenu("Plants");
    auto shown = cards();
    ASSERT_GE(shown.size(), 3u);
    // Two different cards are clicked in turn, 2 and then 0. The second round shows that the new
    // copy replaces the old one: the spot must hold exactly one object, named after the second
    // plant.
    for (size_t k : {size_t{2}, size_t{0}}) {
        clickWorld(shown[k]->position());
        const PlantStruct p = PlantStructManager::GetPlantStructById(
            shown[k]->getComponent<PlantButtonHandler>()->plantId);
        // The texts are checked before any frame runs, so the click itself must fill the panel;
        // the copy is looked for one frame later.
        EXPECT_EQ(info()->shownName(), p.ChineseName);
        EXPECT_EQ(info()->shownText(), p.CompletedIntroduction);
        frames(1);
        const auto still = onSpot();
        ASSERT_EQ(still.size(), 1u);
        EXPECT_EQ(still[0]->name(), p.plantName);
        // Without a Plant component the copy is only a picture and cannot act as a plant in play.
        EXPECT_TRUE(still[0]->getComponents<Plant>().empty());
    }

    // A walker copy idles, never walks, and wears its armour.
    clickUi("Canvas/ZombieAlmanac");
    frames(3);
    const auto walkers = cards();
    // Looked up by Id rather than by position, so the order of the cards does not matter. The
    // lambda needs a ZombieButtonHandler on every card, which holds only once the walker book is
    // showing.
    auto cone = std::find_if(walkers.begin(), walkers.end(), [](eng::GameObject* c) {
        return c->getComponent<ZombieButtonHandler>()->Id == 2;
    });
    ASSERT_NE(cone, walkers.end());
    clickWorld((*cone)->position());
    EXPECT_EQ(info()->shownName(), "路障僵尸");
    EXPECT_EQ(info()->shownText(), "耐久：270+370（一类）。\n头上的路障可以防御物理打击。");
    // Thirty frames give a walking copy time to drift off, which the x comparison with the spot
    // would then reveal.
    frames(30);
    const auto still = onSpot();
    ASSERT_EQ(still.size(), 1u);
    EXPECT_TRUE(still[0]->getComponents<Zombie>().empty());
    const eng::Vec2 at = still[0]->position();
    EXPECT_NEAR(at.x, world->find("ShowSpot")->position().x, 1e-4);
    auto* animator = still[0]->getComponentInChildren<eng::Animator>(true);
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->getBool("Idle"));
    auto* armour = world->findIncludingInactive("ShowSpot/ConeZombie");
    ASSERT_NE(armour, nullptr);
    std::vector<eng::SpriteRenderer*> parts;
    armour->getComponentsInChildren(parts, false);
    EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [](eng::SpriteRenderer* r) {
        return r->gameObject().name() == "ZOMBIE_CONE1";
    }));
}

TEST_F(AlmanacTest, UnknownEntriesAreComingSoonAndAnInertWalkerCardIgnoresClicks) {
    openFromMenu("Zombies");
    // Called directly because these ids stand for entries the almanac does not know, so the
    // fallback texts are expected.
    info()->ShowPlantInfo(12);
    EXPECT_EQ(info()->shownName(), "敬请期待");
    EXPECT_EQ(info()->shownText(), "该植物将在后续版本出现。");
    info()->ShowZombieInfo(20);
    EXPECT_EQ(info()->shownText(), "该僵尸将在后续版本出现。");

    auto* card = cards().front();
    // With the flag off, the click must leave both the spot empty and the text from the call for
    // id 20 untouched; that leftover text is the evidence that nothing ran.
    card->getComponent<ZombieButtonHandler>()->isZombie = false;
    clickWorld(card->position());
    frames(1);
    EXPECT_TRUE(onSpot().empty());
    EXPECT_EQ(info()->shownText(), "该僵尸将在后续版本出现。");
}

// A sprite whose left half is fully transparent.
float leftHalfClear(std::string_view, eng::Vec2 f) { return f.x < 0.5f ? 0.f : 1.f; }

TEST_F(AlmanacTest, PicturesTakeHitsOnlyOnOpaquePixels) {
    // Lives until the end of the test, so the menu clicks at the bottom use the half-clear
    // pictures too.
    const testing_support::ScopedAlphaSampler clearLeft(leftHalfClear);
    auto* o = world->createObject("Picture");
    o->addComponent<eng::RectTransform>();
    auto* img = o->addComponent<AlphaHitTestImage>();
    img->sprite = "Sprites/Almanac/PlantBook";  // 260 x 300
    // The rectangle has the picture's own size, so a point maps straight to a fraction: x 30 is
    // 30/260, about 0.12, in the clear half, and x 230 is about 0.88, in the solid half.
    const eng::Rect r{0, 0, 260, 300};
    struct Case {
        float threshold;
        eng::Vec2 point;
        bool hit;
    };
    // The comparison includes equality: threshold 0 accepts a fully clear pixel and threshold 1
    // still accepts a fully solid one.
    for (const Case c :
         {Case{0.1f, {30, 150}, false}, Case{0.1f, {230, 150}, true}, Case{0.f, {30, 150}, true},
          Case{1.f, {230, 150}, true},
          Case{0.1f, {130, 150}, true},  // half way between a clear and a solid pixel
          Case{0.6f, {130, 150}, false}}) {
        img->alphaThreshold = c.threshold;
        EXPECT_EQ(img->hitTest(c.point, r), c.hit) << c.threshold << " " << c.point.x;
    }
    // Kept to its aspect in a wide rectangle, the bands beside the picture are not on it.
    img->alphaThreshold = 0.1f;
    // At height 300 the picture is 260 wide and centred in 1000, so it spans x 370 to 630. Point
    // 700 lies outside, 400 is 30/260 into the clear half, and 580 is 210/260, about 0.81, in the
    // solid half.
    img->preserveAspect = true;
    EXPECT_FALSE(img->hitTest({700, 150}, {0, 0, 1000, 300}));  // beside it
    EXPECT_FALSE(img->hitTest({400, 150}, {0, 0, 1000, 300}));  // its clear half
    EXPECT_TRUE(img->hitTest({580, 150}, {0, 0, 1000, 300}));
    // The same point that has just hit must miss once the picture cannot be found.
    img->sprite = "Sprites/Almanac/NoSuchPicture";
    EXPECT_FALSE(img->hitTest({580, 150}, {0, 0, 1000, 300}));

    // Through the menu: a press on the book's clear half reaches nothing.
    ASSERT_TRUE(load("Login"));
    clickUi("Canvas/BottomBar/Almanac");
    auto px = world->find("Canvas/AlmanacPanel/Box/Plants")
                  ->getComponent<eng::RectTransform>()
                  ->pixelRect();
    clickScreen({px.x + px.w * 0.2f, px.y + px.h / 2});
    // The frames give a wrongly accepted click time to change the scene before its name is
    // checked.
    frames(2);
    EXPECT_EQ(world->sceneName(), "Login");
    clickScreen({px.x + px.w * 0.8f, px.y + px.h / 2});
    EXPECT_TRUE(waitForScene("Illustrated", 1));
}

TEST(AlmanacEntries, EveryPlantAndWalkerHasAPictureANameAndItsText) {
    for (const auto& p : PlantStructManager::PlantStructDatabase()) {
        SCOPED_TRACE(p.plantName);
        EXPECT_GT(eng::spriteNaturalSize("Sprites/Plants/" + p.plantName).x, 0);
        EXPECT_FALSE(p.ChineseName.empty());
        EXPECT_FALSE(p.briefIntroduction.empty());
        const std::string& t = p.CompletedIntroduction;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(t.rfind(p.ChineseName + "：\n植物类型：", 0), 0u) << t;
        // An empty environment would leave the heading followed directly by a line break; the next
        // check finds an empty ability in the same way, as a tag pair with nothing inside.
        EXPECT_EQ(t.find("所属环境：\n"), std::string::npos) << t;
        EXPECT_EQ(t.find("<color=green></color>"), std::string::npos) << t;
        EXPECT_NE(t.find("\n植物能力：<color=green>"), std::string::npos) << t;
    }
    for (const auto& z : ZombieStructManager::ZombieStructDatabase()) {
        SCOPED_TRACE(z.zombieName);
        EXPECT_GT(eng::spriteNaturalSize(ZombieButtonHandler::kPictureFolder + z.zombieName).x, 0);
        EXPECT_TRUE(eng::resources::exists("Prefabs/Zombies/" + z.zombieName));
        EXPECT_FALSE(z.ChineseName.empty());
        // Entry 112 opens with a special rule instead of its durability, so it is left out here
        // and its opening is checked on its own below.
        if (z.id != 112) {
            EXPECT_EQ(z.ZombieIntroduction.rfind("耐久：", 0), 0u) << z.ZombieIntroduction;
        }
    }
    // The texts the game quotes word for word.
    for (const auto& [id, text] : std::vector<std::pair<int, std::string>>{
             {1, "耐久：270。\n最平平无奇的僵尸，像你一样。"},
             {2, "耐久：270+370（一类）。\n头上的路障可以防御物理打击。"},
             {5, "耐久：270+1100（二类）。\n铁门可以有效抵挡直线攻击，无法防御投掷物攻击。"},
             {13, "耐久：100。"},
             {3001,
              "耐久：1500。\n松塔联动僵尸\n在非啃食状态下持续拥有「隐匿」效果，啃食时失去「隐匿」效"
              "果，"
              "结束啃食时获得「隐匿」效果。\n移动与啃咬速度更快。"}})
        EXPECT_EQ(ZombieStructManager::GetZombieStructById(id).ZombieIntroduction, text) << id;
    EXPECT_EQ(ZombieStructManager::GetZombieStructById(112).ZombieIntroduction.rfind(
                  "在受到直射子弹攻击时，只会受到森林豌豆的伤害（可被其他类型伤害攻击）。\n", 0),
              0u);
    // Pins the whole layout of an assembled plant text, including line order and the colour tag.
    // Neighbouring literals join without a gap, so the pieces ending in "1." and starting with
    // "4秒" read as 1.4秒.
    EXPECT_EQ(PlantStructManager::GetPlantStructById(1).CompletedIntroduction,
              "豌豆射手：\n植物类型：基础植物\n所属环境：草地-白天\n消耗阳光：75\n基础血量：300\n"
              "卡牌冷却：7.5秒\n植物能力：<color=green>每1."
              "4秒向前方发射一颗豌豆子弹，对敌方单体造成20点普通"
              "伤害。</color>");
}

}  // namespace
