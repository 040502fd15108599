#pragma once
// The glove's cooldown after a drop: a mask over the glove slot shrinks from full height to
// nothing while the slot ignores clicks.
#include "platform/objects.h"
#include "platform/ui.h"

class GloveUI倒计时 : public eng::Component {
  public:
    eng::Ref<eng::GameObject> glove;
    float 倒计时时长 = 5;
    eng::Ref<eng::GameObject> 倒计时遮罩;
    eng::Ref<eng::GameObject> 能否使用;
    eng::Ref<eng::RectTransform> 倒计时遮罩RectTransform;
    float 剩余倒计时 = 0;
    bool 冷却中 = false;
    float maskHeight = 60;  // the mask's full height, canvas units

    void awake() override;
    void update() override;
    void 启动冷却();
    void 重置冷却();

    template <class B>
    static void describe(B& b) {
        b.field("glove", &GloveUI倒计时::glove)
            .field("倒计时时长", &GloveUI倒计时::倒计时时长)
            .field("倒计时遮罩", &GloveUI倒计时::倒计时遮罩)
            .field("能否使用", &GloveUI倒计时::能否使用)
            .field("maskHeight", &GloveUI倒计时::maskHeight)
            .op("启动冷却", &GloveUI倒计时::启动冷却)
            .op("重置冷却", &GloveUI倒计时::重置冷却);
    }
};
