/*
 * Connects the panels for creating, choosing, deleting and resetting slots to LevelManagerStatic,
 * which owns the slots. The create, choose and delete components find one another on the same game
 * object: the chooser hands the selected name to the deleter, and creating or deleting refreshes
 * the chooser's dropdown. The chooser keeps its own currentSaveName to pick the dropdown row, and
 * its load brings that copy in line with the store. Resets change the flags and then reload the
 * scene.
 */
#include "progress/save_screens.h"

#include "battle/static_things.h"
#include "frontend/mode_entries.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "progress/level_manager_static.h"
#include "progress/slot_name.h"

namespace {
template <class C>
void onClick(const eng::Ref<eng::GameObject>& button, C* self, void (C::*op)()) {
    // A button that is not set or has no Button component is skipped, so a panel may leave out
    // some of its buttons.
    auto* b = button ? button->getComponent<eng::Button>() : nullptr;
    if (!b) return;
    eng::Ref<C> ref(self);
    b->onClick.add([ref, op] {
        if (auto* s = ref.get()) (s->*op)();
    });
}

void setShown(const eng::Ref<eng::GameObject>& o, bool on) {
    if (o) o->setActive(on);
}

void setLabel(const eng::Ref<eng::GameObject>& o, const std::string& text) {
    if (auto* l = o ? o->getComponent<eng::Label>() : nullptr) l->text = text;
}

// Callers pass their member 冒险模式, which hides the component type of that name inside their class;
// out here the name means the type.
void recheckAdventure(const eng::Ref<eng::GameObject>& entry) {
    if (auto* a = entry ? entry->getComponent<冒险模式>() : nullptr)
        a->CheckForFirstUncompletedLevel();
}

void reloadScene(eng::World& w) {
    // Loads the scene that is already open, so it can be built from the changed flags, and puts
    // time back to normal speed.
    w.loadScene(w.sceneName());
    w.clock().setTimeScale(1);
}

constexpr const char* kNeedName = "请输入一个有效的存档名称！";
constexpr const char* kExists = "该存档已存在！";
constexpr const char* kTooLong = "存档名称不能超过 10 个字符！";
}  // namespace

// --- create ---

void 创建存档::start() {
    archiveFolderPath = (eng::files::dataDir() / LevelManagerStatic::archiveFolderPath).string();
    setShown(创建界面, false);
    onClick(打开创建界面, this, &创建存档::OpenCreatePanel);
    onClick(创建, this, &创建存档::CreateSaveFile);
    onClick(取消, this, &创建存档::CloseCreatePanel);
}

void 创建存档::OpenCreatePanel() {
    setShown(创建界面, true);
    StaticThingsManagement::打开二级界面 = true;
}

void 创建存档::CloseCreatePanel() {
    setShown(创建界面, false);
    StaticThingsManagement::打开二级界面 = false;
}

// An empty result means the name can be used; otherwise it is the text to show. A name that is
// both taken and too long is reported as taken.
std::string 创建存档::检查存档名(const std::string& name) {
    if (name.empty()) return kNeedName;
    // A name that cannot be one plain folder name never reaches the file system.
    if (!progress::isSafeSlotName(name)) return kNeedName;
    if (LevelManagerStatic::SaveExists(name)) return kExists;
    // Counted in UTF-16 units, not bytes: four common Chinese characters count as 4 here but fill
    // 12 bytes of UTF-8.
    if (eng::utf16Length(name) > progress::kMaxSlotNameUnits) return kTooLong;
    return "";
}

void 创建存档::CreateSaveFile() {
    auto* input = inputField ? inputField->getComponent<eng::TextInput>() : nullptr;
    if (!input) return;
    const std::string name = progress::trimName(input->text());
    std::string problem = 检查存档名(name);
    // Making the folder first shows that the disk accepts the name before the slot is switched.
    // CreateOrLoadSaveFile then finds a real folder, takes its loading branch, sees no
    // levelStatus.json and writes the defaults.
    if (problem.empty() &&
        !eng::files::createDirectories(LevelManagerStatic::archiveFolderPath + "/" + name)) {
        eng::log::error("Could not create the save folder for \"" + name + "\"");
        problem = kNeedName;
    }
    if (!problem.empty()) {
        input->setText(problem);
        return;
    }
    LevelManagerStatic::CreateOrLoadSaveFile(name);
    CloseCreatePanel();
    if (auto* chooser = gameObject().getComponent<选择存档>()) chooser->InitializeDropdown();
}

// --- choose ---

