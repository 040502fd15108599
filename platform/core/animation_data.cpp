// Reading controllers and clips from JSON, with messages that point at the broken entry.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "platform/animation.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace eng::anim {

namespace {

// Failed loads are kept as null, so a missing file is looked for and logged once until
// clearCache().
std::map<std::string, std::shared_ptr<const Controller>, std::less<>> g_controllers;
// States of different controllers that name the same clip file share one clip through this map.
std::map<std::string, std::shared_ptr<const Clip>, std::less<>> g_clips;

// Logs what is wrong with one source and where, and reports it by return value instead of
// throwing. The functions below can then skip a broken entry and go on, so one load shows all the
// faults they meet.
class Reader {
  public:
    explicit Reader(std::string source) : source_(std::move(source)) {}

    void fail(const std::string& path, const std::string& what) const {
        log::error(fmt::format("{0}: {1}: {2}", source_, path.empty() ? "/" : path, what));
    }
    // Returns `ok` unchanged, so a check and its message fit inside an if. The message names the
    // kind of value found, not the value itself.
    bool expect(const Json& j, const std::string& path, bool ok, const char* what) const {
        if (!ok) fail(path, fmt::format("expected {0}, got {1}", what, jsonKind(j)));
        return ok;
    }
    // Typos in key names would silently drop data: name them.
    void onlyKeys(const Json& obj, const std::string& path,
                  std::initializer_list<std::string_view> allowed) const {
        // An unknown key is logged but does not reject the entry, whose other members are still
        // read.
        for (auto& [k, v] : obj.items())
            if (std::find(allowed.begin(), allowed.end(), k) == allowed.end())
                fail(path + "/" + k, "unknown key");
    }
    // Reads an optional member; false (logged) when present with the wrong kind.
    template <class T>
    bool get(const Json& obj, const std::string& path, const char* key, T& out) const {
        // An absent member counts as success and leaves `out` alone, so callers put the default in
        // `out` first. It is also left alone when the kind is wrong.
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        std::string p = path + "/" + key;
        if constexpr (std::is_same_v<T, bool>) {
            if (!expect(*it, p, it->is_boolean(), "true or false")) return false;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!expect(*it, p, it->is_string(), "a string")) return false;
        } else {
            if (!expect(*it, p, it->is_number(), "a number")) return false;
        }
        out = it->get<T>();
        return true;
    }
    const std::string& source() const { return source_; }

  private:
    std::string source_;
};

// Builds the place shown in messages: entry 2 of "/states" becomes "/states/2".
std::string idx(const std::string& path, size_t i) { return path + "/" + std::to_string(i); }

