/*
 * Turns dialogue JSON into a table of scripts and serves lookups from one shared copy. The first
 * find() loads the data file and passes it to read(), which hands each entry to readScript(),
 * which hands each array element to readAction(). The readers share one list of problems: bad data
 * adds a message there and reading goes on with the next piece, and find() then logs the messages.
 * Pointers returned by find() point into the shared table, so they must not be used after
 * resetStatics().
 */
#include "dialogue/dialog_script.h"

#include <array>
#include <cctype>
#include <memory>
#include <optional>

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/statics.h"
#include "platform/ui.h"

namespace {

using Kind = DialogAction::Kind;

struct KindName {
    const char* key;
    Kind kind;
};
// The key must match exactly, including case. Kind::Show has no entry because it is written as a
// plain string and is handled before this table is searched.
constexpr std::array<KindName, 6> kKeyed{{
    {"talk", Kind::Talk},
    {"smallTalk", Kind::SmallTalk},
    {"crazy", Kind::Crazy},
    {"pea", Kind::Pea},
    {"plant", Kind::Plant},
    {"replace", Kind::Replace},
}};

// A full message reads, for example, Json/Dialog/LevelDialogs.json: /LevelDialog6/steps/0/1:
// unknown action "x". The numbers in the path count from 0.
std::string at(std::string_view source, const std::string& path, const std::string& what) {
    return std::string(source) + ": " + path + ": " + what;
}

// Catalogue names are plain identifiers; anything else could step out of "Prefabs/Plants/".
bool plainName(const std::string& s) {
    if (s.empty() || s.size() > DialogScripts::kMaxPlantName) return false;
    // The loop variable is unsigned because isalnum() is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    for (unsigned char c : s)
        if (!(std::isalnum(c) || c == '_')) return false;
    return true;
}

// Returns no action after adding one problem, with one exception: an overlong line is reported
// too, but its shortened action is still returned.
std::optional<DialogAction> readAction(const eng::Json& a, std::string_view source,
                                       const std::string& path,
                                       std::vector<std::string>& problems) {
    if (a.is_string()) {
        if (a.get<std::string>() == "show") return DialogAction{Kind::Show, {}};
        problems.push_back(at(source, path, "unknown action \"" + a.get<std::string>() + "\""));
        return std::nullopt;
    }
    // The size test must come before begin() is read: it rules out an empty object, and also one
    // such as {"talk": "a", "plant": "b"}, where it would be unclear which action is meant.
    if (!a.is_object() || a.size() != 1) {
        problems.push_back(
            at(source, path,
               std::string("an action is \"show\" or an object with one key, not ") +
                   (a.is_object() ? "an object of " + std::to_string(a.size()) + " keys"
                                  : eng::jsonKind(a))));
        return std::nullopt;
    }
    const std::string key = a.begin().key();
    const eng::Json& value = a.begin().value();
    const KindName* known = nullptr;
    for (const auto& k : kKeyed)
        if (key == k.key) known = &k;
    if (!known) {
        problems.push_back(at(source, path, "unknown action \"" + key + "\""));
        return std::nullopt;
    }
    if (!value.is_string()) {
        problems.push_back(at(source, path + "/" + key,
                              std::string("should be a string, not ") + eng::jsonKind(value)));
        return std::nullopt;
    }
    DialogAction action{known->kind, value.get<std::string>()};
    // For these two kinds the text is a name and not a line, so it is checked as a whole and
    // rejected, never shortened: a cut name could be that of a different plant.
    if (action.kind == Kind::Plant || action.kind == Kind::Replace) {
        if (!plainName(action.text)) {
            problems.push_back(at(source, path + "/" + key,
                                  "\"" + action.text.substr(0, DialogScripts::kMaxPlantName) +
                                      "\" is not a plant name"));
            return std::nullopt;
        }
        return action;
    }
    // The limit counts characters, not bytes. A line of 300 Chinese characters takes 900 bytes in
    // UTF-8 and passes untouched; with 301 characters, offsetOf() gives byte 900 and the resize
    // drops just the last one.
    if (eng::utf8::length(action.text) > DialogScripts::kMaxLineChars) {
        problems.push_back(
            at(source, path + "/" + key,
               fmt::format("line longer than {0} characters, cut", DialogScripts::kMaxLineChars)));
        action.text.resize(eng::utf8::offsetOf(action.text, DialogScripts::kMaxLineChars));
    }
    return action;
}

// A script is lost only if it is not an object or has no "steps" array. Faults further down cost a
// single step or action, and an unknown field costs nothing but a message.
std::optional<DialogScript> readScript(const eng::Json& s, std::string_view source,
                                       const std::string& path,
                                       std::vector<std::string>& problems) {
    if (!s.is_object()) {
        problems.push_back(
            at(source, path, std::string("a script should be an object, not ") + eng::jsonKind(s)));
        return std::nullopt;
    }
    auto steps = s.find("steps");
    // The end() test has to come first, since the iterator may not be dereferenced when the key is
    // absent. The message below makes the same distinction.
    if (steps == s.end() || !steps->is_array()) {
        problems.push_back(
            at(source, path + "/steps",
               steps == s.end() ? std::string("is missing")
                                : std::string("should be an array, not ") + eng::jsonKind(*steps)));
        return std::nullopt;
    }
    for (const auto& [key, value] : s.items())
        if (key != "steps") problems.push_back(at(source, path, "unknown field \"" + key + "\""));
    DialogScript script;
    for (size_t i = 0; i < steps->size(); ++i) {
        const auto& step = (*steps)[i];
        const std::string stepPath = path + "/steps/" + std::to_string(i);
        // The step is added before its JSON is checked, so script.steps[i] always matches steps[i]
        // in the file. For [["show"], 5, [{"talk": "a"}]] the steps hold 1, 0 and 1 actions.
        DialogStep& out = script.steps.emplace_back();
        if (!step.is_array()) {
            problems.push_back(at(
                source, stepPath,
                std::string("a step should be an array of actions, not ") + eng::jsonKind(step)));
            continue;
        }
        for (size_t k = 0; k < step.size(); ++k)
            if (auto a = readAction(step[k], source, stepPath + "/" + std::to_string(k), problems))
                out.push_back(std::move(*a));
    }
    return script;
}

// Loaded once: a battle looks its script up every frame until the script ends.
std::unique_ptr<DialogScripts::Table>& shipped() {
    // A null pointer means "not loaded yet", while an empty table means "loaded, but nothing
    // usable was found". find() relies on this difference.
    static std::unique_ptr<DialogScripts::Table> table;
    return table;
}

}  // namespace

