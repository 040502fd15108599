#pragma once
// The glove taken from its slot in the HUD: a press on a plant picks it up, a press on a free
// cell puts it down there (the cells do both), and the slot then cools down.
#include "lawn/pointer_tool.h"
#include "platform/objects.h"
#include "platform/render.h"

class GloveUI倒计时;

class Glove : public PointerTool {
  public:
    eng::Ref<eng::GameObject> gloveUI;   // the slot in the HUD
    eng::Ref<eng::GameObject> GloveUI;   // carries the GloveUI倒计时
    eng::Ref<eng::GameObject> 抓取图像;  // picture of the held plant
    eng::Ref<eng::SpriteRenderer> 图像组件;

    void awake() override;
    void update() override;
    void clickGlove();
    void 取消();
    GloveUI倒计时* cooldown() const;

    template <class B>
    static void describe(B& b) {
        b.field("gloveUI", &Glove::gloveUI)
            .field("GloveUI", &Glove::GloveUI)
            .field("抓取图像", &Glove::抓取图像)
            .op("clickGlove", &Glove::clickGlove)
            .op("取消", &Glove::取消);
    }

  private:
    void clearHeldImage();
};

// The glove's slot: a press on its button takes the glove out or puts it back.
class GloveSlot : public eng::Component {
  public:
    eng::Ref<eng::GameObject> glove;
    void awake() override;
    template <class B>
    static void describe(B& b) {
        b.field("glove", &GloveSlot::glove);
    }
};