// Ties a name used in the files to the properties it drives. The order of parts is the order of
// the components in a key's value, so for "position" the first number is x and the second y.
struct PropertyName {
    std::string_view name;
    std::vector<Property> parts;
};
const std::vector<PropertyName>& propertyNames() {
    // Built on the first call; readCurves() keeps a reference into it, which stays valid because
    // the list does not change.
    static const std::vector<PropertyName> names = {
        {"position", {Property::PositionX, Property::PositionY}},
        {"position.x", {Property::PositionX}},
        {"position.y", {Property::PositionY}},
        {"rotation", {Property::Rotation}},
        {"scale", {Property::ScaleX, Property::ScaleY}},
        {"scale.x", {Property::ScaleX}},
        {"scale.y", {Property::ScaleY}},
        {"color", {Property::ColorR, Property::ColorG, Property::ColorB, Property::ColorA}},
        {"color.r", {Property::ColorR}},
        {"color.g", {Property::ColorG}},
        {"color.b", {Property::ColorB}},
        {"color.a", {Property::ColorA}},
    };
    return names;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A key value with `n` components: a number for one, [x, y] or a colour for more.
bool readValue(const Json& j, size_t n, std::vector<float>& out) {
    // `out` is reused from key to key, so it is emptied first. After a false return it may hold
    // part of a value and must not be used.
    out.clear();
    if (n == 1) {
        if (!j.is_number()) return false;
        out.push_back(j.get<float>());
        return true;
    }
    if (n == 4 && j.is_string()) {
        std::string s = j.get<std::string>();
        // A hash sign and then three or four pairs of hex digits.
        if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return false;
        // Six digits set only the first three components, leaving alpha at 1.
        out = {1, 1, 1, 1};
        for (size_t c = 0; c * 2 + 1 < s.size(); ++c) {
            int hi = hexDigit(s[1 + c * 2]), lo = hexDigit(s[2 + c * 2]);
            if (hi < 0 || lo < 0) return false;
            // Maps 0..255 to 0..1: "#ff8000" gives 1, 128 / 255 or about 0.5, and 0.
            out[c] = (hi * 16 + lo) / 255.f;
        }
        return true;
    }
    // The list needs exactly n numbers, except that a colour may have three.
    if (!j.is_array() || !(j.size() == n || (n == 4 && j.size() == 3))) return false;
    for (auto& e : j) {
        if (!e.is_number()) return false;
        out.push_back(e.get<float>());
    }
    if (out.size() < n) out.push_back(1);  // colour without alpha
    return true;
}

// Describes the forms readValue() accepts, so the two must change together.
const char* valueShape(size_t n) {
    return n == 1 ? "a number" : n == 2 ? "[x, y]" : "[r, g, b(, a)] in 0..1 or \"#rrggbb(aa)\"";
}

// [time, value] pairs; times must lie in 0..length once the length is known.
bool readKeyTime(const Reader& r, const Json& key, const std::string& p, float& t) {
    // Checks the pair and its time only. The value is left to the caller, since its kind depends
    // on the track.
    if (!r.expect(key, p, key.is_array() && key.size() == 2, "[time, value]")) return false;
    // The number is read only after its kind has been checked; the order of the two tests matters.
    if (!r.expect(key[0], p + "/0", key[0].is_number() && key[0].get<float>() >= 0,
                  "a time of 0 or more"))
        return false;
    t = key[0].get<float>();
    return true;
}

// Splits each entry into one curve per component: "position" with the key [0, [1, 2]] becomes an x
// curve with value 1 and a y curve with value 2. A fault in the entry itself drops the whole
// curve, a fault in one key drops only that key.
void readCurves(const Reader& r, const Json& list, const std::string& path, Clip& clip) {
    if (!r.expect(list, path, list.is_array(), "an array of curves")) return;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& c = list[i];
        std::string p = idx(path, i);
        if (!r.expect(c, p, c.is_object(), "a curve object")) continue;
        r.onlyKeys(c, p, {"path", "property", "interpolation", "relative", "keys"});
        // Without these members a curve moves the animator's own object, linearly, with absolute
        // values.
        std::string partPath, prop, interp = "linear";
        bool relative = false;
        if (!r.get(c, p, "path", partPath) || !r.get(c, p, "interpolation", interp) ||
            !r.get(c, p, "relative", relative))
            continue;
        // Not read with get(), because that accepts an absent member and this one is required.
        if (!c.contains("property") || !c["property"].is_string()) {
            r.fail(p + "/property",
                   "expected a property name (position, rotation, scale, color...)");
            continue;
        }
        prop = c["property"].get<std::string>();
        auto& names = propertyNames();
        auto it = std::find_if(names.begin(), names.end(),
                               [&](const PropertyName& n) { return n.name == prop; });
        if (it == names.end()) {
            r.fail(p + "/property",
                   fmt::format(
                       "expected position(.x/.y), rotation, scale(.x/.y) or color(.r/.g/.b/.a), "
                       "got \"{0}\"",
                       prop));
            continue;
        }
        Interpolation mode;
        if (interp == "linear") {
            mode = Interpolation::Linear;
        } else if (interp == "step") {
            mode = Interpolation::Step;
        } else if (interp == "smooth") {
            mode = Interpolation::Smooth;
        } else {
            r.fail(p + "/interpolation",
                   fmt::format("expected linear, step or smooth, got \"{0}\"", interp));
            continue;
        }
        auto keys = c.find("keys");
        if (keys == c.end() || !keys->is_array() || keys->empty()) {
            r.fail(p + "/keys", "expected a non-empty array of [time, value]");
            continue;
        }
        size_t n = it->parts.size();
        // One curve per component, all with the same settings; the loop over the keys then deals
        // each value out across them.
        std::vector<Curve> out(n);
        for (size_t k = 0; k < n; ++k) {
            out[k].path = partPath;
            out[k].property = it->parts[k];
            out[k].interpolation = mode;
            out[k].relative = relative;
        }
        std::vector<float> v;
        for (size_t k = 0; k < keys->size(); ++k) {
            const Json& key = (*keys)[k];
            std::string kp = idx(p + "/keys", k);
            float t;
            if (!readKeyTime(r, key, kp, t)) continue;
            if (!readValue(key[1], n, v)) {
                r.fail(kp + "/1",
                       fmt::format("expected {0}, got {1}", valueShape(n), jsonKind(key[1])));
                continue;
            }
            for (size_t c2 = 0; c2 < n; ++c2) out[c2].keys.emplace_back(t, v[c2]);
        }
        for (auto& cv : out) {
            // Every key may have been rejected. An empty curve must not get into the clip, because
            // readClip() takes the last key of each one.
            if (cv.keys.empty()) continue;
            // sample() searches by time and needs the keys in order. The sort is stable, so two
            // keys at the same time keep their file order, which allows a jump: between other
            // keys, (1, 0) followed by (1, 5) rises or falls towards 0 and is 5 from time 1 on.
            std::stable_sort(cv.keys.begin(), cv.keys.end(),
                             [](auto& a, auto& b) { return a.first < b.first; });
            clip.curves.push_back(std::move(cv));
        }
    }
}

