// The window backend under SDL's offscreen driver (CI has no display and no sound card).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/sdl/sdl_audio.h"
#include "test_support.h"

using namespace eng;

namespace {

// Sets or clears an environment variable for one scope.
class EnvVar {
  public:
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

void writeWav(const std::filesystem::path& p, double seconds) {
    const uint32_t rate = 22050, bytes = uint32_t(rate * seconds) * 2;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    std::string silence(bytes, '\0');
    f.write(silence.data(), bytes);
}

}  // namespace

class SdlBackendTest : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        if (!std::getenv("SDL_VIDEODRIVER")) video_.emplace("SDL_VIDEODRIVER", "offscreen");
        savedRoots_ = resources::roots();
        resources::setRoots({std::filesystem::path(LAWN_TEST_DATA) / "render", dataDir});
    }
    void TearDown() override {
        resources::setRoots(savedRoots_);
        WorldTest::TearDown();
    }
    std::unique_ptr<Backend> open(bool audio) {
        BackendOptions o;
        o.title = "草坪保卫战";
        o.audio = audio;
        auto b = createSdlBackend(o);
        if (!b) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            ADD_FAILURE() << "SDL video works but the backend did not open";
        }
        return b;
    }

  private:
    std::optional<EnvVar> video_;
    std::vector<std::filesystem::path> savedRoots_;
};

TEST_F(SdlBackendTest, OpensDrawsAndReadsBackTheFrame) {
    auto backend = open(false);
    if (!backend) GTEST_SKIP() << "SDL cannot start video here: " << SDL_GetError();
    EXPECT_FALSE(backend->headless());
    EXPECT_EQ(backend->screenSize(), (Vec2{1280, 720}));

    auto res = display().resolutions();
    ASSERT_FALSE(res.empty());
    for (size_t i = 1; i < res.size(); ++i) {
        EXPECT_GE(res[i - 1].width * res[i - 1].height, res[i].width * res[i].height);
        EXPECT_FALSE(res[i - 1] == res[i]);
    }
    EXPECT_EQ(display().windowSize(), (Vec2{1280, 720}));

    world->createObject("cam")->addComponent<Camera>()->background = {0, 0, 1, 1};
    auto* s = world->createObject("target");
    s->addComponent<SpriteRenderer>()->sprite = "Sprites/Test/Target";
    backend->present(*world);
    auto png = dataDir / "window.png";
    ASSERT_TRUE(backend->screenshot(*world, png.string()));
    SDL_Surface* img = IMG_Load(png.string().c_str());
    ASSERT_NE(img, nullptr);
    SDL_Surface* px = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(img);
    auto rgb = [&](int x, int y) {
        Uint8 r, g, b;
        SDL_GetRGB(static_cast<Uint32*>(px->pixels)[y * px->pitch / 4 + x], px->format, &r, &g, &b);
        return std::array<int, 3>{r, g, b};
    };
    EXPECT_EQ(rgb(640, 360), (std::array<int, 3>{0xf0, 0xd0, 0x20}));  // sprite at the centre
    EXPECT_EQ(rgb(10, 10), (std::array<int, 3>{0, 0, 255}));           // camera background
    SDL_FreeSurface(px);
}

// The software renderer's window: the painter blits into the window's framebuffer itself, and a
// resize gives it a new one.
TEST_F(SdlBackendTest, TheSoftwareWindowDrawsTurnedSpritesIntoTheFramebufferAfterAResize) {
    EnvVar software("SDL_RENDER_DRIVER", "software");
    auto backend = open(false);
    if (!backend) GTEST_SKIP() << "SDL cannot start video here: " << SDL_GetError();
    world->createObject("cam")->addComponent<Camera>()->background = {0, 0, 1, 1};
    auto* s = world->createObject("target");
    s->setLocalRotation(45);
    s->addComponent<SpriteRenderer>()->sprite = "Sprites/Test/Target";
    auto png = dataDir / "window.png";
    for (Vec2 size : {Vec2{1280, 720}, Vec2{960, 540}}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        if (size.x != backend->screenSize().x) {
            display().setResolution({int(size.x), int(size.y)}, false);
            Input in;
            backend->pumpEvents(in);
        }
        ASSERT_EQ(backend->screenSize(), size);
        backend->present(*world);
        ASSERT_TRUE(backend->screenshot(*world, png.string()));
        SDL_Surface* img = IMG_Load(png.string().c_str());
        ASSERT_NE(img, nullptr);
        SDL_Surface* px = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(img);
        ASSERT_EQ(px->w, int(size.x));
        auto rgb = [&](Vec2 at) {
            Uint8 r, g, b;
            SDL_GetRGB(static_cast<Uint32*>(px->pixels)[int(at.y) * px->pitch / 4 + int(at.x)],
                       px->format, &r, &g, &b);
            return std::array<int, 3>{r, g, b};
        };
        // A unit square turned by 45 degrees reaches 0.7 units up from the centre, not along the
        // axes' 0.5-unit diagonal.
        const Vec2 c = size / 2;
        const float unit = size.y / 6;
        EXPECT_EQ(rgb(c), (std::array<int, 3>{0xf0, 0xd0, 0x20}));
        EXPECT_EQ(rgb({c.x, c.y - 0.62f * unit}), (std::array<int, 3>{0xe0, 0x30, 0x20}));
        EXPECT_EQ(rgb({c.x + 0.45f * unit, c.y - 0.45f * unit}), (std::array<int, 3>{0, 0, 255}));
        EXPECT_EQ(rgb({10, 10}), (std::array<int, 3>{0, 0, 255}));
        SDL_FreeSurface(px);
    }
}