void 选择存档::start() {
    currentSaveName = LevelManagerStatic::GetCurrentSaveName();
    setLabel(显示用户名, currentSaveName);
    InitializeDropdown();
    onClick(loadSaveButton, this, &选择存档::OnLoadSaveButtonClicked);
    onClick(删除存档, this, &选择存档::点击删除存档按钮);
    onClick(打开按钮, this, &选择存档::显示);
    onClick(关闭按钮, this, &选择存档::隐藏);
    setShown(选择账户, false);
}

void 选择存档::InitializeDropdown() {
    auto* d = saveDropdown ? saveDropdown->getComponent<eng::Dropdown>() : nullptr;
    if (!d || !eng::files::isDirectory(LevelManagerStatic::archiveFolderPath)) return;
    auto names = LevelManagerStatic::SaveNames();
    d->setOptions(names);
    // Row 0 is the fallback when currentSaveName is not listed. With "A", "B" and "Player" listed
    // and "Player" current, the loop moves it to row 2.
    d->setValueWithoutNotify(0);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == currentSaveName) d->setValueWithoutNotify(static_cast<int>(i));
}

void 选择存档::load() {
    auto* d = saveDropdown ? saveDropdown->getComponent<eng::Dropdown>() : nullptr;
    if (!d || d->value() < 0) return;
    const std::string name = d->selectedText();
    LevelManagerStatic::CreateOrLoadSaveFile(name);
    // Read back instead of taken from the dropdown, because the store can refuse a name and keep
    // the former slot.
    currentSaveName = LevelManagerStatic::GetCurrentSaveName();
    setLabel(显示用户名, currentSaveName);
    recheckAdventure(冒险模式);
}

void 选择存档::OnLoadSaveButtonClicked() {
    load();
    隐藏();
}

void 选择存档::重载显示的存档() { load(); }

void 选择存档::显示() {
    InitializeDropdown();
    setShown(选择账户, true);
    StaticThingsManagement::打开二级界面 = true;
}

void 选择存档::隐藏() {
    setShown(选择账户, false);
    StaticThingsManagement::打开二级界面 = false;
}

void 选择存档::点击删除存档按钮() {
    auto* d = saveDropdown ? saveDropdown->getComponent<eng::Dropdown>() : nullptr;
    // The leading :: is needed because the button member 删除存档 hides the class name here.
    auto* deleter = gameObject().getComponent<::删除存档>();
    if (!d || !deleter || d->value() < 0) return;
    deleter->删除存档名 = d->selectedText();
    deleter->显示删除存档界面();
}

// --- delete ---

void 删除存档::start() {
    setShown(删除存档界面, false);
    onClick(确定, this, &删除存档::删除);
    onClick(取消, this, &删除存档::取消删除);
}

void 删除存档::显示删除存档界面() {
    setLabel(存档名显示, 删除存档名);
    setShown(删除存档界面, true);
}

void 删除存档::删除() {
    LevelManagerStatic::DeleteUserSaveFile(删除存档名);
    recheckAdventure(冒险模式);
    if (auto* chooser = gameObject().getComponent<选择存档>()) {
        // After "Player" is deleted from "A" and "Player" while current, the store is already on
        // "A" but the chooser still holds "Player". The refresh finds no such row and stays at 0,
        // which is "A", and the reload then corrects the chooser's name and label. In the other
        // order, load would read the deleted name from the old rows.
        chooser->InitializeDropdown();
        chooser->重载显示的存档();
    }
    setShown(删除存档界面, false);
}

void 删除存档::取消删除() { setShown(删除存档界面, false); }

// --- reset ---

void 重置存档::start() {
    setShown(重置界面, false);
    onClick(打开按钮, this, &重置存档::显示);
    onClick(确定按钮, this, &重置存档::确定);
    onClick(取消按钮, this, &重置存档::取消);
}

void 重置存档::显示() { setShown(重置界面, true); }
void 重置存档::取消() { setShown(重置界面, false); }

void 重置存档::确定() {
    LevelManagerStatic::ResetAllLevelsToNotWin();
    reloadScene(world());
    setShown(重置界面, false);
}

// Acts at once, without the confirming panel that 重置存档 has; the flags must change before the
// reload for the new scene to see them.
void ResetAllLevels::ResetAllLevelsToWin() {
    LevelManagerStatic::ResetAllLevelsToWin();
    reloadScene(world());
}

void ResetAllLevels::ResetAllLevelsNotToWin() {
    LevelManagerStatic::ResetAllLevelsToNotWin();
    reloadScene(world());
}

LAWN_COMPONENT(创建存档)
LAWN_COMPONENT(选择存档)
LAWN_COMPONENT(删除存档)
LAWN_COMPONENT(重置存档)
LAWN_COMPONENT(ResetAllLevels)
