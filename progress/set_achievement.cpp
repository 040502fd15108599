/*
 * Turns reported names into completed, displayed and saved achievements. SetAchievementCompleted
 * queues a name and makes sure one AchievementRunner is working; its coroutine pops names and
 * passes each to CompleteAchievement. The queue, the isProcessing flag and the runner reference
 * are static, so they outlast a scene change. isProcessing is what keeps a second coroutine from
 * draining the same queue.
 */
#include "progress/set_achievement.h"

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/statics.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "progress/achievement_manager.h"

namespace {
constexpr const char* kPopupKey = "Prefabs/UI/ShowAchievement";
constexpr const char* kRunnerName = "AchievementCoroutineHandler";
}  // namespace

void SetAchievement::resetStatics() {
    achievementQueue.clear();
    isProcessing = false;
    _instance.reset();
    reported_.clear();
}

void SetAchievement::SetAchievementCompleted(const std::string& achievementName) {
    // Recorded before any check, so repeated and unknown names appear here too.
    reported_.push_back(achievementName);
    achievementQueue.push_back(achievementName);
    // The running loop tests the queue again after each wait, so it picks this name up itself.
    if (isProcessing) return;
    auto* w = eng::World::current();
    // Without a world the name stays queued and isProcessing stays false, so the next report made
    // with a world handles both.
    if (!w) return;
    AchievementRunner* runner = _instance.get();
    if (!runner) {
        if (auto* o = w->find(kRunnerName)) runner = o->getComponent<AchievementRunner>();
        if (!runner) {
            auto* o = w->createObject(kRunnerName);
            w->keepAcrossScenes(o);
            runner = o->addComponent<AchievementRunner>();
        }
        _instance = eng::Ref<AchievementRunner>(runner);
    }
    // Set before the routine starts, so a report arriving in between cannot start another one.
    isProcessing = true;
    runner->startRoutine(runner->processQueue());
}

eng::Routine AchievementRunner::processQueue() {
    SetAchievement::isProcessing = true;
    // The wait also follows the last name, so the flag stays true for 1.1 s more and a report made
    // in that time still keeps its distance from the previous pop-up.
    while (!SetAchievement::achievementQueue.empty()) {
        std::string name = std::move(SetAchievement::achievementQueue.front());
        SetAchievement::achievementQueue.pop_front();
        SetAchievement::CompleteAchievement(name);
        // Real time: a paused battle (or a frozen end screen) must not hold the pop-ups back.
        co_await eng::waitRealtime(SetAchievement::kInterval);
    }
    SetAchievement::isProcessing = false;
}

// Only the runner held in _instance clears the flag; names still queued stay there for its
// successor.
void AchievementRunner::onDestroy() {
    // The worker dies with its object; the next report starts a new one.
    if (SetAchievement::_instance.get() == this) SetAchievement::isProcessing = false;
}

void SetAchievement::CompleteAchievement(const std::string& achievementName) {
    auto& list = AchievementManager::achievements();
    if (list.empty()) {
        eng::log::error(
            "AchievementManager.achievements is null or empty. Make sure it's initialized "
            "before use.");
        return;
    }
    auto* a = AchievementManager::find(achievementName);
    if (!a || a->isCompleted) return;
    // Set before the pop-up, whose failures are only logged, so a missing prefab or label does not
    // prevent the save.
    a->isCompleted = true;
    eng::log::info("成就 '" + achievementName + "' 已完成");
    ShowAchievementDescription(achievementName);
    AchievementManager::SaveAchievements();
}

// A child is tested before its own descendants, and those before the next sibling; the first match
// wins and the parent itself is not tested.
eng::GameObject* SetAchievement::FindChildByName(eng::GameObject* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (size_t i = 0; i < parent->childCount(); ++i) {
        eng::GameObject* c = parent->child(i);
        if (c->name() == name) return c;
        if (auto* found = FindChildByName(c, name)) return found;
    }
    return nullptr;
}

void SetAchievement::ShowAchievementDescription(const std::string& achievementName) {
    auto* w = eng::World::current();
    if (!w) return;
    if (!eng::resources::exists(kPopupKey)) {
        eng::log::error("没有找到名为 'ShowAchievement' 的物体");
        return;
    }
    eng::GameObject* popup = w->spawn(kPopupKey);
    if (!popup) {
        eng::log::error("没有找到名为 'ShowAchievement' 的物体");
        return;
    }
    // It leaves by itself at the end of its animation, in whatever scene that is.
    w->keepAcrossScenes(popup);
    popup->setActive(true);
    eng::GameObject* label = FindChildByName(popup, "成就描述");
    if (!label) {
        eng::log::error("没有找到名为 '成就描述' 的子物体");
        return;
    }
    auto* text = label->getComponent<eng::Label>();
    if (!text) {
        eng::log::error("成就描述子物体没有找到 Text 组件");
        return;
    }
    text->text = achievementName;
}

LAWN_COMPONENT(AchievementRunner)
LAWN_STATICS(SetAchievement)