// The settings offer sizes up to 7680x4320; a window never opens larger than the screen.
TEST_F(SdlBackendTest, AWindowLargerThanTheScreenIsShrunkToFitKeepingItsShape) {
    auto backend = open(false);
    if (!backend) GTEST_SKIP() << "SDL cannot start video here: " << SDL_GetError();
    SDL_Rect usable;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    const Resolution huge{usable.w * 6, usable.w * 6 * 9 / 16};
    display().setResolution(huge, false);
    Input in;
    backend->pumpEvents(in);
    const Resolution now = display().current();
    EXPECT_LE(now.width, usable.w);
    EXPECT_LE(now.height, usable.h);
    EXPECT_GT(now.width, usable.w / 2);
    EXPECT_NEAR(double(now.width) / now.height, 16.0 / 9.0, 0.01);

    // One that fits is taken as it is.
    display().setResolution({640, 360}, false);
    backend->pumpEvents(in);
    EXPECT_EQ(display().current(), (Resolution{640, 360}));
}

TEST_F(SdlBackendTest, TranslatesKeysTouchAndQuit) {
    auto backend = open(false);
    if (!backend) GTEST_SKIP() << "SDL cannot start video here: " << SDL_GetError();
    auto& input = world->input();

    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_A;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "向日葵");
    SDL_PushEvent(&e);
    input.beginFrame();
    EXPECT_TRUE(backend->pumpEvents(input));
    EXPECT_TRUE(input.keyDown(Key::A));
    EXPECT_EQ(input.text(), "向日葵");

    // A finger drives the left pointer, in window pixels.
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.5f;
    SDL_PushEvent(&e);
    input.beginFrame();
    EXPECT_TRUE(backend->pumpEvents(input));
    EXPECT_TRUE(input.pointerDown());
    EXPECT_EQ(input.pointerScreen(), (Vec2{320, 360}));
    EXPECT_TRUE(input.touchDevice());

    e = {};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    input.beginFrame();
    EXPECT_FALSE(backend->pumpEvents(input));
}

