// Every shipped template and scene parses cleanly, and every resource key its fields name exists,
// so a typo in a data file fails here instead of in a battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/templates.h"

using namespace eng;

namespace {
// Keys of the JSON files under <root>/<folder>, for every resource root.
std::set<std::string> keysUnder(const std::string& folder) {
    std::set<std::string> keys;
    for (const auto& root : resources::roots()) {
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(root / folder, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->path().extension() != ".json") continue;
            auto rel = std::filesystem::relative(it->path(), root).replace_extension();
            keys.insert(rel.generic_string());
        }
    }
    return keys;
}

// Empty when `key` names something that loads, else what is wrong. Strings outside the resource
// folders (texts, object paths) are not keys.
std::string checkKey(const std::string& key) {
    const std::string folder = key.substr(0, key.find('/'));
    if (folder == "Sprites") return resources::exists(key, ".svg") ? "" : "no sprite";
    if (folder == "Sounds")
        return resources::exists(key, ".wav") || resources::exists(key, ".ogg") ? "" : "no sound";
    if (folder == "Animations") return anim::loadController(key) ? "" : "no animation controller";
    if (folder == "Prefabs" || folder == "Json" || folder == "Scenes")
        return resources::exists(key) ? "" : "no such file";
    return "";
}

void collectStrings(const Json& v, std::vector<std::string>& out) {
    if (v.is_string()) out.push_back(v.get<std::string>());
    if (v.is_array() || v.is_object())
        for (const auto& e : v) collectStrings(e, out);
}

void checkNode(const TemplateNode& n, const std::string& where,
               std::vector<std::string>& problems) {
    for (const auto& c : n.components)
        for (const auto& [field, value] : c.values) {
            if (field->typeName == fields::Codec<Ref<GameObject>>::name() ||
                field->typeName == fields::Codec<std::vector<Ref<GameObject>>>::name())
                continue;  // object paths, not resource keys
            std::vector<std::string> strings;
            collectStrings(value, strings);
            for (const auto& s : strings)
                if (auto why = checkKey(s); !why.empty())
                    problems.push_back(where + "/" + n.name + " " + c.type->name + "." +
                                       field->name + " = \"" + s + "\": " + why);
        }
    for (const auto& child : n.children) checkNode(child, where + "/" + n.name, problems);
}
}  // namespace

TEST(ShippedAssets, EveryTemplateAndSceneLoadsAndNamesOnlyResourcesThatExist) {
    std::set<std::string> keys = keysUnder("Prefabs");
    // Without these the folders were not found and the test would check nothing.
    ASSERT_TRUE(keys.count("Prefabs/Plants/CommonShooter")) << "assets not found";
    std::set<std::string> scenes = keysUnder("Scenes");
    ASSERT_TRUE(scenes.count("Scenes/GameScene")) << "scenes not found";
    keys.merge(scenes);

    std::vector<std::string> problems;
    for (const auto& key : keys) {
        log::clearHistory();
        resources::clearCache();
        auto t = resources::loadTemplate(key);
        if (!t || t->roots.empty()) problems.push_back(key + ": does not load");
        if (t)
            for (const auto& root : t->roots) checkNode(root, key, problems);
        for (const auto& line : log::history())
            if (line.level >= LogLevel::Warning) problems.push_back(key + ": " + line.text);
    }
    std::string all;
    for (const auto& p : problems) all += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << all;
}
