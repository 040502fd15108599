/*
 * Turns JSON descriptions of objects into trees of TemplateNode, and keeps the registry of
 * component types those descriptions name. Template::parse hands each object to a Parser, which
 * expands an included template first and then lays the object's own keys over the result.
 * Component values are checked against the field descriptions found through the registry, so a
 * type has to be registered before a parse that mentions it. Problems are logged and counted per
 * source in a table that outlives the parse; a faulty object is left out while its siblings are
 * still read.
 */
#include "platform/templates.h"

#include <map>
#include <set>
#include <unordered_map>

#include "platform/log.h"
#include "platform/resources.h"

namespace eng {

// The result points into this TypeInfo's own list, so it is good only as long as that list is left
// alone.
const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

// Stops at the first component, in component order, whose type has the field; later components
// with a field of the same name keep their values. False means that no component had it.
bool setIntField(GameObject& obj, std::string_view field, int value) {
    for (auto& c : obj.components()) {
        const TypeInfo* type = c->typeInfo();
        const FieldInfo* f = type ? type->field(field) : nullptr;
        if (!f) continue;
        // A plain number holds no reference to another object, so the resolver has nothing to find
        // and returns null.
        f->apply(*c, Json(value), [](std::string_view) { return nullptr; });
        return true;
    }
    return false;
}

namespace registry {
namespace {
// byName owns the descriptions and byType only leads to a name. Map nodes stay where they are, so
// pointers handed out by find() survive later additions.
struct Store {
    std::map<std::string, TypeInfo, std::less<>> byName;
    std::unordered_map<std::type_index, std::string> byType;
};
// Built on the first call, so add() also works from static initialisers, whatever order they run
// in.
Store& store() {
    static Store s;
    return s;
}
}  // namespace

// Adding a name again overwrites its TypeInfo in place: pointers already handed out then show the
// new contents, but FieldInfo pointers taken from the old one must not be kept.
void add(std::type_index t, TypeInfo info) {
    auto& s = store();
    std::string name = info.name;
    s.byType[t] = name;
    s.byName[name] = std::move(info);
}

const TypeInfo* find(std::string_view name) {
    auto& s = store();
    auto it = s.byName.find(name);
    return it == s.byName.end() ? nullptr : &it->second;
}

// Goes from type to name to description. add() writes both maps, so a name found in byType has its
// entry in byName.
const TypeInfo* find(std::type_index t) {
    auto& s = store();
    auto it = s.byType.find(t);
    return it == s.byType.end() ? nullptr : find(it->second);
}

// Sorted by name, because the map is walked in key order.
std::vector<std::string> names() {
    std::vector<std::string> out;
    for (auto& [n, _] : store().byName) out.push_back(n);
    return out;
}
}  // namespace registry

namespace fields {
namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
// Accepts "#RRGGBB" and "#RRGGBBAA". For example "#FF8000" gives 1, 128/255 (about 0.502) and 0,
// with alpha left at its initial 1. A null out only tests the text; on failure out is not written.
bool parseHex(const std::string& s, Color* out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    float v[4] = {1, 1, 1, 1};
    // The length is 7 or 9 here, so i takes 1, 3, 5 and perhaps 7: s[i + 1] is at most the last
    // character and k at most 3.
    for (size_t i = 1, k = 0; i + 1 < s.size() + 1 && i < s.size(); i += 2, ++k) {
        int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        v[k] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    if (out) *out = {v[0], v[1], v[2], v[3]};
    return true;
}
}  // namespace

bool Codec<Color>::fits(const Json& j) {
    if (j.is_string()) return parseHex(j.get<std::string>(), nullptr);
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    for (auto& e : j)
        if (!e.is_number()) return false;
    return true;
}

// Expects a value that fits() accepted, since neither the element count nor the element types are
// tested again. Array numbers are taken as they stand, without clamping.
Color Codec<Color>::get(const Json& j, const RefResolver&) {
    Color c;
    if (j.is_string()) {
        parseHex(j.get<std::string>(), &c);
        return c;
    }
    c.r = j[0].get<float>();
    c.g = j[1].get<float>();
    c.b = j[2].get<float>();
    c.a = j.size() > 3 ? j[3].get<float>() : 1.f;
    return c;
}
}  // namespace fields

namespace {
// Counts add up over the whole run: parsing one source twice with a single error each time makes
// errorCount() return 2.
std::map<std::string, int>& errorCounts() {
    static std::map<std::string, int> m;
    return m;
}

// Objects nested deeper than this (counting included templates) are refused: copying and
// destroying the tree walk it recursively.
constexpr int kMaxObjectDepth = 200;

// Reads the objects of one source. An included template gets a Parser of its own, so its errors
// are counted under its own key and their paths start at its own root. Initialised by position, so
// the order of the first members matters.
struct Parser {
    std::string source;
    std::set<std::string> nesting;  // template keys being expanded, against cycles
    int depth = 0;                  // objects above the one being read
    bool ok = true;

