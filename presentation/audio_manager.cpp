/*
 * Plays numbered sound effects through fixed pools of channels, and scene music through a channel
 * made for each track. awake fills the effect list and its pools, then subscribes to the world's
 * sceneLoaded. A request by number, name or clip ends at a free channel of that clip's pool, or is
 * dropped. On a scene load the playing music moves from sceneMusic_ to fadingOut_, and update
 * ramps both fade lists. fadingIn_ holds raw pointers to channels that sceneMusic_ owns, so an
 * entry has to go before its channel does.
 */
#include "presentation/audio_manager.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/statics.h"
#include "platform/templates.h"
#include "platform/world.h"

// A second manager leaves at the first check with registered_ still false. That turns its update
// and onDestroy into no-ops, so it neither touches a subscription it never made nor clears
// Instance.
void AudioManager::awake() {
    if (Instance && Instance != this) return;  // a live first manager is never replaced
    Instance = this;
    registered_ = true;
    if (!gameObject().parent()) world().keepAcrossScenes(&gameObject());

    soundEffects.clear();
    if (auto list = eng::resources::loadJson(effectList); list && list->is_array()) {
        for (auto& entry : *list) {
            eng::ClipPtr clip;
            if (entry.is_string()) {
                clip = eng::audio().load(entry.get<std::string>());
                if (!clip) eng::log::warn("未找到音效: " + entry.get<std::string>());
            }
            // Null entries and clips that failed to load are stored as well, so a clip's index
            // stays its position in the list: in [a, null, b], b is still number 2.
            soundEffects.push_back(clip);
        }
    } else {
        eng::log::warn("未找到音效列表: " + effectList);
    }
    for (int i = 0; i < static_cast<int>(soundEffects.size()); ++i) addPool(i);

    musicVolume = eng::prefs::getFloat("MusicVolume", musicVolume);
    sfxVolume = eng::prefs::getFloat("SFXVolume", sfxVolume);
    ApplyVolumes();
    sceneLoadedSubscription_ =
        world().sceneLoaded.add([this](const std::string& s) { OnSceneLoaded(s); });
}

void AudioManager::update() {
    if (!registered_) return;
    // Real time, so a slowed game clock does not stretch the fades.
    const float dt = static_cast<float>(world().clock().unscaledDeltaTime());
    for (auto& f : fadingOut_) {
        f.elapsed += dt;
        // Linear from the volume held at the scene change: from 0.6, after 0.2 s of the 0.8 s
        // fade, 0.6 * 0.75 = 0.45. The max keeps a long last frame from giving a negative volume.
        f.channel->setVolume(f.from * std::max(0.f, 1 - f.elapsed / kMusicFade));
        if (f.elapsed >= kMusicFade) f.channel->stop();
    }
    std::erase_if(fadingOut_, [](const FadingOut& f) { return f.elapsed >= kMusicFade; });
    for (auto& f : fadingIn_) {
        f.elapsed += dt;
        // musicVolume is read anew each frame, so a volume changed in mid-fade is followed at
        // once.
        f.channel->setVolume(musicVolume * std::min(1.f, f.elapsed / kMusicFade));
    }
    std::erase_if(fadingIn_, [](const FadingIn& f) { return f.elapsed >= kMusicFade; });
}

void AudioManager::onDestroy() {
    if (!registered_) return;
    // The callback captures this, so it must not outlive the component.
    world().sceneLoaded.remove(sceneLoadedSubscription_);
    StopAllSoundEffects();
    StopAllSceneMusic();
    // StopAllSceneMusic leaves fadingOut_ alone, so these channels are stopped separately.
    for (auto& f : fadingOut_) f.channel->stop();
    fadingOut_.clear();
    if (Instance == this) Instance = nullptr;
}

void AudioManager::addPool(int index) {
    auto& pool = effectSources_[index];
    pool.clear();
    for (int k = 0; k < MaxSimultaneousPerClip; ++k) {
        auto ch = eng::audio().createChannel();
        ch->setLoop(false);
        // playIndex sets no volume of its own; it relies on this value and on later ApplyVolumes
        // calls.
        ch->setVolume(sfxVolume);
        pool.push_back(std::move(ch));
    }
}

