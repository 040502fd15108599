#pragma once
// The almanac's buttons: which almanac to open, which group to show, and a picture that takes
// the pointer only on its opaque pixels.
#include "frontend/level_catalogue.h"
#include "frontend/scene_actions.h"
#include "platform/objects.h"
#include "platform/ui.h"

class ChooseIlustratedTypeButton : public ButtonAction {
  public:
    static constexpr const char* kScene = "Illustrated";
    ::图鉴模式 图鉴导出种类 = ::图鉴模式::植物图鉴;
    void act() override { OnButtonClick(); }
    void OnButtonClick();
    template <class B>
    static void describe(B& b) {
        b.field("图鉴导出种类", &ChooseIlustratedTypeButton::图鉴导出种类)
            .op("OnButtonClick", &ChooseIlustratedTypeButton::OnButtonClick);
    }
};

// A world button (its collision area takes the press) that switches the card browser's group.
class GroupBotton : public eng::Component {
  public:
    static constexpr const char* kBrowser = "CardFatherObject";
    int groupCount = 0;
    void onPointerDown() override;
    template <class B>
    static void describe(B& b) {
        b.field("groupCount", &GroupBotton::groupCount);
    }
};

class AlphaHitTestImage : public eng::Image {
  public:
    float alphaThreshold = 0.1f;
    bool hitTest(eng::Vec2 point, const eng::Rect& rect) const override;
    // The rectangle the picture covers inside `rect` (smaller when it keeps its aspect).
    eng::Rect pictureRect(const eng::Rect& rect) const;
    // Alpha at (u, v) of the picture, v from its bottom, blended from the four nearest pixels.
    float bilinearAlpha(eng::Vec2 uv) const;
    template <class B>
    static void describe(B& b) {
        Image::describe(b);
        b.field("alphaThreshold", &AlphaHitTestImage::alphaThreshold);
    }
};

// Opens or closes the main menu's choice of almanac (plants or walkers).
class AlmanacPanelSwitch : public ButtonAction {
  public:
    eng::Ref<eng::GameObject> panel;
    bool open = true;
    void act() override;
    template <class B>
    static void describe(B& b) {
        b.field("panel", &AlmanacPanelSwitch::panel).field("open", &AlmanacPanelSwitch::open);
    }
};
