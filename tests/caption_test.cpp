// The caption banner: the start captions in order and on time, waves queued behind each other,
// the growth from the start scale to the end scale, and a missing picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/caption.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "presentation/audio_manager.h"
#include "test_support.h"

namespace {

class CaptionTest : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        eng::setAudio(eng::createHeadlessAudio());
        world->createObject("AudioManager")->addComponent<AudioManager>();
    }

    // The banner as the battle scene builds it, created (and so started) now.
    Caption* makeCaption() {
        auto* root = world->createObject("Caption");
        root->setActive(false);
        auto* banner = world->createObject("Banner", root);
        banner->addComponent<eng::SpriteRenderer>();
        words = world->createObject("Words", banner)->addComponent<eng::TextRenderer>();
        auto* c = root->addComponent<Caption>();
        c->banner = eng::Ref<eng::GameObject>(banner);
        c->lettering = eng::Ref<eng::GameObject>(&words->gameObject());
        root->setActive(true);
        return c;
    }

    // The key on screen now, "" when nothing shows; checks the picture and words agree.
    std::string onScreen(Caption* c) {
        auto* banner = c->banner.get();
        if (!banner->activeInHierarchy() || !c->spriteRenderer->enabled()) {
            EXPECT_FALSE(c->isShowing);
            return "";
        }
        EXPECT_TRUE(words->enabled());
        EXPECT_EQ(words->text, Caption::wordsOf(c->nowNode.caption));
        return c->nowNode.caption;
    }

    // The key on screen every 1/60 s for `s` seconds, with runs of one key joined:
    // {key, seconds shown}.
    struct Run {
        std::string key;
        double seconds;
    };
    std::vector<Run> watch(Caption* c, double s) {
        std::vector<Run> runs;
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) {
            frames(1);
            std::string k = onScreen(c);
            // A caption that ends gives one empty frame before the next one starts.
            if (runs.empty() || runs.back().key != k || (k != "" && c->scaleTimer < 1e-6f))
                runs.push_back({k, 0});
            runs.back().seconds += 1.0 / 60;
        }
        return runs;
    }

    size_t played(const std::string& key) {
        size_t n = 0;
        for (const auto& k : eng::audio().played) n += k.find(key) != std::string::npos;
        return n;
    }

    eng::TextRenderer* words = nullptr;
};

void expectRuns(const std::vector<std::pair<std::string, double>>& want,
                const std::vector<std::pair<std::string, double>>& got) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].first, want[i].first);
        if (i + 1 < want.size())
            EXPECT_NEAR(got[i].second, want[i].second, 2.5 / 60);
        else  // the quiet end: the rest of the watch, shortened by the frames each caption took
            EXPECT_GT(got[i].second, want[i].second - 0.2);
    }
}

}  // namespace

