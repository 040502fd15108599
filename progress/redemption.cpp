/*
 * Compares what the player confirms with a list of codes and answers in the same text box. awake
 * fills the list, start ties the buttons and the Enter key to their methods, and 确认输入 decides: the
 * access code first, then the list, then the current slot's flags. Those level flags double as the
 * record of used codes, so a code counts as redeemed once the level under its ID is completed.
 */
#include "progress/redemption.h"

#include <string_view>

#include "battle/static_things.h"
#include "build_settings.h"
#include "frontend/mode_entries.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "progress/developer_switch.h"
#include "progress/level_manager_static.h"

namespace {
// The build's access code; an empty setting matches nothing, not an empty box.
bool isAccessCode(std::string_view text) {
    const std::string_view code = build_settings::kDevAccessCode;
    return !code.empty() && text == code;
}
}  // namespace

void 兑换码::awake() {
    if (codeList.empty()) return;
    auto data = eng::resources::loadJson(codeList);
    if (!data) return;  // the loader said why
    const eng::Json* list =
        data->is_object() && data->contains("codes") ? &(*data)["codes"] : nullptr;
    if (!list || !list->is_array()) {
        eng::log::warn(fmt::format("{0}: expected {{\"codes\": [...]}}", codeList));
        return;
    }
    for (const auto& e : *list) {
        // Each contains comes before its operator[], which has undefined behaviour for a missing
        // key on a const JSON object. A bad entry is skipped and the later ones still load.
        if (!e.is_object() || !e.contains("ID") || !e["ID"].is_number_integer() ||
            !e.contains("Code") || !e["Code"].is_string()) {
            eng::log::warn(
                fmt::format("{0}: a code needs an integer \"ID\" and a \"Code\"", codeList));
            continue;
        }
        RedemptionCode c;
        c.ID = e["ID"].get<int>();
        c.Code = e["Code"].get<std::string>();
        if (e.contains("RedeemEvent") && e["RedeemEvent"].is_string())
            c.RedeemEvent = e["RedeemEvent"].get<std::string>();
        redemptionCodes.push_back(std::move(c));
    }
}

void 兑换码::start() {
    // The handlers keep this reference and ask it at each call, so one whose reference has become
    // empty does nothing.
    eng::Ref<兑换码> self(this);
    auto bind = [&](const eng::Ref<eng::GameObject>& button, void (兑换码::*op)()) {
        if (auto* b = button ? button->getComponent<eng::Button>() : nullptr)
            b->onClick.add([self, op] {
                if (auto* s = self.get()) (s->*op)();
            });
    };
    bind(确定, &兑换码::确认输入);
    bind(打开按钮, &兑换码::显示自身);
    bind(关闭按钮, &兑换码::隐藏自身);
    // Enter in the box confirms as the button does.
    if (auto* t = inputField ? inputField->getComponent<eng::TextInput>() : nullptr)
        t->onSubmit.add([self](const std::string&) {
            if (auto* s = self.get()) s->确认输入();
        });
    if (panel) panel->setActive(false);
}

void 兑换码::answer(const std::string& text) {
    if (auto* t = inputField ? inputField->getComponent<eng::TextInput>() : nullptr)
        t->setText(text);
}

void 兑换码::确认输入() {
    auto* box = inputField ? inputField->getComponent<eng::TextInput>() : nullptr;
    // Exactly as typed: no trimming, case counts.
    const std::string text = box ? box->text() : std::string();
    // Tested before the list and recorded in no slot, so it can be entered again in a later run.
    if (isAccessCode(text)) {
        DeveloperSwitch::开发者模式 = true;
        answer(kDeveloperOn);
        return;
    }
    const RedemptionCode* found = nullptr;
    for (const auto& c : redemptionCodes)
        if (c.Code == text) {
            found = &c;
            break;
        }
    // The flag belongs to the slot, so a code used in one slot is still open in another. An ID of
    // 120 in a fresh slot also opens again after a reset to not completed; 401 does not.
    if (!found || LevelManagerStatic::IsLevelCompleted(found->ID)) {
        answer(kInvalid);
        eng::log::info(kInvalid);
        return;
    }
    eng::log::info("兑换成功");
    answer(kRedeemed);
    // Recorded before the reward runs: 刷新冒险 makes the adventure entry check again, and this level
    // must already count as completed by then.
    LevelManagerStatic::SetLevelCompleted(found->ID);
    if (!found->RedeemEvent.empty()) runReward(found->RedeemEvent);
}

void 兑换码::runReward(const std::string& event) {
    if (event == "开启开发者") return 开启开发者();
    if (event == "刷新冒险") {
        // A code that wins a level changes what the adventure entry offers.
        if (auto* a = world().findObjectOfType<冒险模式>()) a->CheckForFirstUncompletedLevel();
        return;
    }
    // The code stays redeemed even so, because its flag was set before this call.
    eng::log::warn(fmt::format("Unknown reward \"{0}\" of a redemption code", event));
}

void 兑换码::开启开发者() { DeveloperSwitch::开发者模式 = true; }

void 兑换码::显示自身() {
    if (panel) panel->setActive(true);
    StaticThingsManagement::打开二级界面 = true;
}

void 兑换码::隐藏自身() {
    if (panel) panel->setActive(false);
    StaticThingsManagement::打开二级界面 = false;
}

LAWN_COMPONENT(兑换码)
