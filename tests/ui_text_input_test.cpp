// Text fields: Chinese through the platform's text events, composition, whole-character editing,
// UTF-16 limits and bad bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_support.h"

using namespace eng;
using ui_test::UiTest;

TEST(Utf8, CountsAndCutsWholeCharacters) {
    struct Case {
        std::string s;
        size_t codePoints, utf16;
    };
    const Case cases[] = {
        {"", 0, 0},         {"Player", 6, 6}, {"存档名称不能超过", 8, 8},
        {"a😀b", 3, 4},       // beyond U+FFFF: two UTF-16 units
        {"\xe5\xad", 2, 2},  // a cut-off character: each stray byte is one replacement
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(utf8::length(c.s), c.codePoints);
        EXPECT_EQ(utf16Length(c.s), c.utf16);
    }
    EXPECT_EQ(utf8::truncateUtf16("ab😀😀", 5), "ab😀");  // the second emoji would need 6
    EXPECT_EQ(utf8::truncateUtf16("ab😀😀", 3), "ab");
    EXPECT_EQ(utf8::truncateUtf16("草坪保卫战", 3), "草坪保");
    EXPECT_EQ(utf8::sanitize("a\xff\xc0\xafz"), "a\uFFFD\uFFFD\uFFFDz");  // stray and overlong
    EXPECT_EQ(utf8::sanitize("\xed\xa0\x80"), "\uFFFD\uFFFD\uFFFD");      // a lone surrogate
    EXPECT_EQ(utf8::sanitize("植物\uFFFD"), "植物\uFFFD");
}

class TextInputTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        auto* o = box("Name", {100, 100}, {600, 80});
        o->addComponent<Image>();
        field = o->addComponent<TextInput>();
        field->onValueChanged.add([this](const std::string& s) { changes.push_back(s); });
        field->onSubmit.add([this](const std::string& s) { submitted.push_back(s); });
        field->onEndEdit.add([this](const std::string& s) { ended.push_back(s); });
    }
    void backspace() { key(Key::Backspace); }
    TextInput* field = nullptr;
    std::vector<std::string> changes, submitted, ended;
};

TEST_F(TextInputTest, ChineseArrivesThroughTextEventsWithItsCompositionShown) {
    text("不该进来");  // not focused yet: ignored
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(textinput::active());

    click({300, 140});
    ASSERT_TRUE(field->focused());
    EXPECT_TRUE(textinput::active());
    text("草坪");
    text("bao'wei", true);  // the input method is still composing
    EXPECT_EQ(field->text(), "草坪");
    EXPECT_EQ(field->composition(), "bao'wei");
    key(Key::Backspace);  // the input method's own key while composing
    EXPECT_EQ(field->text(), "草坪");
    text("保卫战");
    EXPECT_EQ(field->text(), "草坪保卫战");
    EXPECT_EQ(field->composition(), "");
    EXPECT_EQ(field->caret(), 5u);

    backspace();  // a three-byte character goes whole
    EXPECT_EQ(field->text(), "草坪保卫");
    key(Key::Left);
    key(Key::Left);
    backspace();
    EXPECT_EQ(field->text(), "草保卫");
    EXPECT_EQ(field->caret(), 1u);
    key(Key::Delete);
    EXPECT_EQ(field->text(), "草卫");
    key(Key::Home);
    backspace();  // nothing before the caret
    EXPECT_EQ(field->text(), "草卫");
    EXPECT_EQ(changes,
              (std::vector<std::string>{"草坪", "草坪保卫战", "草坪保卫", "草保卫", "草卫"}));

    key(Key::Enter);
    EXPECT_EQ(submitted, (std::vector<std::string>{"草卫"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"草卫"}));
    EXPECT_FALSE(field->focused());
    EXPECT_FALSE(textinput::active());
}

TEST_F(TextInputTest, LimitCountsUtf16UnitsAndNeverSplitsACharacter) {
    field->characterLimit = 10;
    click({300, 140});
    text("存档名称不能超过");  // 8
    text("十个字");            // only two more fit
    EXPECT_EQ(field->text(), "存档名称不能超过十个");
    EXPECT_EQ(utf16Length(field->text()), 10u);
    text("再");
    EXPECT_EQ(field->text(), "存档名称不能超过十个");

    backspace();
    text("😀");  // needs two units, one is free
    EXPECT_EQ(field->text(), "存档名称不能超过十");
    backspace();
    text("😀");
    EXPECT_EQ(field->text(), "存档名称不能超过😀");
    backspace();  // a four-byte character goes whole too
    EXPECT_EQ(field->text(), "存档名称不能超过");

    // Text set by code obeys the same limit.
    field->setText("一二三四五六七八九十十一");
    EXPECT_EQ(field->text(), "一二三四五六七八九十");
}

TEST_F(TextInputTest, AnyBytesBecomeValidTextAndSelectionsEditAsOne) {
    click({300, 140});
    text("a\xe5\xad");  // a character cut in half by a broken sender
    text(
        "\xff"
        "b\n");
    EXPECT_EQ(field->text(), "a\uFFFD\uFFFD\uFFFDb");
    EXPECT_EQ(utf8::sanitize(field->text()), field->text());

    // Shift+Left selects, typing replaces the selection, Ctrl+A and Backspace clear all.
    field->setText("植物大战");
    key(Key::End);
    InputEvent shiftDown;
    shiftDown.kind = InputEvent::Kind::KeyDown;
    shiftDown.key = Key::LeftShift;
    world->input().feed(shiftDown);
    key(Key::Left);
    key(Key::Left);
    InputEvent shiftUp = shiftDown;
    shiftUp.kind = InputEvent::Kind::KeyUp;
    world->input().feed(shiftUp);
    text("保卫");
    EXPECT_EQ(field->text(), "植物保卫");
    InputEvent ctrl;
    ctrl.kind = InputEvent::Kind::KeyDown;
    ctrl.key = Key::LeftCtrl;
    world->input().feed(ctrl);
    key(Key::A);
    backspace();
    EXPECT_EQ(field->text(), "");

    // A click elsewhere ends the edit.
    click({1500, 900});
    EXPECT_FALSE(field->focused());
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(TextInputTest, PressPutsTheCaretBetweenTheCharactersUnderThePointer) {
    field->setText("草坪保卫战");
    auto out = createSoftwareCanvas(1920, 1080);
    ASSERT_TRUE(out);
    drawWorld(*world, out->painter());  // the field learns where its characters are
    TextStyle st;
    st.sizePx = field->fontSize;
    st.wrap = false;
    st.rich = false;
    float two = out->painter().measureText("草坪", st, 0).x;
    ASSERT_GT(two, 20);
    click({100 + field->padding + two + 3, 140});
    EXPECT_EQ(field->caret(), 2u);
    text("的");
    EXPECT_EQ(field->text(), "草坪的保卫战");
    drawWorld(*world, out->painter());
    click({100 + 2, 140});  // left of the first character
    EXPECT_EQ(field->caret(), 0u);
}
