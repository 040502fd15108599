#pragma once
// A clickable world object that loads a scene: lights up under the pointer, dims while held,
// and loads `scene` when released over it. A `back` link returns to the scene the player came
// from (the about page is opened from the title and from the menu), `scene` when that is unknown.
#include <string>

#include "platform/objects.h"

namespace frontend {

class SceneLink : public eng::Component {
  public:
    std::string scene;
    bool back = false;
    // The scene last left through a link or a scene button.
    static inline std::string cameFrom;
    static void resetStatics() { cameFrom.clear(); }
    static void leaving(const std::string& sceneName) { cameFrom = sceneName; }
    eng::Color hoverTint{1.15f, 1.15f, 1.0f, 1};
    eng::Color pressTint{0.8f, 0.8f, 0.8f, 1};

    void onPointerEnter() override;
    void onPointerExit() override;
    void onPointerDown() override;
    void onPointerUp() override;

    template <class B>
    static void describe(B& b) {
        b.field("scene", &SceneLink::scene)
            .field("back", &SceneLink::back)
            .field("hoverTint", &SceneLink::hoverTint)
            .field("pressTint", &SceneLink::pressTint);
    }

  private:
    void tint(eng::Color c);
    bool over_ = false;
    bool held_ = false;
};

}  // namespace frontend
