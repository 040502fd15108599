#pragma once
// The object that lives across scenes: the version label, and short notices for the player
// (a save that could not be written, a feature that is not open yet). Only one copy lives.
#include <string>

#include "platform/objects.h"

class 场景间持续存在 : public eng::Component {
  public:
    static inline eng::Ref<场景间持续存在> instance;
    eng::Ref<eng::GameObject> 版本号;    // carries a Label
    eng::Ref<eng::GameObject> 提示框;    // the notice panel
    eng::Ref<eng::GameObject> 提示文字;  // its Label
    float 提示时长 = 3.5f;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // Shows a short notice over every scene (logged when no copy lives).
    static void ShowNote(const std::string& text);
    const std::string& shownNote() const { return shown_; }
    static void resetStatics() { instance.reset(); }

    template <class B>
    static void describe(B& b) {
        b.field("版本号", &场景间持续存在::版本号)
            .field("提示框", &场景间持续存在::提示框)
            .field("提示文字", &场景间持续存在::提示文字)
            .field("提示时长", &场景间持续存在::提示时长);
    }

  private:
    void show(const std::string& text);
    std::string shown_;
    double hideAt_ = 0;
    bool duplicate_ = false;
};