DialogScripts::Table DialogScripts::read(const eng::Json& j, std::string_view source,
                                         std::vector<std::string>& problems) {
    Table table;
    if (!j.is_object()) {
        problems.push_back(at(
            source, "", std::string("the scripts should be an object, not ") + eng::jsonKind(j)));
        return table;
    }
    for (const auto& [name, value] : j.items()) {
        const std::string path = "/" + name;
        // rfind() with position 0 can match only at the start, so this is a prefix test. A name
        // that fails it is reported, but its script is still read and stored under that name.
        if (name.rfind("LevelDialog", 0) != 0)
            problems.push_back(at(source, path, "a script is named LevelDialog + level number"));
        if (auto script = readScript(value, source, path, problems))
            table.emplace(name, std::move(*script));
    }
    return table;
}

const DialogScript* DialogScripts::find(std::string_view name) {
    auto& table = shipped();
    if (!table) {
        // The table is created before the file is loaded, so a failed load leaves an empty table
        // behind. Later calls then return null at once instead of reading the file and logging the
        // warning again every frame.
        table = std::make_unique<Table>();
        if (auto json = eng::resources::loadJson(kKey)) {
            std::vector<std::string> problems;
            *table = read(*json, std::string(kKey) + ".json", problems);
            for (const auto& p : problems) eng::log::warn(p);
        } else {
            eng::log::warn(std::string("No level dialogue: ") + kKey + " cannot be read");
        }
    }
    // The table's std::less<> comparator lets the map be searched with a string_view directly,
    // without building a std::string for each lookup.
    auto it = table->find(name);
    return it == table->end() ? nullptr : &it->second;
}

// Drops the table, so the next find() reads the file again.
void DialogScripts::resetStatics() { shipped().reset(); }

LAWN_STATICS(DialogScripts)