    // Only records the problem; the caller decides whether to go on reading or give the object up.
    void fail(const std::string& path, const std::string& what) {
        ok = false;
        ++errorCounts()[source];
        log::error(fmt::format("{0}: {1}: {2}", source, path.empty() ? "/" : path, what));
    }

    static std::string expected(const char* what, const Json& got) {
        return fmt::format("expected {0}, got {1}", what, jsonKind(got));
    }

    bool vec2(const Json& j, const std::string& path, Vec2& out) {
        if (!fields::Codec<Vec2>::fits(j)) {
            fail(path, expected("[x, y]", j));
            return false;
        }
        out = {j[0].get<float>(), j[1].get<float>()};
        return true;
    }

    // Returns false when this object (and its subtree) must be left out.
    bool node(const Json& j, const std::string& path, TemplateNode& out) {
        // Depths 0 to 199 are read and the next level is refused. An include uses up a level too,
        // as the inner Parser starts from the depth already raised for the including object.
        if (depth >= kMaxObjectDepth) {
            fail(path, fmt::format("objects nested deeper than {0} levels", kMaxObjectDepth));
            return false;
        }
        // Raised and lowered around this one call, so the many early returns in readNode() cannot
        // leave the count wrong for the next sibling.
        ++depth;
        bool kept = readNode(j, path, out);
        --depth;
        return kept;
    }

    bool readNode(const Json& j, const std::string& path, TemplateNode& out) {
        if (!j.is_object()) {
            fail(path, expected("object", j));
            return false;
        }
        // Most errors clear this flag and reading goes on, so one pass reports several problems of
        // an object.
        bool good = true;
        // Must come before the other keys: the template fills out, and what follows overwrites
        // only what this object states. With layer 3 in the template and just a name here, the
        // layer stays 3.
        if (j.contains("template")) {
            const Json& k = j["template"];
            if (!k.is_string()) {
                fail(path + "/template", expected("string", k));
                return false;
            }
            std::string key = k.get<std::string>();
            // Tested before loading, so A including B including A stops at the second A instead of
            // running on to the depth limit.
            if (nesting.count(key)) {
                fail(path + "/template", fmt::format("\"{0}\" includes itself", key));
                return false;
            }
            auto json = resources::loadSharedJson(key);
            if (!json) {
                fail(path + "/template", fmt::format("template \"{0}\" not found", key));
                return false;
            }
            // The set is copied, so a key blocks only what is nested inside it; two siblings may
            // include the same template.
            Parser inner{key, nesting, depth};
            inner.nesting.insert(key);
            // Adds an error under the including source as well. A bad child inside the template
            // does not lead here: it is dropped and counted under the template's key alone.
            if (!inner.node(*json, "", out)) {
                fail(path + "/template", fmt::format("template \"{0}\" is unusable", key));
                return false;
            }
        }
        // A key missing from this set makes the object fail, so a new key needs an entry here as
        // well as code to read it. "comment" is accepted and ignored.
        static const std::set<std::string> known = {"name",     "tag",      "layer",  "active",
                                                    "position", "rotation", "scale",  "components",
                                                    "children", "template", "comment"};
        for (auto& [k, v] : j.items()) {
            if (!known.count(k)) {
                fail(path + "/" + k, "unknown object key");
                good = false;
            }
        }
        if (j.contains("name")) {
            if (j["name"].is_string())
                out.name = j["name"].get<std::string>();
            else
                good = false, fail(path + "/name", expected("string", j["name"]));
        }
        if (j.contains("tag")) {
            if (j["tag"].is_string())
                out.tag = j["tag"].get<std::string>();
            else
                good = false, fail(path + "/tag", expected("string", j["tag"]));
        }
        if (j.contains("layer")) {
            const Json& l = j["layer"];
            if (l.is_string())
                out.layer = layers::define(l.get<std::string>());
            else if (l.is_number_integer() && fields::wholeNumberIn(l, 0, 31))
                out.layer = l.get<int>();
            else
                good = false, fail(path + "/layer", expected("layer name or 0..31", l));
        }
        if (j.contains("active")) {
            if (j["active"].is_boolean())
                out.active = j["active"].get<bool>();
            else
                good = false, fail(path + "/active", expected("boolean", j["active"]));
        }
        // &= evaluates its right side even when good is already false, so both vectors are checked
        // and reported.
        if (j.contains("position")) good &= vec2(j["position"], path + "/position", out.position);
        if (j.contains("scale")) good &= vec2(j["scale"], path + "/scale", out.scale);
        if (j.contains("rotation")) {
            if (j["rotation"].is_number())
                out.rotation = j["rotation"].get<float>();
            else
                good = false, fail(path + "/rotation", expected("number", j["rotation"]));
        }
        if (j.contains("components")) {
            const Json& cs = j["components"];
            if (!cs.is_array()) {
                fail(path + "/components", expected("array", cs));
                return false;
            }
            std::map<const TypeInfo*, size_t> matched;  // components of a type seen so far
            for (size_t i = 0; i < cs.size(); ++i) {
                std::string cpath = path + "/components/" + std::to_string(i);
                TemplateNode::ComponentSpec entry;
                if (!component(cs[i], cpath, entry)) {
                    good = false;
                    continue;
                }
                // The n-th component of a type takes its values into the included template's
                // n-th component of that type, if it has one; the rest are added.
                bool merged = false;
                // If the template has components of types A, B, A and this object lists A three
                // times, the first two go into the template's two and the third is added.
                if (j.contains("template")) {
                    size_t nth = matched[entry.type]++;
                    for (auto& existing : out.components) {
                        // nth drops only on a matching type. With nth 1 the first match is passed
                        // over and the second taken; the unsigned wrap after that is harmless, as
                        // the loop is left.
                        if (existing.type != entry.type || nth-- > 0) continue;
                        // Put after the template's values without removing them: a field set in
                        // both places is listed twice, this object's value last.
                        for (auto& v : entry.values) existing.values.push_back(v);
                        // Only when the key is written here, otherwise the default in entry would
                        // replace the template's setting.
                        if (cs[i].contains("enabled")) existing.enabled = entry.enabled;
                        merged = true;
                        break;
                    }
                }
                if (!merged) out.components.push_back(std::move(entry));
            }
        }
        // Children of a faulty object are not read, so their errors show up only once the object
        // itself is right.
        if (!good) return false;
        if (j.contains("children")) {
            const Json& ch = j["children"];
            if (!ch.is_array()) {
                fail(path + "/children", expected("array", ch));
                return false;
            }
            for (size_t i = 0; i < ch.size(); ++i) {
                // A refused child is left out without failing its parent. Accepted ones follow the
                // children that came from the template; they are not merged with them.
                TemplateNode c;
                if (node(ch[i], path + "/children/" + std::to_string(i), c))
                    out.children.push_back(std::move(c));
            }
        }
        return true;
    }