TEST_F(CaptionTest, ShowsItsQueueInOrderEachForItsTime) {
    struct Case {
        const char* name;
        void (*queue)(Caption&);  // asked of the banner right after its creation
        std::vector<std::pair<std::string, double>> runs;
    };
    const Case cases[] = {
        {"battle start",
         [](Caption&) {},
         {{"", 0.5},
          {"StartReady", 0.5},
          {"", 1 / 60.},
          {"StartSet", 0.5},
          {"", 1 / 60.},
          {"StartPlant", 0.75},
          {"", 1.2}}},
        // Two huge waves within 3 s: both show, each for its full 3 s, after the start captions.
        {"two waves",
         [](Caption& c) { c.showWave(), c.showWave(); },
         {{"", 0.5},
          {"StartReady", 0.5},
          {"", 1 / 60.},
          {"StartSet", 0.5},
          {"", 1 / 60.},
          {"StartPlant", 0.75},
          {"", 1 / 60.},
          {"HugeWave", 3},
          {"", 1 / 60.},
          {"HugeWave", 3},
          {"", 1.2}}},
        {"final wave",
         [](Caption& c) { c.showFinalWave(); },
         {{"", 0.5},
          {"StartReady", 0.5},
          {"", 1 / 60.},
          {"StartSet", 0.5},
          {"", 1 / 60.},
          {"StartPlant", 0.75},
          {"", 1 / 60.},
          {"HugeWave", 3},
          {"", 1 / 60.},
          {"FinalWave", 3},
          {"", 1.2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.reset();
        world = std::make_unique<eng::World>();
        world->makeCurrent();
        eng::statics::resetAll();
        eng::setAudio(eng::createHeadlessAudio());
        world->createObject("AudioManager")->addComponent<AudioManager>();
        auto* cap = makeCaption();
        c.queue(*cap);
        double total = 0;
        for (const auto& r : c.runs) total += r.second;
        std::vector<std::pair<std::string, double>> got;
        for (const auto& r : watch(cap, total)) got.emplace_back(r.key, r.seconds);
        expectRuns(c.runs, got);
        // Each caption shown plays the effect of its name once.
        for (const char* key : {"StartReady", "StartSet", "StartPlant", "HugeWave", "FinalWave"}) {
            size_t shown = 0;
            for (const auto& r : c.runs) shown += r.first == key;
            EXPECT_EQ(played(key), shown) << key;
        }
    }
}

TEST_F(CaptionTest, AWaveAskedForDuringAnotherWaitsItsTurn) {
    auto* cap = makeCaption();
    seconds(2.5);  // past the start captions
    cap->showWave();
    frames(1);
    EXPECT_EQ(onScreen(cap), "HugeWave");
    seconds(1.5);
    cap->showWave();  // half-way through the first: it must not cut it short
    EXPECT_EQ(cap->captionQueue.size(), 1u);
    seconds(1.45);
    EXPECT_EQ(onScreen(cap), "HugeWave");
    EXPECT_EQ(played("HugeWave"), 1u);
    seconds(0.1);  // the first ends, the second starts afresh
    EXPECT_EQ(onScreen(cap), "HugeWave");
    EXPECT_LT(cap->scaleTimer, 0.1f);
    EXPECT_EQ(played("HugeWave"), 2u);
    EXPECT_TRUE(cap->captionQueue.empty());
}

TEST_F(CaptionTest, GrowsFromTheStartScaleToTheEndScale) {
    auto* cap = makeCaption();
    seconds(2.5);
    cap->showWave();
    frames(1);
    auto* banner = cap->banner.get();
    struct Case {
        double after;  // seconds into the caption
        float scale;
    };
    double at = 0;
    for (const Case& c : {Case{0, 180}, Case{0.75, 182.5f}, Case{1.5, 185}, Case{2.95, 189.83f}}) {
        seconds(c.after - at);
        at = c.after;
        SCOPED_TRACE(c.after);
        EXPECT_NEAR(banner->localScale().x, c.scale, 0.1f);
        EXPECT_NEAR(banner->localScale().y, c.scale, 0.1f);
    }
}

TEST_F(CaptionTest, AMissingPictureIsLoggedAndTheWordsStillShow) {
    // Resources that hold no caption pictures at all.
    auto empty = dataDir / "empty";
    std::filesystem::create_directories(empty);
    eng::resources::setRoots({empty});
    eng::resources::clearCache();
    auto* cap = makeCaption();
    seconds(0.55);
    EXPECT_TRUE(eng::log::contains("Sprites/UI/Caption/StartReady", eng::LogLevel::Warning));
    EXPECT_TRUE(cap->isShowing);
    EXPECT_TRUE(cap->spriteRenderer->sprite.empty());
    EXPECT_TRUE(words->enabled());
    EXPECT_EQ(words->text, "准备……");
}

TEST(CaptionPictures, EveryCaptionHasItsPictureAndWords) {
    for (const char* key : {"StartReady", "StartSet", "StartPlant", "HugeWave", "FinalWave"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(Caption::wordsOf(key).empty());
        const auto size = eng::spriteNaturalSize(std::string("Sprites/UI/Caption/") + key);
        EXPECT_GT(size.x, size.y);  // a banner, wider than tall
        EXPECT_GT(size.y, 0);
    }
}
