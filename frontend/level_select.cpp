/*
 * Fills the pages of the level select with buttons for the mode held in 关卡返回代码::游戏模式. On start the
 * page buttons are hooked, old page contents are thrown away, and the walk for the current mode
 * goes through its catalogue, moving one cursor that hands out the cells. Adventure and
 * environment buttons take clicks only once unlocked; mini-game buttons have no such condition. A
 * click stores the level in BeginManagement::level and loads GameScene. A second, separate
 * component makes the same choice for a hand-placed button, but loads no scene.
 */
#include "frontend/level_select.h"

#include "battle/begin_management.h"
#include "plants/plant_struct.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "progress/level_manager_static.h"
#include "zombies/zombie_struct.h"

namespace {
// Passes null through, so callers need one test for both a missing object and a missing Image.
eng::Image* imageOf(eng::GameObject* o) { return o ? o->getComponent<eng::Image>() : nullptr; }

eng::Label* firstLabel(eng::GameObject& o) { return o.getComponentInChildren<eng::Label>(true); }

bool spriteExists(const std::string& key) { return eng::resources::exists(key, ".svg"); }
}  // namespace

void 生成对应关卡管理::start() {
    // The click handlers copy this reference and ask it for the component at each click, so a
    // click does nothing once get() returns null.
    eng::Ref<生成对应关卡管理> self(this);
    auto hook = [&](const eng::Ref<eng::GameObject>& o, void (生成对应关卡管理::*op)()) {
        if (auto* b = o ? o->getComponent<eng::Button>() : nullptr)
            b->onClick.add([self, op] {
                if (auto* s = self.get()) (s->*op)();
            });
    };
    hook(lastPageButton, &生成对应关卡管理::LastPage);
    hook(nextPageButton, &生成对应关卡管理::NextPage);
    初始化关卡();
    切换到页面(nowPage);
}

void 生成对应关卡管理::setTitle(const std::string& text) {
    if (auto* l = 标语 ? 标语->getComponent<eng::Label>() : nullptr) l->text = text;
}

void 生成对应关卡管理::初始化关卡() {
    // This loop ends only because destroyImmediate takes the child out of the list during the
    // call; with a deferred destroy, childCount would not fall and it would run forever.
    for (auto& page : Pages)
        if (page)
            while (page->childCount() > 0) world().destroyImmediate(page->child(0));
    Cursor at;
    // A mode without a case here leaves the title as it was and the pages empty.
    switch (关卡返回代码::游戏模式) {
        case 游戏模式::冒险模式:
            setTitle("冒险模式 - 自由选关");
            遍历冒险模式(关卡返回代码::冒险模式(), at);
            break;
        case 游戏模式::小游戏模式:
            setTitle("迷你游戏");
            遍历小游戏模式(关卡返回代码::小游戏模式(), at);
            break;
        case 游戏模式::环境模式:
            setTitle("环境模式");
            遍历环境模式(关卡返回代码::环境模式(), at);
            break;
        default:
            break;
    }
}

// Steps the column first, then the row, then the page. A fresh cursor (column 0, row 1, page 0)
// moves to column 1. From column 6, row 3, page 0 the column reaches 7 and wraps to 1, the row
// reaches 4 and wraps to 1, and the page becomes 1. The result is true only if that page exists.
bool 生成对应关卡管理::advance(Cursor& at) const {
    if (++at.column > kColumns) {
        at.column = 1;
        ++at.row;
    }
    if (at.row > kRows) {
        at.row = 1;
        ++at.page;
    }
    return at.page < static_cast<int>(Pages.size());
}

// Needs a cursor that advance has just accepted, because Pages is indexed without a check. Returns
// null when the page reference is empty or the template does not spawn; the cell counts as used
// either way.
eng::GameObject* 生成对应关卡管理::makeButton(int key, const std::string& name, const Cursor& at,
                                              Walk walk, int background) {
    auto* page = Pages[at.page].get();
    if (!page) return nullptr;
    auto* b = world().spawn(关卡框, page);
    if (!b) return nullptr;
    if (auto* l = firstLabel(*b)) l->text = name;

    const auto plants = PlantStructManager::GetPlantStructsByGetLevel(key);
    auto* one = b->findDescendant("显示植物");
    auto* many = b->findDescendant("显示植物2");
    // One plant uses the single picture and several use the group. With none, the single picture
    // stays on, and in mini-games it shows the first zombie found for the level.
    if (plants.size() == 1) {
        if (one) {
            one->setActive(true);
            const std::string key2 = "Sprites/Plants/" + plants[0].plantName;
            if (auto* img = imageOf(one); img && spriteExists(key2)) img->sprite = key2;
        }
        if (many) many->setActive(false);
    } else if (plants.size() > 1) {
        if (one) one->setActive(false);
        if (many) {
            many->setActive(true);
            // Stops at the shorter of the two: with 3 child slots and 2 plants, the third slot
            // keeps its template state.
            for (size_t i = 0; i < many->childCount() && i < plants.size(); ++i)
                if (auto* img = imageOf(many->child(i)))
                    img->sprite = "Sprites/Plants/" + plants[i].plantName;
        }
    } else {
        if (many) many->setActive(false);
        if (one) {
            one->setActive(true);
            if (walk == Walk::MiniGames) {
                const auto shownWalkers = ZombieStructManager::GetZombieStructByLevel(key);
                if (!shownWalkers.empty()) {
                    const std::string pic =
                        "Sprites/Zombies/僵尸图鉴/" + shownWalkers[0].zombieName;
                    eng::log::info(pic);
                    if (auto* img = imageOf(one)) img->sprite = pic;
                }
            }
        }
    }
    // An index outside the background list leaves the template's picture in place.
    if (walk != Walk::MiniGames)
        if (auto* bg = b->findDescendant("显示背景"))
            if (auto* img = imageOf(bg);
                img && background >= 0 && background < static_cast<int>(冒险模式背景.size()))
                img->sprite = 冒险模式背景[background];
    if (auto* won = b->findDescendant("是否通关"))
        won->setActive(LevelManagerStatic::IsLevelCompleted(key));

    // Columns and rows count from 1 and y falls as rows go down: with the default sizes, column 3,
    // row 2 gives x = 600 and y = -275.
    if (auto* rt = b->getComponent<eng::RectTransform>())
        rt->anchoredPosition = {static_cast<float>(cardWidth * (at.column - 1)),
                                static_cast<float>((1 - at.row) * 高度偏移)};
    return b;
}