template <class V>
void readDiscrete(const Reader& r, const Json& list, const std::string& path,
                  std::vector<DiscreteTrack<V>>& tracks) {
    // The value type picks the check: true or false for "active" tracks, text for "sprites". Such
    // values are not blended; the Animator switches from one to the next.
    constexpr bool isBool = std::is_same_v<V, bool>;
    if (!r.expect(list, path, list.is_array(), "an array of tracks")) return;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& c = list[i];
        std::string p = idx(path, i);
        if (!r.expect(c, p, c.is_object(), "a track object")) continue;
        r.onlyKeys(c, p, {"path", "keys"});
        DiscreteTrack<V> track;
        if (!r.get(c, p, "path", track.path)) continue;
        auto keys = c.find("keys");
        if (keys == c.end() || !keys->is_array() || keys->empty()) {
            r.fail(p + "/keys", "expected a non-empty array of [time, value]");
            continue;
        }
        for (size_t k = 0; k < keys->size(); ++k) {
            const Json& key = (*keys)[k];
            std::string kp = idx(p + "/keys", k);
            float t;
            if (!readKeyTime(r, key, kp, t)) continue;
            if constexpr (isBool) {
                if (!r.expect(key[1], kp + "/1", key[1].is_boolean(), "true or false")) continue;
            } else {
                if (!r.expect(key[1], kp + "/1", key[1].is_string(), "a sprite key")) continue;
            }
            track.keys.emplace_back(t, key[1].get<V>());
        }
        // As with curves, a track with no usable key is left out, since the clip's length is
        // worked out from each track's last key.
        if (track.keys.empty()) continue;
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](auto& a, auto& b) { return a.first < b.first; });
        tracks.push_back(std::move(track));
    }
}

