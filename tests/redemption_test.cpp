// The redemption box on the main menu: codes recorded per save slot under their progress
// number, and the build's developer access code.
#include <gtest/gtest.h>

#include "build_settings.h"
#include "frontend_fixture.h"
#include "progress/developer_switch.h"
#include "progress/redemption.h"

namespace {

// Works the redemption panel of the loaded login menu as a player would: type, confirm, read the
// answer. A redeemed code is stored as a completed level number in the current save slot, so the
// tests check LevelManagerStatic and switch slots as well as reading the box. The panel has to be
// opened from the menu button before redeem() is used.
class RedemptionTest : public frontend_testing::MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        ASSERT_TRUE(load("Login"));
        box = world->findObjectOfType<兑换码>(true);
        ASSERT_NE(box, nullptr);
        // Replaces the menu's own list, so the tests do not depend on the shipped codes. The first
        // entry has no reward; the second has one that turns developer mode on.
        box->redemptionCodes = {{401, "mowing", ""}, {402, "Tester", "开启开发者"}};
    }
    // Types into the real text box and presses the real confirm button.
    std::string redeem(const std::string& typed) {
        // The box writes its answer into the same field the code was typed in, so the text read
        // back after the click is the answer.
        auto* input = world->findIncludingInactive("RedeemPanel/Screen/Box/Input");
        input->getComponent<eng::TextInput>()->setText(typed);
        clickUi("RedeemPanel/Screen/Box/Confirm");
        return input->getComponent<eng::TextInput>()->text();
    }
    兑换码* box = nullptr;
};

TEST_F(RedemptionTest, TheMenuButtonOpensThePanelAndItsButtonClosesIt) {
    EXPECT_FALSE(shown("RedeemPanel/Screen"));
    clickUi("Canvas/BottomBar/Redeem");
    EXPECT_TRUE(shown("RedeemPanel/Screen"));
    EXPECT_TRUE(StaticThingsManagement::打开二级界面);
    EXPECT_EQ(redeem("mowing"), 兑换码::kRedeemed);
    // Typed into the focused box and sent with Enter, as a keyboard does.
    clickUi("RedeemPanel/Screen/Box/Input");
    auto* input = world->findIncludingInactive("RedeemPanel/Screen/Box/Input");
    // Clears the previous answer, so the field holds only what is typed next. The code is already
    // used, so reading kInvalid afterwards proves that Enter submitted it; otherwise the field
    // would still say "mowing".
    input->getComponent<eng::TextInput>()->setText("");
    for (eng::InputEvent e :
         {eng::InputEvent{eng::InputEvent::Kind::Text, {}, {}, {}, "mowing"},
          eng::InputEvent{eng::InputEvent::Kind::KeyDown, {}, {}, eng::Key::Enter, {}}})
        world->input().feed(e);
    frames(1);
    EXPECT_EQ(input->getComponent<eng::TextInput>()->text(), 兑换码::kInvalid);
    clickUi("RedeemPanel/Screen/Box/Close");
    EXPECT_FALSE(shown("RedeemPanel/Screen"));
    EXPECT_FALSE(StaticThingsManagement::打开二级界面);
}

TEST_F(RedemptionTest, ACodeCountsOncePerSlotAndAgainInAnother) {
    clickUi("Canvas/BottomBar/Redeem");
    // clang-format off
    struct Step { const char* typed; const char* answer; };
    // The order matters: the first step uses up the code, and the later ones run in the same slot.
    const Step steps[] = {
        {"mowing",  兑换码::kRedeemed},
        {"mowing",  兑换码::kInvalid},   // twice in one slot
        {"mowing ", 兑换码::kInvalid},   // a trailing blank is another text
        {"Mowing",  兑换码::kInvalid},   // case counts
        {"",        兑换码::kInvalid},
    };
    // clang-format on
    for (const auto& s : steps) EXPECT_EQ(redeem(s.typed), s.answer) << '"' << s.typed << '"';
    EXPECT_TRUE(LevelManagerStatic::IsLevelCompleted(401));
    EXPECT_TRUE(eng::log::contains("兑换成功"));
    EXPECT_TRUE(eng::log::contains(兑换码::kInvalid));

    LevelManagerStatic::CreateOrLoadSaveFile("Other");
    EXPECT_FALSE(LevelManagerStatic::IsLevelCompleted(401));
    EXPECT_EQ(redeem("mowing"), 兑换码::kRedeemed);
    // Going back shows that the first slot kept its own record while the other was in use.
    LevelManagerStatic::CreateOrLoadSaveFile("Player");
    EXPECT_EQ(redeem("mowing"), 兑换码::kInvalid);
}

