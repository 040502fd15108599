/*
 * Turns a parsed level schedule into plain structs while tolerating bad content. The small readers
 * return a fallback value and append a message to the caller's problem list, so reading carries on
 * after a fault and the caller judges the result by that list. TimeNodes::fromJson reads the
 * total, then the nodes, then the weights. An entry that is not usable as a whole is dropped,
 * while a bad number or flag inside a kept entry only falls back to 0 or false.
 */
#include "zombies/spawn_schedule.h"

#include <cfloat>
#include <climits>
#include <cmath>

#include "platform/log.h"

namespace {

// A number field: absent reads as 0 but is reported, as are other kinds, negatives and values
// past `max` (the field's type: converting past it is undefined).
double readNumber(const eng::Json& obj, const char* key, const std::string& where,
                  std::vector<std::string>& problems, double max = FLT_MAX) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        problems.push_back(where + ": \"" + key + "\" is missing, read as 0");
        return 0;
    }
    if (!it->is_number()) {
        problems.push_back(where + ": \"" + key + "\" should be a number, not " +
                           eng::jsonKind(*it) + "; read as 0");
        return 0;
    }
    // Read as a double first, so the range can be checked before the caller narrows the value to
    // int or float.
    const double v = it->get<double>();
    // NaN compares false with everything and would pass both range tests, so it is stopped here.
    if (!std::isfinite(v) || v < 0) {
        problems.push_back(where + ": \"" + key + "\" is negative (" + it->dump() + "); read as 0");
        return 0;
    }
    // A value past the limit becomes 0 and is not clamped. With INT_MAX as the limit, 2147483647
    // passes and 2147483648 reads as 0.
    if (v > max) {
        problems.push_back(where + ": \"" + key + "\" is out of range (" + it->dump() +
                           fmt::format(", at most {0}); read as 0", max));
        return 0;
    }
    return v;
}

// Unlike a number, an absent flag is not reported: leaving it out is the normal way to say false.
bool readBool(const eng::Json& obj, const char* key, const std::string& where,
              std::vector<std::string>& problems) {
    auto it = obj.find(key);
    if (it == obj.end()) return false;
    if (!it->is_boolean()) {
        problems.push_back(where + ": \"" + key + "\" should be a boolean, not " +
                           eng::jsonKind(*it) + "; read as false");
        return false;
    }
    return it->get<bool>();
}

// The array under `key`; absent reads as empty, another kind is reported.
const eng::Json* readArray(const eng::Json& root, const char* key,
                           std::vector<std::string>& problems) {
    auto it = root.find(key);
    if (it == root.end()) {
        problems.push_back(std::string("\"") + key + "\" is missing");
        return nullptr;
    }
    if (!it->is_array()) {
        problems.push_back(std::string("\"") + key + "\" should be an array, not " +
                           eng::jsonKind(*it));
        return nullptr;
    }
    // The pointer refers into `root`, so it must not outlive it. Null stands for both a missing
    // key and a wrong kind, and makes the caller skip its loop.
    return &*it;
}

}  // namespace

TimeNodes TimeNodes::fromJson(const eng::Json& j, std::vector<std::string>& problems,
                              const std::map<std::string, int>* knownNames) {
    TimeNodes out;
    if (!j.is_object()) {
        problems.push_back(std::string("the schedule should be an object, not ") +
                           eng::jsonKind(j));
        return out;
    }
    // The cast drops any fraction, so 12.7 counts as 12.
    out.totalZombies = static_cast<int>(readNumber(j, "totalZombies", "root", problems, INT_MAX));

    if (const auto* info = readArray(j, "info", problems)) {
        for (size_t i = 0; i < info->size(); ++i) {
            const auto& n = (*info)[i];
            // Messages give the index in the data file, which differs from the index in `out.info`
            // once an earlier entry has been dropped.
            const std::string where = "info[" + std::to_string(i) + "]";
            if (!n.is_object()) {
                problems.push_back(where + " should be an object, not " +
                                   std::string(eng::jsonKind(n)) + "; left out");
                continue;
            }
            TimeNode node;
            node.isWave = readBool(n, "isWave", where, problems);
            node.deltaTime = static_cast<float>(readNumber(n, "deltaTime", where, problems));
            out.info.push_back(node);
        }
    }

    if (const auto* weights = readArray(j, "zombieWeights", problems)) {
        for (size_t i = 0; i < weights->size(); ++i) {
            const auto& w = (*weights)[i];
            const std::string where = "zombieWeights[" + std::to_string(i) + "]";
            // The order of these tests matters: the lookup by key on a const object needs the key
            // to exist.
            if (!w.is_object() || !w.contains("name") || !w["name"].is_string()) {
                problems.push_back(where + " has no walker name; left out");
                continue;
            }
            ZombieWeight entry;
            entry.name = w["name"].get<std::string>();
            // An unknown name would end its node's spawning the moment it is drawn.
            if (knownNames && !knownNames->contains(entry.name)) {
                problems.push_back(where + ": \"" + entry.name +
                                   "\" is not a walker template; left out");
                continue;
            }
            entry.weight = static_cast<float>(readNumber(w, "weight", where, problems));
            // Tested first because readNumber would report an absent key. This one is optional and
            // keeps its default of 0.
            if (w.contains("fromNode"))
                entry.fromNode =
                    static_cast<int>(readNumber(w, "fromNode", where, problems, INT_MAX));
            out.zombieWeights.push_back(entry);
        }
    }
    return out;
}
