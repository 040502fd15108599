// The widget showcase scene's wiring: every widget reports into the status line, the display
// controls act on the window, and the save list is built in code as the game's lists are.
#include <cstdio>

#include "platform/display.h"
#include "platform/templates.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace eng {
namespace {

// Wires the scene's widgets once in start(), by path below its own object. A missing widget leaves
// out only its own wiring, because the lookups pass null through. After that the listeners do the
// work, and update() drives just the cooldown shade and the window size label.
class WidgetDemo : public Component {
  public:
    int rows = 12;

    void start() override {
        GameObject& root = gameObject();
        status_ = label(root.find("Status/Text"));
        size_ = label(root.find("Right/WindowSize"));
        cooldown_ = image(root.find("Left/Card/Cooldown"));

        if (auto* b = button(root.find("Left/Play")))
            b->onClick.add(
                [this] { say("点击了「开始游戏」，第 " + std::to_string(++clicks_) + " 次"); });
        if (auto* t = root.find("Left/Fullscreen")) {
            if (auto* tg = t->getComponent<Toggle>()) {
                // The toggle takes the display's present state before the listener is attached, so
                // opening the scene neither sets the mode again nor writes a status line.
                tg->setIsOnWithoutNotify(display().fullscreen());
                tg->onValueChanged.add([this](bool on) {
                    display().setFullscreen(on);
                    say(on ? "全屏显示：开" : "全屏显示：关");
                });
            }
        }
        // The cast cuts off decimals, so half is added to round: 0.296 becomes 30.1 and shows as
        // 30%.
        slider(root.find("Left/Volume"), root.find("Left/VolumeValue"),
               [](float v) { return std::to_string(int(v * 100 + 0.5f)) + "%"; });
        // Shows the whole part only: 2.9 reads as 2.
        slider(root.find("Left/Difficulty"), root.find("Left/DifficultyValue"),
               [](float v) { return std::to_string(int(v)); });
        slider(root.find("Left/Speed"), root.find("Left/SpeedValue"), [](float v) {
            // snprintf never writes past these 16 bytes. A text such as 1.5× needs six, as the
            // sign takes two in UTF-8 and the terminator one.
            char buf[16];
            std::snprintf(buf, sizeof buf, "%.1f×", v);
            return std::string(buf);
        });

        GameObject* dialog = root.find("Dialog");
        if (auto* b = button(root.find("Left/OpenDialog")))
            b->onClick.add([this, d = Ref<GameObject>(dialog)] {
                if (d) d->setActive(true);
                say("打开了对话框");
            });
        if (auto* b = button(root.find("Dialog/Box/Ok")))
            b->onClick.add([this, d = Ref<GameObject>(dialog)] {
                if (d) d->setActive(false);
                say("关闭了对话框");
            });

        if (auto* b = button(root.find("Left/Glide"))) {
            // The leaf is held by handle and its transform looked up at each click, so a click
            // after the leaf is gone does nothing.
            b->onClick.add([this, leaf = Ref<GameObject>(root.find("Left/Card/Leaf"))] {
                auto* rt = leaf ? leaf->getComponent<RectTransform>() : nullptr;
                if (!rt) return;
                // Flips on each click, even in mid-glide, so the next move heads for the other
                // end: x 420, then 0, then 420. The height is whatever it is at the click.
                away_ = !away_;
                tween::moveAnchoredTo(*rt, {away_ ? 420.f : 0.f, rt->anchoredPosition.y}, 0.6,
                                      tween::Ease::InOutQuad);
                say("树叶滑动中");
            });
        }

        if (auto* d = dropdown(root.find("Right/Resolution"))) {
            // Kept in a member because the listener gets only an index. The names are added in the
            // same order, so option i is resolutions_[i].
            resolutions_ = display().resolutions();
            std::vector<std::string> names;
            int current = 0;
            for (size_t i = 0; i < resolutions_.size(); ++i) {
                auto r = resolutions_[i];
                names.push_back(std::to_string(r.width) + " × " + std::to_string(r.height));
                // If no entry equals the current resolution, index 0 stays chosen.
                if (r == display().current()) current = int(i);
            }
            d->setOptions(names);
            d->setValueWithoutNotify(current);
            d->onValueChanged.add([this, ref = Ref<Dropdown>(d)](int i) {
                if (i < 0 || i >= int(resolutions_.size())) return;
                display().setResolution(resolutions_[i], display().fullscreen());
                say("分辨率：" + ref->selectedText());
            });
        }

        if (auto* in = input(root.find("Right/Code"))) {
            Label* count = label(root.find("Right/CodeCount"));
            // One function serves the first display and every later change. The limit is copied
            // now, so changing characterLimit afterwards does not alter the count shown.
            // Characters beyond U+FFFF add two.
            auto show = [count, limit = in->characterLimit](const std::string& s) {
                if (count)
                    count->text = std::to_string(utf16Length(s)) + "/" + std::to_string(limit);
            };
            show(in->text());
            in->onValueChanged.add(show);
            in->onSubmit.add([this](const std::string& s) { say("兑换码：" + s); });
        }

        buildSaveList(root.find("Right/Saves"));
    }

