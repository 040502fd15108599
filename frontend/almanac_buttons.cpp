/*
 * Handles the almanac's pointer input: one button stores a mode and loads a scene, another changes
 * the card browser's group, and a switch opens or closes a panel. The flag the switch sets is the
 * one the group button tests, so groups stay put while the panel is open. Separately, an image
 * decides from its picture's alpha whether a point hits it.
 */
#include "frontend/almanac_buttons.h"

#include <algorithm>
#include <cmath>

#include "battle/static_things.h"
#include "frontend/card_father_object.h"
#include "platform/render.h"
#include "platform/templates.h"
#include "platform/world.h"

void ChooseIlustratedTypeButton::OnButtonClick() {
    // Kept outside this component, so the choice survives the change of scene.
    关卡返回代码::图鉴模式 = 图鉴导出种类;
    world().loadScene(kScene);
}

void GroupBotton::onPointerDown() {
    if (StaticThingsManagement::打开二级界面) return;
    auto* browser = world().find(kBrowser);
    if (auto* b = browser ? browser->getComponent<CardFatherObject>() : nullptr)
        b->ChangeGroup(groupCount);
}

eng::Rect AlphaHitTestImage::pictureRect(const eng::Rect& r) const {
    if (!preserveAspect) return r;
    const eng::Vec2 nat = eng::spriteNaturalSize(shownSprite());
    if (nat.x <= 0 || nat.y <= 0) return r;
    // The largest scale that fits both ways: a 100 by 50 picture in a 200 by 200 rectangle doubles
    // to 200 by 100, centred with 50 free above and below.
    const float s = std::min(r.w / nat.x, r.h / nat.y);
    const float w = nat.x * s, h = nat.y * s;
    return {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
}

float AlphaHitTestImage::bilinearAlpha(eng::Vec2 uv) const {
    const eng::Vec2 nat = eng::spriteNaturalSize(shownSprite());
    const int w = std::max(1, static_cast<int>(std::ceil(nat.x)));
    const int h = std::max(1, static_cast<int>(std::ceil(nat.y)));
    // Pixel centres sit at half steps; rows counted from the top as the sampler wants.
    const float px = uv.x * static_cast<float>(w) - 0.5f;
    const float py = (1 - uv.y) * static_cast<float>(h) - 0.5f;
    const int x0 = static_cast<int>(std::floor(px)), y0 = static_cast<int>(std::floor(py));
    const float fx = px - static_cast<float>(x0), fy = py - static_cast<float>(y0);
    auto at = [&](int x, int y) {
        // Neighbours past the edge repeat the border pixel: at u = 0, px is -0.5 and x0 is -1,
        // which reads column 0.
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return eng::spriteAlphaAt(shownSprite(),
                                  {(static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                                   (static_cast<float>(y) + 0.5f) / static_cast<float>(h)});
    };
    const float top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
    const float bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

bool AlphaHitTestImage::hitTest(eng::Vec2 point, const eng::Rect& rect) const {
    if (!raycastTarget) return false;
    // With no threshold the whole rectangle counts, even without a picture, so this comes before
    // the picture tests.
    if (alphaThreshold <= 0) return true;
    if (shownSprite().empty() || eng::spriteNaturalSize(shownSprite()).x <= 0) return false;
    const eng::Rect r = pictureRect(rect);
    // Guards the divisions below.
    if (r.w <= 0 || r.h <= 0) return false;
    const float u = (point.x - r.x) / r.w;
    const float v = (point.y - r.y) / r.h;
    // Points in the free margin around a fitted picture miss.
    if (v > 1 || u < 0 || u > 1 || v < 0) return false;
    return bilinearAlpha({u, v}) >= alphaThreshold;
}

void AlmanacPanelSwitch::act() {
    // Without a panel the flag is left alone too, so the menu is not blocked by something that
    // never opened.
    if (!panel) return;
    panel->setActive(open);
    // While it is open the menu's world entries under it ignore the pointer.
    StaticThingsManagement::打开二级界面 = open;
}

LAWN_COMPONENT(ChooseIlustratedTypeButton)
LAWN_COMPONENT(GroupBotton)
LAWN_COMPONENT(AlphaHitTestImage)
LAWN_COMPONENT(AlmanacPanelSwitch)