const std::vector<std::unique_ptr<eng::AudioChannel>>* AudioManager::pool(int index) const {
    auto it = effectSources_.find(index);
    return it == effectSources_.end() ? nullptr : &it->second;
}

// Null means either that the number has no pool or that all its channels are playing.
eng::AudioChannel* AudioManager::availableSource(int clipIndex) {
    auto it = effectSources_.find(clipIndex);
    if (it == effectSources_.end()) return nullptr;
    for (auto& ch : it->second)
        if (!ch->isPlaying()) return ch.get();
    return nullptr;
}

// The clip must not be null. Clips match by key rather than by pointer, and empty slots are
// skipped.
int AudioManager::indexOf(const eng::ClipPtr& clip) const {
    for (size_t i = 0; i < soundEffects.size(); ++i)
        if (soundEffects[i] && soundEffects[i]->key == clip->key) return static_cast<int>(i);
    return -1;
}

void AudioManager::PlaySoundEffect(int index) {
    constexpr size_t kKept = 512;
    // Trims in blocks instead of on each call: at 512 entries the oldest 256 go, leaving 257 after
    // the push.
    if (requestedEffects.size() >= kKept)
        requestedEffects.erase(requestedEffects.begin(), requestedEffects.begin() + kKept / 2);
    requestedEffects.push_back(index);
    if (Instance) Instance->playIndex(index);
}

Sfx AudioManager::anyOf(Sfx first, Sfx last) {
    // The upper bound is exclusive, hence the + 1: first 3 and last 5 draw from range(3, 6), which
    // is 3, 4 or 5.
    return static_cast<Sfx>(eng::rng().range(static_cast<int>(first), static_cast<int>(last) + 1));
}

void AudioManager::playIndex(int index) {
    if (index < 0 || index >= static_cast<int>(soundEffects.size())) {
        eng::log::warn("Sound effect index out of range: " + std::to_string(index));
        return;
    }
    if (!soundEffects[index]) return;  // an unused number
    eng::AudioChannel* ch = availableSource(index);
    if (!ch) return;  // all three busy: dropped
    ch->setClip(soundEffects[index]);
    ch->setLoop(false);
    ch->play();
}

eng::AudioChannel* AudioManager::PlaySoundEffect(const eng::ClipPtr& clip, bool loop) {
    if (!clip) {
        eng::log::warn("传入的音频剪辑为空。");
        return nullptr;
    }
    int index = indexOf(clip);
    if (index < 0) {
        // A clip outside the list takes the next free number and gets its own pool, so with 40
        // entries it becomes number 40 and later calls find it there.
        soundEffects.push_back(clip);
        index = static_cast<int>(soundEffects.size()) - 1;
        addPool(index);
    }
    eng::AudioChannel* ch = availableSource(index);
    if (!ch) {
        eng::log::warn("所有音源正在播放：" + clip->name);
        return nullptr;
    }
    ch->setClip(clip);
    // A looping clip holds one of its pool's channels until it is stopped, leaving fewer for
    // overlapping plays.
    ch->setLoop(loop);
    ch->setVolume(sfxVolume);
    ch->play();
    return ch;
}

// The first clip with this name wins. It goes straight to playIndex, so the request is not added
// to requestedEffects.
void AudioManager::PlaySoundEffectByName(const std::string& clipName) {
    for (size_t i = 0; i < soundEffects.size(); ++i) {
        if (!soundEffects[i]) continue;
        if (soundEffects[i]->name == clipName) {
            playIndex(static_cast<int>(i));
            return;
        }
    }
    eng::log::error("未找到名为 \"" + clipName +
                    "\" 的音效，请检查 soundEffects 列表或使用 "
                    "PlaySoundEffect(AudioClip, bool) "
                    "动态添加。");
}

void AudioManager::StopLooping(const eng::ClipPtr& clip) {
    if (!clip) return;
    int index = indexOf(clip);
    if (index < 0) {
        eng::log::warn("未管理的音频剪辑：" + clip->name);
        return;
    }
    // Only looping channels stop; one-shot plays of the same clip run to their end.
    for (auto& ch : effectSources_[index])
        if (ch->isPlaying() && ch->loop() && ch->clip() && ch->clip()->key == clip->key) {
            ch->setLoop(false);
            ch->stop();
        }
}

