/*
 * Runs the update check as a small state machine polled once per update. StartUpdateCheck opens
 * the panel and creates the request, update() animates the label until the request is done, and
 * GetHtmlStr turns the page into the text shown. isConnecting and isUrlContentReady mark the two
 * phases, and cancelling clears both. UpdateCheckButton enters through the same StartUpdateCheck.
 */
#include "progress/self_updata.h"

#include "battle/static_things.h"
#include "build_settings.h"
#include "frontend/scene_persistent.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "progress/update_page.h"

namespace {
// The handler holds a Ref and looks it up at each click, so a click after the component is gone
// does nothing. A missing object or Button is skipped silently.
void onClick(eng::GameObject* button, eng::Ref<SelfUpdata> self, void (SelfUpdata::*op)()) {
    if (!button) return;
    if (auto* b = button->getComponent<eng::Button>())
        b->onClick.add([self, op] {
            if (auto* s = self.get()) (s->*op)();
        });
}
}  // namespace

// Copies the static address at construction, so a later change of configuredUrl reaches only
// components built afterwards.
SelfUpdata::SelfUpdata() : url(configuredUrl), makerUrl(build_settings::kUpdatePageUrl) {}

void SelfUpdata::resetStatics() {
    是否显示过 = false;
    networkReachable = eng::net::networkReachable;
    configuredUrl = build_settings::kUpdateUrl;
    appVersion = build_settings::kVersion;
}

void SelfUpdata::start() {
    if (auto* p = updatePanel.get()) p->setActive(false);
    eng::Ref<SelfUpdata> self(this);
    onClick(cancelButton.get(), self, &SelfUpdata::OnCancelButtonClicked);
    onClick(reloadButton.get(), self, &SelfUpdata::OnReloadButtonClicked);
    onClick(更新.get(), self, &SelfUpdata::OnUpdateButtonClicked);
    // Without a version page the panel would wait for ever: it only opens when asked.
    if (!是否显示过 && configured()) {
        StartUpdateCheck();
        // Static, so the automatic check runs once for all instances until resetStatics; a build
        // without a version page leaves it false.
        是否显示过 = true;
    }
}

void SelfUpdata::StartUpdateCheck() {
    if (!configured()) {
        场景间持续存在::ShowNote(kNoCheck);
        return;
    }
    if (auto* p = updatePanel.get()) p->setActive(true);
    StaticThingsManagement::打开二级界面 = true;
    setText(kConnecting);
    connectionTimer = 0;
    isConnecting = true;
    isUrlContentReady = false;
    urlContent.clear();
    // Ties the request to this check. If both numbers become 4 and a cancel raises generation_ to
    // 5, the request still says 4 and its result no longer matches.
    requestGeneration_ = ++generation_;
    // Replacing the request drops the older one without waiting for it.
    getUrlThread = std::make_unique<eng::net::HttpGet>(url, timeoutSeconds);
}

void SelfUpdata::update() {
    if (getUrlThread && getUrlThread->done()) {
        if (requestGeneration_ == generation_) {
            const auto& r = getUrlThread->result();
            if (!r.ok) eng::log::warn(fmt::format("Update check failed: {0}", r.error));
            // A failed request leaves an empty body, which evaluateVersionPage reports as a
            // time-out when the network is reachable.
            urlContent = r.ok ? r.body : std::string();
            isConnecting = false;
            isUrlContentReady = true;
        }
        getUrlThread.reset();
    }
    if (isConnecting) {
        connectionTimer += static_cast<float>(world().clock().deltaTime());
        // kConnecting already ends in one dot, so the label cycles through one, two and three
        // dots, a step every 0.3 s. Any other text matches no branch and stays.
        if (connectionTimer >= 0.3f) {
            const std::string now = text();
            const std::string base = kConnecting;
            if (now == base)
                setText(base + ".");
            else if (now == base + ".")
                setText(base + "..");
            else if (now == base + "..")
                setText(base);
            connectionTimer = 0;
        }
    }
    if (isUrlContentReady) {
        GetHtmlStr();
        isUrlContentReady = false;
    }
}

void SelfUpdata::GetHtmlStr() {
    const std::string shown =
        progress::evaluateVersionPage(urlContent, appVersion, networkReachable(url));
    // Parsed again only to fill the two fields; a malformed page leaves the values of an earlier
    // check in them.
    if (auto page = progress::parseVersionPage(eng::utf8::sanitize(urlContent))) {
        urlVersion = page->version;
        urlAnnouncement = page->announcement;
    }
    setText(shown);
}

void SelfUpdata::OnCancelButtonClicked() {
    if (auto* p = updatePanel.get()) p->setActive(false);
    StaticThingsManagement::打开二级界面 = false;
    ++generation_;  // whatever is still on its way is stale now
    getUrlThread.reset();
    isConnecting = false;
    isUrlContentReady = false;
}

void SelfUpdata::OnReloadButtonClicked() { StartUpdateCheck(); }

// Leaves a running check alone: the animation does not touch the new text, but an arriving result
// replaces it.
void SelfUpdata::OnUpdateButtonClicked() {
    if (!eng::net::isWebAddress(makerUrl)) {
        setText(kNoUpdatePage);
        return;
    }
    if (!eng::net::openInBrowser(makerUrl)) eng::log::warn("无法打开浏览器");
    setText(kOpening);
}

void SelfUpdata::setText(const std::string& t) {
    if (auto* o = updateText.get())
        if (auto* l = o->getComponent<eng::Label>()) l->text = t;
}

std::string SelfUpdata::text() const {
    if (auto* o = updateText.get())
        if (auto* l = o->getComponent<eng::Label>()) return l->text;
    return {};
}

void UpdateCheckButton::start() {
    if (auto* b = gameObject().getComponent<eng::Button>()) {
        eng::Ref<UpdateCheckButton> self(this);
        b->onClick.add([self] {
            if (auto* s = self.get()) s->act();
        });
    }
}

void UpdateCheckButton::act() {
    auto* check = world().findObjectOfType<SelfUpdata>();
    if (!check || !check->configured()) {
        场景间持续存在::ShowNote(SelfUpdata::kNoCheck);
        return;
    }
    check->StartUpdateCheck();
}

LAWN_COMPONENT(SelfUpdata)
LAWN_COMPONENT(UpdateCheckButton)
