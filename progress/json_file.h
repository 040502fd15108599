#pragma once
// The shape both device files share: a capped JSON document whose root object holds one array.
#include <optional>
#include <string>
#include <string_view>

#include "platform/json.h"

namespace progress {

inline void say(std::string* why, std::string text) {
    if (why) *why = std::move(text);
}

// The array under `key`, or nothing with the reason in `why`.
inline std::optional<eng::Json> rootArray(std::string_view text, size_t maxBytes,
                                          const std::string& key, std::string* why) {
    if (text.size() > maxBytes) {
        say(why, "file too large");
        return std::nullopt;
    }
    eng::Json root = eng::Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        say(why, "not valid JSON");
        return std::nullopt;
    }
    if (!root.is_object()) {
        say(why, "the root is not an object");
        return std::nullopt;
    }
    auto it = root.find(key);
    if (it == root.end()) {
        say(why, "no \"" + key + "\"");
        return std::nullopt;
    }
    if (!it->is_array()) {
        say(why, "\"" + key + "\" is not an array");
        return std::nullopt;
    }
    return std::move(*it);
}

}  // namespace progress
