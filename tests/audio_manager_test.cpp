/*
 * Tests sound effects and scene music against a headless audio backend, so that what was started
 * can be counted without a sound device. The fixture puts one manager into a fresh world; tests
 * then call it directly, or load small scenes they write themselves, and advance time by frames.
 * Results are read from the backend's list of played keys, from the channels of an effect's pool
 * and from the manager's music counts. The manager is also reachable through a static instance, so
 * a test that builds a second world has to reset the statics first.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/audio.h"
#include "presentation/audio_manager.h"
#include "presentation/bg_music_control.h"
#include "presentation/managed_audio_source.h"
#include "test_support.h"

using namespace eng;

namespace {
class AudioTest : public testing_support::WorldTest {
  protected:
    // The base sets up the world the manager is created in, and the headless backend is installed
    // before the manager exists, so the manager cannot start on another one.
    void SetUp() override {
        WorldTest::SetUp();
        setAudio(createHeadlessAudio());
        manager = world->createObject("AudioManager")->addComponent<AudioManager>();
    }
    // Counts the channels of one effect that sound right now. The pool is dereferenced unchecked,
    // so the number must belong to an effect that has one.
    int playing(int index) {
        int n = 0;
        for (auto& ch : *manager->pool(index)) n += ch->isPlaying();
        return n;
    }
    // Counts starts, not sounds still playing: the list keeps keys after their sound has ended. It
    // matches any part of a key, so "StartReady" finds the clip whatever its folder.
    size_t playedCount(const std::string& keyPart) {
        auto& p = audio().played;
        return static_cast<size_t>(std::count_if(p.begin(), p.end(), [&](const std::string& k) {
            return k.find(keyPart) != std::string::npos;
        }));
    }
    AudioManager* manager = nullptr;
};
}  // namespace

TEST_F(AudioTest, TheNumberedListComesFromDataWithEmptyNumbersSkipped) {
    // The fixed indices below are read without a bounds check, so a shorter list has to end the
    // test here.
    ASSERT_GE(manager->soundEffects.size(), 64u);
    EXPECT_EQ(manager->soundEffects[7], nullptr);
    ASSERT_NE(manager->soundEffects[15], nullptr);
    manager->PlaySoundEffect(7);  // unused number: nothing, no complaint
    manager->PlaySoundEffect(99999);
    EXPECT_TRUE(log::contains("Sound effect index out of range: 99999", LogLevel::Warning));
    manager->PlaySoundEffectByName("StartReady");
    EXPECT_EQ(playedCount("StartReady"), 1u);
    manager->PlaySoundEffectByName("NoSuchSound");
    EXPECT_TRUE(log::contains("未找到名为 \"NoSuchSound\" 的音效", LogLevel::Error));
}

TEST_F(AudioTest, AnEffectPlaysAtMostThreeTimesAtOnce) {
    const std::string key = manager->soundEffects[15]->key;
    // The fourth start finds three channels busy and is dropped, leaving three playing and three
    // in the played list.
    for (int i = 0; i < 4; ++i) manager->PlaySoundEffect(15);
    EXPECT_EQ(playing(15), 3);
    EXPECT_EQ(playedCount(key), 3u);
    EXPECT_FALSE(log::contains("所有音源正在播放"));  // a number is dropped silently
    auto clip = manager->soundEffects[15];
    // Passing the clip rather than its number hits the same limit, but this time the caller gets
    // null and a warning is logged.
    EXPECT_EQ(manager->PlaySoundEffect(clip, false), nullptr);
    EXPECT_TRUE(log::contains("所有音源正在播放：" + clip->name, LogLevel::Warning));
    // Another effect has its own channels.
    manager->PlaySoundEffect(21);
    EXPECT_EQ(playing(21), 1);
    // Moves the backend just past the clip's length, so all three one-shots end and their channels
    // fall idle.
    audio().update(clip->length + 0.1);
    EXPECT_EQ(playing(15), 0);
}

TEST_F(AudioTest, VolumesAreClampedStoredAndReadBackByTheNextManager) {
    manager->SetSFXVolume(1.5f);
    manager->SetMusicVolume(-0.2f);
    EXPECT_FLOAT_EQ(manager->sfxVolume, 1.f);
    EXPECT_FLOAT_EQ(manager->musicVolume, 0.f);
    // The fallback of 0.6 differs from the expected 1, so this passes only if the clamped value
    // was really stored.
    EXPECT_FLOAT_EQ(prefs::getFloat("SFXVolume", 0.6f), 1.f);
    EXPECT_FLOAT_EQ((*manager->pool(15))[0]->volume(), 1.f);
    // The first manager goes away with its world, and the statics are cleared because a manager
    // never replaces an existing instance. The next one must therefore take its volumes from the
    // preferences.
    world.reset();
    prefs::reload();
    AudioManager::resetStatics();
    World fresh;
    auto* next = fresh.createObject("AudioManager")->addComponent<AudioManager>();
    EXPECT_FLOAT_EQ(next->sfxVolume, 1.f);
    EXPECT_FLOAT_EQ(next->musicVolume, 0.f);
    // The static instance may point into the local world, which dies at the end of this test.
    AudioManager::resetStatics();
}

TEST_F(AudioTest, UnlistedClipsJoinTheListAndLoopsStopWithoutCuttingOneShots) {
    const size_t before = manager->soundEffects.size();
    // The neighbour's voice is not in the numbered list.
    auto voice = audio().load("Sounds/Neighbour/Neighbour_Talk1");
    ASSERT_NE(voice, nullptr);
    auto* looping = manager->PlaySoundEffect(voice, true);
    auto* once = manager->PlaySoundEffect(voice, false);
    ASSERT_NE(looping, nullptr);
    ASSERT_NE(once, nullptr);
    // Two plays of the same clip add one entry, not two.
    EXPECT_EQ(manager->soundEffects.size(), before + 1);
    manager->StopLooping(voice);
    EXPECT_FALSE(looping->isPlaying());
    EXPECT_TRUE(once->isPlaying());
    const size_t playedBefore = audio().played.size();
    // Once it has joined the list, the clip can also be found by name.
    manager->PlaySoundEffectByName("Neighbour_Talk1");
    EXPECT_EQ(audio().played.size(), playedBefore + 1);
    // A null clip must be tolerated; there is nothing to check beyond the call returning.
    manager->StopLooping(nullptr);
}

TEST_F(AudioTest, SceneLoadsCutMusicStartedAtCreationButNotAtTheFirstFrame) {
    auto assets = dataDir / "assets";
    std::filesystem::create_directories(assets / "Scenes");
    std::ofstream(assets / "Scenes" / "Music.json") << R"({"objects": [
        {"name": "Early", "components": [{"type": "BGMusicControl"},
          {"type": "ManagedAudioSource", "clip": "Sounds/Background/Music_Day",
           "playOnAwake": true, "loop": true, "isSceneMusic": true}]}]})";
    auto roots = resources::roots();
    // The test's own folder goes in front and holds just the scene; the shipped roots stay behind
    // it so that the music clips are still found.
    roots.insert(roots.begin(), assets);
    resources::setRoots(roots);
    manager->PlaySceneMusic(audio().load("Sounds/Background/Music_Night"), true);
    // Set before the load so that the last check can show a pooled channel keeping this volume
    // across the scene change.
    manager->SetSFXVolume(0.3f);
    ASSERT_TRUE(world->loadSceneNow("Music"));
    EXPECT_NE(AudioManager::Instance, nullptr);  // the manager outlives the scene
    EXPECT_EQ(manager->sceneMusicCount(),
              0u);  // the old music and the creation-time play
    frames(1);
    EXPECT_EQ(manager->sceneMusicCount(), 1u);  // the first-frame play survives
    EXPECT_FLOAT_EQ((*manager->pool(15))[2]->volume(), 0.3f);
}

TEST_F(AudioTest, MusicSwitchesKeepPlayingOnAMissingClipAndSwitchOncePerFrame) {
    auto* bg = world->createObject("Background")->addComponent<BGMusicControl>();
    bg->changeMusic("Music_Day");
    EXPECT_EQ(manager->sceneMusicCount(), 1u);
    bg->changeMusic("Music_Nowhere");
    EXPECT_TRUE(log::contains("未找到音乐文件: Music_Nowhere", LogLevel::Warning));
    // The requested name is kept even though its file is missing, so the name can differ from the
    // track being heard.
    EXPECT_EQ(bg->musicName, "Music_Nowhere");
    EXPECT_EQ(manager->sceneMusicCount(), 1u);  // the day music plays on
    const size_t nights = playedCount("Music_Night"), climaxes = playedCount("Music_Climax");
    // Two requests within one frame: the later one wins, and the night music must never start.
    bg->changeMusicSmoothly("Music_Night");
    bg->changeMusicSmoothly("Music_Climax");
    EXPECT_EQ(playedCount("Music_Climax"), climaxes);  // not before the next frame
    frames(2);
    EXPECT_EQ(playedCount("Music_Night"), nights);
    EXPECT_EQ(playedCount("Music_Climax"), climaxes + 1);
    EXPECT_EQ(manager->sceneMusicCount(), 1u);
}

TEST_F(AudioTest, ASecondManagerNeverReplacesTheFirst) {
    auto* second = world->createObject("Another")->addComponent<AudioManager>();
    EXPECT_EQ(AudioManager::Instance, manager);
    // Destroying the extra manager must not clear the instance held by the first. A frame runs
    // before the check so that the removal has been carried out.
    world->destroy(&second->gameObject());
    frames(1);
    EXPECT_EQ(AudioManager::Instance, manager);
    auto* src = world->createObject("Voice")->addComponent<ManagedAudioSource>();
    src->Play();
    EXPECT_TRUE(
        log::contains("[Voice] 未指定要播放的 AudioClip。即将跳过播放。", LogLevel::Warning));
}

// Across a scene change the music fades instead of cutting, and the same track plays on.
TEST_F(AudioTest, SceneChangesFadeTheMusicAndKeepTheSameTrackPlaying) {
    auto assets = dataDir / "assets";
    std::filesystem::create_directories(assets / "Scenes");
    // Writes MusicDay.json and MusicNight.json, alike except for the track name spliced between
    // the two raw strings.
    for (const char* track : {"Day", "Night"})
        std::ofstream(assets / "Scenes" / (std::string("Music") + track + ".json"))
            << R"({"objects": [{"name": "Music", "components": [
                  {"type": "ManagedAudioSource", "clip": "Sounds/Background/Music_)"
            << track << R"(", "playOnAwake": true, "loop": true, "isSceneMusic": true}]}]})";
    auto roots = resources::roots();
    roots.insert(roots.begin(), assets);
    resources::setRoots(roots);
    manager->SetMusicVolume(0.5f);

    ASSERT_TRUE(world->loadSceneNow("MusicDay"));
    frames(1);
    ASSERT_EQ(manager->sceneMusicCount(), 1u);
    const size_t days = playedCount("Music_Day");

    // The same track: nothing starts again and nothing fades.
    ASSERT_TRUE(world->loadSceneNow("MusicDay"));
    frames(1);
    EXPECT_EQ(playedCount("Music_Day"), days);
    EXPECT_EQ(manager->sceneMusicCount(), 1u);
    // Gives a fade begun by mistake time to show itself in the volumes.
    frames(60);
    EXPECT_EQ(manager->fadingMusicCount(), 0u);
    EXPECT_EQ(manager->musicVolumes(), std::vector<float>{0.5f});

    // Another track: the day music fades out while the night music fades in.
    ASSERT_TRUE(world->loadSceneNow("MusicNight"));
    frames(1);
    // A track on its way out is counted as fading and no longer as scene music, so both counts are
    // 1 while two tracks sound.
    ASSERT_EQ(manager->fadingMusicCount(), 1u);
    ASSERT_EQ(manager->sceneMusicCount(), 1u);
    frames(23);  // about half of the fade
    // The current track comes first and the fading one after it. Halfway, each stands at half of
    // the 0.5 music volume, hence 0.25.
    auto mid = manager->musicVolumes();
    ASSERT_EQ(mid.size(), 2u);
    EXPECT_NEAR(mid[0], 0.25f, 0.03f);  // the night music rising
    EXPECT_NEAR(mid[1], 0.25f, 0.03f);  // the day music falling
    // Another whole fade length on top of the half already run, so the fade is surely over.
    seconds(AudioManager::kMusicFade);
    EXPECT_EQ(manager->fadingMusicCount(), 0u);
    EXPECT_EQ(manager->musicVolumes(), std::vector<float>{0.5f});
    EXPECT_EQ(playedCount("Music_Night"), 1u);
    EXPECT_EQ(playedCount("Music_Day"), days);
}
