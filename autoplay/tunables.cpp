#include "autoplay/tunables.h"

#include "platform/log.h"
#include "platform/resources.h"

namespace autoplay {
namespace {
const std::map<std::string, Role, std::less<>> kRoles{
    {"producer", Role::Producer}, {"shooter", Role::Shooter}, {"booster", Role::Booster},
    {"defender", Role::Defender}, {"trap", Role::Trap},       {"mine", Role::Mine},
    {"bomb", Role::Bomb},         {"squash", Role::Squash},   {"chomper", Role::Chomper},
    {"charm", Role::Charm},       {"upgrade", Role::Upgrade}, {"skip", Role::Skip}};

template <class T>
bool read(const eng::Json& j, const char* key, T& out, std::string& error, const std::string& at) {
    if (!j.contains(key)) return true;
    const auto& v = j[key];
    if constexpr (std::is_same_v<T, int>) {
        if (!v.is_number_integer()) {
            error = at + "/" + key + ": expected a whole number";
            return false;
        }
    } else {
        if (!v.is_number()) {
            error = at + "/" + key + ": expected a number";
            return false;
        }
    }
    out = v.get<T>();
    return true;
}
// A list of names under `key`, when there is one.
bool readNames(const eng::Json& j, const char* key, std::vector<std::string>& out,
               std::string& error) {
    if (!j.contains(key)) return true;
    const auto& list = j[key];
    if (!list.is_array()) {
        error = std::string("/") + key + ": expected a list of names";
        return false;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string()) {
            error = std::string("/") + key + "/" + std::to_string(i) + ": expected a name";
            return false;
        }
        out.push_back(list[i].get<std::string>());
    }
    return true;
}
}  // namespace

const PlantPlan* Tunables::plan(std::string_view plant) const {
    auto it = plants.find(plant);
    return it == plants.end() ? nullptr : &it->second;
}

std::vector<std::string> Tunables::chooserOrder(bool day) const {
    if (day) return chooserPriority;
    std::vector<std::string> order = chooserNightFirst;
    for (const auto& name : chooserPriority)
        if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
    return order;
}

std::optional<Tunables> Tunables::fromJson(const eng::Json& j, std::string& error) {
    if (!j.is_object()) {
        error = "/: expected an object";
        return std::nullopt;
    }
    Tunables t;
    const std::string root;
    if (!read(j, "thinkEvery", t.thinkEvery, error, root) ||
        !read(j, "producersPerRow", t.producersPerRow, error, root) ||
        !read(j, "producerUntil", t.producerUntil, error, root) ||
        !read(j, "producerFirstSun", t.producerFirstSun, error, root) ||
        !read(j, "threatPerPower", t.threatPerPower, error, root) ||
        !read(j, "defenderColumn", t.defenderColumn, error, root) ||
        !read(j, "defenderMinThreat", t.defenderMinThreat, error, root) ||
        !read(j, "mineLead", t.mineLead, error, root) ||
        !read(j, "bombThreshold", t.bombThreshold, error, root) ||
        !read(j, "emergencyX", t.emergencyX, error, root) ||
        !read(j, "squashMinHp", t.squashMinHp, error, root) ||
        !read(j, "charmMinHp", t.charmMinHp, error, root) ||
        !read(j, "defenderWorn", t.defenderWorn, error, root) ||
        !read(j, "producerLateSun", t.producerLateSun, error, root) ||
        !read(j, "traceEvery", t.traceEvery, error, root) ||
        !read(j, "producerEvery", t.producerEvery, error, root) ||
        !read(j, "producerPayback", t.producerPayback, error, root) ||
        !read(j, "lastClear", t.lastClear, error, root) ||
        !read(j, "passerLead", t.passerLead, error, root) ||
        !read(j, "moveRoom", t.moveRoom, error, root) ||
        !read(j, "saveBelow", t.saveBelow, error, root) ||
        !read(j, "walkSpeed", t.walkSpeed, error, root) ||
        !read(j, "powerDamage", t.powerDamage, error, root) ||
        !read(j, "wallHold", t.wallHold, error, root) ||
        !read(j, "shortBy", t.shortBy, error, root))
        return std::nullopt;
    if (!(t.thinkEvery > 0)) {
        error = "/thinkEvery: expected a positive number";
        return std::nullopt;
    }
    if (!(t.walkSpeed > 0) || !(t.powerDamage > 0)) {
        error = t.walkSpeed > 0 ? "/powerDamage: expected a positive number"
                                : "/walkSpeed: expected a positive number";
        return std::nullopt;
    }
    if (!readNames(j, "chooserPriority", t.chooserPriority, error) ||
        !readNames(j, "chooserNightFirst", t.chooserNightFirst, error) ||
        !readNames(j, "spikeFirst", t.spikeFirst, error) ||
        !readNames(j, "passers", t.passers, error))
        return std::nullopt;
    if (j.contains("chooserQuota")) {
        const auto& q = j["chooserQuota"];
        if (!q.is_object()) {
            error = "/chooserQuota: expected an object of roles";
            return std::nullopt;
        }
        for (const auto& [name, n] : q.items()) {
            auto role = kRoles.find(name);
            if (role == kRoles.end()) {
                error = "/chooserQuota/" + name + ": unknown role";
                return std::nullopt;
            }
            if (!n.is_number_integer() || n.get<int>() < 0) {
                error = "/chooserQuota/" + name + ": expected a count";
                return std::nullopt;
            }
            t.chooserQuota[role->second] = n.get<int>();
        }
    }
    if (j.contains("plants")) {
        const auto& plants = j["plants"];
        if (!plants.is_object()) {
            error = "/plants: expected an object of plant names";
            return std::nullopt;
        }
        for (const auto& [name, entry] : plants.items()) {
            const std::string at = "/plants/" + name;
            if (!entry.is_object() || !entry.contains("role") || !entry["role"].is_string()) {
                error = at + ": expected an object with a role";
                return std::nullopt;
            }
            auto role = kRoles.find(entry["role"].get<std::string>());
            if (role == kRoles.end()) {
                error = at + "/role: unknown role \"" + entry["role"].get<std::string>() + "\"";
                return std::nullopt;
            }
            PlantPlan p;
            p.role = role->second;
            if (!read(entry, "power", p.power, error, at) ||
                !read(entry, "reach", p.reach, error, at) ||
                !read(entry, "threshold", p.threshold, error, at))
                return std::nullopt;
            for (auto [key, flag] : {std::pair{"stopgap", &p.stopgap}, std::pair{"pea", &p.pea}}) {
                if (!entry.contains(key)) continue;
                if (!entry[key].is_boolean()) {
                    error = at + "/" + key + ": expected true or false";
                    return std::nullopt;
                }
                *flag = entry[key].get<bool>();
            }
            if (entry.contains("columns")) {
                const auto& c = entry["columns"];
                if (!c.is_array() || c.size() != 2 || !c[0].is_number_integer() ||
                    !c[1].is_number_integer() || c[0].get<int>() > c[1].get<int>()) {
                    error = at + "/columns: expected [first, last] columns";
                    return std::nullopt;
                }
                p.columnMin = c[0].get<int>();
                p.columnMax = c[1].get<int>();
            }
            t.plants[name] = p;
        }
    }
    return t;
}

Tunables Tunables::shipped() {
    static const Tunables loaded = [] {
        auto j = eng::resources::loadJson("Json/Autoplay");
        if (!j) return Tunables{};
        std::string error;
        auto t = fromJson(*j, error);
        if (!t) {
            eng::log::error("Json/Autoplay" + error);
            return Tunables{};
        }
        return *t;
    }();
    return loaded;
}

}  // namespace autoplay