    bool component(const Json& j, const std::string& path, TemplateNode::ComponentSpec& out) {
        if (!j.is_object()) {
            fail(path, expected("object", j));
            return false;
        }
        // contains() comes first because indexing a const Json with a missing key is not allowed.
        if (!j.contains("type") || !j["type"].is_string()) {
            fail(path + "/type", "expected the component's type name");
            return false;
        }
        std::string type = j["type"].get<std::string>();
        out.type = registry::find(type);
        if (!out.type) {
            fail(path + "/type", fmt::format("unknown component type \"{0}\"", type));
            return false;
        }
        if (!out.type->create) {
            fail(path + "/type", fmt::format("component type \"{0}\" cannot be created", type));
            return false;
        }
        bool good = true;
        for (auto& [k, v] : j.items()) {
            if (k == "type" || k == "comment") continue;
            if (k == "enabled") {
                if (v.is_boolean())
                    out.enabled = v.get<bool>();
                else
                    good = false, fail(path + "/enabled", expected("boolean", v));
                continue;
            }
            const FieldInfo* f = out.type->field(k);
            if (!f) {
                fail(path + "/" + k, fmt::format("{0} has no field \"{1}\"", type, k));
                good = false;
                continue;
            }
            // The text returned here completes the "expected ..., got ..." message.
            std::string err = f->check(v);
            if (!err.empty()) {
                fail(path + "/" + k, expected(err.c_str(), v));
                good = false;
                continue;
            }
            out.values.emplace_back(f, v);
        }
        return good;
    }
};
}  // namespace

// Returns a Template even when everything failed, possibly with no roots; errorCount() tells
// whether something went wrong.
std::shared_ptr<Template> Template::parse(const Json& j, std::string source, bool scene,
                                          std::string key) {
    auto t = std::make_shared<Template>();
    t->source = source;
    Parser p{source, {}};
    // Entering its own key first catches a template that includes itself at the first include.
    p.nesting.insert(key.empty() ? source : key);
    if (scene) {
        if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
            p.fail("", "expected a scene object with an \"objects\" array");
            return t;
        }
        const Json& objs = j["objects"];
        for (size_t i = 0; i < objs.size(); ++i) {
            TemplateNode n;
            if (p.node(objs[i], "/objects/" + std::to_string(i), n))
                t->roots.push_back(std::move(n));
        }
    } else {
        TemplateNode n;
        if (p.node(j, "", n)) t->roots.push_back(std::move(n));
    }
    return t;
}

int Template::errorCount(const std::string& source) {
    auto& m = errorCounts();
    auto it = m.find(source);
    return it == m.end() ? 0 : it->second;
}

}  // namespace eng