// Null only when `j` is not an object. Otherwise faults are logged and the clip holds whatever
// could be read, so one bad track does not cost the rest of the animation.
std::shared_ptr<const Clip> readClip(const Reader& r, const Json& j, const std::string& path,
                                     std::string name) {
    if (!r.expect(j, path, j.is_object(), "a clip object")) return nullptr;
    r.onlyKeys(j, path, {"name", "length", "loop", "curves", "sprites", "active", "events"});
    auto clip = std::make_shared<Clip>();
    clip->name = std::move(name);
    // A "name" in the data replaces the one passed in, which comes from the file key, the state or
    // the "clips" entry.
    r.get(j, path, "name", clip->name);
    r.get(j, path, "loop", clip->loop);
    if (j.contains("curves")) readCurves(r, j["curves"], path + "/curves", *clip);
    if (j.contains("sprites")) readDiscrete(r, j["sprites"], path + "/sprites", clip->sprites);
    if (j.contains("active")) readDiscrete(r, j["active"], path + "/active", clip->actives);
    if (j.contains("events")) {
        const Json& list = j["events"];
        std::string p = path + "/events";
        if (r.expect(list, p, list.is_array(), "an array of {time, operation}")) {
            for (size_t i = 0; i < list.size(); ++i) {
                const Json& e = list[i];
                std::string ep = idx(p, i);
                if (!r.expect(e, ep, e.is_object() && e.contains("time") && e.contains("operation"),
                              "{\"time\": seconds, \"operation\": name}"))
                    continue;
                r.onlyKeys(e, ep, {"time", "operation"});
                ClipEvent ev;
                if (!r.expect(e["time"], ep + "/time", e["time"].is_number() && e["time"] >= 0,
                              "a time of 0 or more") ||
                    !r.expect(e["operation"], ep + "/operation",
                              e["operation"].is_string() && !e["operation"].empty(),
                              "an operation name"))
                    continue;
                ev.time = e["time"].get<float>();
                ev.operation = e["operation"].get<std::string>();
                clip->events.push_back(std::move(ev));
            }
        }
    }
    // fireEvents() stops at the first event beyond its span, so it relies on this order. Events at
    // the same time fire in file order.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](auto& a, auto& b) { return a.time < b.time; });

    // Without a "length" the clip ends at its latest key or event: keys up to 1.5 s and an event
    // at 2 s make it 2 s long. Taking back() relies on every list being sorted and not empty.
    float last = 0;
    for (auto& c : clip->curves) last = std::max(last, c.keys.back().first);
    for (auto& t : clip->sprites) last = std::max(last, t.keys.back().first);
    for (auto& t : clip->actives) last = std::max(last, t.keys.back().first);
    for (auto& e : clip->events) last = std::max(last, e.time);
    clip->length = last;
    if (j.contains("length")) {
        const Json& l = j["length"];
        // A given length replaces the computed one. A longer one holds the last values until the
        // end; a shorter one cuts the clip off before its last keys. A wrong value is logged and
        // the computed length stays.
        if (r.expect(l, path + "/length", l.is_number() && l.get<float>() >= 0,
                     "a length of 0 or more seconds"))
            clip->length = l.get<float>();
    }
    // An event past the end could never fire on a loop: say so rather than drop it quietly.
    for (size_t i = 0; i < clip->events.size(); ++i)
        if (clip->events[i].time > clip->length)
            r.fail(path + "/events",
                   fmt::format("event '{0}' at {1:g} s lies past the clip's length {2:g} s",
                               clip->events[i].operation, clip->events[i].time, clip->length));
    // An event exactly at the end is kept: on a 2 s loop, one at 2 s fires as each pass completes.
    std::erase_if(clip->events, [&](const ClipEvent& e) { return e.time > clip->length; });
    return clip;
}

// "a/b/walk" gives "walk"; a key without a slash is returned whole.
std::string lastSegment(std::string_view key) {
    size_t slash = key.rfind('/');
    return std::string(slash == std::string_view::npos ? key : key.substr(slash + 1));
}

// The reverse of kindName(). Names must match exactly, capitals included.
std::optional<ParamKind> kindByName(std::string_view s) {
    if (s == "bool") return ParamKind::Bool;
    if (s == "trigger") return ParamKind::Trigger;
    if (s == "float") return ParamKind::Float;
    if (s == "int") return ParamKind::Int;
    return std::nullopt;
}

