/*
 * Stores named numbers in a JSON file and keeps them in memory. The accessors call load() first,
 * which reads the file once until reload() asks for it again. setFloat() and a deleteKey() that
 * finds its key rewrite the whole file at once.
 */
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
    Values values;
};
Store& store() {
    static Store s;
    return s;
}

void load() {
    auto& s = store();
    if (s.loaded) return;
    // Set before reading, so a missing or broken file is not tried again on each access.
    s.loaded = true;
    s.values.clear();
    std::string why;
    auto text = files::readText(kFile, &why);
    // No text and no reason means there is no file; a reason means that reading failed.
    if (!text && why.empty()) return;  // none yet
    if (!text) log::error(fmt::format("{0}: {1}", kFile, why));
    auto values = text ? parse(*text, kFile) : std::nullopt;
    if (!values) {
        // Set aside, so that one bad byte never stops every later start.
        auto aside = files::keepAside(kFile);
        log::error(fmt::format("Preferences file was unreadable and was kept aside as {0}",
                               aside.value_or("(could not rename)")));
        return;
    }
    s.values = std::move(*values);
}

void save() { files::writeText(kFile, serialise(store().values)); }
}  // namespace

std::optional<Values> parse(std::string_view text, std::string_view source) {
    auto j = parseJson(text, source);
    if (!j) return std::nullopt;
    if (!j->is_object()) {
        log::error(
            fmt::format("{0}: /: expected an object of numbers, got {1}", source, jsonKind(*j)));
        return std::nullopt;
    }
    Values out;
    // Entries that are not numbers are skipped, and the next save drops them from the file.
    for (auto& [k, v] : j->items())
        if (v.is_number()) out[k] = v.get<float>();
    return out;
}

std::string serialise(const Values& values) {
    Json j = Json::object();
    for (auto& [k, v] : values) j[k] = v;
    return j.dump(2);
}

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
    // JSON has no form for infinity or NaN, so the old value stays.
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

// The values stay in memory until the next access, when load() clears them.
void reload() { store().loaded = false; }

}  // namespace eng::prefs