TEST_F(RedemptionTest, ARedeemedCodeAbove300SurvivesTheSlotReset) {
    clickUi("Canvas/BottomBar/Redeem");
    EXPECT_EQ(redeem("mowing"), 兑换码::kRedeemed);
    // Level 5 is the control: the reset must clear it while leaving 401 alone.
    LevelManagerStatic::SetLevelCompleted(5);
    LevelManagerStatic::ResetAllLevelsToNotWin();
    EXPECT_FALSE(LevelManagerStatic::IsLevelCompleted(5));
    EXPECT_EQ(redeem("mowing"), 兑换码::kInvalid);
}

TEST_F(RedemptionTest, RewardsRunOnceAndTheAccessCodeSwitchesDeveloperMode) {
    clickUi("Canvas/BottomBar/Redeem");
    EXPECT_EQ(redeem("Tester"), 兑换码::kRedeemed);
    EXPECT_TRUE(DeveloperSwitch::开发者模式);
    // Switched off by hand, so a reward that wrongly ran a second time would show as true again.
    DeveloperSwitch::开发者模式 = false;
    EXPECT_EQ(redeem("Tester"), 兑换码::kInvalid);
    EXPECT_FALSE(DeveloperSwitch::开发者模式);

    const std::string code = build_settings::kDevAccessCode;
    // Skipping only here means the reward checks above run in every build.
    if (code.empty()) GTEST_SKIP() << "this build has no developer access code";
    EXPECT_EQ(redeem(code + " "), 兑换码::kInvalid);
    EXPECT_FALSE(DeveloperSwitch::开发者模式);
    EXPECT_EQ(redeem(code), 兑换码::kDeveloperOn);
    EXPECT_TRUE(DeveloperSwitch::开发者模式);
    // The code itself never reaches the log.
    for (auto& line : eng::log::history())
        EXPECT_EQ(line.text.find(code), std::string::npos) << line.text;
}

TEST_F(RedemptionTest, WithNoCodesOnlyTheAccessCodeIsAccepted) {
    // With the list empty, even "mowing" must be refused.
    box->redemptionCodes.clear();
    clickUi("Canvas/BottomBar/Redeem");
    for (const char* typed : {"mowing", "huanjing", " "})
        EXPECT_EQ(redeem(typed), 兑换码::kInvalid);
    const std::string code = build_settings::kDevAccessCode;
    if (!code.empty()) {
        EXPECT_EQ(redeem(code), 兑换码::kDeveloperOn);
    }
}

TEST_F(RedemptionTest, TheShippedCodesAreAbove300AndOneIsTheEnvironmentMarker) {
    auto* host = world->createObject("Codes");
    // A newly added component still carries its default codes, whereas SetUp has overwritten those
    // of the menu's box.
    auto* c = host->addComponent<兑换码>();
    ASSERT_FALSE(c->redemptionCodes.empty());
    bool marker = false;
    for (auto& code : c->redemptionCodes) {
        // Numbers above 300 survive the slot reset, so a code cannot be redeemed again after one.
        EXPECT_GT(code.ID, 300) << code.Code;
        EXPECT_LE(code.ID, 550) << code.Code << ": a progress number the slot file holds";
        // A listed code equal to the access code would give one text two meanings.
        EXPECT_NE(code.Code, build_settings::kDevAccessCode);
        marker = marker || code.ID == 352;
    }
    EXPECT_TRUE(marker);
}

}  // namespace
