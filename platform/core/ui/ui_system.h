#pragma once
// The routing of a world's UI: pointer, focus and keyboard across its canvases.
#include <vector>

#include "platform/core/ui/canvas.h"
#include "platform/core/ui/dropdown.h"
#include "platform/core/ui/scroll_view.h"
#include "platform/core/ui/selectables.h"
#include "platform/core/ui/text_input.h"
#include "platform/input.h"
#include "platform/world.h"

namespace eng {

// The routing of one world's UI: pointer, focus and keyboard. Made by the first canvas.
class UiSystem : public WorldSystem {
  public:
    void beforeUpdate(World& w) override;
    // The topmost UI object under a screen point, or null; `blocked` tells a modal panel ate it.
    GameObject* raycast(World& w, Vec2 screenPx, bool* blocked = nullptr);
    Selectable* hovered() const { return hovered_.get(); }
    Selectable* focused() const { return focused_.get(); }
    TextInput* focusedInput() const { return focusedInput_.get(); }
    void setFocus(Selectable* s);
    void focusInput(TextInput* t);
    Dropdown* openDropdown() const { return openDropdown_.get(); }
    void setOpenDropdown(Dropdown* d) { openDropdown_ = Ref<Dropdown>(d); }

  private:
    struct Hit {
        Canvas* canvas = nullptr;
        int node = -1;
        bool blocked = false;
    };
    Hit find(World& w, Vec2 screenPx);
    void sortCanvases(World& w);
    void keyboard(World& w, Input& in);
    // The steps of one frame's pointer routing.
    void layOut(Vec2 screen);
    void setHover(Selectable* s);
    Dropdown* expandedList();  // the open list, if it still shows
    void routeToList(Dropdown& d, Input& in, Vec2 ptr);
    void routePointer(World& w, Input& in, Vec2 ptr);
    void press(const UiNode* node, Selectable* over, Vec2 ptr, Vec2 cp);
    void dragPressed(Selectable& p, Input& in, Vec2 ptr, Vec2 cp);
    void release(Selectable* over, Vec2 ptr, Vec2 cp);
    std::vector<Canvas*> canvases_;  // topmost first
    // What the last sort was made from, in the order of the live list: the same again needs no
    // new sort.
    struct SortedCanvas {
        Canvas* canvas;
        uint64_t serial;
        std::string layer;
        int order;
    };
    std::vector<SortedCanvas> sortedFrom_;
    size_t sortedLayers_ = 0;
    Ref<Selectable> hovered_, pressed_, focused_;
    Ref<TextInput> focusedInput_, pressedInput_;
    Ref<ScrollView> dragScroll_;
    Ref<Dropdown> openDropdown_;
    Vec2 pressAt_{};
    bool listTookPress_ = false;
};

}  // namespace eng