    void update() override {
        if (cooldown_) {
            // A seed card's cooldown: the shade drains over three seconds, then refills.
            phase_ += world().clock().deltaTime() / 3.0;
            // Subtracting one instead of resetting to zero keeps the overshoot, so the cycle does
            // not drift: 1.004 goes on from 0.004.
            if (phase_ >= 1) phase_ -= 1;
            // The shade is what remains of the wait: at phase 0.25 it still covers 0.75.
            cooldown_->fillAmount = float(1 - phase_);
        }
        if (size_) {
            Vec2 s = display().windowSize();
            // The text is built again only when the size differs from the one last shown, not on
            // every frame.
            if (!(s == shownSize_)) {
                shownSize_ = s;
                size_->text =
                    "窗口大小：" + std::to_string(int(s.x)) + " × " + std::to_string(int(s.y));
            }
        }
    }

    template <class B>
    static void describe(B& b) {
        b.field("rows", &WidgetDemo::rows);
    }

  private:
    // These lookups accept null, so the result of find() can be passed in unchecked; the caller
    // tests one pointer for both a missing object and a missing component.
    static Label* label(GameObject* o) { return o ? o->getComponent<Label>() : nullptr; }
    static Image* image(GameObject* o) { return o ? o->getComponent<Image>() : nullptr; }
    static Button* button(GameObject* o) { return o ? o->getComponent<Button>() : nullptr; }
    static Dropdown* dropdown(GameObject* o) { return o ? o->getComponent<Dropdown>() : nullptr; }
    static TextInput* input(GameObject* o) { return o ? o->getComponent<TextInput>() : nullptr; }

    void say(const std::string& s) {
        if (status_) status_->text = s;
    }

    // Shows the slider's present value, then keeps the label and the status line in step with it.
    // The label is optional, the slider is not. The formatter and the object's name are copied
    // into the listener, as both are gone when this returns or may change later.
    template <class F>
    void slider(GameObject* o, GameObject* valueLabel, F text) {
        auto* s = o ? o->getComponent<Slider>() : nullptr;
        Label* l = label(valueLabel);
        if (!s) return;
        if (l) l->text = text(s->value());
        s->onValueChanged.add([this, l, text, name = o->name()](float v) {
            if (l) l->text = text(v);
            say(name + "：" + text(v));
        });
    }

    // Builds the rows under the scroll view's content, and does nothing without one. It never
    // removes old rows, so a second call would add a second set.
    void buildSaveList(GameObject* view) {
        auto* sv = view ? view->getComponent<ScrollView>() : nullptr;
        GameObject* content = sv ? sv->content.get() : nullptr;
        if (!content) return;
        constexpr float kRow = 76;
        for (int i = 0; i < rows; ++i) {
            GameObject* row = world().createObject("Row" + std::to_string(i + 1), content);
            auto* rt = row->addComponent<RectTransform>();
            rt->anchorMin = {0, 1};
            rt->anchorMax = {1, 1};
            rt->pivot = {0.5f, 1};
            // Rows hang down from the top edge, 76 apart with 66 of height and a gap of 10: row 0
            // sits at -8, row 2 at -160.
            rt->anchoredPosition = {0, -8 - kRow * float(i)};
            rt->sizeDelta = {-24, kRow - 10};
            auto* img = row->addComponent<Image>();
            img->sprite = i % 2 ? "Sprites/UI/ButtonPlank" : "Sprites/UI/ButtonWood";
            img->type = Image::Type::Sliced;
            img->border = 40;
            img->sliceScale = 0.7f;
            auto* b = row->addComponent<Button>();
            std::string name = "存档 " + std::to_string(i + 1);
            // The name is copied, because the local string ends with this pass of the loop.
            b->onClick.add([this, name] { say("选择了" + name); });
            GameObject* text = world().createObject("Text", row);
            auto* trt = text->addComponent<RectTransform>();
            trt->anchorMin = {0, 0};
            trt->anchorMax = {1, 1};
            trt->sizeDelta = {-40, 0};
            auto* l = text->addComponent<Label>();
            l->text = name;
            l->fontSize = 30;
            l->align = TextStyle::Align::Center;
            l->color = {1, 0.97f, 0.88f, 1};
        }
        // The content's height follows its rows, as the game's lists set it.
        content->getComponent<RectTransform>()->setHeight(8 + kRow * float(rows));
    }

    // Looked up once in start(); null where the scene lacks the object, so each use tests first.
    Label* status_ = nullptr;
    Label* size_ = nullptr;
    Image* cooldown_ = nullptr;
    std::vector<Resolution> resolutions_;
    Vec2 shownSize_{};
    double phase_ = 0;
    int clicks_ = 0;
    bool away_ = false;
};

}  // namespace

LAWN_COMPONENT(WidgetDemo)

}  // namespace eng