// Turns one condition into an operation on a parameter index. The index points into
// ctrl.parameters, so these must be complete before, and the Animator later uses it directly on
// its values_. The parameter's kind decides which members are allowed.
bool readCondition(const Reader& r, const Json& c, const std::string& p, const Controller& ctrl,
                   Condition& out) {
    if (!r.expect(c, p, c.is_object() && c.contains("param") && c["param"].is_string(),
                  "{\"param\": name, ...}"))
        return false;
    std::string name = c["param"].get<std::string>();
    out.param = ctrl.findParameter(name);
    if (out.param < 0) {
        r.fail(p + "/param", fmt::format("expected a declared parameter, got \"{0}\"", name));
        return false;
    }
    ParamKind kind = ctrl.parameters[out.param].kind;
    if (kind == ParamKind::Trigger) {
        r.onlyKeys(c, p, {"param"});
        // A trigger has nothing to compare: naming it is the whole condition.
        out.op = Condition::Op::Trigger;
        return true;
    }
    if (kind == ParamKind::Bool) {
        r.onlyKeys(c, p, {"param", "is"});
        // When "is" is absent, a null value stands in, so that the message can still say what was
        // found.
        if (!r.expect(c.contains("is") ? c["is"] : Json(), p + "/is",
                      c.contains("is") && c["is"].is_boolean(),
                      "\"is\": true or false for a bool parameter"))
            return false;
        out.op = c["is"].get<bool>() ? Condition::Op::IsTrue : Condition::Op::IsFalse;
        return true;
    }
    static const std::pair<const char*, Condition::Op> ops[] = {
        {"greater", Condition::Op::Greater},
        {"less", Condition::Op::Less},
        {"equals", Condition::Op::Equals},
        {"notEquals", Condition::Op::NotEquals}};
    r.onlyKeys(c, p, {"param", "greater", "less", "equals", "notEquals"});
    // Counts the comparisons given, since exactly one is allowed. {"greater": 1, "less": 5} counts
    // 2 and is refused; a range is written as two conditions on the same parameter.
    int found = 0;
    for (auto& [key, op] : ops) {
        if (!c.contains(key)) continue;
        ++found;
        if (!r.expect(c[key], p + "/" + key, c[key].is_number(), "a number")) return false;
        out.op = op;
        out.value = c[key].get<double>();
    }
    if (found != 1) {
        r.fail(p, "expected exactly one of greater, less, equals, notEquals");
        return false;
    }
    return true;
}

using ClipsByName = std::map<std::string, std::shared_ptr<const Clip>, std::less<>>;

// One entry of "parameters"; nothing (logged) when it is unusable.
std::optional<Parameter> readParameter(const Reader& r, const Json& e, const std::string& p,
                                       const Controller& ctrl) {
    if (!r.expect(e, p, e.is_object() && e.contains("name") && e["name"].is_string(),
                  "{\"name\": ..., \"type\": bool|trigger|float|int}"))
        return std::nullopt;
    r.onlyKeys(e, p, {"name", "type", "default"});
    Parameter par;
    par.name = e["name"].get<std::string>();
    // A parameter without a "type" is a bool.
    std::string type = "bool";
    if (!r.get(e, p, "type", type)) return std::nullopt;
    auto kind = kindByName(type);
    if (!kind) {
        r.fail(p + "/type", fmt::format("expected bool, trigger, float or int, got \"{0}\"", type));
        return std::nullopt;
    }
    par.kind = *kind;
    if (e.contains("default")) {
        const Json& d = e["default"];
        bool isFlag = par.kind == ParamKind::Bool || par.kind == ParamKind::Trigger;
        // An int takes whole numbers only, so a default written as 2.0 is refused, while a float
        // takes either form.
        bool ok = isFlag ? d.is_boolean()
                         : (par.kind == ParamKind::Int ? d.is_number_integer() : d.is_number());
        if (!r.expect(d, p + "/default", ok,
                      isFlag ? "true or false"
                             : (par.kind == ParamKind::Int ? "a whole number" : "a number")))
            return std::nullopt;
        // Flags are kept as 1 or 0 so that all kinds fit one list of numbers in the Animator. A
        // trigger with the default true starts out set.
        par.defaultValue = isFlag ? (d.get<bool>() ? 1 : 0) : d.get<double>();
    }
    // The first declaration stays and later ones are dropped, since findParameter() would not get
    // past the first.
    if (ctrl.findParameter(par.name) >= 0) {
        r.fail(p + "/name", fmt::format("parameter \"{0}\" is declared twice", par.name));
        return std::nullopt;
    }
    return par;
}

// The member `key` of the controller when it is an array; null when absent or (logged) not one.
const Json* arrayMember(const Reader& r, const Json& j, const char* key, const char* what) {
    // An absent list is fine and is not logged. The pointer returned leads into `j`, which must
    // outlive its use.
    if (!j.contains(key)) return nullptr;
    const Json& v = j[key];
    return r.expect(v, std::string("/") + key, v.is_array(), what) ? &v : nullptr;
}

void readParameters(const Reader& r, const Json& j, Controller& ctrl) {
    const Json* list = arrayMember(r, j, "parameters", "an array of {name, type, default}");
    if (!list) return;
    // Unusable entries are skipped, so an index in ctrl.parameters can differ from the position in
    // the file; messages use the position in the file. Adding each one at once lets the next be
    // checked against it for duplicates.
    for (size_t i = 0; i < list->size(); ++i)
        if (auto par = readParameter(r, (*list)[i], idx("/parameters", i), ctrl))
            ctrl.parameters.push_back(std::move(*par));
}

