// The shop in its real scene: describe-then-buy, the truck's pages, the shopkeeper's bubble and
// lines, and the coins kept in the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "frontend/shop.h"
#include "frontend_fixture.h"
#include "platform/animation.h"
#include "sun/coin_store.h"
#include "sun/money.h"

namespace {
namespace fs = std::filesystem;
using frontend_testing::MenuTest;

// Each accessor looks its object up again by scene path, so it still works after a test reloads
// the scene. The results are dereferenced without a null check, so the shop scene has to be loaded
// before any of them is called.
class ShopTest : public MenuTest {
  protected:
    void open() { ASSERT_TRUE(load("Shop")); }
    MoneyManager& money() { return *world->find("Coins")->getComponent<MoneyManager>(); }
    CommodityManager& shop() { return *world->find("Shop")->getComponent<CommodityManager>(); }
    DialogManager& dialog() { return *world->find("Dialog")->getComponent<DialogManager>(); }
    // Takes the object's position at the moment of the click. The assertion leaves this helper
    // before a missing object could be dereferenced.
    void clickObject(const std::string& path) {
        auto* o = world->find(path);
        ASSERT_NE(o, nullptr) << path;
        clickWorld(o->position());
    }
    // The path is built from the page now showing: with page 0 open, "SeedBag" becomes
    // "Truck/Pages/Page0/SeedBag". An item on another page must be turned to first.
    void clickItem(const std::string& name) {
        clickObject("Truck/Pages/Page" + std::to_string(shop().nowPage) + "/" + name);
    }
    // Counts whole-line matches at any log level since the history was last cleared.
    int logged(const std::string& text) {
        int n = 0;
        for (auto& l : eng::log::history()) n += l.text == text;
        return n;
    }
    // Returns the raw text, or an empty string when the file can't be opened.
    std::string coinFile() {
        std::ifstream in(dataDir / coins::kFile);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(ShopTest, ASecondClickWithinTwoSecondsBuys) {
    struct Click {
        const char* item;
        double waitBefore;  // seconds after the previous click
    };
    // The expected purse follows from 1000 coins less each purchase. In the 1.8 s case the third
    // click comes 3.6 s after the first but only 1.8 s after the second, so clicks two and three
    // both buy: 1000 - 100 - 100 = 800.
    struct Case {
        const char* name;
        std::vector<Click> clicks;
        int coins;
        std::string said;
    };
    // clang-format off
    const std::vector<Case> cases{
        {"twice within 2 s buys", {{"SeedBag", 0}, {"SeedBag", 1.5}}, 900, CommodityManager::kDeal},
        {"A, B, A describes three times", {{"SeedBag", 0}, {"WateringCan", 1}, {"SeedBag", 1}}, 1000,
         "向日葵种子袋：一袋能种满一整个夏天。\n100 金币，再点一下就是你的"},
        {"2.5 s apart only describes", {{"WateringCan", 0}, {"WateringCan", 2.5}}, 1000,
         "洒水壶：浇花刚刚好，浇僵尸没用，我试过。\n150 金币"},
        {"each click restarts the 2 s", {{"SeedBag", 0}, {"SeedBag", 1.8}, {"SeedBag", 1.8}}, 800,
         CommodityManager::kDeal},
        {"a free item", {{"FreeFlower", 0}, {"FreeFlower", 0.5}}, 1000, CommodityManager::kDeal},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Must go before the scene loads, or the 900 coins left by one case would be the next
        // one's starting purse.
        fs::remove(dataDir / coins::kFile);
        open();
        eng::log::clearHistory();
        for (const auto& k : c.clicks) {
            seconds(k.waitBefore);
            clickItem(k.item);
        }
        // A buying click logs the description too, so the count equals the number of clicks and
        // not the number of offers.
        EXPECT_EQ(logged("描述商品"), static_cast<int>(c.clicks.size()));
        EXPECT_EQ(money().Money, c.coins);
        EXPECT_EQ(dialog().shownText(), c.said);
        // The counter shows the count, and the file keeps it for the next visit.
        EXPECT_EQ(world->find("Coins/Count")->getComponent<eng::TextRenderer>()->text,
                  std::to_string(c.coins));
        EXPECT_EQ(coins::parse(coinFile(), nullptr), c.coins);
    }
}

TEST_F(ShopTest, TooFewCoinsBuysNothing) {
    open();
    clickObject("Previous");  // from page 0 round to the last page
    // clickItem builds its path from this page, so a wrong page would make the Trophy lookups
    // fail.
    ASSERT_EQ(shop().nowPage, 2);
    clickItem("Trophy");
    clickItem("Trophy");
    EXPECT_EQ(dialog().shownText(), CommodityManager::kNoMoney);
    EXPECT_EQ(money().Money, 1000);
    EXPECT_EQ(coins::parse(coinFile(), nullptr), 1000);
}

TEST_F(ShopTest, PagesWrapAndTheTruckDoorPlays) {
    open();
    // Collects every visible page instead of trusting nowPage, so two pages shown at once fail the
    // comparison.
    auto shownPages = [&] {
        std::vector<int> on;
        for (int p = 0; p < 3; ++p)
            if (shown("Truck/Pages/Page" + std::to_string(p))) on.push_back(p);
        return on;
    };
    EXPECT_EQ(shownPages(), std::vector<int>{0});
    const std::vector<std::pair<const char*, int>> steps{
        {"Previous", 2}, {"Previous", 1}, {"Next", 2}, {"Next", 0}, {"Next", 1}};
    for (auto [button, page] : steps) {
        clickObject(button);
        EXPECT_EQ(shownPages(), std::vector<int>{page}) << button;
        EXPECT_EQ(world->find("Truck")->getComponent<eng::Animator>()->currentStateName(),
                  "CarDoor");
        // Lets the door clip run out, so the next step's "CarDoor" can only come from its own
        // click.
        seconds(1);
        EXPECT_EQ(world->find("Truck")->getComponent<eng::Animator>()->currentStateName(),
                  "Parked");
    }
}

TEST_F(ShopTest, TheBubbleKeepsALineFiveSecondsAfterTheLastOne) {
    open();
    EXPECT_TRUE(dialog().bubbleShown());
    const std::string greeting = dialog().shownText();
    EXPECT_FALSE(greeting.empty());
    // Longer than the five seconds an ordinary line stays up.
    seconds(8);  // the greeting waits for the first other line
    EXPECT_EQ(dialog().shownText(), greeting);

    clickItem("SeedBag");
    seconds(3);
    clickItem("WateringCan");
    const std::string second = dialog().shownText();
    // By now 7.8 s have passed since the first item's line but only 4.8 s since the second, so the
    // bubble survives only if the second line restarted the time. The next 0.4 s bring it to 5.2
    // s.
    seconds(4.8);
    EXPECT_TRUE(dialog().bubbleShown());
    EXPECT_EQ(dialog().shownText(), second);
    seconds(0.4);
    EXPECT_FALSE(dialog().bubbleShown());
    EXPECT_EQ(dialog().shownText(), "");
}

TEST_F(ShopTest, TheShopkeeperChatsAndWavesNowAndThen) {
    open();
    std::set<std::string> heard;
    for (int i = 0; i < 80; ++i) {
        clickObject("Shopkeeper");
        heard.insert(dialog().shownText());
    }
    const auto& lines = DialogButton::Lines();
    // The set drops repeats, so equality demands that every line came up within the 80 clicks and
    // that nothing else was said.
    EXPECT_EQ(heard, std::set<std::string>(lines.begin(), lines.end()));
    EXPECT_EQ(logged("聊天"), 80);

    // The wave comes 10 to 30 s after the last one and ends with its animation.
    auto* agent = world->find("Shopkeeper")->getComponent<ShopAgent>();
    auto* anim = world->find("Shopkeeper")->getComponent<eng::Animator>();
    for (int wave = 0; wave < 2; ++wave) {
        SCOPED_TRACE(wave);
        // Copied before the loop, because the agent moves nextActivationTime on once it waves.
        const double due = agent->nextActivationTime;
        EXPECT_GE(agent->randomDelay, 10);
        EXPECT_LE(agent->randomDelay, 30);
        double waved = -1, ended = -1;
        // The limit ends the loop if no wave comes; waved then stays -1 and the checks below fail.
        // Three seconds leave room for the longest accepted wave, 2.5 s.
        while (world->clock().time() < due + 3 && ended < 0) {
            frames(1);
            if (waved < 0 && anim->getBool("Skill")) waved = world->clock().time();
            // Needs a wave already seen, so the flag being down beforehand isn't taken for the
            // end.
            if (waved >= 0 && !anim->getBool("Skill")) ended = world->clock().time();
        }
        EXPECT_NEAR(waved, due, 0.05);
        EXPECT_GT(ended - waved, 1.5);  // the whole wave plays
        EXPECT_LT(ended - waved, 2.5);
        // The next delay runs from the start of the wave, not its end: a wave at 40 s with a delay
        // of 20 s makes the next one due at 60 s.
        EXPECT_NEAR(agent->nextActivationTime, waved + agent->randomDelay, 0.05);
    }
}

TEST_F(ShopTest, CoinsOutliveTheVisitAndADamagedFileIsKeptAside) {
    open();
    clickItem("SeedBag");
    clickItem("SeedBag");
    ASSERT_EQ(money().Money, 900);
    // Leaving for another scene means the second visit has to get its 900 coins from the file.
    ASSERT_TRUE(load("Login"));
    open();
    EXPECT_EQ(money().Money, 900);

    // Covers a negative count, text that isn't JSON, a string, a number beyond 32 bits, a wrong
    // root type and a fraction.
    for (const char* damaged : {"{\"coins\": -5}", "not json", "{\"coins\": \"900\"}",
                                "{\"coins\": 99999999999}", "[]", "{\"coins\": 2.5}"}) {
        SCOPED_TRACE(damaged);
        // Clears the previous round's set-aside copy as well, so the ".broken-1" read below
        // belongs to this round.
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the shop opens.
        std::ofstream(dataDir / coins::kFile) << damaged;
        eng::log::clearHistory();
        open();
        EXPECT_EQ(money().Money, 1000);  // a new player's purse
        std::ifstream aside(dataDir / (std::string(coins::kFile) + ".broken-1"));
        std::stringstream kept;
        kept << aside.rdbuf();
        // The damaged text must survive unchanged, while a valid file with 1000 coins takes its
        // place.
        EXPECT_EQ(kept.str(), damaged);
        EXPECT_EQ(coins::parse(coinFile(), nullptr), 1000);
        bool warned = false;
        for (auto& l : eng::log::history())
            warned |=
                l.level == eng::LogLevel::Warning && l.text.find("damaged") != std::string::npos;
        EXPECT_TRUE(warned);
    }
}

// Goes through the real buttons, where the other tests load the shop scene directly.
TEST_F(ShopTest, TheMenuLeadsToTheShopAndBack) {
    ASSERT_TRUE(load("Login"));
    clickUi("Canvas/BottomBar/Shop");
    ASSERT_TRUE(waitForScene("Shop", 2));
    frames(2);
    EXPECT_EQ(labelText("Coins/Count"), "1000");
    clickUi("Canvas/Back");
    EXPECT_TRUE(waitForScene("Login", 2));
}

}  // namespace
