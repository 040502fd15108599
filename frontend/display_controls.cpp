#include "frontend/display_controls.h"

#include "lawn/cursor_management.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "platform/world.h"

// --- resolution ---

void ResolutionSwitcher::start() {
    const auto now = eng::display().current();
    for (size_t i = 0; i < resolutions.size(); ++i)
        if (resolutions[i] == now) {
            currentResolutionIndex = static_cast<int>(i);
            break;
        }
    if (auto* b = resolutionButton ? resolutionButton->getComponent<eng::Button>() : nullptr) {
        eng::Ref<ResolutionSwitcher> self(this);
        b->onClick.add([self] {
            if (auto* s = self.get()) s->ChangeResolution();
        });
    }
    UpdateResolutionText();
}

void ResolutionSwitcher::update() {
    // A window manager may give another size than asked, and only a frame later.
    if (eng::display().current() != lastShown_) UpdateResolutionText();
}

void ResolutionSwitcher::UpdateResolutionText() {
    // The size the platform really gave, which is the asked entry unless the screen refused it.
    lastShown_ = eng::display().current();
    shown_ = fmt::format("当前分辨率: {0}x{1}", lastShown_.width, lastShown_.height);
    if (auto* l = resolutionText ? resolutionText->getComponent<eng::Label>() : nullptr)
        l->text = shown_;
}

void ResolutionSwitcher::ChangeResolution() {
    if (resolutions.empty()) return;
    currentResolutionIndex = (currentResolutionIndex + 1) % static_cast<int>(resolutions.size());
    SetResolution(currentResolutionIndex);
    UpdateResolutionText();
}

void ResolutionSwitcher::SetResolution(int index) {
    if (index < 0 || index >= static_cast<int>(resolutions.size())) return;
    eng::display().setResolution(resolutions[index], eng::display().fullscreen());
}

// --- full screen ---

void FullscreenToggle::update() {
    if (eng::textinput::active()) return;  // F typed into a name field is a letter
    if (!world().input().keyDown(eng::Key::F)) return;
    // The scene's own toggle and the one that crosses scenes may both hear the key.
    static uint64_t handledFrame = ~0ull;
    if (handledFrame == world().clock().frameCount()) return;
    handledFrame = world().clock().frameCount();
    ToggleFullscreen();
}

void FullscreenToggle::ToggleFullscreen() {
    auto& d = eng::display();
    if (d.fullscreen()) {
        d.setFullscreen(false);
        eng::log::info("切换为窗口模式");
    } else {
        d.setFullscreen(true);
        eng::log::info("切换为全屏模式");
    }
}

// --- sliding bars ---

void MotionPanel::update() {
    if (!moving || done_) return;
    auto* rect = getComponent<eng::RectTransform>();
    if (!rect) return;
    const float dt = static_cast<float>(world().clock().deltaTime());
    float y = rect->anchoredPosition.y;
    if (direction == Direction::Up) {
        y += 400 * dt;
        done_ = y >= 0;
    } else {
        y -= 350 * dt;
        done_ = y <= 0;
    }
    rect->anchoredPosition = {0, done_ ? 0 : y};
}

// --- shaped button ---

void PicoButton::awake() {
    eng::Button::awake();
    eng::Ref<PicoButton> self(this);
    onClick.add([self] {
        if (auto* s = self.get()) s->refreshLook();
    });
}

void PicoButton::uiPointerEnter() {
    CursorManagement::切换光标(1);
    refreshLook();
}

void PicoButton::uiPointerExit() {
    CursorManagement::切换光标(0);
    refreshLook();
}

bool PicoButton::acceptsPoint(eng::Vec2 point, const eng::Rect& rect) const {
    auto* img = getComponent<eng::Image>();
    if (!img || img->shownSprite().empty() || rect.w <= 0 || rect.h <= 0) return true;
    // Fractions from the sprite's top-left; canvas y grows upwards.
    const eng::Vec2 frac{(point.x - rect.x) / rect.w, 1 - (point.y - rect.y) / rect.h};
    return eng::spriteAlphaAt(img->shownSprite(), frac) > alphaThreshold;
}

LAWN_COMPONENT(ResolutionSwitcher)
LAWN_COMPONENT(FullscreenToggle)
LAWN_COMPONENT(MotionPanel)
LAWN_COMPONENT(PicoButton)
