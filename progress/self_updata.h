#pragma once
// The main menu's update check: downloads the version page on a worker thread, animates
// "connecting" meanwhile, and shows how our version compares. Retry, cancel and a button that
// opens the update page. With no version page in the build nothing is ever contacted.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "build_settings.h"
#include "platform/net.h"
#include "platform/objects.h"
#include "platform/statics.h"

class SelfUpdata : public eng::Component {
  public:
    static constexpr const char* kConnecting = "正在连接到服务器.";
    static constexpr const char* kOpening = "正在跳转到更新页面...";
    static constexpr const char* kNoCheck = "此版本没有检查更新功能";
    static constexpr const char* kNoUpdatePage = "此版本没有设置更新页面";

    // The build's version page and our version; tests point them elsewhere before a scene loads.
    static inline std::string configuredUrl = build_settings::kUpdateUrl;
    static inline std::string appVersion = build_settings::kVersion;

    std::string url;       // the version page
    std::string makerUrl;  // the update page opened by 更新
    eng::Ref<eng::GameObject> updatePanel;
    eng::Ref<eng::GameObject> updateText;                        // Label
    eng::Ref<eng::GameObject> cancelButton, reloadButton, 更新;  // Buttons
    double timeoutSeconds = 10;  // a request ends within this, answered or not

    std::string urlContent, urlVersion, urlAnnouncement;
    bool isConnecting = false;
    bool isUrlContentReady = false;
    float connectionTimer = 0;
    static inline bool 是否显示过 = false;
    // Whether any network can be reached; tests replace it.
    static inline std::function<bool(const std::string&)> networkReachable =
        eng::net::networkReachable;

    SelfUpdata();
    void start() override;
    void update() override;

    void StartUpdateCheck();
    void OnCancelButtonClicked();
    void OnReloadButtonClicked();
    void OnUpdateButtonClicked();
    void GetHtmlStr();
    bool configured() const { return !url.empty(); }
    uint64_t generation() const { return generation_; }

    static void resetStatics();

    template <class B>
    static void describe(B& b) {
        b.field("url", &SelfUpdata::url)
            .field("makerUrl", &SelfUpdata::makerUrl)
            .field("updatePanel", &SelfUpdata::updatePanel)
            .field("updateText", &SelfUpdata::updateText)
            .field("cancelButton", &SelfUpdata::cancelButton)
            .field("reloadButton", &SelfUpdata::reloadButton)
            .field("更新", &SelfUpdata::更新)
            .field("timeoutSeconds", &SelfUpdata::timeoutSeconds)
            .op("StartUpdateCheck", &SelfUpdata::StartUpdateCheck)
            .op("OnCancelButtonClicked", &SelfUpdata::OnCancelButtonClicked)
            .op("OnReloadButtonClicked", &SelfUpdata::OnReloadButtonClicked)
            .op("OnUpdateButtonClicked", &SelfUpdata::OnUpdateButtonClicked);
    }

  private:
    void setText(const std::string& text);
    std::string text() const;
    // Each check has its own number; a result of an older one is stale and never shown.
    uint64_t generation_ = 0;
    uint64_t requestGeneration_ = 0;
    std::unique_ptr<eng::net::HttpGet> getUrlThread;
};

// The menu's update button: opens the check, or says that this build has none.
class UpdateCheckButton : public eng::Component {
  public:
    void start() override;
    void act();
    template <class B>
    static void describe(B& b) {
        b.op("act", &UpdateCheckButton::act);
    }
};

LAWN_STATICS(SelfUpdata)
