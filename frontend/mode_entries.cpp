/*
 * Drives the main menu's entries into the game modes. The adventure entry looks up the first
 * unfinished level when it starts, dresses its sign to match and already stores that level in
 * BeginManagement::level, so a click only has to load the scene, or the level choice when nothing
 * is left. The other entries share a base that hooks the click; they set 关卡返回代码::游戏模式 before
 * loading ChooseGame, because the level select reads it to decide which catalogue to show.
 */
#include "frontend/mode_entries.h"

#include "battle/begin_management.h"
#include "frontend/level_catalogue.h"
#include "lawn/collider2d_button.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/audio_manager.h"
#include "progress/level_manager_static.h"

namespace {
// Every push button and world button of the scene stops taking the pointer.
void lockScene(eng::World& w) {
    for (auto* b : w.findObjectsOfType<eng::Button>(true)) b->interactable = false;
    for (auto* c : w.findObjectsOfType<Collider2DButton>(true)) c->setEnabled(false);
}

void hookClick(eng::Component& c, std::function<void()> fn) {
    if (auto* b = c.gameObject().getComponent<Collider2DButton>()) b->onClick.add(std::move(fn));
}
}  // namespace

// Keeps the intro animation still until 第一关开场 turns the Animator on.
void 冒险模式::awake() {
    if (animator)
        if (auto* a = animator->getComponent<eng::Animator>()) a->setEnabled(false);
}

void 冒险模式::start() {
    // Runs first because the click handler relies on the level and the allLevelsCompleted flag
    // found here.
    CheckForFirstUncompletedLevel();
    if (僵尸手) 僵尸手->setActive(false);
    if (冒险交互)
        if (auto* b = 冒险交互->getComponent<Collider2DButton>()) {
            eng::Ref<冒险模式> self(this);
            b->onClick.add([self] {
                if (auto* s = self.get()) s->点击事件调用();
            });
        }
}

void 冒险模式::setLevelLabel(const std::string& text) {
    if (!大关文字) return;
    // An empty text hides the label object altogether.
    大关文字->setActive(!text.empty());
    if (auto* t = 大关文字->getComponent<eng::TextRenderer>()) t->text = text;
}

void 冒险模式::setCaption(const std::string& text) {
    if (auto* t = 标题文字 ? 标题文字->getComponent<eng::TextRenderer>() : nullptr) t->text = text;
}

// Goes through 检测关卡 in list order and stops at the first level not completed. An empty list counts
// as all completed and leads to the free choice look.
void 冒险模式::CheckForFirstUncompletedLevel() {
    allLevelsCompleted = true;
    const auto& levels = LevelManagerStatic::levels();
    auto* shown = 冒险显示 ? 冒险显示->getComponent<eng::SpriteRenderer>() : nullptr;
    auto* button = 冒险交互 ? 冒险交互->getComponent<Collider2DButton>() : nullptr;
    for (int L : 检测关卡) {
        // The entry reads by position: entry L - 1 of a slot is level L.
        const size_t pos = static_cast<size_t>(L - 1);
        // A level beyond the end of the saved list counts as unfinished. If entries 0 and 1 are
        // completed and entry 2 is not, L = 3 is the first to get past this line.
        if (L >= 1 && pos < levels.size() && levels[pos].isCompleted) continue;
        allLevelsCompleted = false;
        // Without a saved entry, the number from the check list itself is used.
        const int number = L >= 1 && pos < levels.size() ? levels[pos].levelNumber : L;
        BeginManagement::level = number;
        eng::log::info(fmt::format("{0}", number));
        if (number == 1) {
            look_ = Look::Start;
            if (shown) shown->sprite = 开始冒险;
            if (button) {
                button->normalSprite = 开始冒险;
                button->highlightedSprite = 开始冒险高亮;
            }
            eng::log::info("开始冒险");
            setCaption("开始冒险");
            setLevelLabel("");
        } else {
            look_ = Look::Level;
            if (shown) shown->sprite = 冒险;
            if (button) button->highlightedSprite = 冒险高亮;
            setCaption("冒险模式");
            setLevelLabel("第 " + std::to_string(number) + " 关");
        }
        return;
    }
    look_ = Look::FreeChoice;
    if (shown) shown->sprite = 冒险;
    if (button) button->highlightedSprite = 冒险高亮;
    setCaption("冒险模式");
    setLevelLabel("自由选关");
}

void 冒险模式::点击事件调用() {
    // The flag is set only on the way into a level, so a second click during the intro cannot
    // start it again.
    if (clicked_) return;
    关卡返回代码::游戏模式 = 游戏模式::冒险模式;
    if (allLevelsCompleted) {
        world().loadScene("ChooseGame");
        return;
    }
    clicked_ = true;
    lockScene(world());
    if (BeginManagement::level == 1)
        startRoutine(第一关开场());
    else
        world().loadScene("GameScene");
}

// With the default 间隔时间 of 2 the scene load comes after waits of 2 + 2.5 = 4.5, with one sound
// before each wait.
eng::Routine 冒险模式::第一关开场() {
    if (僵尸手) 僵尸手->setActive(true);
    if (animator)
        if (auto* a = animator->getComponent<eng::Animator>()) a->setEnabled(true);
    AudioManager::PlaySoundEffect(Sfx::Lose);
    co_await eng::wait(间隔时间);
    AudioManager::PlaySoundEffect(Sfx::Scream);
    co_await eng::wait(2.5);
    // Stored again after the waits, so the load gets level 1 whatever was written in between.
    BeginManagement::level = 1;
    world().loadScene("GameScene");
}

void ModeEntry::start() {
    eng::Ref<ModeEntry> self(this);
    hookClick(*this, [self] {
        if (auto* s = self.get()) s->被点击();
    });
}

void 小游戏模式::被点击() {
    关卡返回代码::游戏模式 = 游戏模式::小游戏模式;
    world().loadScene("ChooseGame");
}

void 环境模式::被点击() {
    // Once level kMarker is completed, the mode opens directly, without locking the canvases.
    if (LevelManagerStatic::IsLevelCompleted(kMarker)) {
        关卡返回代码::游戏模式 = 游戏模式::环境模式;
        world().loadScene("ChooseGame");
        return;
    }
    // The first visit: the menu stops taking input while the mode opens.
    for (auto* c : world().findObjectsOfType<eng::Canvas>(true)) {
        auto* g = c->gameObject().getComponent<eng::CanvasGroup>();
        // A canvas without a CanvasGroup gets one, so that there is something to switch off on
        // each canvas found.
        if (!g) g = c->gameObject().addComponent<eng::CanvasGroup>();
        g->interactable = false;
    }
    startRoutine(进入环境模式());
}

eng::Routine 环境模式::进入环境模式() {
    关卡返回代码::游戏模式 = 游戏模式::环境模式;
    world().loadScene("ChooseGame");
    // co_return is what makes this function a coroutine, since it waits for nothing.
    co_return;
}

LAWN_COMPONENT(冒险模式)
LAWN_COMPONENT(小游戏模式)
LAWN_COMPONENT(环境模式)
