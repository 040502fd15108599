/*
 * Collects the flags under this object and moves each one between its resting height and a raised
 * one. awake() walks two levels of children and records every flag's starting y, which update()
 * uses as its base each frame, so a flag can rise and sink again without drifting.
 */
#include "zombies/flag_markers.h"

#include <algorithm>

#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/world.h"

void FlagMarkers::awake() {
    // Children are the sets per wave count (hidden until the spawner picks one), their
    // children the flags.
    marks_.clear();
    for (size_t i = 0; i < gameObject().childCount(); ++i) {
        auto* set = gameObject().child(i);
        for (size_t k = 0; k < set->childCount(); ++k)
            if (auto* rt = set->child(k)->getComponent<eng::RectTransform>())
                marks_.push_back(
                    {eng::Ref<eng::GameObject>(set->child(k)), rt->anchoredPosition.y});
    }
}

void FlagMarkers::update() {
    auto* s = slider ? slider->getComponent<eng::Slider>() : nullptr;
    if (!s) return;
    // At the default 24 units per second, a frame of 0.05 s moves a flag by 1.2, so a rise of 6
    // takes about 0.25 s.
    const float step = riseSpeed * static_cast<float>(world().clock().deltaTime());
    for (auto& m : marks_) {
        auto* flag = m.flag.get();
        if (!flag || !flag->activeInHierarchy()) continue;
        auto* rt = flag->getComponent<eng::RectTransform>();
        const float target = m.restY + (passed(rt->anchorMin.x, s->value()) ? riseHeight : 0);
        float& y = rt->anchoredPosition.y;
        // The clamp to the target stops a long frame from overshooting.
        y = y < target ? std::min(y + step, target) : std::max(y - step, target);
    }
}

LAWN_COMPONENT(FlagMarkers)
