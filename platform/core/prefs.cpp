#include "platform/prefs.h"

#include <cmath>
#include <map>
#include <string>

#include "platform/files.h"
#include "platform/json.h"
#include "platform/log.h"

namespace eng::prefs {
namespace {
constexpr const char* kFile = "prefs.json";

struct Store {
    bool loaded = false;
    std::map<std::string, float, std::less<>> values;
};
Store& store() {
    static Store s;
    return s;
}

void load() {
    auto& s = store();
    if (s.loaded) return;
    s.loaded = true;
    s.values.clear();
    auto text = files::readText(kFile);
    if (!text) return;
    auto j = parseJson(*text, kFile);
    if (!j || !j->is_object()) {
        auto aside = files::keepAside(kFile);
        log::error(fmt::format("Preferences file was unreadable and was kept aside as {0}",
                               aside.value_or("(could not rename)")));
        return;
    }
    for (auto& [k, v] : j->items())
        if (v.is_number()) s.values[k] = v.get<float>();
}

void save() {
    Json j = Json::object();
    for (auto& [k, v] : store().values) j[k] = v;
    files::writeText(kFile, j.dump(2));
}
}  // namespace

float getFloat(std::string_view key, float fallback) {
    load();
    auto& v = store().values;
    auto it = v.find(key);
    return it == v.end() ? fallback : it->second;
}

bool hasKey(std::string_view key) {
    load();
    return store().values.find(key) != store().values.end();
}

void setFloat(std::string_view key, float value) {
    load();
    if (!std::isfinite(value)) return;
    store().values[std::string(key)] = value;
    save();
}

void deleteKey(std::string_view key) {
    load();
    auto& v = store().values;
    if (auto it = v.find(key); it != v.end()) {
        v.erase(it);
        save();
    }
}

void reload() { store().loaded = false; }

}  // namespace eng::prefs