TEST_F(SdlBackendTest, SoundsDecodedBehindTheGamePlayInAnyOrderAndBadOnesAreRefused) {
    // Many sounds asked for at once, as the sound manager does at start; played at once, last
    // first, each plays whether its decoding was done or not.
    constexpr int kSounds = 24;
    for (int i = 0; i < kSounds; ++i)
        writeWav(dataDir / ("Sounds/Effects/S" + std::to_string(i) + ".wav"), 0.25 + 0.01 * i);
    // A whole header over samples in a format no decoder knows.
    writeWav(dataDir / "Sounds/Effects/Odd.wav", 1.0);
    {
        std::fstream f(dataDir / "Sounds/Effects/Odd.wav",
                       std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(20);
        f.write("\xaa\x55", 2);  // the format tag
    }
    auto backend = open(true);
    if (!backend) GTEST_SKIP() << "SDL cannot start video here: " << SDL_GetError();
    ASSERT_TRUE(audio().realOutput());
    std::vector<ClipPtr> clips;
    for (int i = 0; i < kSounds; ++i) {
        clips.push_back(audio().load("Sounds/Effects/S" + std::to_string(i)));
        ASSERT_NE(clips.back(), nullptr) << i;
        EXPECT_NEAR(clips.back()->length, 0.25 + 0.01 * i, 0.01) << i;
    }
    std::vector<std::unique_ptr<AudioChannel>> channels;
    for (int i = kSounds - 1; i >= 0; --i) {
        channels.push_back(audio().createChannel());
        channels.back()->setClip(clips[size_t(i)]);
        channels.back()->play();
        EXPECT_TRUE(channels.back()->isPlaying()) << i;
    }
    // The odd file's header is whole, so its length is known; it never plays, and says so once.
    eng::log::clearHistory();
    auto odd = audio().load("Sounds/Effects/Odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_NEAR(odd->length, 1.0, 0.01);
    auto ch = audio().createChannel();
    ch->setClip(odd);
    // Played before its turn it waits for the decoder (the game thread never decodes), and
    // stops waiting once the decoder gave up on it.
    ch->play();
    for (int i = 0; i < 400 && ch->isPlaying(); ++i) {
        SDL_Delay(5);
        audio().update(0.005);
    }
    EXPECT_FALSE(ch->isPlaying());
    ch->play();
    EXPECT_FALSE(ch->isPlaying());
    int warned = 0;
    for (const auto& line : eng::log::history())
        warned += line.text.find("Odd") != std::string::npos;
    EXPECT_EQ(warned, 1);

    // One asked for last and played at once jumps the queue and really starts: a third of a
    // second on, long after its decoding, it still plays.
    writeWav(dataDir / "Sounds/Effects/Long.wav", 2.0);
    auto longClip = audio().load("Sounds/Effects/Long");
    ASSERT_NE(longClip, nullptr);
    auto longChannel = audio().createChannel();
    longChannel->setClip(longClip);
    longChannel->play();
    for (int i = 0; i < 60; ++i) {
        SDL_Delay(5);
        audio().update(0.005);
    }
    EXPECT_TRUE(longChannel->isPlaying());
}

TEST_F(SdlBackendTest, DecodedSoundsStayWithinTheirBudgetAndComeBackWhenPlayedAgain) {
    // Six half-second sounds (22 kB each as mixed) in room for two; a looping one keeps playing.
    constexpr size_t kBudget = 50'000;
    struct Budget {
        Budget() { sdl::setSoundCacheBudget(kBudget); }
        ~Budget() { sdl::setSoundCacheBudget(24u << 20); }
    } budget;
    for (int i = 0; i < 6; ++i)
        writeWav(dataDir / ("Sounds/Effects/B" + std::to_string(i) + ".wav"), 0.5);
    auto backend = open(true);
    if (!backend) GTEST_SKIP() << "SDL cannot start video here: " << SDL_GetError();
    ASSERT_TRUE(audio().realOutput());
    std::vector<ClipPtr> clips;
    for (int i = 0; i < 6; ++i)
        clips.push_back(audio().load("Sounds/Effects/B" + std::to_string(i)));
    // Decoding runs behind the game and the game thread trims each frame: the figure settles.
    auto settled = [&] {
        for (int i = 0; i < 400 && sdl::soundCacheBytes() > kBudget; ++i) {
            audio().update(0.005);
            SDL_Delay(5);
        }
        audio().update(0.005);
        return sdl::soundCacheBytes();
    };
    auto music = audio().createChannel();
    music->setClip(clips[0]);
    music->setLoop(true);
    music->play();
    auto ch = audio().createChannel();
    ch->setLoop(true);
    for (int round = 0; round < 2; ++round)
        for (int i = 1; i < 6; ++i) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", sound " << i);
            ch->setClip(clips[size_t(i)]);
            ch->play();
            // The looping sound and the newest one stay; the rest go as the budget needs, and
            // one let go plays again when asked.
            EXPECT_LE(settled(), kBudget);
            EXPECT_TRUE(ch->isPlaying());
            ch->stop();
        }
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(SdlBackendTest, AudioFallsBackToTheDummyDriverWithoutASoundCard) {
    // Let SDL pick a real device first, as on a player's machine.
    EnvVar noDriver("SDL_AUDIODRIVER", nullptr);
    writeWav(dataDir / "Sounds/Effects/Beep.wav", 0.5);
    auto backend = open(true);
    if (!backend) GTEST_SKIP() << "SDL cannot start video here: " << SDL_GetError();
    ASSERT_TRUE(audio().realOutput());
    ASSERT_NE(SDL_GetCurrentAudioDriver(), nullptr);
    auto clip = audio().load("Sounds/Effects/Beep");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length, 0.5, 0.01);
    auto ch = audio().createChannel();
    ch->setClip(clip);
    ch->play();
    EXPECT_TRUE(ch->isPlaying());
    ch->stop();
    EXPECT_FALSE(ch->isPlaying());
    EXPECT_EQ(audio().played, (std::vector<std::string>{"Sounds/Effects/Beep"}));

    backend.reset();  // the channel outlives the mixer
    EXPECT_FALSE(audio().realOutput());
    ch->play();
    EXPECT_FALSE(ch->isPlaying());
}
