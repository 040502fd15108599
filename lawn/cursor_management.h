#pragma once
// The game's own pointer pictures: the plain arrow and the pointing hand over menu buttons.
// The platform has no hook for the system pointer's image, so the chosen picture is drawn on
// the topmost canvas at the pointer, and hidden while a tool stands in for the pointer.
#include <array>
#include <string>

#include "platform/objects.h"
#include "platform/ui.h"

class CursorManagement : public eng::Component {
  public:
    static constexpr const char* kDefault = "Sprites/Cursors/CursorDefault";
    static constexpr const char* kClick = "Sprites/Cursors/CursorClick";

    static inline eng::Ref<CursorManagement> instance;
    static inline std::array<std::string, 2> 光标{};
    static inline int current = 0;
    static inline bool visible = true;

    eng::Ref<eng::GameObject> image;  // carries the eng::Image drawn at the pointer

    void awake() override;
    void onDestroy() override;
    void lateUpdate() override;

    static void 切换光标(int i);
    // The tools hide the pointer while they follow it.
    static void setVisible(bool on);
    static void resetStatics() {
        instance.reset();
        光标 = {};
        current = 0;
        visible = true;
    }

    template <class B>
    static void describe(B& b) {
        b.field("image", &CursorManagement::image);
    }

  private:
    void refresh();
};