// The clips written inside the controller, which its states may name.
ClipsByName readLocalClips(const Reader& r, const Json& j) {
    ClipsByName local;
    if (j.contains("clips") &&
        r.expect(j["clips"], "/clips", j["clips"].is_object(), "an object of clips by name")) {
        // Clips are filed under their key in this object, and states must use that key even if the
        // clip has a "name" of its own. A clip that cannot be read is left out of the map.
        for (auto& [name, c] : j["clips"].items())
            if (auto clip = readClip(r, c, "/clips/" + name, name)) local[name] = clip;
    }
    return local;
}

// A state's clip: written inline, one of the controller's clips by name, or a clip file.
std::shared_ptr<const Clip> readStateClip(const Reader& r, const Json& c, const std::string& p,
                                          const std::string& stateName, const ClipsByName& local) {
    // An inline clip takes its state's name unless it has its own.
    if (c.is_object()) return readClip(r, c, p, stateName);
    if (!c.is_string()) {
        r.fail(p, fmt::format("expected a clip name, key or object, got {0}", jsonKind(c)));
        return nullptr;
    }
    std::string key = c.get<std::string>();
    // Clips of this controller come before files, so a local name hides a clip file with the same
    // key.
    if (auto it = local.find(key); it != local.end()) return it->second;
    auto clip = loadClip(key);
    if (!clip)
        r.fail(p,
               fmt::format("expected a clip of \"clips\" or a clip file, \"{0}\" is neither", key));
    return clip;
}

// A state whose clip cannot be read is kept without one, so transitions can still name it; the
// Animator then writes no pose for it. A missing name or a duplicate drops the state.
std::optional<State> readState(const Reader& r, const Json& e, const std::string& p,
                               const ClipsByName& local, const Controller& ctrl) {
    if (!r.expect(e, p, e.is_object() && e.contains("name") && e["name"].is_string(),
                  "{\"name\": ..., \"clip\": ...}"))
        return std::nullopt;
    r.onlyKeys(e, p, {"name", "clip", "speed", "loop"});
    State s;
    s.name = e["name"].get<std::string>();
    if (ctrl.findState(s.name) >= 0) {
        r.fail(p + "/name", fmt::format("state \"{0}\" is declared twice", s.name));
        return std::nullopt;
    }
    // A speed of the wrong kind costs only the speed, not the state.
    if (!r.get(e, p, "speed", s.speed)) s.speed = 1;
    if (e.contains("clip")) s.clip = readStateClip(r, e["clip"], p + "/clip", s.name, local);
    // The clip's setting is the default and the state's own "loop" overrides it, so two states can
    // share a clip with only one of them looping.
    s.loop = s.clip ? s.clip->loop : false;
    r.get(e, p, "loop", s.loop);
    return s;
}

// False (logged) when there is no non-empty "states" array.
bool readStates(const Reader& r, const Json& j, const ClipsByName& local, Controller& ctrl) {
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty()) {
        r.fail("/states", "expected a non-empty array of states");
        return false;
    }
    const Json& states = j["states"];
    for (size_t i = 0; i < states.size(); ++i)
        if (auto s = readState(r, states[i], idx("/states", i), local, ctrl))
            ctrl.states.push_back(std::move(*s));
    // True even if every single entry was refused, so the caller also checks that ctrl.states is
    // not empty.
    return true;
}

// Needs the states to be read already, because the name is turned into an index here. An unknown
// name is logged and leaves the default state as it was.
void readDefaultState(const Reader& r, const Json& j, Controller& ctrl) {
    std::string def;
    if (!r.get(j, "", "default", def) || def.empty()) return;
    int d = ctrl.findState(def);
    if (d < 0)
        r.fail("/default", fmt::format("expected a state name, got \"{0}\"", def));
    else
        ctrl.defaultState = d;
}

