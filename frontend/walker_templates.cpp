/*
 * Collects the template keys from each resource root, then loads them in sorted order and keeps
 * those that have at least one root object.
 */
#include "frontend/walker_templates.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/resources.h"
#include "platform/templates.h"

namespace walker_templates {

std::vector<std::shared_ptr<const eng::Template>> loadAll() {
    std::vector<std::string> keys;
    for (const auto& root : eng::resources::roots()) {
        std::error_code ec;
        // With ec passed, a root without this folder yields nothing instead of throwing.
        for (const auto& e : std::filesystem::directory_iterator(root / kFolder, ec)) {
            if (!e.is_regular_file() || e.path().extension() != ".json") continue;
            std::string k = std::string(kFolder) + "/" + e.path().stem().string();
            // A key found under two roots is loaded once.
            if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
        }
    }
    std::sort(keys.begin(), keys.end());
    std::vector<std::shared_ptr<const eng::Template>> out;
    for (const auto& k : keys) {
        auto t = eng::resources::loadTemplate(k);
        if (t && !t->roots.empty()) out.push_back(std::move(t));
    }
    return out;
}

}  // namespace walker_templates