void AudioManager::StopAllSoundEffects() {
    for (auto& [_, pool] : effectSources_)
        for (auto& ch : pool) {
            ch->setLoop(false);
            ch->stop();
        }
}

eng::AudioChannel* AudioManager::PlaySceneMusic(const eng::ClipPtr& clip, bool loop) {
    if (!clip) {
        eng::log::warn("传入的场景音乐剪辑为空。");
        return nullptr;
    }
    // The track that the last scene was playing goes on where it was.
    for (size_t i = 0; i < fadingOut_.size(); ++i) {
        auto& f = fadingOut_[i];
        if (!f.channel->clip() || f.channel->clip()->key != clip->key || !f.channel->isPlaying())
            continue;
        f.channel->setLoop(loop);
        // Ownership moves to sceneMusic_ before the emptied entry is erased. The channel object
        // itself stays put, so the raw pointer stored in fadingIn_ is valid.
        sceneMusic_.push_back(std::move(f.channel));
        fadingOut_.erase(fadingOut_.begin() + static_cast<long>(i));
        fadingIn_.push_back({sceneMusic_.back().get(), 0});
        return sceneMusic_.back().get();
    }
    // Old music still fading means the new track starts silent and update raises it; otherwise it
    // starts at full musicVolume.
    const bool crossFade = !fadingOut_.empty();
    auto ch = eng::audio().createChannel();
    ch->setClip(clip);
    ch->setLoop(loop);
    ch->setVolume(crossFade ? 0 : musicVolume);
    ch->play();
    sceneMusic_.push_back(std::move(ch));
    if (crossFade) fadingIn_.push_back({sceneMusic_.back().get(), 0});
    return sceneMusic_.back().get();
}

void AudioManager::StopSceneMusic(const eng::ClipPtr& clip) {
    if (!clip) return;
    // Walks backwards so that erasing an element does not make the loop skip the next one.
    for (size_t i = sceneMusic_.size(); i-- > 0;) {
        auto& ch = sceneMusic_[i];
        if (ch->clip() && ch->clip()->key == clip->key) {
            ch->setLoop(false);
            ch->stop();
            // Has to come before the erase below, which destroys the channel this entry points to.
            std::erase_if(fadingIn_, [&](const FadingIn& f) { return f.channel == ch.get(); });
            sceneMusic_.erase(sceneMusic_.begin() + static_cast<long>(i));
        }
    }
}

void AudioManager::StopAllSceneMusic() {
    // Cleared first, since the channels these entries point to are destroyed below.
    fadingIn_.clear();
    for (auto& ch : sceneMusic_) {
        ch->setLoop(false);
        ch->stop();
    }
    sceneMusic_.clear();
}

void AudioManager::SetMusicVolume(float vol) {
    // The clamped value is what gets stored: 1.4 is saved and applied as 1.
    musicVolume = std::clamp(vol, 0.f, 1.f);
    eng::prefs::setFloat("MusicVolume", musicVolume);
    ApplyVolumes();
}

void AudioManager::SetSFXVolume(float vol) {
    sfxVolume = std::clamp(vol, 0.f, 1.f);
    eng::prefs::setFloat("SFXVolume", sfxVolume);
    ApplyVolumes();
}

// Channels in fadingOut_ are left out, so their ramp is undisturbed. One that is fading in gets
// full volume here, until the next update sets its ramp value again.
void AudioManager::ApplyVolumes() {
    for (auto& ch : sceneMusic_) ch->setVolume(musicVolume);
    for (auto& [_, pool] : effectSources_)
        for (auto& ch : pool) ch->setVolume(sfxVolume);
}

void AudioManager::OnSceneLoaded(const std::string&) {
    ApplyVolumes();
    // No click: the scene's music fades out while the next scene's fades in.
    fadingIn_.clear();
    // fadingIn_ is already empty here; otherwise update would ramp the same channel both up and
    // down.
    for (auto& ch : sceneMusic_) {
        if (!ch->isPlaying()) continue;
        const float from = ch->volume();
        fadingOut_.push_back({std::move(ch), from, 0});
    }
    // What remains is moved-from null pointers and channels that were no longer playing.
    sceneMusic_.clear();
}

LAWN_COMPONENT(AudioManager)
LAWN_STATICS(AudioManager)