// Resolves both state names to indices, so it can run only once all states are known. Any fault
// drops the whole transition, which then does not exist for the Animator.
std::optional<Transition> readTransition(const Reader& r, const Json& e, const std::string& p,
                                         const Controller& ctrl) {
    if (!r.expect(e, p, e.is_object(), "a transition object")) return std::nullopt;
    r.onlyKeys(e, p, {"from", "to", "conditions", "hasExitTime", "exitTime", "toSelf"});
    Transition t;
    std::string from, to;
    if (!r.get(e, p, "from", from) || !r.get(e, p, "to", to)) return std::nullopt;
    // For "any" t.from keeps its initial value; readTransitions() and the Animator read a negative
    // one as any state.
    if (from != "any") {
        t.from = ctrl.findState(from);
        if (t.from < 0) {
            r.fail(p + "/from", fmt::format("expected a state name or \"any\", got \"{0}\"", from));
            return std::nullopt;
        }
    }
    t.to = ctrl.findState(to);
    if (t.to < 0) {
        r.fail(p + "/to", fmt::format("expected a state name, got \"{0}\"", to));
        return std::nullopt;
    }
    if (!r.get(e, p, "hasExitTime", t.hasExitTime) || !r.get(e, p, "exitTime", t.exitTime) ||
        !r.get(e, p, "toSelf", t.toSelf))
        return std::nullopt;
    // Giving an exit time is enough to switch it on. An explicit "hasExitTime" of false is
    // respected even beside an "exitTime".
    if (e.contains("exitTime") && !e.contains("hasExitTime")) t.hasExitTime = true;
    if (e.contains("conditions")) {
        const Json& cs = e["conditions"];
        if (!r.expect(cs, p + "/conditions", cs.is_array(), "an array of conditions"))
            return std::nullopt;
        for (size_t k = 0; k < cs.size(); ++k) {
            Condition c;
            bool ok = readCondition(r, cs[k], idx(p + "/conditions", k), ctrl, c);
            t.conditions.push_back(c);
            // Leaving out just the bad condition would make the transition fire more readily than
            // its file says, so all of it goes.
            if (!ok) return std::nullopt;
        }
    }
    if (t.conditions.empty() && !t.hasExitTime) {
        r.fail(p, "expected conditions or an exit time (it would switch every frame)");
        return std::nullopt;
    }
    return t;
}

// Transitions from any state are tried before those from a given state.
void readTransitions(const Reader& r, const Json& j, Controller& ctrl) {
    const Json* list = arrayMember(r, j, "transitions", "an array of transitions");
    if (!list) return;
    // The Animator takes the first transition that holds, so list order is priority. Each of the
    // two groups keeps its file order.
    std::vector<Transition> fromAny, fromState;
    for (size_t i = 0; i < list->size(); ++i)
        if (auto t = readTransition(r, (*list)[i], idx("/transitions", i), ctrl))
            (t->from < 0 ? fromAny : fromState).push_back(std::move(*t));
    ctrl.transitions = std::move(fromAny);
    for (auto& t : fromState) ctrl.transitions.push_back(std::move(t));
}

}  // namespace

// Gives the names used in the files, so that the Animator's warnings speak the same language as
// the data.
const char* kindName(ParamKind k) {
    switch (k) {
        case ParamKind::Bool:
            return "bool";
        case ParamKind::Trigger:
            return "trigger";
        case ParamKind::Float:
            return "float";
        case ParamKind::Int:
            return "int";
    }
    return "?";
}

// Before the first key and after the last, the end values hold; without keys the result is 0. In
// between, the search finds the first key later than t and steps back one: with keys at 0, 1 and
// 2, t = 1.5 finds index 2 and blends from key 1.
float Curve::sample(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().first) return keys.front().second;
    if (t >= keys.back().first) return keys.back().second;
    auto hi = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const auto& k) { return v < k.first; });
    return between(static_cast<size_t>(hi - keys.begin()) - 1, t);
}

// Gives the same result as the plain search but starts from the pair used last time. The caller
// keeps `hint` per curve; any number will do, since it is checked against the keys before use.
float Curve::sample(float t, uint32_t& hint) const {
    // Handles the ends first, so below this line t lies strictly between two keys and the search
    // cannot run off the list.
    if (keys.size() < 2 || t <= keys.front().first || t >= keys.back().first) return sample(t);
    // The pair the search would find is the one with t in [lo, lo + 1).
    auto holds = [&](size_t lo) {
        return lo + 1 < keys.size() && keys[lo].first <= t && t < keys[lo + 1].first;
    };
    size_t lo = hint;
    // Time mostly moves on a little, so the same pair or the next one usually fits. A loop
    // starting over or a long step falls through to the search.
    if (!holds(lo) && !holds(++lo)) {
        auto hi = std::upper_bound(keys.begin(), keys.end(), t,
                                   [](float v, const auto& k) { return v < k.first; });
        lo = static_cast<size_t>(hi - keys.begin()) - 1;
    }
    hint = static_cast<uint32_t>(lo);
    return between(lo, t);
}

