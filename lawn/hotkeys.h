#pragma once
// Battle keys: 1 shovel, 2 glove, 3 hit-point labels, Escape the settings panel.
#include "platform/objects.h"

class 快捷键 : public eng::Component {
  public:
    eng::Ref<eng::GameObject> Shovel;
    eng::Ref<eng::GameObject> Glove;
    eng::Ref<eng::GameObject> UI控制器;  // the settings panel's controller

    void update() override;
    void 切换血量显示();

    template <class B>
    static void describe(B& b) {
        b.field("Shovel", &快捷键::Shovel)
            .field("Glove", &快捷键::Glove)
            .field("UI控制器", &快捷键::UI控制器)
            .op("切换血量显示", &快捷键::切换血量显示);
    }
};
