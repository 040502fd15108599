#pragma once
// Object templates and scenes from JSON, and the registry of component types they name.
//
// A component type registers itself in its own source file:
//   class Spinner : public eng::Component {
//   public:
//       float speed = 90;
//       void spinOnce();
//       template <class B> static void describe(B& b) {
//           b.field("speed", &Spinner::speed).op("spinOnce", &Spinner::spinOnce);
//       }
//   };
//   LAWN_COMPONENT(Spinner)            // in spinner.cpp
// A kind derived from another calls the base's describe first: `Base::describe(b);`.
//
// Template JSON:
//   { "name": "Peashooter", "tag": "Plant", "layer": "Plant", "active": true,
//     "position": [0, 0], "rotation": 0, "scale": [1, 1],
//     "components": [ { "type": "SpriteRenderer", "sprite": "Sprites/Plants/Peashooter" } ],
//     "children": [ { "name": "Shadow", ... }, { "template": "Prefabs/Common/Halo" } ] }
// A scene is { "name": "...", "objects": [ ... ] }. Object references in fields are paths from
// the template root ("Head/Eye", "." for the root) or, in scenes, from a root name ("Canvas/Bank").
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/json.h"
#include "platform/objects.h"

namespace eng {

using RefResolver = std::function<GameObject*(std::string_view path)>;

struct FieldInfo {
    std::string name;
    std::string typeName;
    // Empty when the value fits, else what was expected.
    std::function<std::string(const Json&)> check;
    std::function<void(Component&, const Json&, const RefResolver&)> apply;
};

// The trigger reports a component type handles, as bits: a report no component of an object
// handles need not be made.
namespace trigger_hooks {
inline constexpr uint8_t kEnter = 1, kStay = 2, kExit = 4, kAll = 7;
}

struct TypeInfo {
    std::string name;
    uint8_t triggerHooks = trigger_hooks::kAll;  // unknown: all of them
    // Whether the type has its own per-frame update and late update (unknown: yes); the world
    // calls only those that do.
    bool updates = true, lateUpdates = true;
    std::function<std::unique_ptr<Component>()> create;  // null for abstract kinds
    std::vector<FieldInfo> fields;
    std::map<std::string, std::function<void(Component&)>, std::less<>> ops;
    const FieldInfo* field(std::string_view n) const;
};

// Sets an int field on whichever registered component of `obj` declares it; false when none.
bool setIntField(GameObject& obj, std::string_view field, int value);

namespace registry {
void add(std::type_index t, TypeInfo info);
const TypeInfo* find(std::string_view name);
const TypeInfo* find(std::type_index t);
std::vector<std::string> names();
}  // namespace registry

namespace fields {
// Value conversions for the supported field types.
template <class V>
struct Codec;
template <>
struct Codec<bool> {
    static std::string name() { return "boolean"; }
    static bool fits(const Json& j) { return j.is_boolean(); }
    static bool get(const Json& j, const RefResolver&) { return j.get<bool>(); }
};
// A whole number in lo..hi, written as an integer or as a float without a fraction; checked
// before any conversion, since casting a float outside the target's range is undefined.
inline bool wholeNumberIn(const Json& j, long long lo, long long hi) {
    if (j.is_number_unsigned())
        return hi >= 0 && j.get<unsigned long long>() <= (unsigned long long)hi;
    if (j.is_number_integer()) return j.get<long long>() >= lo && j.get<long long>() <= hi;
    if (!j.is_number_float()) return false;
    const double d = j.get<double>();
    return d >= double(lo) && d <= double(hi) && d == std::trunc(d);
}
inline long long wholeNumber(const Json& j) {
    return j.is_number_float() ? static_cast<long long>(j.get<double>()) : j.get<long long>();
}
template <>
struct Codec<int> {
    static std::string name() { return "integer"; }
    static bool fits(const Json& j) {
        return wholeNumberIn(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    }
    static int get(const Json& j, const RefResolver&) { return static_cast<int>(wholeNumber(j)); }
};
template <>
struct Codec<float> {
    static std::string name() { return "number"; }
    static bool fits(const Json& j) { return j.is_number(); }
    static float get(const Json& j, const RefResolver&) { return j.get<float>(); }
};
template <>
struct Codec<double> {
    static std::string name() { return "number"; }
    static bool fits(const Json& j) { return j.is_number(); }
    static double get(const Json& j, const RefResolver&) { return j.get<double>(); }
};
template <>
struct Codec<std::string> {
    static std::string name() { return "string"; }
    static bool fits(const Json& j) { return j.is_string(); }
    static std::string get(const Json& j, const RefResolver&) { return j.get<std::string>(); }
};
template <>
struct Codec<Vec2> {
    static std::string name() { return "[x, y]"; }
    static bool fits(const Json& j) {
        return j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number();
    }
    static Vec2 get(const Json& j, const RefResolver&) {
        return {j[0].get<float>(), j[1].get<float>()};
    }
};
template <>
struct Codec<Color> {
    static std::string name() { return "[r, g, b(, a)] in 0..1 or \"#rrggbb(aa)\""; }
    static bool fits(const Json& j);
    static Color get(const Json& j, const RefResolver&);
};
template <>
struct Codec<Ref<GameObject>> {
    static std::string name() { return "object path or null"; }
    static bool fits(const Json& j) { return j.is_null() || j.is_string(); }
    static Ref<GameObject> get(const Json& j, const RefResolver& r) {
        if (j.is_null() || !r) return {};
        return Ref<GameObject>(r(j.get<std::string>()));
    }
};
template <>
struct Codec<Json> {
    static std::string name() { return "any JSON"; }
    static bool fits(const Json&) { return true; }
    static Json get(const Json& j, const RefResolver&) { return j; }
};
template <class E>
requires std::is_enum_v<E>
struct Codec<E> {
    static std::string name() { return "integer"; }
    static bool fits(const Json& j) {
        return j.is_number_integer() &&
               wholeNumberIn(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    }
    static E get(const Json& j, const RefResolver&) { return static_cast<E>(j.get<int>()); }
};
template <class V>
struct Codec<std::vector<V>> {
    static std::string name() { return "array of " + Codec<V>::name(); }
    static bool fits(const Json& j) {
        if (!j.is_array()) return false;
        for (auto& e : j)
            if (!Codec<V>::fits(e)) return false;
        return true;
    }
    static std::vector<V> get(const Json& j, const RefResolver& r) {
        std::vector<V> out;
        for (auto& e : j) out.push_back(Codec<V>::get(e, r));
        return out;
    }
};
}  // namespace fields

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}
    template <class C, class V>
    TypeBuilder& field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = name;
        f.typeName = fields::Codec<V>::name();
        f.check = [](const Json& j) -> std::string {
            return fields::Codec<V>::fits(j) ? std::string() : fields::Codec<V>::name();
        };
        f.apply = [member](Component& c, const Json& j, const RefResolver& r) {
            static_cast<T&>(c).*member = fields::Codec<V>::get(j, r);
        };
        std::erase_if(info_.fields, [&](const FieldInfo& o) { return o.name == name; });
        info_.fields.push_back(std::move(f));
        return *this;
    }
    template <class C>
    TypeBuilder& op(std::string name, void (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        info_.ops[name] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
        return *this;
    }
    TypeBuilder& op(std::string name, std::function<void(T&)> fn) {
        info_.ops[name] = [fn](Component& c) { fn(static_cast<T&>(c)); };
        return *this;
    }

  private:
    TypeInfo& info_;
};

template <class T>
concept Describable = requires(TypeBuilder<T>& b) {
    T::describe(b);
};

// Which trigger hooks T overrides; one it cannot name (declared private) counts as overridden.
template <class T>
constexpr uint8_t triggerHooksOf() {
    using Plain = void (Component::*)(Collider&);
    uint8_t bits = 0;
    if constexpr (requires { &T::onTriggerEnter; }) {
        if (!std::is_same_v<decltype(&T::onTriggerEnter), Plain>) bits |= trigger_hooks::kEnter;
    } else {
        bits |= trigger_hooks::kEnter;
    }
    if constexpr (requires { &T::onTriggerStay; }) {
        if (!std::is_same_v<decltype(&T::onTriggerStay), Plain>) bits |= trigger_hooks::kStay;
    } else {
        bits |= trigger_hooks::kStay;
    }
    if constexpr (requires { &T::onTriggerExit; }) {
        if (!std::is_same_v<decltype(&T::onTriggerExit), Plain>) bits |= trigger_hooks::kExit;
    } else {
        bits |= trigger_hooks::kExit;
    }
    return bits;
}

// Whether T overrides a per-frame hook; one it cannot name counts as overridden.
template <class T>
constexpr bool overridesUpdate() {
    if constexpr (requires { &T::update; })
        return !std::is_same_v<decltype(&T::update), void (Component::*)()>;
    else
        return true;
}
template <class T>
constexpr bool overridesLateUpdate() {
    if constexpr (requires { &T::lateUpdate; })
        return !std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>;
    else
        return true;
}

template <class T>
bool registerComponentType(const char* name) {
    TypeInfo info;
    info.name = name;
    info.triggerHooks = triggerHooksOf<T>();
    info.updates = overridesUpdate<T>();
    info.lateUpdates = overridesLateUpdate<T>();
    if constexpr (!std::is_abstract_v<T>) info.create = [] { return std::make_unique<T>(); };
    TypeBuilder<T> b(info);
    if constexpr (Describable<T>) T::describe(b);
    registry::add(std::type_index(typeid(T)), std::move(info));
    return true;
}

#define LAWN_COMPONENT_NAMED(Type, Name)                       \
    [[maybe_unused]] static const bool lawnRegistered_##Type = \
        ::eng::registerComponentType<Type>(Name);
#define LAWN_COMPONENT(Type) LAWN_COMPONENT_NAMED(Type, #Type)

// A parsed, checked template: an object tree ready to be copied.
struct TemplateNode {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec2 position{};
    float rotation = 0;
    Vec2 scale{1, 1};
    struct ComponentSpec {
        const TypeInfo* type = nullptr;
        bool enabled = true;
        std::vector<std::pair<const FieldInfo*, Json>> values;
    };
    std::vector<ComponentSpec> components;
    std::vector<TemplateNode> children;
};

class Template {
  public:
    std::string source;               // file or key, for messages
    std::vector<TemplateNode> roots;  // one for a template, several for a scene

    // Problems are logged as "<source>: <json path>: <what was expected>"; the broken object
    // (with its children) is left out and the rest is kept.
    static std::shared_ptr<Template> parse(const Json& j, std::string source, bool scene,
                                           std::string key = {});
    static int errorCount(const std::string& source);
};

}  // namespace eng