// Blends from key lo to lo + 1, so both must exist.
float Curve::between(size_t lo, float t) const {
    const auto& a = keys[lo];
    const auto& b = keys[lo + 1];
    // The earlier value holds until the next key's time is reached.
    if (interpolation == Interpolation::Step) return a.second;
    float span = b.first - a.first;
    float u = span > 0 ? (t - a.first) / span : 1;
    // Eases in and out: a quarter of the way, 0.25 becomes 0.0625 * 2.5 = 0.15625, while 0, 0.5
    // and 1 stay as they are.
    if (interpolation == Interpolation::Smooth) u = u * u * (3 - 2 * u);
    return lerp(a.second, b.second, u);
}

// Gives the first match, or -1. Conditions store this index, and the Animator uses it for its own
// values as well.
int Controller::findParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Gives the first match or -1, a value that transitions must not take as a target.
int Controller::findState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Reads a clip from JSON already in memory, without touching the cache; `source` appears only in
// messages. Null when `j` is not an object.
std::shared_ptr<const Clip> parseClip(const Json& j, std::string source, std::string name) {
    Reader r(std::move(source));
    return readClip(r, j, "", std::move(name));
}

// Does not return null: a broken file gives a controller that has its source but no states, and
// the Animator then stays at state -1 and plays nothing.
std::shared_ptr<const Controller> parseController(const Json& j, std::string source) {
    Reader r(source);
    auto ctrl = std::make_shared<Controller>();
    ctrl->source = source;
    if (!r.expect(j, "", j.is_object(), "a controller object")) return ctrl;
    r.onlyKeys(j, "", {"parameters", "clips", "states", "default", "transitions"});
    // The order matters: states look up the local clips, the default and the transitions look up
    // states, and conditions look up parameters, all by name in what has been read so far.
    readParameters(r, j, *ctrl);
    const ClipsByName local = readLocalClips(r, j);
    if (!readStates(r, j, local, *ctrl) || ctrl->states.empty()) return ctrl;
    readDefaultState(r, j, *ctrl);
    readTransitions(r, j, *ctrl);
    return ctrl;
}

// Reads each key once and shares the clip after that. A null result is stored too, so a caller may
// get null again without a new message.
std::shared_ptr<const Clip> loadClip(std::string_view key) {
    if (auto it = g_clips.find(key); it != g_clips.end()) return it->second;
    std::shared_ptr<const Clip> clip;
    if (auto j = resources::loadSharedJson(key)) {
        Reader r{std::string(key)};
        clip = readClip(r, *j, "", lastSegment(key));
        resources::forgetJson(key);  // the clip is kept instead
    } else if (!resources::exists(key)) {
        log::error(fmt::format("{0}: animation clip not found", key));
    }
    // A clip file that failed is filed like a good one; only clearCache() makes it be read again.
    g_clips.emplace(std::string(key), clip);
    return clip;
}

// Works like loadClip(). Null means that no JSON could be had for the key; a file with faults
// still gives a controller, possibly without states.
std::shared_ptr<const Controller> loadController(std::string_view key) {
    if (auto it = g_controllers.find(key); it != g_controllers.end()) return it->second;
    std::shared_ptr<const Controller> ctrl;
    if (auto j = resources::loadSharedJson(key)) {
        ctrl = parseController(*j, std::string(key));
        resources::forgetJson(key);  // the controller is kept instead
    } else if (!resources::exists(key)) {
        log::error(fmt::format("{0}: animation controller not found", key));
    }
    g_controllers.emplace(std::string(key), ctrl);
    return ctrl;
}

void clearWarnings();

// Controllers and clips in use live on through their shared pointers. An Animator whose key has
// not changed keeps its old controller, since it compares keys and does not ask this cache again.
void clearCache() {
    g_controllers.clear();
    g_clips.clear();
    clearWarnings();
}

}  // namespace eng::anim
