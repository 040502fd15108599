/*
 * Declares the components behind the menu's slot panels, each pairing operations with the scene
 * objects they act on. describe hands fields and operations to a builder under fixed strings, so
 * they can be reached by name. The operations take no arguments, so whatever one of them needs,
 * such as the slot to delete, has to sit in a field or be looked up. Buttons and labels are held
 * as plain object references, so their users must fetch the component first.
 */
#pragma once
// The save-slot screen of the main menu: create a slot, choose one from the list, delete one
// (with a confirmation), and reset the current slot's levels.
#include <string>

#include "platform/objects.h"

class 冒险模式;

// 检查存档名 is static and takes the name as an argument, so a name can be checked without a screen. It
// expects trimmed input, and an empty result means accepted, so callers must test for emptiness.
class 创建存档 : public eng::Component {
  public:
    eng::Ref<eng::GameObject> 创建界面;
    eng::Ref<eng::GameObject> 打开创建界面;  // Button
    eng::Ref<eng::GameObject> 创建;          // Button
    eng::Ref<eng::GameObject> 取消;          // Button
    eng::Ref<eng::GameObject> inputField;    // TextInput
    // Left out of describe, unlike the references above, so a builder is not told of it.
    std::string archiveFolderPath;

    void start() override;
    void OpenCreatePanel();
    void CloseCreatePanel();
    void CreateSaveFile();
    // The message for a typed name (already trimmed), or empty when it may be created.
    static std::string 检查存档名(const std::string& name);

    // The strings are the outside names: a member can be renamed while its string stays, but
    // changing a string breaks whatever looks it up by that name.
    template <class B>
    static void describe(B& b) {
        b.field("创建界面", &创建存档::创建界面)
            .field("打开创建界面", &创建存档::打开创建界面)
            .field("创建", &创建存档::创建)
            .field("取消", &创建存档::取消)
            .field("inputField", &创建存档::inputField)
            .op("OpenCreatePanel", &创建存档::OpenCreatePanel)
            .op("CloseCreatePanel", &创建存档::CloseCreatePanel)
            .op("CreateSaveFile", &创建存档::CreateSaveFile);
    }
};

class 选择存档 : public eng::Component {
  public:
    eng::Ref<eng::GameObject> saveDropdown;    // Dropdown
    eng::Ref<eng::GameObject> loadSaveButton;  // Button
    // Hides the component class 删除存档 inside this class: there the bare name means this field, and
    // the type has to be written ::删除存档.
    eng::Ref<eng::GameObject> 删除存档;        // Button
    // Stays "Player" until another name is assigned; it is registered, so a builder can reach it
    // too.
    std::string currentSaveName = "Player";
    eng::Ref<eng::GameObject> 选择账户;
    eng::Ref<eng::GameObject> 显示用户名;  // Label
    eng::Ref<eng::GameObject> 冒险模式;    // carries the adventure entry
    eng::Ref<eng::GameObject> 打开按钮;    // Button that shows the panel
    eng::Ref<eng::GameObject> 关闭按钮;    // Button that hides it

    void start() override;
    void InitializeDropdown();
    void OnLoadSaveButtonClicked();
    void 重载显示的存档();
    void 显示();
    void 隐藏();
    void 点击删除存档按钮();

    template <class B>
    static void describe(B& b) {
        b.field("saveDropdown", &选择存档::saveDropdown)
            .field("loadSaveButton", &选择存档::loadSaveButton)
            .field("删除存档", &选择存档::删除存档)
            .field("currentSaveName", &选择存档::currentSaveName)
            .field("选择账户", &选择存档::选择账户)
            .field("显示用户名", &选择存档::显示用户名)
            .field("冒险模式", &选择存档::冒险模式)
            .field("打开按钮", &选择存档::打开按钮)
            .field("关闭按钮", &选择存档::关闭按钮)
            .op("InitializeDropdown", &选择存档::InitializeDropdown)
            .op("OnLoadSaveButtonClicked", &选择存档::OnLoadSaveButtonClicked)
            .op("重载显示的存档", &选择存档::重载显示的存档)
            .op("显示", &选择存档::显示)
            .op("隐藏", &选择存档::隐藏)
            .op("点击删除存档按钮", &选择存档::点击删除存档按钮);
    }

  private:
    // Private and not registered, so it can only be called from inside this class.
    void load();
};

class 删除存档 : public eng::Component {
  public:
    eng::Ref<eng::GameObject> 删除存档界面;
    // Neither 显示删除存档界面 nor 删除 takes a name, so the slot has to be named here beforehand; empty
    // until assigned.
    std::string 删除存档名;
    eng::Ref<eng::GameObject> 存档名显示;  // Label
    eng::Ref<eng::GameObject> 确定;        // Button
    eng::Ref<eng::GameObject> 取消;        // Button
    eng::Ref<eng::GameObject> 冒险模式;

    void start() override;
    void 显示删除存档界面();
    void 删除();
    void 取消删除();

    template <class B>
    static void describe(B& b) {
        b.field("删除存档界面", &删除存档::删除存档界面)
            .field("删除存档名", &删除存档::删除存档名)
            .field("存档名显示", &删除存档::存档名显示)
            .field("确定", &删除存档::确定)
            .field("取消", &删除存档::取消)
            .field("冒险模式", &删除存档::冒险模式)
            .op("显示删除存档界面", &删除存档::显示删除存档界面)
            .op("删除", &删除存档::删除)
            .op("取消删除", &删除存档::取消删除);
    }
};

class 重置存档 : public eng::Component {
  public:
    eng::Ref<eng::GameObject> 重置界面;
    eng::Ref<eng::GameObject> 打开按钮, 确定按钮, 取消按钮;  // Buttons

    void start() override;
    void 显示();
    void 取消();
    void 确定();

    template <class B>
    static void describe(B& b) {
        b.field("重置界面", &重置存档::重置界面)
            .field("打开按钮", &重置存档::打开按钮)
            .field("确定按钮", &重置存档::确定按钮)
            .field("取消按钮", &重置存档::取消按钮)
            .op("显示", &重置存档::显示)
            .op("取消", &重置存档::取消)
            .op("确定", &重置存档::确定);
    }
};

class ResetAllLevels : public eng::Component {
  public:
    void ResetAllLevelsToWin();
    void ResetAllLevelsNotToWin();
    template <class B>
    static void describe(B& b) {
        b.op("ResetAllLevelsToWin", &ResetAllLevels::ResetAllLevelsToWin)
            .op("ResetAllLevelsNotToWin", &ResetAllLevels::ResetAllLevelsNotToWin);
    }
};
