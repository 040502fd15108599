/*
 * Converts the achievement list to and from its JSON text and fills in missing defaults. It works
 * on text and vectors only, so reading and writing the file is left to the caller. Parsing is all
 * or nothing: the first bad entry rejects the whole text. Merging is a separate step that the
 * caller runs on the parsed list.
 */
#include "progress/achievement_file.h"

#include "platform/json.h"
#include "progress/json_file.h"

namespace progress {
// Built once on first call and shared by reference. Names are the keys for merging, so a renamed
// default is appended as a new entry to lists that hold the old name.
const std::vector<Achievement>& defaultAchievements() {
    static const std::vector<Achievement> list = {
        {"百花齐放、百家争鸣", "进入游戏", false},
        {"梦开始的地方！", "进入关卡1 - 1", false},
        {"这植物怎么玩啊？", "查看植物图鉴", false},
        {"9990", "单局游戏积累超过9990点阳光", false},
        {"星槎远航（XCY）", "调整时间流速", false},
        {"如听仙乐耳暂明", "使用唱片", false},
        {"我不是毒神", "为单个僵尸附加超过60层毒素", false},
        {"青篱守望退化版", "让冰封向日葵变成向日葵", false},
    };
    return list;
}

// Compares exact names, so a second run adds nothing, and an empty list becomes a copy of the
// defaults.
void addMissingAchievements(std::vector<Achievement>& list) {
    for (const auto& d : defaultAchievements()) {
        bool present = false;
        for (const auto& a : list) present = present || a.name == d.name;
        if (!present) list.push_back(d);
    }
}

std::optional<std::vector<Achievement>> parseAchievements(std::string_view text, std::string* why) {
    auto list = rootArray(text, kMaxAchievementFileBytes, "achievements", why);
    if (!list) return std::nullopt;
    std::vector<Achievement> out;
    size_t index = 0;
    for (const auto& e : *list) {
        // The index counts from zero, so a fault in the second entry is reported as
        // "achievements[1]".
        const std::string at = "achievements[" + std::to_string(index++) + "]";
        if (!e.is_object()) {
            say(why, at + " is not an object");
            return std::nullopt;
        }
        auto name = e.find("name");
        auto description = e.find("description");
        auto done = e.find("isCompleted");
        if (name == e.end() || !name->is_string()) {
            say(why, at + ".name is not a string");
            return std::nullopt;
        }
        // An older file may lack a description; the name alone still identifies the entry.
        if (description != e.end() && !description->is_string()) {
            say(why, at + ".description is not a string");
            return std::nullopt;
        }
        if (done == e.end() || !done->is_boolean()) {
            say(why, at + ".isCompleted is not true or false");
            return std::nullopt;
        }
        // A missing description becomes an empty string. Duplicate names are not rejected here.
        Achievement a{name->get<std::string>(),
                      description == e.end() ? std::string() : description->get<std::string>(),
                      done->get<bool>()};
        out.push_back(std::move(a));
    }
    return out;
}

std::string writeAchievements(const std::vector<Achievement>& list) {
    // Written by hand so the members keep their order.
    auto quoted = [](const std::string& t) {
        // Non-ASCII text is written as it is, not as escapes. The replace handler substitutes
        // invalid UTF-8, where the default one would throw.
        return eng::Json(t).dump(-1, ' ', false, eng::Json::error_handler_t::replace);
    };
    std::string s = "{\n  \"achievements\": [";
    for (size_t i = 0; i < list.size(); ++i) {
        // The comma goes before each entry but the first, so none trails after the last.
        s += i ? ",\n" : "\n";
        s += "    {\n      \"name\": " + quoted(list[i].name) +
             ",\n      \"description\": " + quoted(list[i].description) +
             ",\n      \"isCompleted\": " + (list[i].isCompleted ? "true" : "false") + "\n    }";
    }
    // An empty list closes on the same line, as "[]".
    s += list.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return s;
}

}  // namespace progress
