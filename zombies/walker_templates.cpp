/*
 * Turns the JSON files of the walker folder, gathered from every resource root, into one sorted
 * list of keys and loads templates from it, either all at once or singly on demand. The catalogue
 * is empty until list() runs; after that an index means the same template in names() and at(),
 * until the folder is listed again.
 */
#include "zombies/walker_templates.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/json.h"
#include "platform/resources.h"
#include "platform/templates.h"

namespace walker_templates {
namespace {
std::vector<std::string> keys() {
    std::vector<std::string> keys;
    for (const auto& root : eng::resources::roots()) {
        std::error_code ec;
        // With the error_code form a root that lacks the folder yields an empty range instead of
        // throwing.
        for (const auto& e : std::filesystem::directory_iterator(root / kFolder, ec)) {
            if (!e.is_regular_file() || e.path().extension() != ".json") continue;
            std::string k = std::string(kFolder) + "/" + e.path().stem().string();
            // The same file name in two roots gives the same key, which is listed once.
            if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
        }
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}
}  // namespace

std::vector<std::shared_ptr<const eng::Template>> loadAll() {
    std::vector<std::shared_ptr<const eng::Template>> out;
    for (const auto& k : keys()) {
        auto t = eng::resources::loadTemplate(k);
        if (t && !t->roots.empty()) out.push_back(std::move(t));
    }
    return out;
}

void Catalogue::list() {
    keys_.clear();
    names_.clear();
    built_.clear();
    for (auto& k : keys()) {
        std::string name;
        auto j = eng::resources::loadSharedJson(k);
        if (!j) continue;  // not there or not JSON: the loader would refuse it too
        if (j->is_object() && j->contains("name") && (*j)["name"].is_string()) {
            name = (*j)["name"].get<std::string>();
        } else {
            auto t = eng::resources::loadTemplate(k);
            if (!t || t->roots.empty()) continue;
            name = t->roots.front().name;
        }
        // Both lists grow together, after every skip, which keeps their indexes aligned.
        keys_.push_back(std::move(k));
        names_.push_back(std::move(name));
    }
    built_.resize(keys_.size());
}

std::shared_ptr<const eng::Template> Catalogue::at(size_t i) {
    if (i >= keys_.size()) return nullptr;
    if (!built_[i]) {
        auto t = eng::resources::loadTemplate(keys_[i]);
        // A failed build leaves the slot null, so the next request tries again.
        if (t && !t->roots.empty()) built_[i] = std::move(t);
    }
    return built_[i];
}

}  // namespace walker_templates
