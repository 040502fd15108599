/*
 * Finds a warning sign by its type and replays it. awake turns the list of entries into a map and
 * ActivateSteelSign looks there, so a sign can be raised only after awake has run.
 */
#include "environments/steel_signs.h"

#include <fmt/format.h>

#include "platform/log.h"

const char* steelSignName(SteelSign s) {
    switch (s) {
        case SteelSign::LargeBombing:
            return "LargeBombing";
        case SteelSign::SmallBombing:
            return "SmallBombing";
        case SteelSign::KillZombies:
            return "KillZombies";
        case SteelSign::UsingCore_0:
            return "UsingCore_0";
        case SteelSign::UsingCore_1:
            return "UsingCore_1";
        case SteelSign::UsingCore_2:
            return "UsingCore_2";
        case SteelSign::UsingCore_3:
            return "UsingCore_3";
    }
    // Reached by a number outside the enum, which the codec lets through: type 9 is named this way
    // in the log.
    return "Unknown";
}

void SteelSignController::awake() {
    if (!Instance) Instance = this;
    for (const auto& e : signEntries) {
        if (_signMap.count(e.type)) {
            eng::log::warn(
                fmt::format("钢铁标志类型 {} 重复，保留第一个物体", steelSignName(e.type)));
            continue;
        }
        // An entry without an object still takes its type, so a later entry of that type is
        // skipped as a duplicate.
        _signMap[e.type] = e.signObject;
    }
}

void SteelSignController::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

eng::GameObject* SteelSignController::GetSignObject(SteelSign type) const {
    auto it = _signMap.find(type);
    // Null means either that the type has no entry or that its entry has no object.
    return it == _signMap.end() ? nullptr : it->second.get();
}

void SteelSignController::ActivateSteelSign(SteelSign steelSign) {
    auto* sign = GetSignObject(steelSign);
    if (!sign) {
        eng::log::error(fmt::format("未找到类型 {} 对应的物体！", steelSignName(steelSign)));
        return;
    }
    // Off and on again, so its animation plays from the start.
    sign->setActive(false);
    sign->setActive(true);
}

LAWN_COMPONENT(SteelSignController)
