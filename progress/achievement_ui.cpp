/*
 * Builds the achievement rows and opens or closes the screen that shows them. AchievementUI
 * registers itself as the single Instance and hooks AchievementManager's afterSave, so a save
 * leads back to GenerateAchievements(). The second component binds two buttons to its open and
 * close methods, which switch scrolling, the screen's visibility and a flag in
 * StaticThingsManagement together. The two components do not call each other.
 */
#include "progress/achievement_ui.h"

#include <algorithm>
#include <cmath>

#include "battle/static_things.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/statics.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "progress/achievement_manager.h"

namespace {
constexpr eng::Color kOpen{0.5f, 0.5f, 0.5f, 1};
constexpr eng::Color kDone{1, 0.92156863f, 0.015686275f, 1};

// A plain function, since afterSave is a bare function pointer; it reaches the list through
// Instance and does nothing without one.
void rebuildList() {
    if (auto* ui = AchievementUI::Instance.get()) ui->GenerateAchievements();
}

eng::ScrollView* scrollOf(const eng::Ref<eng::GameObject>& o) {
    return o ? o->getComponent<eng::ScrollView>() : nullptr;
}
}  // namespace

// --- list ---

void AchievementUI::awake() {
    // The first live instance wins. A later one marks itself, so that its start() builds no rows
    // if it still runs, and leaves Instance and the hook alone.
    if (auto* other = Instance.get(); other && other != this) {
        duplicate_ = true;
        world().destroy(&gameObject());
        return;
    }
    Instance = eng::Ref<AchievementUI>(this);
    AchievementManager::afterSave = &rebuildList;
}

void AchievementUI::start() {
    if (!duplicate_) GenerateAchievements();
}

void AchievementUI::onDestroy() {
    // A duplicate being destroyed must not unregister the instance that is in use.
    if (Instance.get() != this) return;
    Instance.reset();
    // Clears the hook only if it is still this one, so another listener's hook survives.
    if (AchievementManager::afterSave == &rebuildList) AchievementManager::afterSave = nullptr;
}

void AchievementUI::GenerateAchievements() {
    if (!contentPanel) {
        eng::log::error("Content Panel is not assigned!");
        return;
    }
    if (achievementPrefab.empty() || !eng::resources::exists(achievementPrefab)) {
        eng::log::error("Achievement Prefab is not assigned!");
        return;
    }
    eng::GameObject* content = contentPanel.get();
    for (size_t i = 0; i < content->childCount(); ++i) world().destroy(content->child(i));
    const auto& list = AchievementManager::achievements();
    // The sign of yOffset is dropped because rows are always laid out downwards.
    const float pitch = std::fabs(yOffset);
    const float height = pitch * float(list.size());
    if (auto* rt = content->getComponent<eng::RectTransform>()) rt->setHeight(height);
    float rowHeight = 0;
    for (const auto& a : list) {
        eng::GameObject* row = world().spawn(achievementPrefab, content);
        if (!row) return;
        auto* rt = row->getComponent<eng::RectTransform>();
        // The first row with a RectTransform supplies the row height and fixes the start position.
        // Eight rows at a pitch of 562 make a height of 4496; with a row 200 high the first sits
        // at 2248 - 200 - 57 = 1991 and the next at 1429.
        if (rowHeight == 0 && rt) {
            rowHeight = rt->sizeDelta.y;
            currentYPosition = height * 0.5f - rowHeight - 57;
        }
        auto* name = row->find("成就名");
        auto* intro = row->find("成就介绍");
        auto* nameLabel = name ? name->getComponent<eng::Label>() : nullptr;
        auto* introLabel = intro ? intro->getComponent<eng::Label>() : nullptr;
        // Both labels are needed; a row lacking either is logged but keeps its place in the list.
        if (nameLabel && introLabel) {
            nameLabel->text = a.name;
            introLabel->text = a.description;
            nameLabel->color = a.isCompleted ? kDone : kOpen;
        } else {
            eng::log::error("Text components for Achievement Name or Description are missing!");
        }
        if (rt) rt->anchoredPosition = {0, currentYPosition};
        currentYPosition -= pitch;
    }
}

// --- screen switch ---

void 成就切换::awake() {
    if (auto* s = scrollOf(ScrollRect)) s->scrollToTop();
}

void 成就切换::start() {
    // The click handlers hold a Ref instead of a raw pointer, so a click after this component is
    // gone does nothing.
    eng::Ref<成就切换> self(this);
    auto bind = [&](const eng::Ref<eng::GameObject>& button, void (成就切换::*op)()) {
        if (auto* b = button ? button->getComponent<eng::Button>() : nullptr)
            b->onClick.add([self, op] {
                if (auto* s = self.get()) (s->*op)();
            });
    };
    bind(打开按钮, &成就切换::切换至成就);
    bind(关闭按钮, &成就切换::退出成就);
    // Without an animator the screen is hidden by deactivating it, matching what setFlag() does
    // later.
    if (背景 && !(背景->getComponent<eng::Animator>())) 背景->setActive(false);
}

void 成就切换::setScrolling(bool on) {
    if (auto* s = scrollOf(ScrollRect)) s->horizontal = s->vertical = on;
}

void 成就切换::setFlag(bool on) {
    if (!背景) return;
    // With an animator the screen slides by its flag; without one it is simply shown.
    if (auto* a = 背景->getComponent<eng::Animator>())
        a->setBool("成就", on);
    else
        背景->setActive(on);
}

// Undoes each switch that the closing method sets, apart from the scroll position, which closing
// has already sent back to the top.
void 成就切换::切换至成就() {
    setScrolling(true);
    setFlag(true);
    StaticThingsManagement::打开二级界面 = true;
}

void 成就切换::退出成就() {
    // Scrolling is turned off first, so that dragging does not compete with the roll back.
    setScrolling(false);
    回滚至顶端(回滚时长);
    setFlag(false);
    StaticThingsManagement::打开二级界面 = false;
}

void 成就切换::回滚至顶端(float duration) { startRoutine(scrollingBack(duration)); }

eng::Routine 成就切换::scrollingBack(float duration) {
    auto* s = scrollOf(ScrollRect);
    if (!s) co_return;
    // A normalized position of 1 is the top. From 0.2 over 0.8 seconds, the view is at 0.6 after
    // 0.4 seconds.
    const float from = s->verticalNormalizedPosition(), to = 1;
    float elapsed = 0;
    while (elapsed < duration) {
        // The scroll view is looked up again each frame, as it may vanish while the routine waits.
        if (auto* v = scrollOf(ScrollRect))
            v->setVerticalNormalizedPosition(from + std::clamp(elapsed / duration, 0.f, 1.f) *
                                                        (to - from));
        co_await eng::nextFrame();
        elapsed += static_cast<float>(world().clock().deltaTime());
    }
    // Lands exactly on the top; a zero duration skips the loop and jumps here at once.
    if (auto* v = scrollOf(ScrollRect)) v->setVerticalNormalizedPosition(to);
}

// Enables all buttons found in the world, not just this screen's, without regard to their earlier
// state.
void 成就切换::可点击按钮() {
    auto buttons = world().findObjectsOfType<eng::Button>(true);
    if (buttons.empty()) eng::log::error("没有找到按钮！");
    for (auto* b : buttons) b->interactable = true;
}

// The counterpart to the method above; finding no buttons is not logged here.
void 成就切换::不可点击按钮() {
    for (auto* b : world().findObjectsOfType<eng::Button>(true)) b->interactable = false;
}

LAWN_COMPONENT(AchievementUI)
LAWN_STATICS(AchievementUI)
LAWN_COMPONENT(成就切换)