namespace {
void clickTo(eng::GameObject* b, 生成对应关卡管理* owner, int key) {
    auto* button = b ? b->getComponent<eng::Button>() : nullptr;
    if (!button) return;
    eng::Ref<生成对应关卡管理> self(owner);
    button->onClick.add([self, key] {
        if (auto* s = self.get()) s->OnButtonClicked(key);
    });
}

template <class Map>
bool unlocked(const Map& m, int key) {
    // With keys 1, 2 and 10, levels 1 and 10 are open at once, since neither has a direct
    // predecessor in the map, while 2 waits for 1.
    return !m.contains(key - 1) || LevelManagerStatic::IsLevelCompleted(key - 1);
}
}  // namespace

void 生成对应关卡管理::遍历冒险模式(const InsertionMap<冒险信息>& m, Cursor& at) {
    for (const auto& [key, info] : m) {
        // A negative key is a row break, not a level: with the column set to 6, the next advance
        // goes to column 1 of the following row.
        if (key < 0) {
            at.column = kColumns;
            continue;
        }
        if (!advance(at)) return;
        auto* b = makeButton(key, info.Name, at, Walk::Adventure,
                             info.Type == NormalGameType::草地夜晚 ? 1 : 0);
        if (!b) continue;
        // The cell is already taken when a locked button is hidden, so the buttons after it keep
        // their places.
        if (unlocked(m, key))
            clickTo(b, this, key);
        else
            b->setActive(false);
    }
}

void 生成对应关卡管理::遍历环境模式(const InsertionMap<环境信息>& m, Cursor& at) {
    for (const auto& [key, info] : m) {
        if (key < 0) {
            at.column = kColumns;
            continue;
        }
        // Once the pages are full, the remaining levels get no button.
        if (!advance(at)) return;
        auto* b = makeButton(key, info.Name, at, Walk::Environment,
                             info.Type == EnvironmentType::Forest ? 2 : 3);
        if (!b) continue;
        if (unlocked(m, key))
            clickTo(b, this, key);
        else
            b->setActive(false);
    }
}

void 生成对应关卡管理::遍历小游戏模式(const InsertionMap<std::string>& m, Cursor& at) {
    for (const auto& [key, label] : m) {
        if (key < 0) {
            at.column = kColumns;
            continue;
        }
        if (!advance(at)) return;
        // clickTo accepts the null that makeButton may return.
        clickTo(makeButton(key, label, at, Walk::MiniGames, -1), this, key);
    }
}

// An index that matches no page hides them all.
void 生成对应关卡管理::切换到页面(int pageIndex) {
    for (size_t i = 0; i < Pages.size(); ++i)
        if (Pages[i]) Pages[i]->setActive(static_cast<int>(i) == pageIndex);
}

void 生成对应关卡管理::NextPage() {
    const int n = static_cast<int>(Pages.size());
    if (n == 0) return;
    nowPage = (nowPage + 1) % n;
    切换到页面(nowPage);
}

void 生成对应关卡管理::LastPage() {
    const int n = static_cast<int>(Pages.size());
    if (n == 0) return;
    // Adding n first keeps the left side from going negative, where % would give a negative index:
    // on page 0 of 3 this is (0 + 3 - 1) % 3 = 2.
    nowPage = (nowPage + n - 1) % n;
    切换到页面(nowPage);
}

void 生成对应关卡管理::OnButtonClicked(int key) {
    eng::log::info(fmt::format("加载第 {0} 关", key));
    BeginManagement::level = key;
    world().loadScene("GameScene");
}

void ButtonSetLevel::start() {
    // Without an object set by hand, the component controls the object it sits on.
    if (!button) button = eng::Ref<eng::GameObject>(&gameObject());
    UpdateButtonVisibility();
    if (auto* b = button->getComponent<eng::Button>()) {
        eng::Ref<ButtonSetLevel> self(this);
        b->onClick.add([self] {
            if (auto* s = self.get()) s->SetLevel();
        });
    }
}

void ButtonSetLevel::UpdateButtonVisibility() {
    if (button)
        button->setActive(isInitialLevel || LevelManagerStatic::IsLevelCompleted(Buttonlevel - 1));
}

void ButtonSetLevel::SetLevel() { BeginManagement::level = Buttonlevel; }

LAWN_COMPONENT(生成对应关卡管理)
LAWN_COMPONENT(ButtonSetLevel)
LAWN_COMPONENT(章节提示)
