#pragma once
// Reading the player's tunables: a field that is absent keeps its default, and one of the wrong
// type names its path (`at` is the path of the object it is read from).
#include <string>
#include <type_traits>
#include <vector>

#include "platform/json.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace autoplay {

template <class T>
bool readField(const eng::Json& j, const char* key, T& out, std::string& error,
               const std::string& at) {
    if (!j.contains(key)) return true;
    const auto& v = j[key];
    const char* wanted = nullptr;
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) wanted = "true or false";
    } else if constexpr (std::is_integral_v<T>) {
        if (!v.is_number_integer()) wanted = "a whole number";
    } else {
        if (!v.is_number()) wanted = "a number";
    }
    if (wanted) {
        error = at + "/" + key + ": expected " + wanted;
        return false;
    }
    out = v.get<T>();
    return true;
}

// A list of names under `key`, in place of the default one, when there is one.
inline bool readNames(const eng::Json& j, const char* key, std::vector<std::string>& out,
                      std::string& error, const std::string& at) {
    if (!j.contains(key)) return true;
    const auto& list = j[key];
    if (!list.is_array()) {
        error = at + "/" + key + ": expected a list of names";
        return false;
    }
    for (size_t i = 0; i < list.size(); ++i)
        if (!list[i].is_string()) {
            error = at + "/" + key + "/" + std::to_string(i) + ": expected a name";
            return false;
        }
    out.clear();
    for (const auto& name : list) out.push_back(name.get<std::string>());
    return true;
}

// The shipped tunables, or one section of them; the defaults when the file or the section is
// missing, and when it is wrong (said in the log).
template <class T>
T loadShipped(const char* section) {
    auto j = eng::resources::loadJson("Json/Autoplay");
    if (!j || (section && !j->contains(section))) return T{};
    std::string error;
    auto t = T::fromJson(section ? (*j)[section] : *j, error);
    if (!t) {
        eng::log::error("Json/Autoplay" + error);
        return T{};
    }
    return *t;
}

}  // namespace autoplay
